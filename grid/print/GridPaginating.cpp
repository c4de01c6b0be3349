// Cutting a grid into the pages of the print report.
//
// BuildReport:
//   refuse without a grid ("Don't Assign Grid")
//   -> OnBeforeBuildReport
//   -> PrintedRange: first and last printed column and row, title columns and rows
//   -> SetUpPage (GridPageSetup.cpp): the settings into the report's page layout
//   -> refuse a page without room, the height first; up to here no page and no size of
//      the report has changed
//   -> Clear; CopyGridSizes: the grid's sizes into the report at the screen's resolution
//   -> ColumnSlices: the column slices, once, since every row band has the same ones
//   -> row band after row band (BandEnd), one page per slice (AddPage)
// Invariants: every band holds at least one body row and every slice one body column,
// so pagination always ends; a band or slice larger than the client area is clipped
// when drawn. Pages run across, then down. Rows an extended last page adds below the
// printed range come from beyond the grid's last row: they print empty, whatever rows
// the grid has after the range, and no row or cell is created for them. The whole
// pagination costs O(rows + columns) besides the pages' own index maps.
//
// OnReportNeedBuild sends the report's sizes back to the grid the way CopyGridSizes took
// them: at the screen's resolution, without the fit-to-width scale, so a preview at any
// zoom or a report at a printer's resolution leaves the grid's sizes as they were.
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <vector>

namespace orvi {

namespace {
constexpr const char* SNoGrid = "Don't Assign Grid";
constexpr const char* SPageTooLow = "有效页面高度太小，无法打印";
constexpr const char* SPageTooNarrow = "有效页面宽度太小，无法打印";

// The printed part of the grid: columns LeftCol .. LastCol and rows TopRow .. LastRow,
// the first TitleCols columns and TitleRows rows of which repeat on every page.
struct TPrintedRange {
  int32_t LeftCol, TopRow, LastCol, LastRow, TitleCols, TitleRows;
  int32_t BodyLeft() const { return LeftCol + TitleCols; }
  int32_t BodyTop() const { return TopRow + TitleRows; }
};

// Grid columns [Left, End) of one slice.
struct TSlice {
  int32_t Left, End;
};

TPrintedRange PrintedRange(const TQdPrintGridBounds& Bounds, const TQdCustomGrid& Grid) {
  TPrintedRange R;
  R.LeftCol = std::max(0, Bounds.GetLeftCol());
  R.TopRow = std::max(0, Bounds.GetTopRow());
  R.LastRow = Grid.GetRowCount() - 1;
  if (Bounds.GetRowCount() > 0)
    R.LastRow = static_cast<int32_t>(
        std::min<int64_t>(R.LastRow, int64_t{R.TopRow} + Bounds.GetRowCount() - 1));
  R.LastCol = Grid.GetColCount() - 1;
  if (Bounds.GetColCount() > 0)
    R.LastCol = static_cast<int32_t>(
        std::min<int64_t>(R.LastCol, int64_t{R.LeftCol} + Bounds.GetColCount() - 1));
  R.TitleCols = std::max(0, Bounds.GetTitleCols());
  R.TitleRows = std::max(0, Bounds.GetTitleRows());
  return R;
}

// The grid's sizes, screen pixels, into the report's lists as inches: the grid's
// defaults become the lists' (the column list keeps its own), only sizes that differ
// from them take an entry, and the fit-to-width scale starts again from 1.
void CopyGridSizes(const TQdCustomGrid& Grid, TQdPrintReport& Report) {
  int32_t ScreenX = 0, ScreenY = 0;
  QdGetScreenPixelsPerInch(ScreenX, ScreenY);
  TQdSizeList& Cols = Report.ColWidths();
  Cols.Clear();
  Cols.SetScale(1.0);
  Cols.SetCount(Grid.GetColCount());
  for (int32_t C = 0; C < Grid.GetColCount(); ++C) {
    double Inches = static_cast<double>(Grid.GetColWidths(C)) / ScreenX;
    if (Inches != Cols.GetDefaultLogicValue())
      Cols.SetLogicValue(C, Inches - Cols.GetDefaultLogicValue());
  }
  TQdSizeList& Rows = Report.RowHeights();
  Rows.Clear();
  Rows.SetScale(1.0);
  Rows.SetCount(Grid.GetRowCount());
  Rows.SetDefaultLogicValue(static_cast<double>(Grid.GetDefaultRowHeight()) / ScreenY);
  const TSizes& Heights = Grid.RowHeightList();
  const int32_t RowCount = Grid.GetRowCount();
  Heights.ForAll([&](int32_t R, Pointer) {
    if (R >= RowCount) return intptr_t{1};
    int32_t Height = Heights.GetItems(R);
    if (Height != Grid.GetDefaultRowHeight())
      Rows.SetLogicValue(R, static_cast<double>(Height) / ScreenY - Rows.GetDefaultLogicValue());
    return intptr_t{0};
  });
}

// A report size back in screen pixels: its inches, unscaled, at the screen's resolution.
int32_t ScreenPixels(const TQdSizeList& Sizes, int32_t Index, int32_t ScreenPpi) {
  return static_cast<int32_t>(
      Round((Sizes.GetLogicValue(Index) + Sizes.GetDefaultLogicValue()) * ScreenPpi));
}

// The grid sizes of one axis that the report changed, checked before any is applied.
struct TSizeChange {
  int32_t Index, Size;
};

std::vector<TSizeChange> ChangedSizes(const TQdSizeList& Sizes, const TQdCustomGrid& Grid,
                                      TGridAxis Axis, int32_t ScreenPpi) {
  std::vector<TSizeChange> Changes;
  const int32_t Count = std::min(Sizes.GetCount(), Grid.Store().Count(Axis));
  for (int32_t I = 0; I < Count; ++I) {
    int32_t Size = ScreenPixels(Sizes, I, ScreenPpi);
    if (Size == Grid.Store().GetSize(Axis, I)) continue;
    if (Size < 0 || Size > TGridStore::MaxSize(Axis)) throw ERangeError(RtlConsts::SRangeError);
    Changes.push_back({I, Size});
  }
  return Changes;
}

// Cuts the printed range into pages. Sizes and the client area are in pixels at the
// report's resolution.
class TPaginator {
public:
  TPaginator(const TOrviGridPrinter& Printer, const TQdCustomGrid& Grid, TQdPrintReport& Report,
             const TPrintedRange& Range)
      : FPrinter(Printer), FGrid(Grid), FReport(Report), FRange(Range), FCols(Report.ColWidths()),
        FRows(Report.RowHeights()), FClientWidth(Report.GetPageLayout()->GetClientWidth()),
        FClientHeight(Report.GetPageLayout()->GetClientHeight()) {}

