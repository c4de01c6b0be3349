// The names of the font faces a program may choose from.
#pragma once

#include <string>
#include <vector>

namespace orvi {

// The installed families and the Chinese face names that are drawn by one of them
// ("宋体" ...), sorted and without repeats.
std::vector<std::string> ScreenFontNames();

} // namespace orvi
