/*
 * Draws a strip of tabs and decides which page control is visible. LayOutTabs stores a rectangle
 * for each tab, and both painting and hit testing work from these, so they agree on where a tab
 * is. After construction the chosen index changes only in SetTabIndex, which also places the
 * chosen page and hides the others.
 */
#include "DemoTabs.h"

namespace orvi::demo {

TDemoTabs::TDemoTabs(TComponent* AOwner) : TCustomControl(AOwner) { SetColor(clBtnFace); }

// The index is negative only until the first tab arrives, so that page is shown and later ones
// start hidden. Page must not be null.
void TDemoTabs::AddTab(const std::string& Caption, TControl* Page) {
  FTabs.push_back({Caption, Page, {}});
  LayOutTabs();
  if (FTabIndex < 0)
    SetTabIndex(0);
  else
    Page->Hide();
}

void TDemoTabs::LayOutTabs() {
  TCanvas Measure;
  Measure.SetFont(GetFont());
  int32_t X = 4;
  for (TTab& Tab : FTabs) {
    // Leaves 12 pixels on either side of the caption: a text 60 wide gives a tab from 4 to 88, and
    // the next one starts at 90.
    int32_t W = Measure.TextWidth(Tab.Caption) + 24;
    Tab.Rect = {X, 3, X + W, TabHeight};
    X += W + 2;
  }
}

TRect TDemoTabs::PageBounds() const {
  return {GetLeft(), GetTop() + TabHeight, GetLeft() + GetWidth(), GetTop() + GetHeight()};
}

void TDemoTabs::SetTabIndex(int32_t Index) {
  // Also covers a resize before any tab exists, when the current index is still -1.
  if (Index < 0 || Index >= TabCount()) return;
  FTabIndex = Index;
  TRect Page = PageBounds();
  for (int32_t I = 0; I < TabCount(); ++I) {
    TControl* P = FTabs[static_cast<size_t>(I)].Page;
    if (I == Index) P->SetBounds(Page.Left, Page.Top, Page.Width(), Page.Height());
    P->SetVisible(I == Index);
  }
  Invalidate();
}

void TDemoTabs::Paint() {
  TCanvas* C = GetCanvas();
  C->GetBrush()->SetColor(clBtnFace);
  C->FillRect(GetClientRect());
  C->GetPen()->SetColor(clBtnShadow);
  // Drawn before the tabs so that the chosen one, a pixel taller than the others, covers its part
  // of the line and looks joined to the page.
  C->MoveTo(0, TabHeight - 1);
  C->LineTo(GetWidth(), TabHeight - 1);
  C->SetFont(GetFont());
  for (int32_t I = 0; I < TabCount(); ++I) {
    const TTab& Tab = FTabs[static_cast<size_t>(I)];
    bool Chosen = I == FTabIndex;
    TRect R = Tab.Rect;
    if (!Chosen) R.Top += 2;
    C->GetBrush()->SetColor(Chosen ? clWindow : clBtnFace);
    C->GetPen()->SetColor(clBtnShadow);
    C->Rectangle(R.Left, R.Top, R.Right, R.Bottom + (Chosen ? 1 : 0));
    C->SetBkMode(TRANSPARENT);
    TRect Text = R;
    C->DrawText(Tab.Caption, Text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void TDemoTabs::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // The gap between tabs keeps their rectangles apart, so at most one of them contains the point.
  for (int32_t I = 0; I < TabCount(); ++I)
    if (FTabs[static_cast<size_t>(I)].Rect.Contains({X, Y})) SetTabIndex(I);
}

} // namespace orvi::demo
