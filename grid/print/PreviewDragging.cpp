// Margin lines, column and row boundaries dragged on the previewed page.
//
// idle --mouse down on a line--> dragging --mouse up--> Drop --> idle
//                                          --cancel mode / page change--> idle, no change
// Drop: the change into the report's layout or size list -> the report rebuilds its pages
// (a grid printer writes the sizes back into the grid) -> page index clamped -> OnChange.
// A rebuild that finds no printable area is refused: the layout and the size go back to
// what they were, the pages are rebuilt from them (so the grid gets its sizes back) and
// the message is reported; nothing of the drop remains.
// The drag line is drawn inverting, so drawing it again removes it; a paint while
// dragging draws it into what it paints.
#include "grid/print/Qdprnctrls.h"

#include "platform/controls/Forms.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <array>

namespace orvi {

namespace {
constexpr int32_t Tolerance = 3;

// The edge of the first item whose far edge passes V, walking sizes from Start; a hit
// on the far edge of item i or on its near edge (the far edge of i - 1). Stops at Limit.
template <typename TSizes>
bool WalkEdges(const TSizes& Sizes, int32_t Start, int32_t Limit, int32_t V, int32_t& Index,
               int32_t& Pos) {
  int64_t E = Start;
  for (int32_t I = 0; I < Sizes.Count(); ++I) {
    int32_t W = Sizes.GetItem(I);
    E += W;
    if (E > V) {
      if (V >= E - Tolerance) {
        Index = I;
        Pos = static_cast<int32_t>(E);
        return true;
      }
      if (V <= E - W + Tolerance && I > 0) {
        Index = I - 1;
        Pos = static_cast<int32_t>(E - W);
        return true;
      }
      return false;
    }
    if (E >= Limit) return false;
  }
  return false;
}
} // namespace

TQdReportPreviewPanel::THit TQdReportPreviewPanel::HitTest(int32_t X, int32_t Y) const {
  THit Hit;
  TQdPrintPage* Page = GetCurPage();
  if (!Page || X < 0 || X > GetPageWidth() || Y < 0 || Y > GetPageHeight()) return Hit;
  const TQdPageLayout& L = *FReport->GetPageLayout();
  const TRect CR = L.GetClientRect();
  auto Set = [&Hit](TQdPreivewHitTest Kind, int32_t Index, int32_t Pos) {
    Hit = {Kind, Index, Pos};
  };
  // Vertical lines: the left margin, the column edges, the right margin.
  if (CR.Left - Tolerance <= X && X <= CR.Left) {
    Set(htMarginLine, msLeft, CR.Left);
  } else {
    int32_t GX = CR.Left + Page->GetGridOffsetX(), Index = 0, Pos = 0;
    if (X > GX && WalkEdges(Page->Cols(), GX, CR.Right, X, Index, Pos)) Set(htColLine, Index, Pos);
  }
  if (Hit.Kind != htNone) return Hit;
  if (CR.Right - Tolerance <= X && X <= CR.Right + Tolerance) Set(htMarginLine, msRight, CR.Right);
  // Horizontal lines, which win over the right margin.
  const int32_t T = L.GetMargin(msTop);
  if ((T - Tolerance <= Y && Y <= T) ||
      (T < Y && Y <= T + Tolerance && L.GetMargin(msHeader) > Tolerance)) {
    Set(htMarginLine, msTop, T);
    return Hit;
  }
  const int32_t B = GetPageHeight() - L.GetMargin(msBottom);
  if ((B <= Y && Y <= B + Tolerance) ||
      (B - Tolerance <= Y && Y < B && L.GetMargin(msFooter) > Tolerance)) {
    Set(htMarginLine, msBottom, B);
    return Hit;
  }
  if (CR.Top - 2 <= Y && Y <= CR.Top) Set(htMarginLine, msHeader, CR.Top);
  int32_t GY = CR.Top + Page->GetGridOffsetY(), Index = 0, Pos = 0;
  if (Y >= GY && WalkEdges(Page->Rows(), GY, CR.Bottom, Y, Index, Pos)) Set(htRowLine, Index, Pos);
  if (Hit.Kind != htNone) return Hit;
  if (CR.Bottom - 2 <= Y && Y <= CR.Bottom + Tolerance) Set(htMarginLine, msFooter, CR.Bottom);
  return Hit;
}

bool TQdReportPreviewPanel::IsHitTestHorzLine(const THit& Hit) const {
  return Hit.Kind == htRowLine ||
         (Hit.Kind == htMarginLine && TQdPageLayout::IsHorz(TQdMarginSide(Hit.Index)));
}

// ---- the drag line

void TQdReportPreviewPanel::DrawXorLineOn(TCanvas* Canvas, int32_t Pos, bool Horz) const {
  TPen* Pen = Canvas->GetPen();
  Pen->SetStyle(psDot);
  Pen->SetMode(pmNot);
  Pen->SetWidth(1);
  if (Horz) {
    Canvas->MoveTo(0, Pos);
    Canvas->LineTo(GetPageWidth(), Pos);
  } else {
    Canvas->MoveTo(Pos, 0);
    Canvas->LineTo(Pos, GetPageHeight());
  }
  Pen->SetMode(pmCopy);
  Pen->SetStyle(psSolid);
}

void TQdReportPreviewPanel::DrawDragLine() {
  if (!HandleAllocated()) return;
  TCanvas* Canvas = GetCanvas();
  int32_t Level = Canvas->SaveDC();
  Canvas->SetViewportOrg({GetHorzMargin() - GetLeftPos(), GetVertMargin() - GetTopPos()});
  DrawXorLineOn(Canvas, FDragHorz ? FDragPos.Y : FDragPos.X, FDragHorz);
  Canvas->RestoreDC(Level);
}

void TQdReportPreviewPanel::DrawRefLine() {
  if (!HandleAllocated() || FRefLinePos < 0) return;
  TCanvas* Canvas = GetCanvas();
  int32_t Level = Canvas->SaveDC();
  Canvas->SetViewportOrg({GetHorzMargin() - GetLeftPos(), GetVertMargin() - GetTopPos()});
  DrawXorLineOn(Canvas, FRefLinePos, FDragHorz);
  Canvas->RestoreDC(Level);
}

// ---- the drag

TPoint TQdReportPreviewPanel::ClampDragPos(TPoint P) const {
  const TQdPageLayout& L = *FReport->GetPageLayout();
  const TRect CR = L.GetClientRect();
  if (FHit.Kind == htColLine) {
    P.X = std::max(P.X, CR.Left);
  } else if (FHit.Kind == htRowLine) {
    P.Y = std::max(P.Y, CR.Top);
  } else {
    switch (TQdMarginSide(FHit.Index)) {
    case msLeft:
      P.X = std::max(P.X, 1);
      break;
    case msTop:
      P.Y = std::max(P.Y, 1);
      break;
    case msRight:
      P.X = std::min(P.X, GetPageWidth());
      break;
    case msBottom:
      P.Y = std::min(P.Y, GetPageHeight());
      break;
    case msHeader:
      P.Y = std::max(P.Y, L.GetMarginPos(msTop));
      break;
    case msFooter:
      P.Y = std::min(P.Y, L.GetMarginPos(msBottom));
      break;
    }
  }
  return P;
}

void TQdReportPreviewPanel::StartDrag(const THit& Hit, TPoint P) {
  FHit = Hit;
  FDragging = true;
  FDragHorz = IsHitTestHorzLine(Hit);
  if (FDragHorz) {
    FDragOffset = P.Y - Hit.Pos;
    FDragPos = {P.X, Hit.Pos};
  } else {
    FDragOffset = P.X - Hit.Pos;
    FDragPos = {Hit.Pos, P.Y};
  }
  FRefLinePos = -1;
  if (Hit.Kind == htColLine) FRefLinePos = Hit.Pos - GetCurPage()->Cols().GetItem(Hit.Index);
  if (Hit.Kind == htRowLine) FRefLinePos = Hit.Pos - GetCurPage()->Rows().GetItem(Hit.Index);
  DrawRefLine();
  DrawDragLine();
}

void TQdReportPreviewPanel::EndDragLines() {
  DrawDragLine();
  DrawRefLine();
  FDragging = false;
  FRefLinePos = -1;
}

void TQdReportPreviewPanel::CancelDrag() {
  if (!FDragging) return;
  EndDragLines();
}

void TQdReportPreviewPanel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X,
                                      int32_t Y) {
  THit Hit;
  TPoint P = ClientToPage(X, Y);
  if (Button == mbLeft && GetCurPage()) {
    if (CanFocus()) SetFocus();
    Hit = HitTest(P.X, P.Y);
  }
  if (Hit.Kind == htNone) {
    TQdBasePreviewPanel::MouseDown(Button, Shift, X, Y);
    return;
  }
  StartDrag(Hit, P);
}

