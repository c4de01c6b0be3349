// The masked edit: an edit whose characters must fit a pattern.
//
// A mask is "pattern[;save literals[;blank]]". In the pattern:
//   0  a digit, required          9  a digit, optional
//   L  a letter, required         l  a letter, optional
//   A  a letter or digit, required    a  a letter or digit, optional
//   C  any character, required    c  any character, optional
//   \  the next character is a literal
//   anything else is a literal shown as it is.
// "save literals" is 1 (the default: Text keeps the literals) or 0; "blank" is the
// character shown in empty places (default '_').
//
// The editor shows EditText: every place of the pattern, literals and blanks included.
// Typing fills the next place at or after the caret (literals are stepped over) and
// overwrites; a character that does not fit is refused with a beep; Backspace and Delete
// empty places. Text is EditText with blanks as spaces (without the literals when they
// are not saved), trailing spaces removed. An empty mask is a plain edit.
#pragma once

#include "platform/controls/StdCtrls.h"

#include <string>
#include <vector>

namespace orvi {

class TEditMask {
public:
  TEditMask() = default;
  explicit TEditMask(const std::string& Mask);

  bool Empty() const { return FPlaces.empty(); }
  int32_t Length() const { return static_cast<int32_t>(FPlaces.size()); }
  bool IsLiteral(int32_t Place) const { return FPlaces[static_cast<size_t>(Place)].Literal; }
  // Whether C may stand in a place (never in a literal place).
  bool Accepts(int32_t Place, char16_t C) const;
  // The first place that takes input at or after Place (forward) or before it; -1: none.
  int32_t NextInput(int32_t Place) const;
  int32_t PreviousInput(int32_t Place) const;
  char16_t Blank() const { return FBlank; }

  // EditText with nothing entered.
  std::u16string EmptyText() const;
  // Text <-> EditText.
  std::u16string ToText(const std::u16string& EditText) const;
  std::u16string FromText(const std::u16string& Text) const;
  // Every required place is filled.
  bool Complete(const std::u16string& EditText) const;

private:
  struct TPlace {
    bool Literal = false;
    char16_t Char = 0; // the literal, or the mask character of an input place
  };
  std::vector<TPlace> FPlaces;
  bool FSaveLiterals = true;
  char16_t FBlank = u'_';
};

class TCustomMaskEdit : public TCustomEdit {
  ORVI_CLASS(TCustomMaskEdit)
public:
  explicit TCustomMaskEdit(TComponent* AOwner = nullptr);

  const std::string& GetEditMask() const { return FMaskText; }
  // Keeps what fits of the text.
  void SetEditMask(const std::string& Value);
  bool IsMasked() const { return !FMask.Empty(); }
  bool MaskComplete() const;

  std::string GetText() const override;
  void SetText(const std::string& Value) override;

protected:
  void ApplyKeyDown(uint16_t Key, TShiftState Shift) override;
  void ApplyChar(char32_t Char, TShiftState Shift) override;

private:
  std::string FMaskText;
  TEditMask FMask;

  // Empties the places of the selection (or the one place beside the caret).
  void ClearPlaces(bool Backwards);
  void Overwrite(const std::u16string& EditText, int32_t Caret);
};

class TMaskEdit : public TCustomMaskEdit {
  ORVI_CLASS(TMaskEdit)
public:
  explicit TMaskEdit(TComponent* AOwner = nullptr) : TCustomMaskEdit(AOwner) {}
};

} // namespace orvi
