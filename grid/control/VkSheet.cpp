// The sheet of strings, the field quoting and the tab-separated text of a grid range.
//
// ParseTexts reads field by field: a field either starts with a double quote (quoted,
// up to the matching quote, separators inside included, what follows the closing quote
// up to the next separator dropped) or runs to the next tab, CR or LF. A tab ends the
// field; CR LF, a lone CR or a lone LF end the field and the row. QuoteField quotes
// exactly the texts that would not survive this walk as one field.
#include "grid/control/Vkclipbrd.h"

#include "grid/control/Vkgrid.h"

namespace orvi {

namespace {

bool IsFieldEnd(char C) { return C == '\t' || C == '\r' || C == '\n'; }

bool NeedsQuotes(std::string_view Text) {
  return Text.find_first_of(" \t\r\n\"") != std::string_view::npos;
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
    if (auto* Slot = static_cast<std::string*>(Cols->GetAt(Col)))
      *Slot = std::move(Text);
    else
      Cols->SetStrings(Col, Text);
  }
  FColCount = IMax(FColCount, Col + 1);
  FRowCount = IMax(FRowCount, Row + 1);
}

std::string TVkSheet::GetValues(int32_t Col, int32_t Row) const {
  auto* Cols = static_cast<const TStringSList*>(FValues.GetList(Row));
  return Cols ? Cols->GetStrings(Col) : std::string();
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
  for (char C : Text) {
    if (C == '"') Out += '"';
    Out += C;
  }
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
      AppendQuotedField(Out, Source == tsEditText ? Cell->GetEditText() : Cell->GetText());
      if (Col < Range.Right) Out += '\t';
    }
    if (Row < Range.Bottom || BreakAfterLast) Out += "\r\n";
  }
  return Out;
}

} // namespace orvi