void TQdReportPreviewPanel::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TPoint P = ClientToPage(X, Y);
  if (FDragging) {
    DrawDragLine();
    if (FDragHorz)
      FDragPos.Y = P.Y - FDragOffset;
    else
      FDragPos.X = P.X - FDragOffset;
    FDragPos = ClampDragPos(FDragPos);
    DrawDragLine();
    return;
  }
  THit Hit = HitTest(P.X, P.Y);
  SetCursor(Hit.Kind == htNone ? crDefault : IsHitTestHorzLine(Hit) ? crVSplit : crHSplit);
  TQdBasePreviewPanel::MouseMove(Shift, X, Y);
}

void TQdReportPreviewPanel::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (FDragging) {
    int32_t Delta = FDragHorz ? FDragPos.Y - FHit.Pos : FDragPos.X - FHit.Pos;
    EndDragLines();
    Drop(Delta);
    return;
  }
  TQdBasePreviewPanel::MouseUp(Button, Shift, X, Y);
}

void TQdReportPreviewPanel::ApplyDrop(int32_t Delta) {
  if (FHit.Kind == htColLine || FHit.Kind == htRowLine) {
    TQdPageSizeList& Sizes = FHit.Kind == htColLine ? GetCurPage()->Cols() : GetCurPage()->Rows();
    Sizes.SetItem(FHit.Index, std::max(0, Sizes.GetItem(FHit.Index) + Delta));
    return;
  }
  TQdPageLayout& L = *FReport->GetPageLayout();
  auto Side = TQdMarginSide(FHit.Index);
  int32_t M = L.GetMargin(Side);
  switch (Side) {
  case msLeft:
  case msTop:
    L.SetMargin(Side, std::max(1, M + Delta));
    break;
  case msRight:
  case msBottom:
    L.SetMargin(Side, std::max(1, M - Delta));
    break;
  case msHeader:
    L.SetMargin(Side, std::max(0, M + Delta));
    break;
  case msFooter:
    L.SetMargin(Side, std::max(0, M - Delta));
    break;
  }
}

