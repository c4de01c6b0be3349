// The preview panels' window, scrolling, painting, page turning and zoom.
//
// Paint: the invalid rectangle U onto a bitmap of U's size
//   -> background in the panel colour
//   -> origin moved so that page pixels map onto it (scroll position less the margins)
//   -> the page in the window colour, the renderer's page with margin and column guides
//   -> the page's outline and shadow strips, a drag line in progress
//   -> the bitmap copied to U.
// Every size is the report's at its current resolution, so a zoom or fit to window is a
// change of the report's resolution and nothing else.
#include "grid/print/Qdprnctrls.h"

#include "grid/print/Qdprnprinter.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Rounding.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdBasePreviewPanel, TCustomControl)
ORVI_IMPLEMENT_CLASS(TQdReportPreviewPanel, TQdBasePreviewPanel)
ORVI_IMPLEMENT_CLASS(TOrviPreviewPanel, TQdReportPreviewPanel)
ORVI_IMPLEMENT_CLASS(TQdPreviewPanel, TOrviPreviewPanel)

namespace {
const TPublished<TOrviPreviewPanel> PreviewPanelProperties([](TPublished<TOrviPreviewPanel>& P) {
  using T = TOrviPreviewPanel;
  P.Integer("HorzMargin", &T::GetHorzMargin, &T::SetHorzMargin).Default(20);
  P.Integer("VertMargin", &T::GetVertMargin, &T::SetVertMargin).Default(20);
  P.Enum("BorderStyle", &T::GetBorderStyle, &T::SetBorderStyle, ControlBorderStyleInfo())
      .Default(bsSingle);
});

const bool PreviewPanelRegistered = (RegisterClass(TQdPreviewPanel::StaticClass()), true);

constexpr int32_t LineStep = 5;
// Zoom steps in per cent of the resolution the zoom started from.
constexpr int32_t ZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
} // namespace

// ---- the base panel

TQdBasePreviewPanel::TQdBasePreviewPanel(TComponent* AOwner)
    : TCustomControl(AOwner), FOwnLayout(std::make_unique<TQdPageLayout>()),
      FPageLayout(FOwnLayout.get()) {
  SetBounds(0, 0, 300, 200);
  SetColor(clBtnShadow);
  SetTabStop(true);
  SetBorderStyle(bsSingle); // a sunken edge and both scroll bars
}

TQdBasePreviewPanel::~TQdBasePreviewPanel() = default;

void TQdBasePreviewPanel::SetPageIndex(int32_t Value) {
  FPageIndex = Value;
  Invalidate();
}

int32_t TQdBasePreviewPanel::GetPageHeight() const { return FPageLayout->GetPageHeight(); }
int32_t TQdBasePreviewPanel::GetPageWidth() const { return FPageLayout->GetPageWidth(); }

void TQdBasePreviewPanel::SetPageLayout(TQdPageLayout* Layout) {
  FPageLayout = Layout ? Layout : FOwnLayout.get();
}

void TQdBasePreviewPanel::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollBars();
}

void TQdBasePreviewPanel::Resize() {
  TCustomControl::Resize();
  UpdateScrollBars();
  SetTopLeftPos({FLeftPos, FTopPos});
}

// The page and its margins, and at least the client area: a page that fits the window
// keeps the same range whatever its zoom, so the bar is not set (and redrawn) anew.
int64_t TQdBasePreviewPanel::ScrollRange(bool Horz) const {
  int64_t Content = Horz ? int64_t{GetPageWidth()} + 2 * int64_t{FHorzMargin}
                         : int64_t{GetPageHeight()} + 2 * int64_t{FVertMargin};
  return std::max<int64_t>(Content, Horz ? ClientWidth() : ClientHeight());
}

int32_t TQdBasePreviewPanel::MaxPos(bool Horz) const {
  // The bar's own bound: Max - (Page - 1).
  int64_t Range = ScrollRange(Horz);
  int64_t Page = (Horz ? ClientWidth() : ClientHeight()) / 3;
  return static_cast<int32_t>(
      std::clamp<int64_t>(Range - std::max<int64_t>(Page - 1, 0), 0, INT32_MAX));
}

