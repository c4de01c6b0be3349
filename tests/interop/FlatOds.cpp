// Reading: the document -> its first table -> rows (also inside row groups and header
// rows), each repeated as often as it says -> cells, likewise -> a cell's value from its
// value type and its text from its paragraphs. Empty rows and cells are held back until
// something follows them, so the long repeats that pad a sheet never expand.
#include "tests/interop/FlatOds.h"

#include "platform/rtl/DateTime.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvi::test {

namespace {

// Turns flat ODS XML into typed cells that tests can compare as text. ParseFlatOds finds the first
// table and hands it to TOdsReader, which builds rows out of the cells that ReadCell returns and
// fills the sheet directly. Repeat counts pass through RepeatOf, where a missing attribute means 1
// and a value below 1 is refused. A bad count, date or value type throws, so a test fails with a
// reason instead of comparing a wrong sheet. Describe gives the text form used for comparing.
int32_t RepeatOf(const pugi::xml_node& Node, const char* Attribute) {
  int32_t N = Node.attribute(Attribute).as_int(1);
  if (N < 1) throw std::runtime_error(std::string("bad ") + Attribute);
  return N;
}

// A run of white space in the document's text stands for one space; runs of spaces
// that matter are written as text:s.
void AppendCollapsed(std::string& Out, const char* Text) {
  // Tabs and line breaks count as white space here, so "a", a line break, two blanks and "b"
  // become "a b".
  bool InSpace = false;
  for (const char* P = Text; *P; ++P) {
    bool Space = *P == ' ' || *P == '\t' || *P == '\r' || *P == '\n';
    if (Space && InSpace) continue;
    Out += Space ? ' ' : *P;
    InSpace = Space;
  }
}

void AppendParagraph(std::string& Out, const pugi::xml_node& Node) {
  for (pugi::xml_node Child : Node.children()) {
    if (Child.type() == pugi::node_pcdata) {
      AppendCollapsed(Out, Child.value());
    } else if (std::strcmp(Child.name(), "text:s") == 0) {
      // A text:s without a count stands for one space. The spaces go straight to Out, so they are
      // not collapsed.
      Out.append(static_cast<size_t>(RepeatOf(Child, "text:c")), ' ');
    } else if (std::strcmp(Child.name(), "text:tab") == 0) {
      Out += '\t';
    } else if (std::strcmp(Child.name(), "text:line-break") == 0) {
      Out += '\n';
    } else if (Child.type() == pugi::node_element) {
      // This branch must stay last: the three elements above are elements too, and descending into
      // them would lose the character they stand for.
      AppendParagraph(Out, Child); // spans, links and the like
    }
  }
}

std::string CellText(const pugi::xml_node& Cell) {
  std::string Text;
  // A flag is used because the text may still be empty after the first paragraph: an empty
  // paragraph followed by "a" must give a line break and then "a".
  bool First = true;
  for (pugi::xml_node P : Cell.children("text:p")) {
    if (!First) Text += '\n';
    AppendParagraph(Text, P);
    First = false;
  }
  return Text;
}

// "2024-03-05" or "2024-03-05T06:30:00[.5]" as days since 30 December 1899.
double DateValue(const char* Iso) {
  int Y = 0, Mo = 0, D = 0, H = 0, Mi = 0;
  double S = 0;
  // Three fields are a date alone and six a date with its time; a time cut short or a missing
  // attribute gives another count and throws.
  int Fields = std::sscanf(Iso, "%d-%d-%dT%d:%d:%lf", &Y, &Mo, &D, &H, &Mi, &S);
  if (Fields != 3 && Fields != 6) throw std::runtime_error(std::string("bad date ") + Iso);
  // 2024-03-05T06:30:00 is day 45356 plus 23400 / 86400, about 45356.2708.
  return EncodeDate(Y, Mo, D) + (H * 3600.0 + Mi * 60.0 + S) / 86400.0;
}

TOdsCell ReadCell(const pugi::xml_node& Node) {
  TOdsCell Cell;
  std::string Type = Node.attribute("office:value-type").value();
  if (Type.empty()) {
    Cell.Text = CellText(Node);
    // Treating such a cell as empty would silently drop its content from the comparison.
    if (!Cell.Text.empty()) throw std::runtime_error("a text without a value type");
    return Cell;
  }
  Cell.Text = CellText(Node);
  if (Type == "string") {
    Cell.Kind = TOdsCell::okString;
    // When the attribute is present it replaces the text of the paragraphs, even if it is empty.
    if (pugi::xml_attribute Value = Node.attribute("office:string-value"))
      Cell.Text = Value.value();
  } else if (Type == "float" || Type == "percentage" || Type == "currency") {
    Cell.Kind = TOdsCell::okNumber;
    // Value holds the stored number while Text keeps what is shown: a cell showing 12.50% has the
    // value 0.125.
    Cell.Value = Node.attribute("office:value").as_double();
  } else if (Type == "date") {
    Cell.Kind = TOdsCell::okDate;
    Cell.Value = DateValue(Node.attribute("office:date-value").value());
  } else if (Type == "boolean") {
    Cell.Kind = TOdsCell::okBoolean;
    Cell.Value = Node.attribute("office:boolean-value").as_bool() ? 1 : 0;
  } else {
    throw std::runtime_error("value type " + Type + " is not read here");
  }
  return Cell;
}

// A covered cell, hidden under a merged one, still takes up its column; skipping it would shift
// the cells after it to the left.
bool IsCell(const pugi::xml_node& Node) {
  return std::strcmp(Node.name(), "table:table-cell") == 0 ||
         std::strcmp(Node.name(), "table:covered-table-cell") == 0;
}

bool IsRowContainer(const pugi::xml_node& Node) {
  return std::strcmp(Node.name(), "table:table-row-group") == 0 ||
         std::strcmp(Node.name(), "table:table-header-rows") == 0 ||
         std::strcmp(Node.name(), "table:table-rows") == 0;
}

} // namespace

