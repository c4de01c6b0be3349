// TTimer: calls OnTimer every Interval milliseconds from the event loop while enabled.
// TPanel: a raised or sunken area with a caption that holds other controls.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/graphics/Graphics.h"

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

enum TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised };

class TPanel : public TCaptionControl {
  ORVI_CLASS(TPanel)
public:
  explicit TPanel(TComponent* AOwner = nullptr);
  // Where the caption goes across the panel (it is always centred vertically).
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // The one-pixel edge round the panel.
  TPanelBevel GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel Value);

protected:
  void Paint() override;

private:
  TAlignment FAlignment = taCenter;
  TPanelBevel FBevelOuter = bvRaised;
};

} // namespace orvi
