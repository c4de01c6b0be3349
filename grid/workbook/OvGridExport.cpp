// A grid range as a workbook sheet.
//
// ExportGridSheet: check the destination fits the format (256 columns, 65,536 rows) ->
// default content -> a new sheet -> cells row by row (value + the XF of the cell's
// look, equal looks sharing one XF) -> merged ranges anchored in the range -> column
// widths, row heights, hidden lines -> frozen panes and grid lines -> protection. A
// failure (more formats than the format holds) takes the sheet out again before it
// passes on.
//
// A grid's locked cell refuses edits on its own; an office honours an XF's locked and
// hidden flags only on a protected sheet. So a sheet with a locked or hidden cell is
// written protected (without a password), its other cells unlocked, and the office keeps
// exactly the grid's locked cells from edits. A sheet without one is left unprotected.
//
// AddXFormat: font record (shared by the font list) -> XF record (shared by the XF list).
#include "excel/Ovxlsclasses.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridconsts.h"
#include "grid/model/Unions.h"
#include "grid/workbook/Ovworkbooks.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Rounding.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace orvi {

namespace {

constexpr int32_t MaxSheetCols = 256;
constexpr int32_t MaxSheetRows = 65536;
// The palette's entries for the window's text colour and a pattern's automatic one.
constexpr uint16_t SystemTextColor = 0x7FFF;
constexpr uint16_t PatternFgDefault = 64;
constexpr uint8_t PatternSolid = 1;

bool IsNoFill(TColor C) { return C == clWindow || C == clNone; }

uint16_t PaletteIndex(xls::TPaletteRecord& Palette, TColor C) {
  return Palette.GetColorIndex(uint32_t(ColorToRGB(C)) & 0xFFFFFF);
}

// The destination's last column and row, checked before anything is made.
void CheckDestination(const TRect& Range, int32_t FirstCol, int32_t FirstRow) {
  int64_t LastCol = int64_t(FirstCol) + Range.Right - Range.Left;
  int64_t LastRow = int64_t(FirstRow) + Range.Bottom - Range.Top;
  if (FirstCol < 0 || FirstRow < 0 || LastCol >= MaxSheetCols || LastRow >= MaxSheetRows)
    throw EOvWorkbookError(
        Format(GridConsts::ErrXlsTooLarge, int32_t(LastRow + 1), int32_t(LastCol + 1)));
}

// What decides a cell's XF, compared by the pooled style records it resolves to.
struct TLookKey {
  const void* Alignment;
  const void* Border;
  const void* Format;
  const void* Options;
  TColor BgColor;
  int32_t FontIndex;
  friend bool operator==(const TLookKey&, const TLookKey&) = default;
};
struct TLookHash {
  size_t operator()(const TLookKey& K) const {
    size_t H = std::hash<const void*>()(K.Alignment);
    for (size_t V : {std::hash<const void*>()(K.Border), std::hash<const void*>()(K.Format),
                     std::hash<const void*>()(K.Options), size_t(K.BgColor), size_t(K.FontIndex)})
      H = H * 1000003u ^ V;
    return H;
  }
};

class TGridExporter {
public:
  TGridExporter(TOvWorkbook& Workbook, TQdCustomGrid& Grid, const TOvExportOptions& Options)
      : FWorkbook(Workbook), FGrid(Grid), FOptions(Options) {}
  void Run(const std::string& Name);

private:
  TOvWorkbook& FWorkbook;
  TQdCustomGrid& FGrid;
  const TOvExportOptions& FOptions;
  TOvWorksheet* FSheet = nullptr;
  int32_t FGridFontIndex = -1;
  // Looked up by a key viewing the font's name: a cell with a font of its own costs no
  // copy of the name.
  template <class TName> using TFontKey = std::tuple<TName, int32_t, TColor, uint8_t, uint64_t>;
  struct TFontLess {
    using is_transparent = void;
    template <class A, class B> bool operator()(const A& X, const B& Y) const {
      return View(X) < View(Y);
    }
    template <class K> static TFontKey<std::string_view> View(const K& Key) {
      return {std::get<0>(Key), std::get<1>(Key), std::get<2>(Key), std::get<3>(Key),
              std::get<4>(Key)};
    }
  };
  std::map<TFontKey<std::string>, uint16_t, TFontLess> FFonts;
  std::unordered_map<TLookKey, uint16_t, TLookHash> FLooks;
  bool FProtects = false; // a look of the sheet is locked or hidden

