// Small component classes with published properties of every kind, shared by the
// component, property table and filer tests.
#pragma once

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/PropertyTable.h"

#include <string>
#include <vector>

namespace orvi::test {

enum TTestAlign : uint8_t { taNone, taLeft, taRight, taClient };
enum TTestOption : uint8_t { toBold, toItalic, toWrap, toLocked };
using TTestOptions = TSet<TTestOption>;

const TEnumInfo& TestAlignInfo();
const TEnumInfo& TestOptionInfo();

// A persistent sub-object published by its owner and stored with its own properties.
class TTestFont : public TPersistent {
  ORVI_CLASS(TTestFont)
public:
  std::string Name = "宋体";
  int32_t Size = 9;
  TTestOptions Style;
  std::string GetFontName() const { return Name; }
  void SetFontName(const std::string& V) { Name = V; }
  int32_t GetSize() const { return Size; }
  void SetSize(int32_t V) { Size = V; }
  TTestOptions GetStyle() const { return Style; }
  void SetStyle(TTestOptions V) { Style = V; }
  void Assign(TPersistent* Source) override;
};

class TTestItem : public TCollectionItem {
  ORVI_CLASS(TTestItem)
public:
  explicit TTestItem(TCollection* Collection = nullptr) : TCollectionItem(Collection) {}
  std::string Caption;
  int32_t Width = 64;
  std::string GetCaption() const { return Caption; }
  void SetCaption(const std::string& V) {
    Caption = V;
    Changed(false);
  }
  int32_t GetWidth() const { return Width; }
  void SetWidth(int32_t V) { Width = V; }
  std::string GetDisplayName() const override { return Caption; }
  void Assign(TPersistent* Source) override;
};

// Counts the Update calls it receives (nullptr counts as "all").
class TTestItems : public TOwnedCollection {
  ORVI_CLASS(TTestItems)
public:
  explicit TTestItems(TPersistent* Owner = nullptr)
      : TOwnedCollection(Owner, TTestItem::StaticClass()) {}
  std::vector<std::string> Updates;
  TTestItem* Item(int32_t I) const { return static_cast<TTestItem*>(GetItem(I)); }

protected:
  void Update(TCollectionItem* Item) override {
    Updates.push_back(Item ? Item->GetDisplayName() : "all");
  }
};

// Records the notifications it receives and the order of Loaded calls.
class TTestComponent : public TComponent {
  ORVI_CLASS(TTestComponent)
public:
  explicit TTestComponent(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  int32_t Count = 0;
  int64_t Big = 0;
  char Letter = 'A';
  char16_t WideLetter = u'A';
  bool Enabled = true;
  TTestAlign Align = taNone;
  TTestOptions Options = {toBold};
  double Ratio = 0;
  float Single = 0;
  Currency Price;
  double When = 0;
  std::string Caption;
  std::u16string Title;
  TColor Color = clWindow;
  TCursor Cursor = crDefault;
  Variant Data;
  TTestFont Font;
  TTestComponent* Buddy = nullptr;
  TTestItems Items{this};
  // A property that only counts when Enabled is off.
  int32_t Hidden = 0;
  // Kept through DefineProperties: raw bytes as a binary property, and a list of
  // integers as a property of its own form.
  std::string Blob;
  std::vector<int32_t> Marks;

  std::vector<std::string> Events; // "insert X", "remove X", "loaded X"
  std::vector<std::string>* LoadOrder = nullptr;

  int32_t GetCount() const { return Count; }
  void SetCount(int32_t V) { Count = V; }
  int64_t GetBig() const { return Big; }
  void SetBig(int64_t V) { Big = V; }
  char GetLetter() const { return Letter; }
  void SetLetter(char V) { Letter = V; }
  char16_t GetWideLetter() const { return WideLetter; }
  void SetWideLetter(char16_t V) { WideLetter = V; }
  bool GetEnabled() const { return Enabled; }
  void SetEnabled(bool V) { Enabled = V; }
  TTestAlign GetAlign() const { return Align; }
  void SetAlign(TTestAlign V) { Align = V; }
  TTestOptions GetOptions() const { return Options; }
  void SetOptions(TTestOptions V) { Options = V; }
  double GetRatio() const { return Ratio; }
  void SetRatio(double V) { Ratio = V; }
  float GetSingle() const { return Single; }
  void SetSingle(float V) { Single = V; }
  Currency GetPrice() const { return Price; }
  void SetPrice(Currency V) { Price = V; }
  double GetWhen() const { return When; }
  void SetWhen(double V) { When = V; }
  const std::string& GetCaption() const { return Caption; }
  void SetCaption(const std::string& V) {
    Caption = V;
    CaptionSetWhileLoading = IsLoading();
  }
  bool CaptionSetWhileLoading = false;
  std::u16string GetTitle() const { return Title; }
  void SetTitle(const std::u16string& V) { Title = V; }
  TColor GetColor() const { return Color; }
  void SetColor(TColor V) { Color = V; }
  TCursor GetCursor() const { return Cursor; }
  void SetCursor(TCursor V) { Cursor = V; }
  Variant GetData() const { return Data; }
  void SetData(const Variant& V) { Data = V; }
  TTestFont* GetFont() const { return const_cast<TTestFont*>(&Font); }
  void SetFont(TTestFont* V) { Font.Assign(V); }
  TTestItems* GetItems() const { return const_cast<TTestItems*>(&Items); }
  void SetItems(TTestItems* V) { Items.Assign(V); }
  TTestComponent* GetBuddy() const { return Buddy; }
  void SetBuddy(TTestComponent* V);
  int32_t GetHidden() const { return Hidden; }
  void SetHidden(int32_t V) { Hidden = V; }

  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
};

// Redeclares an inherited default and stores the components it owns as its children.
class TTestContainer : public TTestComponent {
  ORVI_CLASS(TTestContainer)
public:
  explicit TTestContainer(TComponent* AOwner = nullptr) : TTestComponent(AOwner) { Count = 7; }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
};

} // namespace orvi::test
