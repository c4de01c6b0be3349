// The window system under the application: its event loop, the screen, timers and the
// peers of every kind of window. The forms, timers and hints know the window system only
// through this interface; one implementation is linked in (Qt's, ApplicationQt.cpp).
#pragma once

#include "platform/controls/Controls.h"
#include "platform/rtl/Sets.h"

#include <functional>
#include <memory>

namespace orvi {

enum TTimerFlag : uint8_t {
  tfSingleShot, // fires once per Start
  tfPrecise     // keeps to the millisecond (else the system may shift it a little to save work)
};
using TTimerFlags = TSet<TTimerFlag>;

// A timer of the event loop: calls its callback when the interval has passed.
class TTimerPeer {
public:
  virtual ~TTimerPeer() = default;
  // Starts a new interval, the running one (if any) forgotten.
  virtual void Start(uint32_t Interval) = 0;
  virtual void Stop() = 0;
};

class TApplicationBackend {
public:
  virtual ~TApplicationBackend() = default;

  // Handles every event that is waiting, then returns; windows given up inside their own
  // event handlers go too.
  virtual void ProcessMessages() = 0;
  // Waits for events (at most TimeoutMs) and handles them.
  virtual void HandleMessage(int32_t TimeoutMs) = 0;
  // Runs the event loop until Terminate.
  virtual void Run() = 0;
  virtual void Terminate() = 0;
  // Runs Proc from the event loop, after the events being handled now.
  virtual void Post(std::function<void()> Proc) = 0;

  // The primary screen's size (empty without a screen).
  virtual TPoint ScreenSize() = 0;

  // A stopped timer that calls OnTimeout from the event loop.
  virtual std::unique_ptr<TTimerPeer> CreateTimer(std::function<void()> OnTimeout,
                                                  TTimerFlags Flags) = 0;

  // The peers of this window system, for every kind of window.
  virtual TPeerFactory PeerFactory() = 0;
};

// The backend the platform was built with.
TApplicationBackend& ApplicationBackend();

} // namespace orvi