  TPoint Dest(int32_t Col, int32_t Row) const {
    return {FOptions.FirstCol + Col - FOptions.Range.Left,
            FOptions.FirstRow + Row - FOptions.Range.Top};
  }
  TColor BgColorOf(const TQdCell& Cell, int32_t Col, int32_t Row) const;
  uint16_t FontIndexOf(const TFont& Font);
  uint16_t XFOf(const TQdCell& Cell, int32_t Col, int32_t Row);
  void WriteCells();
  void WriteMerges();
  void WriteSizes();
  void WritePanes();
};

void TGridExporter::Run(const std::string& Name) {
  CheckDestination(FOptions.Range, FOptions.FirstCol, FOptions.FirstRow);
  FWorkbook.InitWorkbook();
  TInterfaceRef<IOvWorksheets> Sheets = FWorkbook.GetWorksheets();
  int32_t Index = Sheets->GetCount();
  TInterfaceRef<IOvWorksheet> Sheet = Sheets->Add(Index);
  FSheet = static_cast<TOvWorksheet*>(Sheet.Get());
  FSheet->SetSheetName(Name.empty() ? std::string("Sheet") : Name);
  try {
    WriteCells();
    WriteMerges();
    WriteSizes();
    WritePanes();
    FSheet->Sheet().SetProtected(FProtects);
  } catch (...) {
    Sheets->Delete(Index);
    throw;
  }
}

// A fixed row's colour wins over a fixed column's.
TColor TGridExporter::BgColorOf(const TQdCell& Cell, int32_t Col, int32_t Row) const {
  if (Row < FGrid.GetFixedRowCount() && FOptions.FixedRowColor != clNone)
    return FOptions.FixedRowColor;
  if (Col < FGrid.GetFixedColCount() && FOptions.FixedColColor != clNone)
    return FOptions.FixedColColor;
  return Cell.GetColor();
}

uint16_t TGridExporter::FontIndexOf(const TFont& Font) {
  if (&Font == FGrid.GetFont() && FGridFontIndex >= 0) return uint16_t(FGridFontIndex);
  const TFontKey<std::string_view> Key{Font.GetName(), Font.GetHeight(), Font.GetColor(),
                                       Font.GetCharset(), Font.GetStyle().Bits()};
  auto It = FFonts.find(Key);
  uint16_t Index;
  if (It != FFonts.end()) {
    Index = It->second;
  } else {
    Index = FWorkbook.AddFontRecord(Font);
    FFonts.emplace(TFontKey<std::string>(Font.GetName(), Font.GetHeight(), Font.GetColor(),
                                         Font.GetCharset(), Font.GetStyle().Bits()),
                   Index);
  }
  if (&Font == FGrid.GetFont()) FGridFontIndex = Index;
  return Index;
}

uint16_t TGridExporter::XFOf(const TQdCell& Cell, int32_t Col, int32_t Row) {
  const TQdGridStyle* Alignment = Cell.GetRealStyle(uaAlignment);
  const TQdGridStyle* Border = Cell.GetRealStyle(uaBorder);
  const TQdGridStyle* Format = Cell.GetRealStyle(uaFormat);
  const TQdGridStyle* Options = Cell.GetRealStyle(uaOptions);
  const TFont* Font = Cell.DisplayFont();
  uint16_t FontIndex = FontIndexOf(Font ? *Font : *FGrid.GetFont());
  TLookKey Key{Alignment->Ref().Entry(), Border->Ref().Entry(),     Format->Ref().Entry(),
               Options->Ref().Entry(),   BgColorOf(Cell, Col, Row), FontIndex};
  if (auto It = FLooks.find(Key); It != FLooks.end()) return It->second;
  TOvXFormat XF;
  XF.BgColor = Key.BgColor;
  XF.HorzAlign = TOvHorzAlign(Alignment->GetHorzAlign());
  XF.VertAlign = TOvVertAlign(Alignment->GetVertAlign());
  XF.Options = Alignment->GetOptions() * TQdCellOptions{gcoWrapText, gcoShrinkToFit};
  XF.Options = XF.Options + (Options->GetOptions() * TQdCellOptions{gcoLocked, gcoHidden});
  if (XF.Options.Contains(gcoLocked) || XF.Options.Contains(gcoHidden)) FProtects = true;
  XF.FormatIndex = Format->GetFormatIndex();
  for (int Side = 0; Side < OvBorderSideCount; ++Side) {
    TQdGridBorderStyle Style = Border->GetBorderStyle(TQdGridBorderSide(Side));
    TColor Color = Border->GetBorderColor(TQdGridBorderSide(Side));
    if (Style == gbsNone && FOptions.GridLine) Style = gbsThin;
    XF.BorderStyles[Side] = TOvBorderStyle(Style);
    XF.BorderColors[Side] = Color == clNone ? clBlack : Color;
  }
  return FLooks[Key] = FWorkbook.AddXF(XF, FontIndex);
}

void TGridExporter::WriteCells() {
  const TRect& R = FOptions.Range;
  for (int32_t Row = R.Top; Row <= R.Bottom; ++Row)
    for (int32_t Col = R.Left; Col <= R.Right; ++Col) {
      TQdCell* Cell = FGrid.GetCells(Col, Row);
      TPoint D = Dest(Col, Row);
      FSheet->AddCell(D.X, D.Y, Cell->GetValue(), XFOf(*Cell, Col, Row));
    }
}

// Once per range, from its anchor; a range reaching out of the exported one is cut to it.
void TGridExporter::WriteMerges() {
  const TRect& R = FOptions.Range;
  for (int32_t I = 0; I < FGrid.GetMergedCellCount(); ++I) {
    TRect M = FGrid.GetMergedCellRanges(I);
    if (M.Left < R.Left || M.Left > R.Right || M.Top < R.Top || M.Top > R.Bottom) continue;
    TPoint First = Dest(M.Left, M.Top);
    TPoint Last = Dest(std::min(M.Right, R.Right), std::min(M.Bottom, R.Bottom));
    if (First != Last) FSheet->MergeCell(First.X, First.Y, Last.X, Last.Y);
  }
}

// A hidden line keeps the size it shows with again, and the format's hidden flag.
void TGridExporter::WriteSizes() {
  const TRect& R = FOptions.Range;
  TGridStore& Store = FGrid.Store();
  for (int32_t Col = R.Left; Col <= R.Right; ++Col) {
    int32_t Width = FGrid.GetColWidths(Col);
    bool Hidden = Width <= 0;
    FSheet->SetColWidths(Dest(Col, 0).X, Hidden ? Store.GetSavedSize(gaCol, Col) : Width);
    if (Hidden) FSheet->SetColHidden(Dest(Col, 0).X, true);
  }
  for (int32_t Row = R.Top; Row <= R.Bottom; ++Row) {
    int32_t Height = FGrid.GetRowHeights(Row);
    bool Hidden = Height <= 0;
    FSheet->SetRowHeights(Dest(0, Row).Y, Hidden ? Store.GetSavedSize(gaRow, Row) : Height);
    if (Hidden) FSheet->SetRowHidden(Dest(0, Row).Y, true);
  }
}

// The grid's locked columns and rows that fall inside the range stay frozen.
void TGridExporter::WritePanes() {
  const TRect& R = FOptions.Range;
  FSheet->SetShowGridLines(FGrid.GetShowGridLine());
  int32_t Cols = FGrid.HasViewColLock()
                     ? std::clamp(FGrid.GetViewLockCol() - R.Left, 0, R.Right - R.Left + 1)
                     : 0;
  int32_t Rows = FGrid.HasViewRowLock()
                     ? std::clamp(FGrid.GetViewLockRow() - R.Top, 0, R.Bottom - R.Top + 1)
                     : 0;
  if (Cols == 0 && Rows == 0) return;
  TPoint Lock = Dest(R.Left + Cols, R.Top + Rows);
  TPoint TopLeft =
      Dest(std::max(FGrid.GetLeftCol(), R.Left + Cols), std::max(FGrid.GetTopRow(), R.Top + Rows));
  FSheet->FreezePanes(Lock.X, Lock.Y, std::min(TopLeft.X, MaxSheetCols - 1),
                      std::min(TopLeft.Y, MaxSheetRows - 1));
}

} // namespace

