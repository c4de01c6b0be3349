/*
 * Keeps one table of paper codes and names and answers lookups in both directions from it, as well
 * as the enumeration and the identifier map. It also publishes the page margins and the printed
 * range as named properties with defaults, and copies either object through Assign. The published
 * defaults repeat the initial field values in the header, so the two must change together.
 */
#include "grid/print/Qdgridprints.h"

#include "grid/print/Qdprnpages.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdPageMargins, TPersistent)
ORVI_IMPLEMENT_CLASS(TQdPrintGridBounds, TPersistent)

namespace {
// Codes are not positions in the table: they start at 1 and jump from 68 to 256. Lookups therefore
// compare Code instead of indexing.
struct TPaperName {
  int32_t Code;
  const char* Name;
};

// The platform's standard paper codes 1 .. 68 in order, then the user's own size.
constexpr std::array<TPaperName, 69> PaperNames = {{
    {1, "psLetter"},
    {2, "psLettersmall"},
    {3, "psTabloid"},
    {4, "psLedger"},
    {5, "psLegal"},
    {6, "psStatement"},
    {7, "psExecutive"},
    {8, "psA3"},
    {9, "psA4"},
    {10, "psA4Small"},
    {11, "psA5"},
    {12, "psB4"},
    {13, "psB5"},
    {14, "psFolio"},
    {15, "psQuarto"},
    {16, "ps10x14"},
    {17, "ps11x17"},
    {18, "psNote"},
    {19, "psEnv9"},
    {20, "psEnv10"},
    {21, "psEnv11"},
    {22, "psEnv12"},
    {23, "psEnv14"},
    {24, "psCsheet"},
    {25, "psDsheet"},
    {26, "psEsheet"},
    {27, "psEnvDl"},
    {28, "psEnvC5"},
    {29, "psEnvC3"},
    {30, "psEnvC4"},
    {31, "psEnvC6"},
    {32, "psEnvC65"},
    {33, "psEnvB4"},
    {34, "psEnvB5"},
    {35, "psEnvB6"},
    {36, "psEnvItaly"},
    {37, "psEnvMonarch"},
    {38, "psEnvPersonal"},
    {39, "psFanfoldUs"},
    {40, "psFanfoldStdGerman"},
    {41, "psFanfoldLglGerman"},
    {42, "psIsoB4"},
    {43, "psJapanesePostcard"},
    {44, "ps9x11"},
    {45, "ps10x11"},
    {46, "ps15x11"},
    {47, "psEnvInvite"},
    {48, "psReserved48"},
    {49, "psReserved49"},
    {50, "psLetterExtra"},
    {51, "psLegalExtra"},
    {52, "psTabloidExtra"},
    {53, "psA4Extra"},
    {54, "psLetterTransverse"},
    {55, "psA4Transverse"},
    {56, "psLetterExtraTransverse"},
    {57, "psAPlus"},
    {58, "psBPlus"},
    {59, "psLetterPlus"},
    {60, "psA4Plus"},
    {61, "psA5Transverse"},
    {62, "psB5Transverse"},
    {63, "psA3Extra"},
    {64, "psA5Extra"},
    {65, "psB5Extra"},
    {66, "psA2"},
    {67, "psA3Transverse"},
    {68, "psA3ExtraTransverse"},
    {256, "psUser"},
}};

// Side is a template parameter so that the accessors need no capture, and each margin gets its own
// pair. The default is widened from 1.27f because the getter returns a float: 1.27f becomes about
// 1.26999998 as a double, so a plain 1.27 would not equal an untouched margin.
template <TQdMarginSide Side> void PublishMargin(TPublished<TQdPageMargins>& P, const char* Name) {
  P.Float(
       Name, [](const TQdPageMargins& M) { return M.GetMargin(Side); },
       [](TQdPageMargins& M, float Value) { M.SetMargin(Side, Value); })
      .Default(static_cast<double>(1.27f));
}

const TPublished<TQdPageMargins> PageMarginsProperties([](TPublished<TQdPageMargins>& P) {
  PublishMargin<msTop>(P, "TopMargin");
  PublishMargin<msLeft>(P, "LeftMargin");
  PublishMargin<msRight>(P, "RightMargin");
  PublishMargin<msBottom>(P, "BottomMargin");
  PublishMargin<msHeader>(P, "HeaderMargin");
  PublishMargin<msFooter>(P, "FooterMargin");
});

const TPublished<TQdPrintGridBounds>
    PrintGridBoundsProperties([](TPublished<TQdPrintGridBounds>& P) {
      using B = TQdPrintGridBounds;
      P.Integer("TopRow", &B::GetTopRow, &B::SetTopRow).Default(1);
      P.Integer("LeftCol", &B::GetLeftCol, &B::SetLeftCol).Default(1);
      // A count of -1 means no limit was set, in line with the header's rule that 0 or less runs
      // to the grid's last column or row.
      P.Integer("ColCount", &B::GetColCount, &B::SetColCount).Default(-1);
      P.Integer("RowCount", &B::GetRowCount, &B::SetRowCount).Default(-1);
      P.Integer("TitleRows", &B::GetTitleRows, &B::SetTitleRows).Default(0);
      P.Integer("TitleCols", &B::GetTitleCols, &B::SetTitleCols).Default(0);
    });
} // namespace