void TQdBasePreviewPanel::UpdateScrollBars() {
  if (!HandleAllocated() || GetBorderStyle() != bsSingle) return;
  for (bool Horz : {true, false}) {
    TScrollInfo Info;
    Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    Info.nMax = static_cast<int32_t>(std::clamp<int64_t>(ScrollRange(Horz), 0, INT32_MAX));
    Info.nPage = static_cast<uint32_t>(std::max(0, (Horz ? ClientWidth() : ClientHeight()) / 3));
    Info.nPos = Horz ? FLeftPos : FTopPos;
    SetScrollInfo(Horz ? SB_HORZ : SB_VERT, Info);
  }
}

void TQdBasePreviewPanel::SetTopLeftPos(TPoint P) {
  // Kept within what the bars can show, so the position and the thumbs always agree.
  P.X = std::clamp(P.X, 0, MaxPos(true));
  P.Y = std::clamp(P.Y, 0, MaxPos(false));
  if (P.X == FLeftPos && P.Y == FTopPos) return;
  const TPoint Old{FLeftPos, FTopPos};
  FLeftPos = P.X;
  FTopPos = P.Y;
  if (!HandleAllocated()) return;
  if (Old.X != P.X) SetScrollPos(SB_HORZ, P.X);
  if (Old.Y != P.Y) SetScrollPos(SB_VERT, P.Y);
  int64_t DX = int64_t{Old.X} - P.X, DY = int64_t{Old.Y} - P.Y;
  if (HasOverlay() || std::abs(DX) >= ClientWidth() || std::abs(DY) >= ClientHeight())
    Invalidate();
  else
    ScrollWindowEx(static_cast<int32_t>(DX), static_cast<int32_t>(DY), nullptr, nullptr, nullptr,
                   nullptr, SW_INVALIDATE);
}

void TQdBasePreviewPanel::ScrollMessage(bool Horz, const TMessage& Message) {
  int32_t Pos = Horz ? FLeftPos : FTopPos;
  int32_t Page = std::max(0, (Horz ? ClientWidth() : ClientHeight()) / 3);
  int64_t New = Pos;
  switch (Message.WParam) {
  case SB_LINEUP:
    New -= LineStep;
    break;
  case SB_LINEDOWN:
    New += LineStep;
    break;
  case SB_PAGEUP:
    New -= Page;
    break;
  case SB_PAGEDOWN:
    New += Page;
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION:
    New = static_cast<int32_t>(Message.LParam); // the full 32-bit position
    break;
  default:
    return;
  }
  auto V = static_cast<int32_t>(std::clamp<int64_t>(New, INT32_MIN, INT32_MAX));
  if (Horz)
    SetLeftPos(V);
  else
    SetTopPos(V);
}

void TQdBasePreviewPanel::WndProc(TMessage& Message) {
  switch (Message.Msg) {
  case WM_HSCROLL:
  case WM_VSCROLL:
    ScrollMessage(Message.Msg == WM_HSCROLL, Message);
    Message.Result = 0;
    return;
  case WM_ERASEBKGND: // the paint covers everything
    Message.Result = 1;
    return;
  default:
    TCustomControl::WndProc(Message);
  }
}

// ---- the report panel

TQdReportPreviewPanel::TQdReportPreviewPanel(TComponent* AOwner)
    : TQdBasePreviewPanel(AOwner), FOwnPrinter(std::make_unique<TQdPrnPrinter>()) {
  FPrinter = FOwnPrinter.get();
}

TQdReportPreviewPanel::~TQdReportPreviewPanel() = default;

void TQdReportPreviewPanel::SetReport(TQdPrintReport* Value) {
  if (FDragging) CancelDrag();
  // The report belongs to the caller: it leaves at the resolution it came with.
  if (FReport && FBaseResolution.cx != 0) FReport->SetPixelsPerInch(FBaseResolution);
  FReport = Value;
  FFitToWindow = false;
  FZoom = 100;
  FBaseResolution = {};
  SetPageLayout(Value ? Value->GetPageLayout() : nullptr);
  FPrinter->SetReport(Value);
  MoveTo(0, 0);
  Invalidate();
  UpdateScrollBars();
}

void TQdReportPreviewPanel::SetPrinter(TQdPrnPrinter* Value) {
  FPrinter = Value ? Value : FOwnPrinter.get();
  FPrinter->SetReport(FReport);
  Invalidate();
}

