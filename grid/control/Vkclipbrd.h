// Cell contents as tab-separated text: the small sheet that pasting and text files parse
// into, the quoting that copying and text files write with, and the grid's clipboard
// commands.
//
// Writing: each field goes through QuoteField (quoted when it holds a space, a tab, a
// CR, a LF or a double quote), a tab between columns, CR LF after each row.
// Reading (TVkSheet::ParseTexts): the inverse, and lenient with text other programs
// wrote: a quote opens a quoted field only at a field's start.
#pragma once

#include "common/Qdlists.h"
#include "platform/rtl/Interfaces.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvi {

class TQdCustomGrid;

// A sparse table of strings, indexed by column and row from 0.
class TVkSheet {
public:
  TVkSheet();
  TVkSheet(const TVkSheet&) = delete;
  TVkSheet& operator=(const TVkSheet&) = delete;

  // Stores Text and raises the counts to cover (Col, Row). A position beyond the
  // addressable range raises ERangeError.
  void SetValues(int32_t Col, int32_t Row, const std::string& Text);
  // The stored text, or an empty string.
  std::string GetValues(int32_t Col, int32_t Row) const;
  // The same text in place, valid until the sheet changes: for a loop over a sheet of
  // its own, which no event handler can reach meanwhile.
  const std::string& PeekValues(int32_t Col, int32_t Row) const;
  // Empties the sheet; both counts become 0.
  void ClearValues();
  // RowCount := one past the last row that holds a non-empty value.
  void ResetRowCount();
  // The counts are set without touching the values: reading beyond them gives "".
  int32_t GetColCount() const { return FColCount; }
  void SetColCount(int32_t Value) { FColCount = Value; }
  int32_t GetRowCount() const { return FRowCount; }
  void SetRowCount(int32_t Value) { FRowCount = Value; }
  // Replaces the contents by the fields of tab-separated Text. Rows end at CR LF, a lone
  // CR or a lone LF; a field that starts with a double quote runs to the matching quote
  // ("" inside stands for one quote) and may hold tabs and line breaks; a trailing line
  // break adds no row.
  void ParseTexts(std::string_view Text);

private:
  TListSList FValues; // rows of TStringSList
  int32_t FColCount = 0;
  int32_t FRowCount = 0;

  void StoreField(int32_t Col, int32_t Row, std::string&& Text);
};

// Text, quoted when it holds a space, a tab, a CR, a LF or a double quote (the quotes
// inside doubled), so that ParseTexts reads it back as one field.
std::string QuoteField(std::string_view Text);
void AppendQuotedField(std::string& Out, std::string_view Text);

// Which text of a cell goes into tab-separated text.
enum TVkTextSource {
  tsEditText,   // as typed: numbers and dates read back as values
  tsDisplayText // as shown
};

// The tab-separated text of the inclusive Range (cells created on demand): a tab between
// columns, CR LF after every row, after the last one only when BreakAfterLast.
std::string GetRangeText(TQdCustomGrid& Grid, const TRect& Range, TVkTextSource Source,
                         bool BreakAfterLast);

// The clipboard's side of the grid's copy, cut and paste (ranges inclusive).
class IVkClipboard : public virtual IInterface {
public:
  // The range's edit texts as tab-separated text on the clipboard.
  virtual void CopyToClipboard(TQdCustomGrid* Grid, const TRect& Range) = 0;
  // The copy, then the cells that may be edited are emptied.
  virtual void CutToClipboard(TQdCustomGrid* Grid, const TRect& Range) = 0;
  // The clipboard's text parsed into the adapter's sheet and pasted at Range.
  virtual void PasteFromClipboard(TQdCustomGrid* Grid, const TRect& Range) = 0;
};

class TVkClipboard : public TInterfacedObject, public IVkClipboard {
  ORVI_CLASS(TVkClipboard)
public:
  TVkClipboard();
  ~TVkClipboard() override;
  void CopyToClipboard(TQdCustomGrid* Grid, const TRect& Range) override;
  void CutToClipboard(TQdCustomGrid* Grid, const TRect& Range) override;
  void PasteFromClipboard(TQdCustomGrid* Grid, const TRect& Range) override;
  // The sheet pasting parses into, made on first use.
  TVkSheet& Sheet();

private:
  std::unique_ptr<TVkSheet> FSheet;
};

// The shared adapter, made on first use and kept for the life of the library.
IVkClipboard* VkClipboard();

} // namespace orvi