// Fills the rows of a sheet it only refers to, so the sheet must outlive it. The count of
// held-back rows belongs to one table, so each table needs a new reader.
class TOdsReader {
public:
  explicit TOdsReader(TOdsSheet& Sheet) : FSheet(Sheet) {}

  void ReadRows(const pugi::xml_node& Parent) {
    for (pugi::xml_node Node : Parent.children()) {
      if (IsRowContainer(Node)) {
        // The recursion shares FPendingRows, so empty rows at the end of a group still come before
        // the next filled row outside it.
        ReadRows(Node);
      } else if (std::strcmp(Node.name(), "table:table-row") == 0) {
        std::vector<TOdsCell> Row = ReadRow(Node);
        int32_t Repeat = RepeatOf(Node, "table:number-rows-repeated");
        if (Row.empty()) {
          FPendingRows += Repeat;
          continue;
        }
        // The held-back rows are added just before the row that follows them: a filled row, an
        // empty one repeated twice and another filled row make four rows.
        FSheet.FRows.resize(FSheet.FRows.size() + static_cast<size_t>(FPendingRows));
        FPendingRows = 0;
        for (int32_t I = 0; I < Repeat; ++I) FSheet.FRows.push_back(Row);
      }
    }
  }

private:
  TOdsSheet& FSheet;
  int32_t FPendingRows = 0;

  std::vector<TOdsCell> ReadRow(const pugi::xml_node& RowNode) {
    std::vector<TOdsCell> Row;
    size_t PendingCells = 0;
    for (pugi::xml_node Node : RowNode.children()) {
      if (!IsCell(Node)) continue;
      TOdsCell Cell = ReadCell(Node);
      auto Repeat = static_cast<size_t>(RepeatOf(Node, "table:number-columns-repeated"));
      if (Cell.Kind == TOdsCell::okEmpty) {
        PendingCells += Repeat;
        continue;
      }
      // "a", an empty cell repeated twice and "b" give a row of four cells.
      Row.resize(Row.size() + PendingCells);
      PendingCells = 0;
      Row.insert(Row.end(), Repeat, Cell);
    }
    // Empty cells still pending are dropped, so a row of nothing but empty cells returns an empty
    // vector, which ReadRows takes as an empty row.
    return Row;
  }
};

int32_t TOdsSheet::GetColCount() const {
  size_t Count = 0;
  // Rows differ in length because their empty ends are cut, so the widest one decides.
  for (const auto& Row : FRows) Count = std::max(Count, Row.size());
  return static_cast<int32_t>(Count);
}

const TOdsCell& TOdsSheet::At(int32_t Col, int32_t Row) const {
  // Static, so that the returned reference stays valid after the call.
  static const TOdsCell Empty;
  if (Row < 0 || Col < 0 || Row >= GetRowCount()) return Empty;
  const auto& Cells = FRows[static_cast<size_t>(Row)];
  return static_cast<size_t>(Col) < Cells.size() ? Cells[static_cast<size_t>(Col)] : Empty;
}

TOdsSheet ParseFlatOds(const std::string& Xml) {
  pugi::xml_document Doc;
  // White space inside paragraphs is text; the indentation between elements is skipped
  // because only paragraphs are read as text.
  pugi::xml_parse_result Parsed =
      Doc.load_buffer(Xml.data(), Xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!Parsed) throw std::runtime_error(std::string("not XML: ") + Parsed.description());
  // In pugixml a child of a missing node is again a missing node, so one check after the chain
  // covers every level.
  pugi::xml_node Table = Doc.child("office:document")
                             .child("office:body")
                             .child("office:spreadsheet")
                             .child("table:table");
  if (!Table) throw std::runtime_error("no sheet in the document");
  TOdsSheet Sheet;
  Sheet.Name = Table.attribute("table:name").value();
  TOdsReader(Sheet).ReadRows(Table);
  return Sheet;
}

TOdsSheet ReadFlatOds(const std::filesystem::path& File) {
  std::ifstream In(File, std::ios::binary);
  if (!In) throw std::runtime_error("cannot read " + File.string());
  std::stringstream Bytes;
  Bytes << In.rdbuf();
  return ParseFlatOds(Bytes.str());
}

std::string Describe(const TOdsCell& Cell) {
  // Escaping keeps a failure message on one line and makes CR and LF distinguishable in it.
  auto Escaped = [](const std::string& S) {
    std::string Out;
    for (char C : S) {
      if (C == '\t')
        Out += "\\t";
      else if (C == '\n')
        Out += "\\n";
      else if (C == '\r')
        Out += "\\r";
      else
        Out += C;
    }
    return Out;
  };
  std::ostringstream Out;
  // 17 digits tell any two different doubles apart; with the default of six, 45356.21 and 45356.24
  // would both print as 45356.2.
  Out.precision(17);
  switch (Cell.Kind) {
  case TOdsCell::okEmpty:
    return "empty";
  case TOdsCell::okString:
    return "string \"" + Escaped(Cell.Text) + "\"";
  case TOdsCell::okNumber:
    // The shown text is left out for numbers, dates and booleans, so cells that differ only in
    // their format compare as equal.
    Out << "number " << Cell.Value;
    break;
  case TOdsCell::okDate:
    Out << "date " << Cell.Value;
    break;
  case TOdsCell::okBoolean:
    Out << "boolean " << Cell.Value;
    break;
  }
  return Out.str();
}

} // namespace orvi::test
