// The edit mask and the masked edit: typing overwrites the places of the pattern.
#include "platform/controls/Mask.h"

#include "platform/rtl/Strings.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TCustomMaskEdit, TCustomEdit)
ORVI_IMPLEMENT_CLASS(TMaskEdit, TCustomMaskEdit)

namespace {
bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }
bool IsLetter(char16_t C) {
  // Letters of other scripts (Chinese among them) count as letters.
  return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C >= 0x80;
}
bool IsInputChar(char16_t C) {
  return std::u16string_view(u"09LlAaCc").find(C) != std::u16string_view::npos;
}
// The digit 0 and the capitals must be filled before Complete answers true; 9, l, a and c may stay
// blank. Accepts makes no such difference: 0 and 9 take the same digits.
bool IsRequired(char16_t MaskChar) {
  return MaskChar == u'0' || MaskChar == u'L' || MaskChar == u'A' || MaskChar == u'C';
}

// The fields of a mask split at the semicolons that are not escaped.
std::vector<std::u16string> MaskFields(const std::u16string& Mask) {
  std::vector<std::u16string> Fields(1);
  for (size_t I = 0; I < Mask.size(); ++I) {
    if (Mask[I] == u'\\' && I + 1 < Mask.size()) {
      // The backslash stays in the field, so that the constructor of TEditMask can still tell an
      // escaped character from a mask character.
      Fields.back() += Mask.substr(I, 2);
      ++I;
    } else if (Mask[I] == u';') {
      Fields.emplace_back();
    } else {
      Fields.back() += Mask[I];
    }
  }
  return Fields;
}
} // namespace

// --- TEditMask ---

TEditMask::TEditMask(const std::string& Mask) {
  std::vector<std::u16string> Fields = MaskFields(UTF8ToUTF16(Mask));
  // Only the last two fields may be options; a pattern may hold escaped semicolons.
  if (Fields.size() >= 2) FSaveLiterals = Fields[1] != u"0";
  if (Fields.size() >= 3 && !Fields[2].empty()) FBlank = Fields[2][0];
  const std::u16string& Pattern = Fields[0];
  for (size_t I = 0; I < Pattern.size(); ++I) {
    TPlace P;
    if (Pattern[I] == u'\\' && I + 1 < Pattern.size()) {
      // An escaped character is a literal even when it is a mask character: \00 gives a literal 0,
      // then a digit place.
      P = {true, Pattern[++I]};
    } else {
      P = {!IsInputChar(Pattern[I]), Pattern[I]};
    }
    FPlaces.push_back(P);
  }
}

bool TEditMask::Accepts(int32_t Place, char16_t C) const {
  if (Place < 0 || Place >= Length()) return false;
  const TPlace& P = FPlaces[static_cast<size_t>(Place)];
  // A place holds one UTF-16 unit, so the halves of a surrogate pair are refused along with
  // control characters.
  if (P.Literal || C < 0x20 || (C >= 0xD800 && C < 0xE000)) return false;
  switch (P.Char) {
  case u'0':
  case u'9':
    return IsDigit(C);
  case u'L':
  case u'l':
    return IsLetter(C);
  case u'A':
  case u'a':
    return IsLetter(C) || IsDigit(C);
  default:
    return true;
  }
}

int32_t TEditMask::NextInput(int32_t Place) const {
  for (int32_t I = std::max(Place, 0); I < Length(); ++I)
    if (!IsLiteral(I)) return I;
  return -1;
}

int32_t TEditMask::PreviousInput(int32_t Place) const {
  for (int32_t I = std::min(Place, Length()) - 1; I >= 0; --I)
    if (!IsLiteral(I)) return I;
  return -1;
}

std::u16string TEditMask::EmptyText() const {
  std::u16string Text;
  for (const TPlace& P : FPlaces) Text += P.Literal ? P.Char : FBlank;
  return Text;
}

// Blanks become spaces so that later characters keep their positions, and spaces at the end are
// cut. With the mask 00/00 and the blank _, the edit text 1_/2_ gives "1 /2" with literals saved
// and "1 2" without.
std::u16string TEditMask::ToText(const std::u16string& EditText) const {
  std::u16string Text;
  for (int32_t I = 0; I < Length() && I < static_cast<int32_t>(EditText.size()); ++I) {
    char16_t C = EditText[static_cast<size_t>(I)];
    if (IsLiteral(I)) {
      if (FSaveLiterals) Text += C;
    } else {
      Text += C == FBlank ? u' ' : C;
    }
  }
  while (!Text.empty() && Text.back() == u' ') Text.pop_back();
  return Text;
}

// Text may come with or without its literals: for 00/00 both 12/34 and 1234 give 12/34. A
// character its place refuses is used up and leaves the place blank, so those after it do not
// shift.
std::u16string TEditMask::FromText(const std::u16string& Text) const {
  std::u16string Edit = EmptyText();
  size_t Next = 0;
  for (int32_t I = 0; I < Length() && Next < Text.size(); ++I) {
    char16_t C = Text[Next];
    if (IsLiteral(I)) {
      if (C == FPlaces[static_cast<size_t>(I)].Char) ++Next; // the literal given with it
      continue;
    }
    if (Accepts(I, C)) Edit[static_cast<size_t>(I)] = C;
    ++Next;
  }
  return Edit;
}

