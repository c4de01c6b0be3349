/*
 * Holds the replaceable process-wide settings and a separate constant built-in set, each created
 * on first use and handed out by reference.
 */
#include "platform/rtl/FormatSettings.h"

namespace orvi {

namespace {
TFormatSettings& ProcessSettings() {
  static TFormatSettings Settings;
  return Settings;
}
} // namespace

const TFormatSettings& GetFormatSettings() { return ProcessSettings(); }

void SetFormatSettings(const TFormatSettings& Settings) { ProcessSettings() = Settings; }

const TFormatSettings& InvariantFormatSettings() {
  static const TFormatSettings Settings;
  return Settings;
}

} // namespace orvi
