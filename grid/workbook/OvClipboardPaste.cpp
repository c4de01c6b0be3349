// Formatted paste: what another grid or a spreadsheet put on the clipboard, with its looks.
//
// PasteWorkbookClipboard: the clipboard's workbook image (BIFF8), else its HTML table,
// into a scratch grid (nothing of the target changes while the image is read; an image
// that cannot be read counts as none) -> its edit texts as a sheet -> the grid's Paste,
// with its events, and once the texts are written: each written cell takes the
// scratch cell's style, font and exact value, and the scratch grid's merged ranges
// inside the written range are merged.
#include "excel/Ovxlsclasses.h"
#include "grid/control/Vkgrid.h"
#include "grid/workbook/GridWorkbook.h"
#include "grid/workbook/Ovworkbooks.h"
#include "platform/controls/Clipbrd.h"
#include "platform/graphics/HtmlTable.h"
#include "platform/rtl/Streams.h"
#include "platform/system/StructuredStorage.h"

namespace orvi {

namespace {

void PrepareScratch(TQdCustomGrid& Scratch) {
  Scratch.SetFixedColCount(0);
  Scratch.SetFixedRowCount(0);
  Scratch.SetColCount(1);
  Scratch.SetRowCount(1);
}

bool ReadWorkbookImage(TClipboard& Board, TQdCustomGrid& Scratch) {
  TClipboardFormat Biff8 = Board.RegisterClipboardFormat("BIFF8");
  if (!Board.HasFormat(Biff8)) return false;
  try {
    TStringStream Records(ReadCompoundStreamFromMemory(Board.GetAsBytes(Biff8), "Workbook"));
    TInterfaceRef<IOvWorkbook> Ref(new TOvWorkbook);
    TOvWorkbook& Workbook = *static_cast<TOvWorkbook*>(Ref.Get());
    Workbook.LoadFromStream(Records);
    xls::TWorkSheet* Sheet = Workbook.Book().GetSheets().GetItem(0);
    if (!Sheet) return false;
    ImportGridSheet(Workbook, *Sheet, Scratch);
    return true;
  } catch (Exception&) {
    PrepareScratch(Scratch);
    return false;
  }
}

void ApplyHtmlLook(const THtmlTableCell& From, TQdCell& Cell) {
  TQdGridStyle* Style = Cell.GetStyle();
  if (From.BgColor != clNone) Style->SetBgColor(From.BgColor);
  static constexpr TQdGridHorzAlign Aligns[] = {haGeneral, haLeft, haCenter, haRight};
  if (From.Align != THtmlTableCell::alGeneral) Style->SetHorzAlign(Aligns[From.Align]);
  bool OwnFont = From.Bold || From.Italic || From.Underline || From.StrikeOut ||
                 From.FontColor != clNone || !From.FontName.empty() || From.PointSize > 0;
  if (!OwnFont) return;
  TFont* Font = Cell.GetFont();
  TFontStyles S;
  if (From.Bold) S.Include(fsBold);
  if (From.Italic) S.Include(fsItalic);
  if (From.Underline) S.Include(fsUnderline);
  if (From.StrikeOut) S.Include(fsStrikeOut);
  Font->SetStyle(S);
  if (From.FontColor != clNone) Font->SetColor(From.FontColor);
  if (!From.FontName.empty()) Font->SetName(From.FontName);
  if (From.PointSize > 0) Font->SetSize(From.PointSize);
}

bool ReadHtmlImage(TClipboard& Board, TQdCustomGrid& Scratch) {
  TClipboardFormat Html = Board.RegisterClipboardFormat("text/html");
  if (!Board.HasFormat(Html)) return false;
  THtmlTable Table;
  if (!ReadHtmlTable(Board.GetAsBytes(Html), Table) || Table.ColCount <= 0 || Table.RowCount <= 0)
    return false;
  Scratch.SetColCount(Table.ColCount);
  Scratch.SetRowCount(Table.RowCount);
  for (const THtmlTableCell& From : Table.Cells) {
    TQdCell* Cell = Scratch.GetCells(From.Col, From.Row);
    Cell->SetText(From.Text);
    ApplyHtmlLook(From, *Cell);
    if (From.ColSpan > 1 || From.RowSpan > 1)
      Scratch.Merge(From.Col, From.Row, From.Col + From.ColSpan - 1, From.Row + From.RowSpan - 1);
  }
  return true;
}

// The written cells take what the texts did not carry.
void Decorate(TQdCustomGrid& Grid, TQdCustomGrid& Scratch, const TRect& Dest) {
  for (int32_t Row = Dest.Top; Row <= Dest.Bottom; ++Row)
    for (int32_t Col = Dest.Left; Col <= Dest.Right; ++Col) {
      TQdCell* From;
      TPoint P{Col, Row};
      if (Grid.ReCaclCoord(P) || !Scratch.SeekCell(Col - Dest.Left, Row - Dest.Top, From)) continue;
      TQdCell* Cell = Grid.GetCells(Col, Row);
      Cell->ShareStyle(From->PeekStyle()->Ref());
      const TFont* Font = From->DisplayFont();
      if (Font && Font != Scratch.GetFont()) Cell->GetFont()->Assign(const_cast<TFont*>(Font));
      if (From->IsNumberValue() &&
          !(Cell->IsNumberValue() && Cell->GetAsFloat() == From->GetAsFloat()))
        Cell->SetAsFloat(From->GetAsFloat());
      else if (From->GetValueType() == zvtString && Cell->GetValueType() != zvtString)
        Cell->SetAsString(From->GetValueText());
    }
  for (int32_t I = 0; I < Scratch.GetMergedCellCount(); ++I) {
    TRect M = Scratch.GetMergedCellRanges(I);
    TRect R(Dest.Left + M.Left, Dest.Top + M.Top, std::min(Dest.Left + M.Right, Dest.Right),
            std::min(Dest.Top + M.Bottom, Dest.Bottom));
    if (R.Left <= Dest.Right && R.Top <= Dest.Bottom && (R.Right > R.Left || R.Bottom > R.Top))
      Grid.Merge(R);
  }
}

} // namespace

bool PasteWorkbookClipboard(TQdCustomGrid& Grid, const TRect& Range) {
  TClipboard& Board = *Clipboard();
  TOrviGrid Scratch;
  PrepareScratch(Scratch);
  if (!ReadWorkbookImage(Board, Scratch) && !ReadHtmlImage(Board, Scratch)) return false;
  TVkSheet Texts;
  for (TQdCell* Cell : Scratch.GetCellTable()->CellsIn(
           TCellRange::FromHalfOpen(0, 0, Scratch.GetColCount(), Scratch.GetRowCount())))
    if (!Cell->IsEmpty()) Texts.SetValues(Cell->GetCol(), Cell->GetRow(), Cell->GetEditText());
  Texts.SetColCount(Scratch.GetColCount());
  Texts.SetRowCount(Scratch.GetRowCount());
  Grid.Paste(Texts, Range, [&Grid, &Scratch](const TRect& Dest) { Decorate(Grid, Scratch, Dest); });
  return true;
}

} // namespace orvi