int32_t TQdReportPreviewPanel::GetPageHeight() const {
  return FReport ? FReport->GetPageLayout()->GetPageHeight() : 0;
}

int32_t TQdReportPreviewPanel::GetPageWidth() const {
  return FReport ? FReport->GetPageLayout()->GetPageWidth() : 0;
}

TQdPrintPage* TQdReportPreviewPanel::GetCurPage() const {
  if (!FReport || GetPageIndex() < 0 || GetPageIndex() >= FReport->Count()) return nullptr;
  return FReport->GetPage(GetPageIndex());
}

void TQdReportPreviewPanel::SetPageIndex(int32_t Value) {
  if (FDragging) CancelDrag();
  if (FReport && FReport->OnPrintBeginPage) FReport->OnPrintBeginPage(FReport, Value);
  TQdBasePreviewPanel::SetPageIndex(Value);
}

void TQdReportPreviewPanel::TurnPage(int32_t Value) {
  if (!FReport || FReport->Count() == 0) return;
  Value = std::clamp(Value, 0, FReport->Count() - 1);
  if (Value == GetPageIndex()) return;
  SetPageIndex(Value);
  if (OnPageTurn) OnPageTurn(this);
}

void TQdReportPreviewPanel::Changed() {
  if (OnChange) OnChange(this);
}

void TQdReportPreviewPanel::Paint() {
  TCanvas* Canvas = GetCanvas();
  TRegion Invalid;
  TRect U = GetUpdateRgn(Invalid) ? Invalid.BoundingRect() : GetClientRect();
  if (U.IsEmpty()) U = GetClientRect();
  if (U.IsEmpty()) return;
  TBitmap Bitmap(U.Width(), U.Height());
  TCanvas* B = Bitmap.GetCanvas();
  B->GetBrush()->SetStyle(bsSolid);
  B->GetBrush()->SetColor(GetColor());
  B->FillRect(TRect(0, 0, U.Width(), U.Height()));
  if (FReport) {
    B->SetViewportOrg(
        {-(GetLeftPos() + U.Left - GetHorzMargin()), -(GetTopPos() + U.Top - GetVertMargin())});
    B->GetBrush()->SetColor(clWindow);
    B->FillRect(TRect(0, 0, GetPageWidth(), GetPageHeight()));
    FPrinter->Draw(B, GetPageIndex(), {pfMarginLine, pfColSizeLine});
    DrawPageShadow(B);
    // A drag in progress stays on what is painted over it.
    if (FDragging) {
      if (FRefLinePos >= 0) DrawXorLineOn(B, FRefLinePos, FDragHorz);
      DrawXorLineOn(B, FDragHorz ? FDragPos.Y : FDragPos.X, FDragHorz);
    }
    B->SetViewportOrg({0, 0});
  }
  Canvas->Draw(U.Left, U.Top, &Bitmap);
}

void TQdReportPreviewPanel::DrawPageShadow(TCanvas* Canvas) {
  TRect R(-1, -1, GetPageWidth() + 1, GetPageHeight() + 1);
  SolidPen(Canvas, clBlack, 1);
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->Rectangle(R);
  SolidBrush(Canvas, clBlack);
  Canvas->FillRect(TRect(R.Right, R.Top + 3, R.Right + 3, R.Bottom + 3));
  Canvas->FillRect(TRect(R.Left + 3, R.Bottom, R.Right + 3, R.Bottom + 3));
}

// ---- wheel and keys

bool TQdReportPreviewPanel::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (Shift.Contains(ssCtrl)) {
    SetZoom(NextZoom(WheelDelta > 0), ScreenToClient(MousePos));
    return true;
  }
  int32_t Step = GetWheelScrollLines() * 10;
  SetTopPos(WheelDelta < 1 ? GetTopPos() + Step : GetTopPos() - Step);
  return true;
}

