/*
 * Runs a timer on a backend peer and paints a panel with a bevel and a caption. The timer's
 * setters ignore an equal value and otherwise go through UpdateTimer, the one place that starts
 * the peer. The panel's setters store the value and invalidate, and Paint works from the stored
 * fields.
 */
#include "platform/controls/ExtCtrls.h"

#include "platform/controls/ApplicationBackend.h"
#include "platform/controls/Forms.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TTimer, TComponent)
ORVI_IMPLEMENT_CLASS(TPanel, TCaptionControl)

namespace {
const TPublished<TTimer> TimerProperties([](TPublished<TTimer>& P) {
  P.Boolean("Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled).Default(true);
  P.Integer("Interval", &TTimer::GetInterval, &TTimer::SetInterval).Default(1000);
});
} // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  FPeer = ApplicationBackend().CreateTimer(
      [this] {
        if (!OnTimer) return;
        // A handler's exception is reported here, so it does not travel into the code that fired
        // the timer.
        try {
          OnTimer(this);
        } catch (const std::exception& E) {
          Application()->HandleException(E);
        }
      },
      {tfPrecise});
  UpdateTimer();
}

// The peer's callback holds this, so it must not fire once the object is going.
TTimer::~TTimer() { FPeer->Stop(); }

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Stopping first means a change starts a fresh interval and two never run side by side.
  FPeer->Stop();
  if (FEnabled && FInterval > 0) FPeer->Start(FInterval);
}

// --- panel ---

TPanel::TPanel(TComponent* AOwner) : TCaptionControl(AOwner) {
  TControlStyle Style = GetControlStyle();
  SetControlStyle(Style.Include(csAcceptsControls));
  SetBounds(0, 0, 185, 41);
}

void TPanel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TPanel::SetBevelOuter(TPanelBevel Value) {
  if (Value == FBevelOuter) return;
  FBevelOuter = Value;
  Invalidate();
}

void TPanel::Paint() {
  TCanvas& C = *GetCanvas();
  TRect R = GetClientRect();
  C.GetBrush()->SetColor(GetColor());
  // The fill covers the whole client area, so the bevel and caption have to come after it.
  C.FillRect(R);
  if (FBevelOuter == bvRaised) Frame3D(C, R, clBtnHighlight, clBtnShadow);
  if (FBevelOuter == bvLowered) Frame3D(C, R, clBtnShadow, clBtnHighlight);
  uint32_t Across = FAlignment == taCenter         ? DT_CENTER
                    : FAlignment == taRightJustify ? DT_RIGHT
                                                   : DT_LEFT;
  int32_t Edge = FBevelOuter == bvNone ? 0 : 1;
  DrawCaption(TRect(R.Left + Edge, R.Top + Edge, R.Right - Edge, R.Bottom - Edge),
              Across | DT_VCENTER);
}

} // namespace orvi
