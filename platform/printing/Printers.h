// The printer: the printers installed, the current one's settings, and print jobs.
#pragma once

#include <cstdint>

namespace orvi {

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

} // namespace orvi