// ---- paper names

int32_t StringToPaperSize(const std::string& Name) {
  // The match is exact and case-sensitive: "psA4" gives 9, but "psa4" falls through to 256. As
  // "psUser" gives 256 too, the result alone does not tell an unknown name from the user's own
  // size.
  for (const TPaperName& Paper : PaperNames)
    if (Name == Paper.Name) return Paper.Code;
  return 256;
}

std::string PaperSizeToString(int32_t Code) {
  // Code 256 gives "psUser", while a code in the gap, such as 100, gives an empty string instead
  // of falling back to the user's size.
  for (const TPaperName& Paper : PaperNames)
    if (Paper.Code == Code) return Paper.Name;
  return {};
}

void GetPaperSizeValues(const std::function<void(const std::string& Name)>& Proc) {
  // The reserved entries and "psUser" are passed too. Proc must hold a function, since calling an
  // empty std::function throws.
  for (const TPaperName& Paper : PaperNames) Proc(Paper.Name);
}

const TIdentMap& PaperSizeIdents() {
  // Built on the first call and kept from then on, so the returned reference stays valid between
  // calls. The table it reads is constexpr, so a call during static initialisation also finds it
  // filled.
  static const TIdentMap Map = [] {
    std::vector<TIdentMap::TEntry> Entries;
    for (const TPaperName& Paper : PaperNames) Entries.push_back({Paper.Code, Paper.Name});
    return TIdentMap("TPaperSize", std::move(Entries));
  }();
  return Map;
}

// ---- TQdPageMargins

TQdPageMargins::TQdPageMargins() = default;

// The side is used directly as an array index with no check, here and in SetMargin, so its value
// must lie within 0 .. 5.
float TQdPageMargins::GetMargin(TQdMarginSide Side) const { return FMargins[Side]; }

void TQdPageMargins::SetMargin(TQdMarginSide Side, float Value) { FMargins[Side] = Value; }

void TQdPageMargins::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TQdPageMargins*>(Source);
  // The cast gives null both for a null Source and for an object of another class; the base class
  // decides what happens then, and the margins here are left alone.
  if (!Other) return TPersistent::Assign(Source);
  std::copy(std::begin(Other->FMargins), std::end(Other->FMargins), std::begin(FMargins));
}

// ---- TQdPrintGridBounds

void TQdPrintGridBounds::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TQdPrintGridBounds*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  // Only these four fields are copied. A source with TopRow 5, RowCount 10 and TitleRows 2
  // assigned to a fresh object leaves it with 5, 10 and its own TitleRows of 0.
  FTopRow = Other->FTopRow;
  FLeftCol = Other->FLeftCol;
  FRowCount = Other->FRowCount;
  FColCount = Other->FColCount;
}

} // namespace orvi