void ExportGridSheet(TOvWorkbook& Workbook, const std::string& Name, TQdCustomGrid& Grid,
                     const TOvExportOptions& Options) {
  TGridExporter(Workbook, Grid, Options).Run(Name);
}

// --- AddXFormat ---

uint16_t TOvWorkbook::AddFontRecord(const TFont& Font) {
  InitWorkbook();
  xls::TWorkbookGlobals& Globals = FBook->GetGlobals();
  auto Record = std::make_unique<xls::TFontRecord>(Font.GetName());
  // By the point size: a height in pixels is the size rounded to the screen.
  Record->SetHeight(uint16_t(std::clamp(Font.GetSize() * 20, 20, 0x7FFF)));
  TColor Color = Font.GetColor();
  Record->SetColorIndex(Color == clWindowText || Color == clDefault || Color == clNone
                            ? SystemTextColor
                            : PaletteIndex(Globals.GetPalette(), Color));
  Record->SetCharset(Font.GetCharset());
  TFontStyles S = Font.GetStyle();
  Record->SetStyle(uint8_t((S.Contains(fsBold) ? xls::xfsBold : 0) |
                           (S.Contains(fsItalic) ? xls::xfsItalic : 0) |
                           (S.Contains(fsStrikeOut) ? xls::xfsStrikeOut : 0)));
  Record->SetUnderline(S.Contains(fsUnderline) ? xls::ulSingle : xls::ulNone);
  return uint16_t(Globals.GetFonts().AddIndexed(std::move(Record)));
}

