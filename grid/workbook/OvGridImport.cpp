// A workbook sheet into a grid.
//
// ImportGridSheet: extent (dimensions, else the rows' own) -> BeginUpdate, AutoRowHeight
// off (both restored on every exit) -> enlarge the grid, default column width -> row
// heights and hidden rows -> column widths and hidden columns -> merged ranges -> cells
// (value, then the look of its XF) -> frozen panes.
// Sheet position (c, r) lands at (FixedColCount + c, FixedRowCount + r).
//
// Protection: an XF's locked and hidden flags become gcoLocked and gcoHidden only on a
// protected sheet; elsewhere they mean nothing (an office marks every cell locked), and
// a locked grid cell would refuse every edit.
//
// Looks: an XF becomes one pooled style record (per value kind, as the number format
// applies to numbers only), shown by every cell of the default look through one share;
// a cell gets a font of its own only when the XF's font differs from what it shows.
#include "excel/Ovxlsclasses.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/CellFormat.h"
#include "grid/workbook/Ovworkbooks.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace orvi {

namespace {

constexpr int32_t TwipsPerInch = 1440;
// Days from 1899-12-30 to 1904-01-01: a 1904 workbook counts its dates from there.
constexpr double Date1904Offset = 1462;

TColor PaletteColor(xls::TPaletteRecord& Palette, uint16_t Index, TColor Automatic) {
  if (Index >= 64) return Automatic; // the window's own colours
  return TColor(Palette.GetColor(Index));
}

bool IsDateText(const std::string& Text, bool& TimeOnly) {
  bool Date = false, Time = false, Quoted = false;
  for (size_t I = 0; I < Text.size(); ++I) {
    char C = Text[I];
    if (C == '"') {
      Quoted = !Quoted;
    } else if (Quoted) {
      continue;
    } else if (C == '\\' || C == '_' || C == '*') {
      ++I;
    } else if (C == '[') {
      size_t End = Text.find(']', I);
      std::string Inside = Text.substr(I + 1, End == std::string::npos ? 0 : End - I - 1);
      if (!Inside.empty() &&
          (Inside[0] == 'h' || Inside[0] == 'H' || Inside[0] == 'm' || Inside[0] == 's'))
        Time = true;
      if (End == std::string::npos) break;
      I = End;
    } else {
      char L = char(C | 0x20);
      if (L == 'y' || L == 'd' || L == 'e') Date = true;
      if (L == 'h' || L == 's') Time = true;
      if (L == 'm') Date = Date || !Time; // minutes follow hours
    }
  }
  TimeOnly = Time && !Date;
  return Date || Time;
}

// The grid shows the built-in formats by the workbook's own indexes; the other date and
// time formats (built-in or the file's own) show as the grid's first date or time.
uint16_t GridFormatIndex(uint16_t Index, xls::TWorkbookGlobals& Globals) {
  if (Index <= 21 || Index == TextFormatIndex) return Index;
  if (Index == 22 || (Index >= 27 && Index <= 36) || (Index >= 50 && Index <= 58))
    return DateFormatIndex;
  if (Index >= 45 && Index <= 47) return TimeFormatIndex;
  if (xls::TFormatRecord* F = Globals.GetFormats().FindIndex(Index)) {
    bool TimeOnly = false;
    if (IsDateText(F->GetText(), TimeOnly)) return TimeOnly ? TimeFormatIndex : DateFormatIndex;
    return 0;
  }
  return Index < 164 ? Index : 0;
}

class TSheetImporter {
public:
  TSheetImporter(TOvWorkbook& Workbook, xls::TWorkSheet& Sheet, TQdCustomGrid& Grid)
      : FWorkbook(Workbook), FGlobals(Workbook.Book().GetGlobals()), FSheet(Sheet), FGrid(Grid),
        FCol0(Grid.GetFixedColCount()), FRow0(Grid.GetFixedRowCount()) {}
  void Run();

private:
  struct TLook {
    std::optional<TCellStyleShare> Shares[2]; // text, number
    bool FontRead = false;
    std::unique_ptr<TFont> Font;
    enum { gfUnknown, gfSame, gfDiffers } GridFont = gfUnknown;
  };
  TOvWorkbook& FWorkbook;
  xls::TWorkbookGlobals& FGlobals;
  xls::TWorkSheet& FSheet;
  TQdCustomGrid& FGrid;
  int32_t FCol0, FRow0;
  std::vector<TLook> FLooks;

