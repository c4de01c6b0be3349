/*
 * Builds the published property tables of the test classes during static initialization and
 * implements the behaviour the tests observe. The tables reach fields through getters and setters,
 * while DefineProperties adds Blob and Marks, which have no table entry. Loaded and Notification
 * append to Events, so a test can check which calls arrived and in what order.
 */
#include "TestComponents.h"

#include "platform/rtl/Filer.h"

namespace orvi::test {

ORVI_IMPLEMENT_CLASS(TTestFont, TPersistent)
ORVI_IMPLEMENT_CLASS(TTestItem, TCollectionItem)
ORVI_IMPLEMENT_CLASS(TTestItems, TOwnedCollection)
ORVI_IMPLEMENT_CLASS(TTestComponent, TComponent)
ORVI_IMPLEMENT_CLASS(TTestContainer, TTestComponent)

const TEnumInfo& TestAlignInfo() {
  // The names stand in enumerator order, so a name's position equals its value (taLeft is 1). The
  // local static is built on the first call, so an initializer in another source file can use it
  // too.
  static const TEnumInfo Info("TTestAlign", {"taNone", "taLeft", "taRight", "taClient"});
  return Info;
}

const TEnumInfo& TestOptionInfo() {
  static const TEnumInfo Info("TTestOption", {"toBold", "toItalic", "toWrap", "toLocked"});
  return Info;
}

namespace {
// The defaults repeat the member initializers of TTestFont; change both together, or a new object
// no longer matches its declared defaults.
const TPublished<TTestFont> FontProperties([](TPublished<TTestFont>& P) {
  P.String("Name", &TTestFont::GetFontName, &TTestFont::SetFontName).Default("宋体");
  P.Integer("Size", &TTestFont::GetSize, &TTestFont::SetSize).Default(9);
  P.Set("Style", &TTestFont::GetStyle, &TTestFont::SetStyle, TestOptionInfo())
      .Default(TTestOptions{});
});

const TPublished<TTestItem> ItemProperties([](TPublished<TTestItem>& P) {
  P.String("Caption", &TTestItem::GetCaption, &TTestItem::SetCaption);
  P.Integer("Width", &TTestItem::GetWidth, &TTestItem::SetWidth).Default(64);
});

using C = TTestComponent;
const TPublished<C> ComponentProperties([](TPublished<C>& P) {
  P.Integer("Count", &C::GetCount, &C::SetCount).Default(0);
  P.Int64("Big", &C::GetBig, &C::SetBig).Default(0);
  P.Char("Letter", &C::GetLetter, &C::SetLetter).Default('A');
  P.WideChar("WideLetter", &C::GetWideLetter, &C::SetWideLetter).Default(int32_t{u'A'});
  P.Boolean("Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
  P.Enum("Align", &C::GetAlign, &C::SetAlign, TestAlignInfo()).Default(taNone);
  P.Set("Options", &C::GetOptions, &C::SetOptions, TestOptionInfo()).Default(TTestOptions{toBold});
  P.Float("Ratio", &C::GetRatio, &C::SetRatio);
  P.Float("Single", &C::GetSingle, &C::SetSingle);
  P.Float("Price", &C::GetPrice, &C::SetPrice);
  P.DateTime("When", &C::GetWhen, &C::SetWhen);
  P.String("Caption", &C::GetCaption, &C::SetCaption);
  P.WideString("Title", &C::GetTitle, &C::SetTitle);
  P.Integer("Color", &C::GetColor, &C::SetColor).Ident(ColorIdents()).Default(clWindow);
  P.Integer("Cursor", &C::GetCursor, &C::SetCursor).Ident(CursorIdents()).Default(crDefault);
  P.VariantValue("Data", &C::GetData, &C::SetData);
  P.Object("Font", &C::GetFont, &C::SetFont);
  P.Object("Items", &C::GetItems, &C::SetItems);
  P.Object("Buddy", &C::GetBuddy, &C::SetBuddy);
  // The predicate reads Enabled from the object it is given: with Enabled true it returns false,
  // whatever Hidden holds. The cast relies on this table describing C and its descendants.
  P.Integer("Hidden", &C::GetHidden, &C::SetHidden).Default(0).StoredWhen([](const TObject& O) {
    return !static_cast<const C&>(O).Enabled;
  });
});

// The variable exists for its initializer, which registers both classes before any test runs.
const bool Registered = [] {
  RegisterClasses({TTestComponent::StaticClass(), TTestContainer::StaticClass()});
  return true;
}();

// Placed after ComponentProperties because initializers within a source file run from top to
// bottom, and Count is first published there. The 7 matches the value set in the TTestContainer
// constructor.
const TPublished<TTestContainer> ContainerProperties([](TPublished<TTestContainer>& P) {
  P.Redeclare("Count").Default(7);
});
} // namespace

// A null Source or one of another class fails the cast and is left to the base class.
void TTestFont::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TTestFont*>(Source)) {
    Name = F->Name;
    Size = F->Size;
    Style = F->Style;
    return;
  }
  TPersistent::Assign(Source);
}

// Writes Caption directly instead of through SetCaption, so copying an item does not call Changed
// here.
void TTestItem::Assign(TPersistent* Source) {
  if (auto* I = dynamic_cast<TTestItem*>(Source)) {
    Caption = I->Caption;
    Width = I->Width;
    return;
  }
  TCollectionItem::Assign(Source);
}

// Keeps the free notification in step with the pointer: the old buddy is released before the new
// one is registered. Setting the same buddy again returns early, and null just clears the link.
void TTestComponent::SetBuddy(TTestComponent* V) {
  if (Buddy == V) return;
  if (Buddy) Buddy->RemoveFreeNotification(this);
  Buddy = V;
  if (Buddy) Buddy->FreeNotification(this);
}

void TTestComponent::Loaded() {
  TComponent::Loaded();
  Events.push_back("loaded " + GetName());
  // LoadOrder can point to one list shared by several components, which then shows the order
  // across them; null turns this off.
  if (LoadOrder) LoadOrder->push_back(GetName());
}

void TTestComponent::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Blob",
      [this](TStream& S) {
        // The string must have its full size first, because ReadBuffer fills it in place.
        Blob.assign(static_cast<size_t>(S.GetSize()), '\0');
        S.ReadBuffer(Blob.data(), S.GetSize());
      },
      [this](TStream& S) { S.WriteBuffer(Blob.data(), static_cast<int64_t>(Blob.size())); },
      !Blob.empty());
  Filer->DefineProperty(
      "Marks",
      [this](TReader& R) {
        // Reading replaces the old marks; without this a second load would append to them.
        Marks.clear();
        R.ReadListBegin();
        while (!R.EndOfList()) Marks.push_back(R.ReadInteger());
        R.ReadListEnd();
      },
      [this](TWriter& W) {
        W.WriteListBegin();
        for (int32_t M : Marks) W.WriteInteger(M);
        W.WriteListEnd();
      },
      !Marks.empty());
}

void TTestComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  Events.push_back((Operation == opInsert ? "insert " : "remove ") + AComponent->GetName());
  // The buddy is going away, so the pointer is cleared directly; SetBuddy would call back into
  // that component.
  if (Operation == opRemove && AComponent == Buddy) Buddy = nullptr;
}

void TTestContainer::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (int32_t I = 0; I < ComponentCount(); ++I) Proc(GetComponent(I));
}

} // namespace orvi::test
