// TTimer: calls OnTimer every Interval milliseconds from the event loop while enabled.
#pragma once

#include "platform/controls/Controls.h"

#include <memory>

namespace orvi {

class TTimerPeer;

class TTimer : public TComponent {
  ORVI_CLASS(TTimer)
public:
  explicit TTimer(TComponent* AOwner = nullptr);
  ~TTimer() override;

  bool GetEnabled() const { return FEnabled; }
  // Enabling starts a new interval.
  void SetEnabled(bool Value);
  uint32_t GetInterval() const { return FInterval; }
  // An interval of 0 stops the timer.
  void SetInterval(uint32_t Value);

  TNotifyEvent OnTimer;

private:
  void UpdateTimer();

  bool FEnabled = true;
  uint32_t FInterval = 1000;
  std::unique_ptr<TTimerPeer> FPeer;
};

} // namespace orvi
