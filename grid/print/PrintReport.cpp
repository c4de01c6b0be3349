/*
 * Holds the report: its pages in order, one layout, header, footer and title set, and the column
 * and row sizes that the pages share. A resolution change goes through the two axis setters, which
 * pass it on to the layout and to the size table of that axis. Pagination itself is left to the
 * OnNeedBuild handler.
 */
#include "grid/print/Qdprnpages.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdPrintReport, TObject)

TQdPrintReport::TQdPrintReport()
    : FPageLayout(std::make_unique<TQdPageLayout>()),
      FPageFooter(std::make_unique<TQdPageColontitles>()),
      FPageHeader(std::make_unique<TQdPageColontitles>()),
      FTitles(std::make_unique<TQdReprotTitles>()) {
  int32_t X = 0, Y = 0;
  QdGetScreenPixelsPerInch(X, Y);
  SetPixelsPerInchX(X);
  SetPixelsPerInchY(Y);
}

TQdPrintReport::~TQdPrintReport() = default;

// This and the next three setters copy into the report's own object, so the caller keeps the one
// passed in and pointers to the report's object stay valid.
void TQdPrintReport::SetPageLayout(TQdPageLayout* Layout) { FPageLayout->Assign(Layout); }
void TQdPrintReport::SetPageHeader(TQdPageColontitles* Items) { FPageHeader->Assign(Items); }
void TQdPrintReport::SetPageFooter(TQdPageColontitles* Items) { FPageFooter->Assign(Items); }
void TQdPrintReport::SetTitles(TQdReprotTitles* Items) { FTitles->Assign(Items); }

void TQdPrintReport::SetPixelsPerInchX(int32_t Value) {
  FPixelsPerInchX = Value;
  // The layout takes both axes at once, so the other axis goes along at its current value. Going
  // from 96 x 96 to 600 x 300, it gets (600, 96) here and then (600, 300) from the Y setter.
  FPageLayout->SetPixedsPerInch(Value, FPixelsPerInchY);
  FColWidths.SetPixelsPerInch(Value);
}

void TQdPrintReport::SetPixelsPerInchY(int32_t Value) {
  FPixelsPerInchY = Value;
  FPageLayout->SetPixedsPerInch(FPixelsPerInchX, Value);
  FRowHeights.SetPixelsPerInch(Value);
}

void TQdPrintReport::SetPixelsPerInch(TSize Size) {
  SetPixelsPerInchX(Size.cx);
  SetPixelsPerInchY(Size.cy);
}

TQdPrintPage* TQdPrintReport::GetPage(int32_t I) const {
  if (I < 0 || I >= Count()) throw ERangeError("Page index out of range");
  return FPages[static_cast<size_t>(I)].get();
}

int32_t TQdPrintReport::IndexOf(const TQdPrintPage* Page) const {
  auto It =
      std::find_if(FPages.begin(), FPages.end(), [Page](const auto& P) { return P.get() == Page; });
  return It == FPages.end() ? -1 : static_cast<int32_t>(It - FPages.begin());
}

TQdPrintPage* TQdPrintReport::NewPage() { return NewPage(Count()); }

TQdPrintPage* TQdPrintReport::NewPage(int32_t Index) {
  // Index may equal Count(), which appends; a smaller one moves the pages from there on up by one.
  // Pages are held by pointer, so TQdPrintPage pointers survive the insertion though their indices
  // may change.
  if (Index < 0 || Index > Count()) throw ERangeError("Page index out of range");
  auto It = FPages.insert(FPages.begin() + Index, std::make_unique<TQdPrintPage>(this, true));
  return It->get();
}

// Destroys the pages, so pointers from GetPage or NewPage dangle afterwards. Layout, titles and
// sizes stay.
void TQdPrintReport::Clear() { FPages.clear(); }

void TQdPrintReport::ReBuildPages() {
  // Without a handler the existing pages stay as they are.
  if (!OnNeedBuild) return;
  int32_t CurrentPage = 0;
  OnNeedBuild(this, 0, CurrentPage);
}

} // namespace orvi
