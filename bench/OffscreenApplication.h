// The Qt application of the benchmarks that need one: windows live off screen, so a
// run measures the same work with or without a display.
#pragma once

#include "platform/graphics/GraphicsQt.h"

#include <cstdlib>

namespace orvi::bench {

inline void EnsureOffscreenApplication() {
  const char* Platform = std::getenv("QT_QPA_PLATFORM");
  if (!Platform || !*Platform) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  EnsureQtApplication();
}

} // namespace orvi::bench
