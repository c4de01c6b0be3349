// The lines of an INI text as the readers of INI files and of the settings store meet
// them: section headers and name=value pairs, blanks around every part trimmed.
//
// A line is a comment when it starts with ";" or "#"; a value keeps every ";" inside it
// (lists of folders are separated by ";"). Lines break at CR LF, LF or a lone CR. A
// header without its "]" and a value line outside any section are malformed, and the
// value lines after a malformed header belong to no section.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvi {

class TIniTextReader {
public:
  virtual ~TIniTextReader() = default;
  // Line numbers count from 1. The views point into the text being parsed.
  virtual void Section(std::string_view Name, int32_t Line) = 0;
  virtual void Value(std::string_view Name, std::string_view Value, int32_t Line) = 0;
  virtual void Malformed(int32_t Line) {}
};

// Text is decoded already (UTF-8, no byte order mark).
void ParseIniText(std::string_view Text, TIniTextReader& Reader);

} // namespace orvi
