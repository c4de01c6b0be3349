/*
 * Builds one page as a list of rectangles, each mapping a block of page cells to a block of grid
 * cells, plus the shapes the page owns. Adding a rectangle also ties its page columns and rows to
 * grid indices in the report's shared size tables, so the report must outlive its pages. The
 * offsets centre the summed sizes in the layout's client area.
 */
#include "grid/print/Qdprnpages.h"

#include "platform/rtl/Exceptions.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdShape, TPersistent)
ORVI_IMPLEMENT_CLASS(TQdPrintPage, TObject)

TQdPrintPage::TQdPrintPage(TQdPrintReport* AReport, bool)
    : FReport(AReport), FRows(this, &AReport->RowHeights()), FCols(this, &AReport->ColWidths()) {}

TQdPrintPage::~TQdPrintPage() = default;

// Returns the new range's index. AddRange(1, 0, 2, 1, 5, 3) ties page columns 1 and 2 to grid
// columns 5 and 6, and page row 0 to grid row 3.
int32_t TQdPrintPage::AddRange(int32_t PageCol, int32_t PageRow, int32_t ColCount, int32_t RowCount,
                               int32_t GridCol, int32_t GridRow) {
  // An empty block is turned away first, so it gives -1 even when its position is negative.
  if (ColCount < 1 || RowCount < 1) return -1;
  if (PageCol < 0 || PageRow < 0) throw ERangeError("A print range starts before the page");
  FRanges.push_back({PageCol, PageRow, ColCount, RowCount, GridCol, GridRow});
  for (int32_t K = 0; K < ColCount; ++K) FCols.SetReportSizeIndex(PageCol + K, GridCol + K);
  for (int32_t K = 0; K < RowCount; ++K) FRows.SetReportSizeIndex(PageRow + K, GridRow + K);
  return RangeCount() - 1;
}

const TQdPrintRange& TQdPrintPage::GetRange(int32_t I) const {
  if (I < 0 || I >= RangeCount()) throw ERangeError("Print range index out of range");
  return FRanges[static_cast<size_t>(I)];
}

void TQdPrintPage::DeleteRange(int32_t I) {
  // Called only for its bounds check, which raises before erase could get a bad iterator. Later
  // ranges move down one index, and the size indices set by AddRange stay.
  GetRange(I);
  FRanges.erase(FRanges.begin() + I);
}

void TQdPrintPage::Clear() {
  ClearRanges();
  FRows.Clear();
  FCols.Clear();
}

void TQdPrintPage::AddShape(TQdShape* Shape) {
  // Ownership is taken before the list grows, so the shape is freed if push_back throws. A null
  // shape is ignored.
  std::unique_ptr<TQdShape> Owned(Shape);
  if (Owned) FShapes.push_back(std::move(Owned));
}

TQdShape* TQdPrintPage::GetShape(int32_t I) const {
  if (I < 0 || I >= ShapeCount()) throw ERangeError("Shape index out of range");
  return FShapes[static_cast<size_t>(I)].get();
}

int32_t TQdPrintPage::GetGridOffsetX() const {
  const TQdPageLayout& Layout = *FReport->GetPageLayout();
  if (!Layout.GetHorzAlignCenter()) return 0;
  // With a client width of 700 and columns summing to 500 the offset is 100; columns wider than
  // the client area make it negative.
  return (Layout.GetClientWidth() - FCols.SumAll()) / 2;
}

int32_t TQdPrintPage::GetGridOffsetY() const {
  const TQdPageLayout& Layout = *FReport->GetPageLayout();
  if (!Layout.GetVertAlignCenter()) return 0;
  return (Layout.GetClientHeight() - FRows.SumAll()) / 2;
}

bool TQdPrintPage::IsGridCellInPage(int32_t ACol, int32_t ARow) const {
  // The far edges are exclusive: GridCol 5 with ColCount 2 holds columns 5 and 6, not 7.
  for (const TQdPrintRange& R : FRanges)
    if (R.GridCol <= ACol && ACol < R.GridCol + R.ColCount && R.GridRow <= ARow &&
        ARow < R.GridRow + R.RowCount)
      return true;
  return false;
}

} // namespace orvi
