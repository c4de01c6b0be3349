// TMenuItem: the item tree and its changes, which reach the menu's peer; TPopupMenu:
// popping up through the peer factory.
#include "platform/controls/Menus.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace orvi {

// Keeps a tree in which each item owns its sub items and knows its parent. Changes climb to the
// root, and only a root bound to a TPopupMenu passes them on to that menu's peer, so a detached
// tree changes silently. Freeing an item unlinks it from its parent in the destructor, which
// Delete and Clear rely on. The peer is made when Popup first needs it and is kept until the menu
// goes.
ORVI_IMPLEMENT_CLASS(TMenuItem, TComponent)
ORVI_IMPLEMENT_CLASS(TPopupMenu, TComponent)

namespace {
const char* const SMenuInsideItself = "A menu item cannot be placed inside itself";
} // namespace

// --- TMenuItem ---

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  // Leaving the parent tells the peer to forget this item; the sub items then go
  // without reporting each.
  if (FParent) FParent->Remove(this);
  std::vector<TMenuItem*> Items;
  Items.swap(FItems);
  for (TMenuItem* Item : Items) {
    // With FParent cleared, the sub item's destructor does not call back into Remove.
    Item->FParent = nullptr;
    delete Item;
  }
}

void TMenuItem::Changed() {
  TMenuItem* Root = this;
  while (Root->FParent) Root = Root->FParent;
  if (Root->FMenu) Root->FMenu->ItemsChanged();
}

void TMenuItem::SetCaption(const std::string& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  Changed();
}

void TMenuItem::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  Changed();
}

void TMenuItem::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Changed();
}

void TMenuItem::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed();
}

TMenuItem* TMenuItem::GetItems(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
  return FItems[static_cast<size_t>(Index)];
}

int32_t TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int32_t>(It - FItems.begin());
}

void TMenuItem::Insert(int32_t Index, TMenuItem* Item) {
  if (!Item) return;
  for (const TMenuItem* P = this; P; P = P->FParent)
    if (P == Item) throw EMenuError(SMenuInsideItself);
  // This check and the one above come before the item is detached, so a throw leaves the tree as
  // it was.
  if (Index < 0 || Index > Count())
    throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
  if (Item->FParent) {
    // Taking out an earlier sibling shifts the target: moving A in A, B, C to index 3 inserts at
    // 2, giving B, C, A.
    if (Item->FParent == this && IndexOf(Item) < Index) --Index;
    Item->FParent->Remove(Item);
  }
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
  int32_t Index = IndexOf(Item);
  if (Index < 0) return;
  FItems.erase(FItems.begin() + Index);
  Item->FParent = nullptr;
  // The item has already left FItems, so a peer that rebuilds at once does not pick it up.
  Changed();
}

void TMenuItem::Delete(int32_t Index) { delete GetItems(Index); }

// Each delete shortens FItems through the destructor's Remove, which is what ends the loop.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

// Looks at the direct sub items only, not deeper.
TMenuItem* TMenuItem::FindByTag(int32_t Tag) const {
  for (TMenuItem* Item : FItems)
    if (Item->GetTag() == Tag) return Item;
  return nullptr;
}

void TMenuItem::Click() {
  if (FEnabled && OnClick) OnClick(this);
}

// --- TPopupMenu ---

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TMenuItem>()) {
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
  // The shown menu goes first: it holds the items.
  FPeer.reset();
  FItems->FMenu = nullptr;
  FItems.reset();
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  // Stored first so that an OnPopup handler can read it; the handler's item changes are made
  // before the peer shows anything.
  FPopupPoint = {X, Y};
  DoPopup();
  if (!FPeer) {
    // If no peer can be made, FPeer stays empty and the next Popup tries again.
    if (auto Create = GetPeerFactory().CreateMenuPeer) FPeer = Create(this);
    if (!FPeer) return;
  }
  FPeer->Popup(FPopupPoint);
}

void TPopupMenu::CloseUp() {
  if (FPeer) FPeer->CloseUp();
}

} // namespace orvi
