// Feeds arbitrary bytes to ReadComponent: a malformed stored form must end in EReadError
// with the target component unchanged, never in a crash, a hang or a huge allocation.
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace orvi {
namespace {
// Gives the reader a component with many kinds of stored data to fail on: numbers, enums, sets,
// texts, a variant, a collection, a link and a binary block. Static objects set up the property
// tables and register the class at start-up. Each input gets a fresh root with one linked child,
// whose written form is recorded before the load and compared after a rejection. That comparison
// sees only what the tables, GetChildren and DefineProperties cause to be written.
enum TFuzzKind : uint8_t { fkNone, fkOne, fkTwo };
using TFuzzKinds = TSet<TFuzzKind>;

const TEnumInfo& KindInfo() {
  // Names stand in the order of the enum's values; Kind and the set Kinds share this table.
  static const TEnumInfo Info("TFuzzKind", {"fkNone", "fkOne", "fkTwo"});
  return Info;
}

class TFuzzItem : public TCollectionItem {
  ORVI_CLASS(TFuzzItem)
public:
  std::string Text;
  std::string GetText() const { return Text; }
  void SetText(const std::string& V) { Text = V; }
};

class TFuzzComponent : public TComponent {
  ORVI_CLASS(TFuzzComponent)
public:
  explicit TFuzzComponent(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  int32_t Number = 0;
  bool Flag = false;
  TFuzzKind Kind = fkNone;
  TFuzzKinds Kinds;
  double Ratio = 0;
  std::string Text;
  std::u16string Wide;
  TColor Color = clBlack;
  Variant Data;
  TCollection Items{TFuzzItem::StaticClass()};
  TFuzzComponent* Link = nullptr;
  std::string Blob;

  int32_t GetNumber() const { return Number; }
  void SetNumber(int32_t V) { Number = V; }
  bool GetFlag() const { return Flag; }
  void SetFlag(bool V) { Flag = V; }
  TFuzzKind GetKind() const { return Kind; }
  void SetKind(TFuzzKind V) { Kind = V; }
  TFuzzKinds GetKinds() const { return Kinds; }
  void SetKinds(TFuzzKinds V) { Kinds = V; }
  double GetRatio() const { return Ratio; }
  void SetRatio(double V) { Ratio = V; }
  std::string GetText() const { return Text; }
  void SetText(const std::string& V) { Text = V; }
  std::u16string GetWide() const { return Wide; }
  void SetWide(const std::u16string& V) { Wide = V; }
  TColor GetColor() const { return Color; }
  void SetColor(TColor V) { Color = V; }
  Variant GetData() const { return Data; }
  void SetData(const Variant& V) { Data = V; }
  // Returns the member itself, and the table gives no setter, so a load fills this collection in
  // place.
  TCollection* GetItems() const { return const_cast<TCollection*>(&Items); }
  TFuzzComponent* GetLink() const { return Link; }
  void SetLink(TFuzzComponent* V) { Link = V; }

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    for (int32_t I = 0; I < ComponentCount(); ++I) Proc(GetComponent(I));
  }
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineBinaryProperty(
        "Blob",
        [this](TStream& S) {
          // ReadBuffer writes straight into the string, so it must have its full size first.
          Blob.assign(static_cast<size_t>(S.GetSize()), '\0');
          S.ReadBuffer(Blob.data(), S.GetSize());
        },
        [this](TStream& S) { S.WriteBuffer(Blob.data(), static_cast<int64_t>(Blob.size())); },
        !Blob.empty());
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // The linked component can be freed first; a Link left set would then point to a dead object.
    if (Operation == opRemove && AComponent == Link) Link = nullptr;
  }
};

ORVI_IMPLEMENT_CLASS(TFuzzItem, TCollectionItem)
ORVI_IMPLEMENT_CLASS(TFuzzComponent, TComponent)

const TPublished<TFuzzItem> ItemProperties([](TPublished<TFuzzItem>& P) {
  P.String("Text", &TFuzzItem::GetText, &TFuzzItem::SetText);
});

using C = TFuzzComponent;
// Defaults repeat the members' initial values, so a new component already holds what an absent
// property stands for.
const TPublished<C> Properties([](TPublished<C>& P) {
  P.Integer("Number", &C::GetNumber, &C::SetNumber).Default(0);
  P.Boolean("Flag", &C::GetFlag, &C::SetFlag).Default(false);
  P.Enum("Kind", &C::GetKind, &C::SetKind, KindInfo()).Default(fkNone);
  P.Set("Kinds", &C::GetKinds, &C::SetKinds, KindInfo()).Default(TFuzzKinds{});
  P.Float("Ratio", &C::GetRatio, &C::SetRatio);
  P.String("Text", &C::GetText, &C::SetText);
  P.WideString("Wide", &C::GetWide, &C::SetWide);
  P.Integer("Color", &C::GetColor, &C::SetColor).Ident(ColorIdents()).Default(clBlack);
  P.VariantValue("Data", &C::GetData, &C::SetData);
  P.Object("Items", &C::GetItems, nullptr);
  P.Object("Link", &C::GetLink, &C::SetLink);
});

// Only the lambda's side effect matters: registration at start-up lets a stored form name this
// class for a child.
const bool Registered = [] {
  RegisterClass(TFuzzComponent::StaticClass());
  return true;
}();

std::string FormOf(TComponent* Root) {
  TMemoryStream S;
  WriteComponent(S, Root);
  return std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.GetSize()));
}
} // namespace
} // namespace orvi

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace orvi;
  TFuzzComponent Root;
  Root.SetName("Root");
  // Both values differ from the members' initial ones, so a load that reset them before failing
  // would show in the comparison.
  Root.Number = 5;
  Root.Text = "kept";
  auto* Child = new TFuzzComponent(&Root);
  Child->SetName("Child");
  Root.Link = Child;
  const std::string Before = FormOf(&Root);

  TMemoryStream Stream;
  Stream.WriteBuffer(Data, static_cast<int64_t>(Size));
  // Writing leaves the position behind the data; reading has to start at 0.
  Stream.SetPosition(0);
  try {
    // An exception that is not an EReadError escapes and ends the run as a failure. A form that
    // loads is not compared; it only has to be destroyed without a crash.
    ReadComponent(Stream, &Root);
  } catch (const EReadError&) {
    // A rejected form leaves the component tree as it was.
    if (FormOf(&Root) != Before || Root.ComponentCount() != 1 || Root.IsLoading()) std::abort();
  }
  return 0;
}
