// Opening an address (a web page, a file) with the program the desktop chose for it.
#pragma once

#include <string>
#include <vector>

namespace orvi {

// The program that opens addresses and any arguments of its own; default {"xdg-open"}.
const std::vector<std::string>& GetAddressHandler();
void SetAddressHandler(std::vector<std::string> Command);

// Starts the handler with Address as one more argument (no shell reads it) and returns
// at once. False when the handler cannot be started, or for an empty address or one
// starting with "-", which the handler would take for an option.
bool OpenAddress(const std::string& Address);

} // namespace orvi
