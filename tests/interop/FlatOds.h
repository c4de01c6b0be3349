// The cells of the first sheet of a flat ODS file (a spreadsheet as one XML document),
// read with pugixml: what the office holds after it loaded a file, or what a fixture
// written by hand says.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvi::test {

struct TOdsCell {
  enum TKind { okEmpty, okString, okNumber, okDate, okBoolean };
  TKind Kind = okEmpty;
  // The paragraphs joined by LF; a tab is a tab, a line break inside a paragraph an LF.
  std::string Text;
  // The number, the Boolean as 0 or 1, or the date as days since 30 December 1899.
  double Value = 0;
};

class TOdsSheet {
public:
  std::string Name;
  // The extent of the cells that hold something: trailing empty rows and cells, which
  // the office writes as long repeats, are not kept.
  int32_t GetColCount() const;
  int32_t GetRowCount() const { return static_cast<int32_t>(FRows.size()); }
  // The cell, empty beyond the extent.
  const TOdsCell& At(int32_t Col, int32_t Row) const;

private:
  std::vector<std::vector<TOdsCell>> FRows;
  friend class TOdsReader;
};

// Throws std::runtime_error when the file is not a flat ODS document with a sheet or
// holds a value type it does not know.
TOdsSheet ReadFlatOds(const std::filesystem::path& File);
TOdsSheet ParseFlatOds(const std::string& Xml);

// A cell for messages: "string \"a\\tb\"", "number 42", "date 45356", "empty".
std::string Describe(const TOdsCell& Cell);

} // namespace orvi::test