uint16_t TOvWorkbook::AddXF(const TOvXFormat& Format, uint16_t FontIndex) {
  InitWorkbook();
  xls::TPaletteRecord& Palette = FBook->GetGlobals().GetPalette();
  auto XF = std::make_unique<xls::TXFRecord>(FontIndex, uint8_t(Format.HorzAlign),
                                             uint8_t(Format.VertAlign));
  XF->SetIsWrapText(Format.Options.Contains(gcoWrapText));
  XF->SetFormatIndex(Format.FormatIndex);
  if (IsNoFill(Format.BgColor)) {
    XF->SetCellPattern(0);
    XF->SetCellFgColorIndex(PatternFgDefault);
  } else {
    XF->SetCellPattern(PatternSolid);
    XF->SetCellFgColorIndex(PaletteIndex(Palette, Format.BgColor));
  }
  for (int Side = 0; Side < OvBorderSideCount; ++Side) {
    XF->SetBorderStyle(Side, uint8_t(Format.BorderStyles[Side]));
    if (Format.BorderStyles[Side] != obsNone)
      XF->SetBorderColorIndex(Side, PaletteIndex(Palette, Format.BorderColors[Side]));
  }
  XF->SetIsShrinkToFit(Format.Options.Contains(gcoShrinkToFit));
  XF->SetIsLocked(Format.Options.Contains(gcoLocked));
  XF->SetIsHidden(Format.Options.Contains(gcoHidden));
  return uint16_t(FBook->GetGlobals().GetXFs().AddIndexed(std::move(XF)));
}

uint16_t TOvWorkbook::AddXFormat(const TOvXFormat& Format) {
  return AddXF(Format, Format.Font ? AddFontRecord(*Format.Font) : 0);
}

} // namespace orvi