bool TEditMask::Complete(const std::u16string& EditText) const {
  for (int32_t I = 0; I < Length(); ++I) {
    const TPlace& P = FPlaces[static_cast<size_t>(I)];
    bool Empty =
        I >= static_cast<int32_t>(EditText.size()) || EditText[static_cast<size_t>(I)] == FBlank;
    if (!P.Literal && IsRequired(P.Char) && Empty) return false;
  }
  return true;
}

// --- TCustomMaskEdit ---

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const std::string& Value) {
  // Read under the old mask, before FMask changes; SetText then lays the same plain text out under
  // the new one.
  std::string Text = GetText();
  FMaskText = Value;
  FMask = TEditMask(Value);
  SetText(Text);
}

std::string TCustomMaskEdit::GetText() const {
  if (!IsMasked()) return GetEditText();
  return UTF16ToUTF8(FMask.ToText(UTF8ToUTF16(GetEditText())));
}

void TCustomMaskEdit::SetText(const std::string& Value) {
  if (!IsMasked()) {
    SetEditText(Value);
    return;
  }
  SetEditText(UTF16ToUTF8(FMask.FromText(UTF8ToUTF16(Value))));
  SetSelStart(std::max(FMask.NextInput(0), 0));
}

bool TCustomMaskEdit::MaskComplete() const {
  return !IsMasked() || FMask.Complete(UTF8ToUTF16(GetEditText()));
}

void TCustomMaskEdit::Overwrite(const std::u16string& EditText, int32_t Caret) {
  // One replacement of the whole text: the editor reports a single change.
  SetSelection({0, GetTextLength(), GetTextLength()});
  SetSelText(UTF16ToUTF8(EditText));
  SetSelStart(Caret);
}

// Blanks the input places of the selection or, without one, the nearest input place before or
// after the caret. In 12/34 with the caret at 3, Backspace skips the slash, blanks the 2 and
// leaves the caret at 1; Delete blanks the 3 and leaves it at 4.
void TCustomMaskEdit::ClearPlaces(bool Backwards) {
  std::u16string Text = UTF8ToUTF16(GetEditText());
  TEditSelection Sel = GetSelection();
  int32_t From = Sel.Start, To = Sel.Start + Sel.Length;
  if (Sel.Length == 0) {
    int32_t Place = Backwards ? FMask.PreviousInput(Sel.Start) : FMask.NextInput(Sel.Start);
    if (Place < 0) return;
    From = Place;
    To = Place + 1;
  }
  for (int32_t I = From; I < To && I < FMask.Length(); ++I)
    if (!FMask.IsLiteral(I)) Text[static_cast<size_t>(I)] = FMask.Blank();
  Overwrite(Text, Backwards || Sel.Length > 0 ? From : To);
}

void TCustomMaskEdit::ApplyKeyDown(uint16_t Key, TShiftState Shift) {
  if (IsMasked() && Key == VK_DELETE) {
    if (!GetReadOnly()) ClearPlaces(false);
    return;
  }
  TCustomEdit::ApplyKeyDown(Key, Shift);
}

void TCustomMaskEdit::ApplyChar(char32_t Char, TShiftState Shift) {
  if (!IsMasked() || Char < 0x20 || Char == 0x7F) {
    // Of the control codes, 1 and 3 (Ctrl+A and Ctrl+C) reach the base edit and 8 (Backspace)
    // clears places. The others end here, so they cannot change the text past the mask.
    if (!IsMasked() || Char == 1 || Char == 3) {
      TCustomEdit::ApplyChar(Char, Shift);
    } else if (Char == 8 && !GetReadOnly()) {
      ClearPlaces(true);
    }
    return;
  }
  if (GetReadOnly()) return;
  std::u16string Text = UTF8ToUTF16(GetEditText());
  int32_t Place = FMask.NextInput(GetSelStart());
  // Tested before the text is touched, so a refused character leaves the selection and its
  // contents alone. NextInput may have answered -1, which Accepts refuses too.
  if (Char > 0xFFFF || !FMask.Accepts(Place, static_cast<char16_t>(Char))) {
    MessageBeep();
    return;
  }
  TEditSelection Sel = GetSelection();
  for (int32_t I = Sel.Start; I < Sel.Start + Sel.Length && I < FMask.Length(); ++I)
    if (!FMask.IsLiteral(I)) Text[static_cast<size_t>(I)] = FMask.Blank();
  Text[static_cast<size_t>(Place)] = static_cast<char16_t>(Char);
  int32_t Next = FMask.NextInput(Place + 1);
  Overwrite(Text, Next < 0 ? FMask.Length() : Next);
}

} // namespace orvi
