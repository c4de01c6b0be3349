/*
 * Implements the items that make up a report's titles and running heads, the collections that hold
 * them, and a separate three-part text value. Each object owns its fonts and text lists from
 * construction to destruction, so setters and Assign copy contents into them and never swap the
 * pointers. The two item classes also register their properties by name, which lets them be read
 * and written as variants.
 */
#include "grid/model/Qdgridstyle.h"
#include "grid/print/Qdprnpages.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/PropertyTable.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdReportTitle, TCollectionItem)
ORVI_IMPLEMENT_CLASS(TQdPageColontitle, TCollectionItem)
ORVI_IMPLEMENT_CLASS(TQdPrintCollectin, TOwnedCollection)
ORVI_IMPLEMENT_CLASS(TQdReprotTitles, TQdPrintCollectin)
ORVI_IMPLEMENT_CLASS(TQdPageColontitles, TQdPrintCollectin)
ORVI_IMPLEMENT_CLASS(TWnPageColontitle, TPersistent)

namespace {
// The defaults here have to match a newly constructed title. WnGetInstanceProp reports a property
// at its default as null, so with a differing default a changed value could be dropped when saved.
const TPublished<TQdReportTitle> ReportTitleProperties([](TPublished<TQdReportTitle>& P) {
  using T = TQdReportTitle;
  P.String("Caption", &T::GetCaption, &T::SetCaption);
  P.Object("Font", &T::GetFont, &T::SetFont);
  // The matching initial value is set in the constructor, since the header only forward-declares
  // this enum and cannot name haCenter.
  P.Enum("Align", &T::GetAlign, &T::SetAlign, HorzAlignInfo()).Default(haCenter);
  P.Integer("Height", &T::GetHeight, &T::SetHeight).Default(0);
  P.Boolean("PrintOnAllPages", &T::GetPrintOnAllPages, &T::SetPrintOnAllPages).Default(true);
});

const TPublished<TQdPageColontitle> PageColontitleProperties([](TPublished<TQdPageColontitle>& P) {
  using T = TQdPageColontitle;
  P.String("Caption", &T::GetCaption, &T::SetCaption);
  P.Object("Font", &T::GetFont, &T::SetFont);
  P.Enum("Align", &T::GetAlign, &T::SetAlign, PageColontitleAlignInfo()).Default(caLeft);
  P.Integer("Height", &T::GetHeight, &T::SetHeight).Default(0);
  P.Boolean("PrintOnAllPages", &T::GetPrintOnAllPages, &T::SetPrintOnAllPages).Default(true);
  // Col and Row are published although Assign skips them, so a property-by-property copy moves the
  // item to the source's slot.
  P.Integer("Col", &T::GetCol, &T::SetCol).Default(0);
  P.Integer("Row", &T::GetRow, &T::SetRow).Default(0);
});

// A null source leaves the current font as it is.
void AssignFont(TFont& Dest, TFont* Source) {
  if (Source) Dest.Assign(Source);
}
} // namespace

const TEnumInfo& PageColontitleAlignInfo() {
  // The names follow the order of the enum's values: caRight is 2 and stands third. Being local,
  // the table is built on first call, in time for the property registration during static
  // initialisation.
  static const TEnumInfo Info("TQdPageColontitleAlign",
                              {"caLeft", "caCenter", "caRight", "caFill"});
  return Info;
}

// ---- TQdReportTitle

TQdReportTitle::TQdReportTitle(TCollection* Collection)
    : TCollectionItem(Collection), FAlign(haCenter), FFont(std::make_unique<TFont>()) {}

// Defaulted here because destroying the font needs the complete TFont, which the header only
// forward-declares.
TQdReportTitle::~TQdReportTitle() = default;

void TQdReportTitle::SetFont(TFont* Value) { AssignFont(*FFont, Value); }

void TQdReportTitle::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TQdReportTitle*>(Source);
  // A null source or one of another class ends up here too, and the base class decides what
  // happens.
  if (!Other) return TCollectionItem::Assign(Source);
  FAlign = Other->FAlign;
  FCaption = Other->FCaption;
  FFont->Assign(Other->FFont.get());
  FHeight = Other->FHeight;
  FPrintOnAllPages = Other->FPrintOnAllPages;
}

// ---- TQdPageColontitle

TQdPageColontitle::TQdPageColontitle(TCollection* Collection)
    : TCollectionItem(Collection), FFont(std::make_unique<TFont>()) {}

TQdPageColontitle::~TQdPageColontitle() = default;

void TQdPageColontitle::SetFont(TFont* Value) { AssignFont(*FFont, Value); }

// An item at Col 2, Row 1 stays there whatever the source's slot.
void TQdPageColontitle::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TQdPageColontitle*>(Source);
  if (!Other) return TCollectionItem::Assign(Source);
  FFont->Assign(Other->FFont.get());
  FAlign = Other->FAlign;
  FCaption = Other->FCaption;
  FHeight = Other->FHeight;
  FPrintOnAllPages = Other->FPrintOnAllPages;
}

// ---- collections

TQdReprotTitles::TQdReprotTitles(TPersistent* AOwner)
    : TQdPrintCollectin(AOwner, TQdReportTitle::StaticClass()) {}

// Must name the class given to the constructor, as Add and GetTitleItem cast to it unchecked.
TClass TQdReprotTitles::GetItemClass() const { return TQdReportTitle::StaticClass(); }

TQdReportTitle* TQdReprotTitles::GetTitleItem(int32_t Index) const {
  return static_cast<TQdReportTitle*>(GetItem(Index));
}

TQdPageColontitles::TQdPageColontitles(TPersistent* AOwner)
    : TQdPrintCollectin(AOwner, TQdPageColontitle::StaticClass()) {}

TClass TQdPageColontitles::GetItemClass() const { return TQdPageColontitle::StaticClass(); }

TQdPageColontitle* TQdPageColontitles::GetTitleItem(int32_t Index) const {
  return static_cast<TQdPageColontitle*>(GetItem(Index));
}

// ---- TWnPageColontitle

TWnPageColontitle::TWnPageColontitle()
    : FCenterText(std::make_unique<TStringList>()), FFont(std::make_unique<TFont>()),
      FLeftText(std::make_unique<TStringList>()), FRightText(std::make_unique<TStringList>()) {}

TWnPageColontitle::~TWnPageColontitle() = default;

void TWnPageColontitle::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TWnPageColontitle*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  FCenterText->Assign(Other->FCenterText.get());
  FFont->Assign(Other->FFont.get());
  FLeftText->Assign(Other->FLeftText.get());
  FLineType = Other->FLineType;
  FRightText->Assign(Other->FRightText.get());
}

// The font and line type stay, and so do the list objects, so pointers from the getters remain
// valid.
void TWnPageColontitle::Clear() {
  FCenterText->Clear();
  FLeftText->Clear();
  FRightText->Clear();
}

} // namespace orvi
