#include "platform/controls/ExtCtrls.h"

#include "platform/controls/ApplicationBackend.h"
#include "platform/controls/Forms.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TTimer, TComponent)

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
        try {
          OnTimer(this);
        } catch (const std::exception& E) {
          Application()->HandleException(E);
        }
      },
      {tfPrecise});
  UpdateTimer();
}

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
  FPeer->Stop();
  if (FEnabled && FInterval > 0) FPeer->Start(FInterval);
}

} // namespace orvi