  void Run() {
    const std::vector<TSlice> Slices = ColumnSlices();
    if (Slices.empty()) return;
    const int64_t TitleHeight = FRows.SummTo(FRange.TopRow, FRange.BodyTop() - 1);
    for (int32_t BodyTop = FRange.BodyTop(); BodyTop <= FRange.LastRow;) {
      int32_t Extended = 0;
      int32_t End = BandEnd(BodyTop, TitleHeight, Extended);
      for (const TSlice& Slice : Slices) AddPage(Slice, BodyTop, End, Extended);
      BodyTop = End;
    }
  }

private:
  const TOrviGridPrinter& FPrinter;
  const TQdCustomGrid& FGrid;
  TQdPrintReport& FReport;
  const TPrintedRange FRange;
  const TQdSizeList& FCols;
  const TQdSizeList& FRows;
  const int32_t FClientWidth;
  const int32_t FClientHeight;

  bool PageBreakBefore(int32_t Row) const {
    const TQdGridRow* Object = FGrid.Store().FindRow(Row);
    return Object && Object->GetPageBreak();
  }

  std::vector<TSlice> ColumnSlices() const {
    std::vector<TSlice> Slices;
    const int64_t TitleWidth = FCols.SummTo(FRange.LeftCol, FRange.BodyLeft() - 1);
    for (int32_t Left = FRange.BodyLeft(); Left <= FRange.LastCol;) {
      int32_t End;
      if (FPrinter.GetPageColCount() > 0) {
        End = Left + std::max(1, FPrinter.GetPageColCount() - FRange.TitleCols);
      } else if (FReport.GetFitGridToPageWidth()) {
        End = FRange.LastCol + 1;
      } else {
        int64_t W = TitleWidth;
        End = Left;
        while (End <= FRange.LastCol) {
          W += FCols.GetItem(End);
          if (W > FClientWidth) break;
          ++End;
        }
        End = std::max(End, Left + 1);
      }
      End = std::min(End, FRange.LastCol + 1);
      Slices.push_back({Left, End});
      Left = End;
    }
    return Slices;
  }

  // The first row of the next band. Extended: the empty rows an extended last band adds
  // below LastRow.
  int32_t BandEnd(int32_t BodyTop, int64_t TitleHeight, int32_t& Extended) const {
    Extended = 0;
    if (FPrinter.GetPageRowCount() > 0)
      return static_cast<int32_t>(std::min<int64_t>(
          int64_t{BodyTop} + std::max(1, FPrinter.GetPageRowCount() - FRange.TitleRows),
          int64_t{FRange.LastRow} + 1));
    int64_t H = TitleHeight;
    int32_t R = BodyTop;
    while (R <= FRange.LastRow) {
      H += FRows.GetItem(R);
      if (R != BodyTop && PageBreakBefore(R)) return R;
      if (H > FClientHeight) return std::max(R, BodyTop + 1);
      ++R;
    }
    // Every printed row fitted: an extended page goes on with rows of the default height
    // as far as they fit (none when that height is 0).
    const int32_t Default = FRows.GetDefaultValue();
    if (FReport.GetExtendGridToPageHeidht() && Default > 0)
      Extended = static_cast<int32_t>((FClientHeight - H) / Default);
    return R;
  }

