/*
 * Components form a tree in which an owner deletes what it owns. Insertions and removals are
 * announced through Notification, which passes each event down to the owned components. Components
 * without a common owner are linked through FFreeNotifies in both directions instead, so that
 * either learns when the other dies. Names are checked against the siblings before a rename or an
 * insertion takes effect.
 */
#include "platform/rtl/Component.h"

#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TComponent, TPersistent)

namespace {
const TPublished<TComponent> ComponentProperties([](TPublished<TComponent>& P) {
  P.Integer("Tag", &TComponent::GetTag, &TComponent::SetTag).Default(0);
});

bool IsIdentStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsIdentChar(char C) { return IsIdentStart(C) || (C >= '0' && C <= '9'); }

void EraseOne(std::vector<TComponent*>& List, TComponent* Item) {
  auto It = std::find(List.begin(), List.end(), Item);
  if (It != List.end()) List.erase(It);
}
} // namespace

// The test for an empty name must come first, since Ident[0] is read right after it. "Edit_1"
// passes, "1Edit" does not.
bool IsValidIdent(std::string_view Ident) {
  if (Ident.empty() || !IsIdentStart(Ident[0])) return false;
  return std::all_of(Ident.begin(), Ident.end(), IsIdentChar);
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

// The order matters: the whole subtree is marked first, which stops Notification from passing
// events down inside it; watchers are told while the owned components still exist; the owner is
// left last. When the owner itself is deleting this component, FOwner is already null and the last
// step drops out.
TComponent::~TComponent() {
  Destroying();
  NotifyFreeWatchers();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::NotifyFreeWatchers() {
  // Both ends of the link are cut before the watcher is called, and the list is read anew each
  // time, so a handler may change it and no watcher is told twice for one link.
  while (!FFreeNotifies.empty()) {
    TComponent* Watcher = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    EraseOne(Watcher->FFreeNotifies, this);
    Watcher->Notification(this, opRemove);
  }
}

void TComponent::SetName(const std::string& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(FormatMessage(RtlConsts::SInvalidName, NewName));
  // The checks run before FName is assigned, so an exception leaves the old name in place. An
  // empty name is allowed.
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
  // A change of case alone, such as "Button1" to "BUTTON1", skips the search, and empty names may
  // occur more than once.
  if (!AComponent || NewName.empty() || SameText(CurName, NewName)) return;
  TComponent* Other = FindComponent(NewName);
  if (Other && Other != AComponent)
    throw EComponentError(FormatMessage(RtlConsts::SDuplicateName, NewName));
}

TComponent* TComponent::GetComponent(int32_t Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
  return FComponents[static_cast<size_t>(Index)];
}

int32_t TComponent::GetComponentIndex() const {
  if (!FOwner) return -1;
  auto& List = FOwner->FComponents;
  return static_cast<int32_t>(std::find(List.begin(), List.end(), this) - List.begin());
}

// Index is the final position and is clamped to the list: in A B C, moving A to 1 gives B A C, and
// moving it to 9 gives B C A.
void TComponent::SetComponentIndex(int32_t Index) {
  if (!FOwner) return;
  auto& List = FOwner->FComponents;
  Index = std::clamp(Index, 0, static_cast<int32_t>(List.size()) - 1);
  EraseOne(List, this);
  List.insert(List.begin() + Index, this);
}

// Only directly owned components are searched. An empty name finds nothing, although unnamed
// components may be present.
TComponent* TComponent::FindComponent(std::string_view Name) const {
  if (Name.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, Name)) return C;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner == this) return;
  // A name clash throws here, before anything has moved, so the component stays with its previous
  // owner.
  ValidateRename(AComponent, std::string(), AComponent->FName);
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  if (IsDesigning()) AComponent->SetDesigning(true);
  // The component is already in the list, so it receives opInsert for itself along with its new
  // siblings.
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  // Notification goes out before the unlinking, so the leaving component hears of its own removal
  // too.
  Notification(AComponent, opRemove);
  Unlink(AComponent);
}

void TComponent::Unlink(TComponent* AComponent) {
  EraseOne(FComponents, AComponent);
  AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* Last = FComponents.back();
    // Unlinking first clears FOwner, which keeps the destructor of Last from calling
    // RemoveComponent on this owner. The last entry is read anew each time because a destructor
    // may free other components.
    Unlink(Last);
    delete Last;
  }
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* C : FComponents) C->SetDesigning(Value, true);
}

void TComponent::SetSubComponent(bool IsSubComponent) {
  if (IsSubComponent)
    FComponentStyle.Include(csSubComponent);
  else
    FComponentStyle.Exclude(csSubComponent);
}

void TComponent::Destroying() {
  // A component already marked ends the walk, so calling this early in a derived destructor costs
  // no second pass.
  if (IsDestroying()) return;
  FComponentState.Include(csDestroying);
  for (TComponent* C : FComponents) C->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Components with the same owner need no link, as the owner's RemoveComponent tells them.
  // Otherwise each is entered in the other's list, without duplicates, so whichever dies first can
  // take itself out of the survivor's list.
  if (!FOwner || AComponent->FOwner != FOwner) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
      FFreeNotifies.push_back(AComponent);
    auto& Theirs = AComponent->FFreeNotifies;
    if (std::find(Theirs.begin(), Theirs.end(), this) == Theirs.end()) Theirs.push_back(this);
  }
  FComponentState.Include(csFreeNotification);
}

// One call ends the link for both sides, whichever of them asked for it.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  EraseOne(FFreeNotifies, AComponent);
  EraseOne(AComponent->FFreeNotifies, this);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // The link to a removed component is dropped even while this one is being destroyed; only the
  // passing on to owned components stops then.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  if (IsDestroying()) return;
  // Handlers may free components: re-read the count on every step.
  for (size_t I = 0; I < FComponents.size(); ++I)
    FComponents[I]->Notification(AComponent, Operation);
}

} // namespace orvi