void TQdReportPreviewPanel::Drop(int32_t Delta) {
  if (!FReport || !GetCurPage()) return;
  // What the drop may change, to put back when the rebuild refuses it.
  TQdPageLayout& L = *FReport->GetPageLayout();
  std::array<double, 6> Margins{};
  for (int S = msLeft; S <= msFooter; ++S) Margins[S] = L.GetLogicMargin(TQdMarginSide(S));
  TQdSizeList* Sizes = nullptr;
  int32_t SizeIndex = 0;
  double OldSize = 0;
  if (FHit.Kind == htColLine || FHit.Kind == htRowLine) {
    TQdPageSizeList& List = FHit.Kind == htColLine ? GetCurPage()->Cols() : GetCurPage()->Rows();
    Sizes = List.GetSizeList();
    SizeIndex = List.GetReportSizeIndex(FHit.Index);
    OldSize = Sizes->GetLogicValue(SizeIndex);
  }
  ApplyDrop(Delta);
  try {
    FReport->ReBuildPages();
  } catch (const Exception& E) {
    for (int S = msLeft; S <= msFooter; ++S) L.SetLogicMargin(TQdMarginSide(S), Margins[S]);
    if (Sizes) Sizes->SetLogicValue(SizeIndex, OldSize);
    FReport->ReBuildPages();
    Invalidate();
    Application()->HandleException(E);
    return;
  }
  UpdateScrollBars();
  SetPageIndex(std::max(0, std::min(GetPageIndex(), FReport->Count() - 1)));
  Changed();
  Invalidate();
}

void TQdReportPreviewPanel::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CANCELMODE || Message.Msg == CM_CANCELMODE) CancelDrag();
  TQdBasePreviewPanel::WndProc(Message);
}

} // namespace orvi
