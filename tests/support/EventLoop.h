// Waiting on the event loop in tests that drive real windows.
#pragma once

#include "platform/controls/Forms.h"

#include <chrono>
#include <functional>

namespace orvi::test {

// Runs the event loop until Done or the time is up.
inline bool WaitFor(const std::function<bool()>& Done, int Ms = 3000) {
  auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > End) return false;
    Application()->HandleMessage(20);
  }
  return true;
}

} // namespace orvi::test
