/*
 * Runs a QTimer behind FImpl and passes its timeouts to OnTimer. A changed property goes through
 * UpdateTimer, which stops the timer and starts it again only if enabled with an interval above 0.
 * Standard exceptions from the handler go to the application's HandleException and not into Qt's
 * event loop.
 */
#include "platform/controls/ExtCtrls.h"

#include "platform/controls/Forms.h"
#include "platform/graphics/GraphicsQt.h"

#include <QTimer>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TTimer, TComponent)

namespace {
const TPublished<TTimer> TimerProperties([](TPublished<TTimer>& P) {
  P.Boolean("Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled).Default(true);
  P.Integer("Interval", &TTimer::GetInterval, &TTimer::SetInterval).Default(1000);
});
} // namespace

struct TTimer::TImpl {
  QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  EnsureQtApplication();
  FImpl = std::make_unique<TImpl>();
  FImpl->Timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&FImpl->Timer, &QTimer::timeout, [this] {
    if (!OnTimer) return;
    try {
      OnTimer(this);
    } catch (const std::exception& E) {
      Application()->HandleException(E);
    }
  });
  UpdateTimer();
}

TTimer::~TTimer() { FImpl->Timer.stop(); }

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
  // Setting the same value again does not restart the running interval.
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  FImpl->Timer.stop();
  if (FEnabled && FInterval > 0) FImpl->Timer.start(static_cast<int>(FInterval));
}

} // namespace orvi