  void AddPage(const TSlice& Slice, int32_t BodyTop, int32_t BandEnd, int32_t Extended) {
    const TPrintedRange& P = FRange;
    const int32_t Cols = Slice.End - Slice.Left, Rows = BandEnd - BodyTop;
    TQdPrintPage* Page = FReport.NewPage();
    Page->AddRange(0, 0, P.TitleCols, P.TitleRows, P.LeftCol, P.TopRow);
    // The empty rows of an extended page are the grid's rows beyond its last one, drawn
    // as outlines only: the band's own ranges run on into them when the printed range
    // ends at the grid's last row, else they get ranges of their own.
    const int32_t GridRows = FGrid.GetRowCount();
    const bool RunOn = BandEnd == GridRows;
    const int32_t OwnRows = RunOn ? Rows + Extended : Rows;
    Page->AddRange(0, P.TitleRows, P.TitleCols, OwnRows, P.LeftCol, BodyTop);
    Page->AddRange(P.TitleCols, 0, Cols, P.TitleRows, Slice.Left, P.TopRow);
    Page->AddRange(P.TitleCols, P.TitleRows, Cols, OwnRows, Slice.Left, BodyTop);
    if (RunOn || Extended == 0) return;
    Page->AddRange(0, P.TitleRows + Rows, P.TitleCols, Extended, P.LeftCol, GridRows);
    Page->AddRange(P.TitleCols, P.TitleRows + Rows, Cols, Extended, Slice.Left, GridRows);
  }
};
} // namespace

bool TOrviGridPrinter::BuildReport() {
  if (!FGrid) throw Exception(SNoGrid);
  if (OnBeforeBuildReport) OnBeforeBuildReport(this, FReport.get());
  const TPrintedRange Range = PrintedRange(*FPrintBounds, *FGrid);
  SetUpPage(Range.TopRow, Range.LastRow);
  const TQdPageLayout& Layout = *FReport->GetPageLayout();
  if (Layout.GetClientHeight() < 1) throw Exception(SPageTooLow);
  if (Layout.GetClientWidth() < 1) throw Exception(SPageTooNarrow);

  FReport->Clear();
  CopyGridSizes(*FGrid, *FReport);
  TPaginator(*this, *FGrid, *FReport, Range).Run();
  return true;
}

void TOrviGridPrinter::CheckBuildReport() {
  if (FReport->Count() == 0) BuildReport();
}

void TOrviGridPrinter::Clear() { FReport->Clear(); }

int32_t TOrviGridPrinter::GetPageCount() {
  BuildReport();
  return FReport->Count();
}

int32_t TOrviGridPrinter::GridCellInPageIndex(int32_t ACol, int32_t ARow) const {
  for (int32_t I = 0; I < FReport->Count(); ++I)
    if (FReport->GetPage(I)->IsGridCellInPage(ACol, ARow)) return I + 1;
  return -1;
}

void TOrviGridPrinter::OnReportNeedBuild(TQdPrintReport*, int32_t, int32_t&) {
  if (FGrid) {
    int32_t ScreenX = 0, ScreenY = 0;
    QdGetScreenPixelsPerInch(ScreenX, ScreenY);
    // Both axes are checked before either is applied.
    auto Widths = ChangedSizes(FReport->ColWidths(), *FGrid, gaCol, ScreenX);
    auto Heights = ChangedSizes(FReport->RowHeights(), *FGrid, gaRow, ScreenY);
    FGrid->BeginUpdate();
    TOnScopeExit EndUpdate([this] { FGrid->EndUpdate(); });
    for (const TSizeChange& C : Widths) FGrid->SetColWidths(C.Index, C.Size);
    for (const TSizeChange& C : Heights) FGrid->SetRowHeights(C.Index, C.Size);
  }
  // The layout keeps full precision; the settings keep what single precision holds.
  const TQdPageLayout& Layout = *FReport->GetPageLayout();
  for (int S = msLeft; S <= msFooter; ++S)
    FMargins->SetMargin(TQdMarginSide(S),
                        static_cast<float>(Layout.GetLogicMargin(TQdMarginSide(S)) * 2.54));
  FCenterHorzAlign = Layout.GetHorzAlignCenter();
  FCenterVertAlign = Layout.GetVertAlignCenter();
  BuildReport();
}

} // namespace orvi