void TQdReportPreviewPanel::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (!FReport) return;
  const TPoint Middle{ClientWidth() / 2, ClientHeight() / 2};
  switch (Key) {
  case VK_PRIOR:
    TurnPage(GetPageIndex() - 1);
    break;
  case VK_NEXT:
    TurnPage(GetPageIndex() + 1);
    break;
  case VK_HOME:
    TurnPage(0);
    break;
  case VK_END:
    TurnPage(FReport->Count() - 1);
    break;
  case VK_ADD:
  case VK_OEM_PLUS:
    if (!Shift.Contains(ssCtrl)) return;
    SetZoom(NextZoom(true), Middle);
    break;
  case VK_SUBTRACT:
  case VK_OEM_MINUS:
    if (!Shift.Contains(ssCtrl)) return;
    SetZoom(NextZoom(false), Middle);
    break;
  case '0':
    if (!Shift.Contains(ssCtrl)) return;
    SetZoom(100, Middle);
    break;
  default:
    return;
  }
  Key = 0;
}

// ---- zoom and fit to window

int32_t TQdReportPreviewPanel::NextZoom(bool In) const {
  if (In) {
    for (int32_t Z : ZoomSteps)
      if (Z > FZoom) return Z;
    return ZoomSteps[std::size(ZoomSteps) - 1];
  }
  for (auto It = std::rbegin(ZoomSteps); It != std::rend(ZoomSteps); ++It)
    if (*It < FZoom) return *It;
  return ZoomSteps[0];
}

void TQdReportPreviewPanel::ApplyResolution(TSize Resolution, TPoint Anchor) {
  TSize Old = FReport->GetPixelsPerInch();
  // The page point under the anchor, in inches, before the change.
  TPoint P = ClientToPage(Anchor.X, Anchor.Y);
  double InchX = Old.cx > 0 ? double(P.X) / Old.cx : 0;
  double InchY = Old.cy > 0 ? double(P.Y) / Old.cy : 0;
  FReport->SetPixelsPerInch({std::max(1, Resolution.cx), std::max(1, Resolution.cy)});
  CenterPage();
  UpdateScrollBars();
  TSize New = FReport->GetPixelsPerInch();
  SetTopLeftPos({static_cast<int32_t>(std::lround(InchX * New.cx)) - Anchor.X + GetHorzMargin(),
                 static_cast<int32_t>(std::lround(InchY * New.cy)) - Anchor.Y + GetVertMargin()});
  Invalidate();
}

void TQdReportPreviewPanel::CenterPage() {
  SetHorzMargin(std::max(20, (ClientWidth() - GetPageWidth()) / 2));
  SetVertMargin(std::max(20, (ClientHeight() - GetPageHeight()) / 2));
}

void TQdReportPreviewPanel::SetZoom(int32_t Percent, TPoint Anchor) {
  if (!FReport) return;
  Percent = std::clamp(Percent, ZoomSteps[0], ZoomSteps[std::size(ZoomSteps) - 1]);
  if (FBaseResolution.cx == 0) FBaseResolution = FReport->GetPixelsPerInch();
  FFitToWindow = false;
  FZoom = Percent;
  ApplyResolution(
      {MulDiv(FBaseResolution.cx, Percent, 100), MulDiv(FBaseResolution.cy, Percent, 100)}, Anchor);
}

void TQdReportPreviewPanel::SetFitToWindow(bool Value) {
  if (!FReport || Value == FFitToWindow) return;
  if (FBaseResolution.cx == 0) FBaseResolution = FReport->GetPixelsPerInch();
  FFitToWindow = Value;
  // Measured at the starting resolution, so a zoom in effect does not change the fit.
  FReport->SetPixelsPerInch(FBaseResolution);
  if (Value) {
    double SX = double(ClientWidth() - 40) / std::max(1, GetPageWidth());
    double SY = double(ClientHeight() - 40) / std::max(1, GetPageHeight());
    double S = std::min(SX, SY);
    // A client under 40 pixels still gets a page of 1 pixel per inch, never 0.
    FReport->SetPixelsPerInch({std::max(1, static_cast<int32_t>(Round(FBaseResolution.cx * S))),
                               std::max(1, static_cast<int32_t>(Round(FBaseResolution.cy * S)))});
    FZoom = static_cast<int32_t>(std::lround(S * 100));
    SetHorzMargin(std::max(0, (ClientWidth() - GetPageWidth()) / 2));
    SetVertMargin(std::max(0, (ClientHeight() - GetPageHeight()) / 2));
  } else {
    FZoom = 100;
    CenterPage();
  }
  UpdateScrollBars();
  SetTopLeftPos({0, 0});
  Invalidate();
}

} // namespace orvi