  void Enlarge();
  void ApplyRows();
  void ApplyColumns();
  void ApplyMerges();
  void ApplyCells();
  void ApplyPanes();
  void ApplyValue(TQdCell& Cell, const Variant& Value, bool DateFormatted);
  void ApplyLook(TQdCell& Cell, uint16_t XFIndex, bool Number);
  TGridStyleData StyleData(const xls::TXFRecord& XF, TGridStyleData D, bool Number);
  const TFont* FontOf(TLook& Look, const xls::TXFRecord& XF);
};

void TSheetImporter::Run() {
  bool AutoRowHeight = FGrid.GetAutoRowHeight();
  FGrid.BeginUpdate();
  FGrid.SetAutoRowHeight(false);
  TOnScopeExit Restore([this, AutoRowHeight] {
    FGrid.EndUpdate();
    FGrid.SetAutoRowHeight(AutoRowHeight);
  });
  Enlarge();
  ApplyRows();
  ApplyColumns();
  // Ranges before cells: merging empties the cells a range covers, and the import never
  // drops a value the sheet holds.
  ApplyMerges();
  ApplyCells();
  ApplyPanes();
}

// Never shrinks the grid.
void TSheetImporter::Enlarge() {
  int32_t LastRow = -1, LastCol = -1;
  xls::TDimensionsRecord* D = FSheet.GetDimensions();
  if (D && !D->GetIsEmpty()) {
    LastRow = int32_t(std::min<uint32_t>(D->GetLastRow(), xls::XlsMaxRows - 1));
    LastCol = std::min<int32_t>(D->GetLastCol(), xls::XlsMaxCols - 1);
  }
  xls::TRowRecordList::TIndexInfo Info = FSheet.GetRows().CalcIndexInfo();
  LastRow = std::max(LastRow, Info.LastRow);
  LastCol = std::max(LastCol, Info.LastCol);
  xls::TCellRangesRecord& Merged = FSheet.GetMergedCells();
  for (int32_t I = 0; I < Merged.GetCount(); ++I) {
    LastRow = std::max<int32_t>(LastRow, Merged.GetItem(I).LastRow);
    LastCol = std::max<int32_t>(LastCol, Merged.GetItem(I).LastCol);
  }
  if (FGrid.GetRowCount() < FRow0 + LastRow + 1) FGrid.SetRowCount(FRow0 + LastRow + 1);
  if (FGrid.GetColCount() < FCol0 + LastCol + 1) FGrid.SetColCount(FCol0 + LastCol + 1);
  FGrid.SetDefaultColWidth(
      static_cast<TOvWorksheet*>(FWorkbook.WrapSheet(&FSheet).Get())->GetDefaultColWidth());
}

void TSheetImporter::ApplyRows() {
  xls::TRowRecordList& Rows = FSheet.GetRows();
  int32_t MaxHeight = TGridStore::MaxSize(gaRow);
  for (int32_t I = 0; I < Rows.Count(); ++I) {
    xls::TRowRecord* Record = Rows.GetItem(uint16_t(I));
    if (!Record || FRow0 + I >= FGrid.GetRowCount()) continue;
    if (Record->GetHeight() != 0)
      FGrid.SetRowHeights(
          FRow0 + I,
          std::min(MaxHeight, MulDiv(Record->GetHeight(), ScreenPixelsPerInch(), TwipsPerInch)));
    if (Record->GetHidden()) FGrid.SetRowVisible(FRow0 + I, false);
  }
}

void TSheetImporter::ApplyColumns() {
  xls::TColInfoList& Infos = FSheet.GetColInfo();
  int32_t MaxWidth = TGridStore::MaxSize(gaCol);
  for (int32_t I = 0; I < Infos.Count(); ++I) {
    xls::TColInfo* Info = Infos.GetItem(I);
    if (!Info || FCol0 + Info->Column >= FGrid.GetColCount()) continue;
    int32_t Col = FCol0 + Info->Column;
    FGrid.SetColWidths(Col,
                       std::min(MaxWidth, MulDiv(Info->Width, FWorkbook.GetDigitWidth(), 256)));
    if (Info->GetIsHide()) FGrid.SetColVisible(Col, false);
  }
}

void TSheetImporter::ApplyMerges() {
  xls::TCellRangesRecord& Merged = FSheet.GetMergedCells();
  for (int32_t I = 0; I < Merged.GetCount(); ++I) {
    xls::TCellRangesRecord::TCellRange R = Merged.GetItem(I);
    if (R.FirstRow > R.LastRow || R.FirstCol > R.LastCol) continue;
    FGrid.Merge(TCellRange::FromInclusive(FCol0 + R.FirstCol, FRow0 + R.FirstRow, FCol0 + R.LastCol,
                                          FRow0 + R.LastRow));
  }
}

void TSheetImporter::ApplyCells() {
  xls::TXFList& XFs = FGlobals.GetXFs();
  FLooks.resize(size_t(std::max(0, XFs.Count())));
  bool Date1904 = FGlobals.GetDate1904();
  FSheet.GetCells().Visit([&](xls::TCellRecord& Record) {
    TQdCell* Cell = FGrid.GetCells(FCol0 + Record.GetCol(), FRow0 + Record.GetRow());
    xls::TXFRecord* XF = XFs.GetItem(Record.GetXF());
    bool Number;
    // The two kinds a sheet is made of, read in place; the others through their value.
    if (Record.GetId() == xls::XlsId::Number || Record.GetId() == xls::XlsId::Rk) {
      Number = true;
      double V = static_cast<xls::TNumberRecord&>(Record).GetNumber();
      bool DateFormatted =
          Date1904 && XF && IsDateTimeFormat(GridFormatIndex(XF->GetFormatIndex(), FGlobals));
      Cell->SetAsFloat(V + (DateFormatted ? Date1904Offset : 0));
    } else if (Record.GetId() == xls::XlsId::LabelSst) {
      Number = false;
      Cell->SetAsString(static_cast<xls::TLabelRecord&>(Record).GetText());
    } else {
      Variant Value = Record.GetValue();
      Number = Value.IsNumeric() || Value.VarType() == varDate;
      bool DateFormatted = Date1904 && Number && XF &&
                           IsDateTimeFormat(GridFormatIndex(XF->GetFormatIndex(), FGlobals));
      ApplyValue(*Cell, Value, DateFormatted);
    }
    if (XF) ApplyLook(*Cell, Record.GetXF(), Number);
  });
}

// Numbers and texts exactly as stored; other kinds as the grid reads their text.
void TSheetImporter::ApplyValue(TQdCell& Cell, const Variant& Value, bool DateFormatted) {
  switch (Value.VarType()) {
  case varEmpty:
  case varNull:
    if (!Cell.IsEmpty()) Cell.SetAsString(std::string());
    break;
  case varInteger:
  case varInt64:
  case varDouble:
  case varCurrency:
  case varDate:
    Cell.SetAsFloat(Value.AsDouble() + (DateFormatted ? Date1904Offset : 0));
    break;
  case varString:
    Cell.SetAsString(Value.AsString());
    break;
  case varBoolean:
    Cell.SetAsBoolean(Value.AsBoolean());
    break;
  default:
    Cell.SetValue(Value);
  }
}

TGridStyleData TSheetImporter::StyleData(const xls::TXFRecord& XF, TGridStyleData D, bool Number) {
  xls::TPaletteRecord& Palette = FGlobals.GetPalette();
  auto Use = [&D](TQdStyleUsedAttrib A) { D.UseAttributes |= uint8_t(1u << A); };
  // The fill comes from the pattern: none leaves the background alone.
  if (XF.GetCellPattern() != 0) {
    D.BgColor = PaletteColor(Palette, XF.GetCellFgColorIndex(), clBlack);
    Use(uaBackground);
  }
  for (int Side = 0; Side < OvBorderSideCount; ++Side) {
    uint8_t Style = XF.GetBorderStyle(Side);
    D.BorderStyles[Side] = TQdGridBorderStyle(std::min<uint8_t>(Style, gbsSlanted_dash_dot));
    D.BorderColors[Side] =
        Style ? PaletteColor(Palette, XF.GetBorderColorIndex(Side), clBlack) : clNone;
  }
  Use(uaBorder);
  D.HorzAlign = TQdGridHorzAlign(std::min<uint8_t>(XF.GetHorzAlign(), haCenter_across_selection));
  D.VertAlign = TQdGridVertAlign(std::min<uint8_t>(XF.GetVertAlign(), vaJustify));
  Use(uaAlignment);
  uint16_t Format = GridFormatIndex(XF.GetFormatIndex(), FGlobals);
  if (Number || Format == TextFormatIndex) {
    D.FormatIndex = Format;
    Use(uaFormat);
  }
  auto Misc = XF.ReadMisc();
  TQdCellOptions Options = TQdCellOptions::FromBits(D.Options);
  if (Misc.WrapText) Options.Include(gcoWrapText);
  if (Misc.ShrinkToFit) Options.Include(gcoShrinkToFit);
  if (FSheet.GetProtected()) {
    for (auto [Option, On] : {std::pair{gcoLocked, Misc.Locked}, std::pair{gcoHidden, Misc.Hidden}})
      On ? Options.Include(Option) : Options.Exclude(Option);
    Use(uaOptions);
  }
  D.Options = uint8_t(Options.Bits());
  return D;
}

const TFont* TSheetImporter::FontOf(TLook& Look, const xls::TXFRecord& XF) {
  if (Look.FontRead) return Look.Font.get();
  Look.FontRead = true;
  xls::TFontRecord* Record = FGlobals.GetFonts().GetItem(XF.GetFontIndex());
  if (!Record) return nullptr;
  Look.Font = std::make_unique<TFont>();
  TFont& Font = *Look.Font;
  Font.SetName(Record->GetName());
  Font.SetCharset(Record->GetCharset());
  uint16_t Color = Record->GetColorIndex();
  Font.SetColor(Color >= 64 ? clWindowText : TColor(FGlobals.GetPalette().GetColor(Color)));
  Font.SetHeight(-MulDiv(Record->GetHeight(), Font.GetPixelsPerInch(), TwipsPerInch));
  TFontStyles Style;
  if (Record->GetStyle() & xls::xfsBold) Style.Include(fsBold);
  if (Record->GetStyle() & xls::xfsItalic) Style.Include(fsItalic);
  if (Record->GetStyle() & xls::xfsStrikeOut) Style.Include(fsStrikeOut);
  if (Record->GetUnderline() != xls::ulNone) Style.Include(fsUnderline);
  Font.SetStyle(Style);
  return Look.Font.get();
}

void TSheetImporter::ApplyLook(TQdCell& Cell, uint16_t XFIndex, bool Number) {
  xls::TXFRecord& XF = *FGlobals.GetXFs().GetItem(XFIndex);
  TLook& Look = FLooks[XFIndex];
  if (Cell.PeekStyle()->GetIsDefault()) {
    std::optional<TCellStyleShare>& Share = Look.Shares[Number];
    if (!Share) Share.emplace(TStyleRef(StyleData(XF, DefaultStyle()->Data(), Number)));
    Cell.ShareStyle(*Share);
  } else {
    Cell.GetStyle()->SetData(StyleData(XF, Cell.PeekStyle()->Data(), Number));
  }
  const TFont* Font = FontOf(Look, XF);
  if (!Font) return;
  const TFont* Shown = Cell.DisplayFont();
  // Most cells show the grid's font: whether it is the XF's is asked once per XF.
  if (Shown == FGrid.GetFont()) {
    if (Look.GridFont == TLook::gfUnknown)
      Look.GridFont = Shown->SameAs(*Font) ? TLook::gfSame : TLook::gfDiffers;
    if (Look.GridFont == TLook::gfSame) return;
  } else if (Shown && Shown->SameAs(*Font)) {
    return;
  }
  Cell.GetFont()->Assign(const_cast<TFont*>(Font));
}

void TSheetImporter::ApplyPanes() {
  xls::TWindow2Record* Window = FSheet.GetWindow2();
  xls::TPaneRecord* Pane = FSheet.GetPane();
  if (!Window || !Pane || !Window->GetPanesAreFrozen()) return;
  FGrid.SetViewLockCoord({FCol0 + Pane->GetVSplit(), FRow0 + Pane->GetHSplit()});
  FGrid.SetTopLeftCoord({FCol0 + Pane->GetFirstCol(), FRow0 + Pane->GetFirstRow()});
}

} // namespace

void ImportGridSheet(TOvWorkbook& Workbook, xls::TWorkSheet& Sheet, TQdCustomGrid& Grid) {
  TSheetImporter(Workbook, Sheet, Grid).Run();
}

} // namespace orvi
