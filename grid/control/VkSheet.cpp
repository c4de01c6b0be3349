// The sheet of strings, the field quoting and the tab-separated text of a grid range.
//
// ParseTexts reads field by field: a field either starts with a double quote (quoted,
// up to the matching quote, separators inside included, what follows the closing quote
// up to the next separator dropped) or runs to the next tab, CR or LF. A tab ends the
// field; CR LF, a lone CR or a lone LF end the field and the row. QuoteField quotes
// exactly the texts that would not survive this walk as one field.
#include "grid/control/Vkclipbrd.h"

#include "grid/control/Vkgrid.h"

#include <algorithm>

namespace orvi {

namespace {

bool IsFieldEnd(char C) { return C == '\t' || C == '\r' || C == '\n'; }

// The five characters that force quotes all lie at or below '"', so most bytes cost one
// comparison (a copy of a large range scans every byte of it).
bool ForcesQuotes(char C) {
  const auto U = static_cast<unsigned char>(C);
  return U <= '"' && (U == ' ' || U == '\t' || U == '\r' || U == '\n' || U == '"');
}

bool NeedsQuotes(std::string_view Text) {
  return std::any_of(Text.begin(), Text.end(), ForcesQuotes);
}

// The field at Pos, quoted or plain; Pos ends on the separator after it (or the end).
std::string ReadField(std::string_view Text, size_t& Pos) {
  const size_t N = Text.size();
  if (Pos < N && Text[Pos] == '"') {
    std::string Field;
    ++Pos;
    for (;;) {
      size_t Quote = Text.find('"', Pos);
      if (Quote == std::string_view::npos) { // never closed: the rest of the text
        Field.append(Text.substr(Pos));
        Pos = N;
        return Field;
      }
      Field.append(Text.substr(Pos, Quote - Pos));
      Pos = Quote + 1;
      if (Pos < N && Text[Pos] == '"') { // a doubled quote stands for one
        Field += '"';
        ++Pos;
        continue;
      }
      break;
    }
    while (Pos < N && !IsFieldEnd(Text[Pos])) ++Pos;
    return Field;
  }
  size_t Start = Pos;
  while (Pos < N && !IsFieldEnd(Text[Pos])) ++Pos;
  return std::string(Text.substr(Start, Pos - Start));
}

bool RowHoldsText(const TQdSparseList* Row) {
  if (!Row) return false;
  return Row->ForAll([](int32_t, Pointer Item) -> intptr_t {
    return !static_cast<std::string*>(Item)->empty();
  }) != 0;
}

} // namespace

TVkSheet::TVkSheet() : FValues(TStringSList::StaticClass(), true) {}

void TVkSheet::SetValues(int32_t Col, int32_t Row, const std::string& Text) {
  std::string Copy = Text;
  StoreField(Col, Row, std::move(Copy));
}

void TVkSheet::StoreField(int32_t Col, int32_t Row, std::string&& Text) {
  if (Col < 0 || Row < 0) throw ERangeError("Sheet position out of range");
  auto* Cols = static_cast<TStringSList*>(FValues.GetList(Row));
  if (Text.empty() && !(Cols && Cols->GetAt(Col))) {
    // An empty value needs no slot; it still widens the sheet.
  } else {
    if (!Cols) Cols = static_cast<TStringSList*>(FValues.Ensure(Row));
    // The text moves into its slot: a parse stores millions of fields.
    Pointer* Slot = Cols->MakeAt(Col);
    if (*Slot)
      *static_cast<std::string*>(*Slot) = std::move(Text);
    else
      *Slot = new std::string(std::move(Text));
  }
  FColCount = IMax(FColCount, Col + 1);
  FRowCount = IMax(FRowCount, Row + 1);
}

std::string TVkSheet::GetValues(int32_t Col, int32_t Row) const { return PeekValues(Col, Row); }

const std::string& TVkSheet::PeekValues(int32_t Col, int32_t Row) const {
  static const std::string None;
  auto* Cols = static_cast<const TStringSList*>(FValues.GetList(Row));
  auto* Value = Cols ? static_cast<const std::string*>(Cols->GetAt(Col)) : nullptr;
  return Value ? *Value : None;
}

void TVkSheet::ClearValues() {
  FValues.Clear();
  FColCount = 0;
  FRowCount = 0;
}

void TVkSheet::ResetRowCount() {
  int32_t Row = FValues.GetHighBound();
  while (Row >= 0 && !RowHoldsText(FValues.GetList(Row))) --Row;
  FRowCount = Row + 1;
}

void TVkSheet::ParseTexts(std::string_view Text) {
  ClearValues();
  const size_t N = Text.size();
  size_t Pos = 0;
  int32_t Col = 0, Row = 0;
  while (Pos < N) {
    bool Quoted = Text[Pos] == '"';
    std::string Field = ReadField(Text, Pos);
    if (Pos >= N) {
      // The last field: stored when it holds something or follows a tab on its row.
      if (!Field.empty() || Quoted || Col > 0) StoreField(Col, Row, std::move(Field));
      break;
    }
    StoreField(Col, Row, std::move(Field));
    char Sep = Text[Pos++];
    if (Sep == '\t') {
      ++Col;
      if (Pos == N) StoreField(Col, Row, std::string()); // "a<tab>" ends with an empty field
      continue;
    }
    if (Sep == '\r' && Pos < N && Text[Pos] == '\n') ++Pos;
    Col = 0;
    ++Row;
  }
  ResetRowCount();
}

void AppendQuotedField(std::string& Out, std::string_view Text) {
  if (!NeedsQuotes(Text)) {
    Out.append(Text);
    return;
  }
  Out += '"';
  // The runs between quotes go in whole, each quote doubled.
  for (size_t Quote; (Quote = Text.find('"')) != std::string_view::npos;) {
    Out.append(Text.substr(0, Quote + 1));
    Out += '"';
    Text.remove_prefix(Quote + 1);
  }
  Out.append(Text);
  Out += '"';
}

std::string QuoteField(std::string_view Text) {
  std::string Out;
  AppendQuotedField(Out, Text);
  return Out;
}

std::string GetRangeText(TQdCustomGrid& Grid, const TRect& Range, TVkTextSource Source,
                         bool BreakAfterLast) {
  std::string Out;
  for (int32_t Row = Range.Top; Row <= Range.Bottom; ++Row) {
    for (int32_t Col = Range.Left; Col <= Range.Right; ++Col) {
      TQdCell* Cell = Grid.GetCells(Col, Row);
      AppendQuotedField(Out, Source == tsEditText ? Cell->GetPlainEditText() : Cell->GetText());
      if (Col < Range.Right) Out += '\t';
    }
    if (Row < Range.Bottom || BreakAfterLast) Out += "\r\n";
  }
  return Out;
}

} // namespace orvi
