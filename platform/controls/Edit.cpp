// TCustomEdit: the text and selection (kept in the object without a window, in the
// editor with one), the window styles, and the default handling of keys and characters.
//
// Flow of a typed key: the editor's key event -> WM_KEYDOWN -> KeyDown / OnKeyDown ->
// (not consumed) ApplyKeyDown -> the editor moves the caret or deletes; then WM_CHAR ->
// KeyPress / OnKeyPress -> (not dropped) ApplyChar -> inserted or an editing command.
#include "platform/controls/StdCtrls.h"

#include "platform/controls/Forms.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstdlib>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TCustomEdit, TWinControl)
ORVI_IMPLEMENT_CLASS(TEdit, TCustomEdit)

namespace {
const TPublished<TCustomEdit> EditProperties([](TPublished<TCustomEdit>& P) {
  P.String("Text", &TCustomEdit::GetText, &TCustomEdit::SetText).Default(std::string());
  P.Integer("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength).Default(0);
  P.Boolean("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly).Default(false);
  P.Boolean("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
});

// CR LF stays, a lone LF becomes CR LF.
std::string WithCrLf(const std::string& Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    // A lone CR passes through untouched. The test for I == 0 keeps the look back inside the
    // string, so a leading LF gets its CR too: "\na" becomes "\r\na".
    if (Text[I] == '\n' && (I == 0 || Text[I - 1] != '\r')) Out.push_back('\r');
    Out.push_back(Text[I]);
  }
  return Out;
}

// Code points from 0x10000 up need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
// bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
std::u16string CharText(char32_t C) {
  if (C < 0x10000) return std::u16string(1, static_cast<char16_t>(C));
  C -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (C >> 10)), static_cast<char16_t>(0xDC00 + (C & 0x3FF))};
}

// Brings a selection inside a text of Length units and leaves the caret at one of its ends. A
// negative Sel.Length selects backwards: start 5, length -3 and caret 2 in a text of 10 give End
// 2, the swap makes that 2 to 5, and the caret, equal to the new start, stays at 2. A caret that
// is not at the start goes to the end.
TEditSelection Clamped(TEditSelection Sel, int32_t Length) {
  int32_t End = std::clamp(Sel.Start + Sel.Length, 0, Length);
  Sel.Start = std::clamp(Sel.Start, 0, Length);
  if (End < Sel.Start) std::swap(End, Sel.Start);
  bool CaretAtStart = Sel.Caret == Sel.Start && Sel.Length != 0;
  Sel.Length = End - Sel.Start;
  Sel.Caret = CaretAtStart ? Sel.Start : End;
  return Sel;
}

// The control characters of the editing commands.
constexpr char32_t CharSelectAll = 1, CharCopy = 3, CharBackspace = 8, CharPaste = 22, CharCut = 24,
                   CharUndo = 26;
} // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  // The editor holds the mouse itself while a button is down.
  SetControlStyle({csClickEvents, csDoubleClicks});
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
}

// Done here and not left to the base destructor, where virtual calls no longer reach this class's
// overrides such as DestroyWnd.
TCustomEdit::~TCustomEdit() { DestroyHandle(); }

// --- text and selection ---

std::string TCustomEdit::GetEditText() const { return FEdit ? FEdit->GetText() : FText; }

void TCustomEdit::SetEditText(const std::string& Value) {
  std::string Text = WithCrLf(Value);
  // While this is set, TextChanged still calls Change but does not mark the text as modified.
  FSettingText = true;
  if (FEdit) {
    FEdit->SetText(Text);
  } else if (Text != FText) {
    FText = Text;
    // Measured after FText is stored, since without an editor GetTextLength reads FText; the caret
    // lands behind the new text.
    int32_t End = GetTextLength();
    FSel = {End, 0, End};
    TextChanged();
  }
  FSettingText = false;
  FModified = false;
}

// Counts UTF-16 units, as selections and MaxLength do: "é" takes two bytes in FText but counts 1,
// and a character beyond 0xFFFF counts 2.
int32_t TCustomEdit::GetTextLength() const {
  return static_cast<int32_t>(UTF8ToUTF16(GetEditText()).size());
}

TEditSelection TCustomEdit::GetSelection() const { return FEdit ? FEdit->GetSelection() : FSel; }

void TCustomEdit::SetSelection(const TEditSelection& Sel) {
  TEditSelection S = Clamped(Sel, GetTextLength());
  if (FEdit)
    FEdit->SetSelection(S);
  else
    FSel = S;
}

void TCustomEdit::SetSelStart(int32_t Value) { SetSelection({Value, 0, Value}); }

void TCustomEdit::SetSelLength(int32_t Value) {
  int32_t Start = GetSelStart();
  // A negative Value reaches back from the start; Clamped turns such a range round.
  SetSelection({Start, Value, Start + Value});
}

std::string TCustomEdit::GetSelText() const {
  TEditSelection S = GetSelection();
  // The selection counts UTF-16 units, so cutting the UTF-8 text by the same numbers would hit the
  // wrong places.
  std::u16string Text = UTF8ToUTF16(GetEditText());
  return UTF16ToUTF8(std::u16string_view(Text).substr(static_cast<size_t>(S.Start),
                                                      static_cast<size_t>(S.Length)));
}

void TCustomEdit::SetSelText(const std::string& Value) {
  std::string Text = WithCrLf(Value);
  if (FEdit) {
    FEdit->ReplaceSelection(Text);
    return;
  }
  // FSel must lie within FText here. Replacing 1 to 4 of "hello" by "XY" gives "hXYo" with the
  // caret at 1 + 2 = 3. FSel and FText are both stored before TextChanged, so an OnChange handler
  // reads the new state.
  std::u16string All = UTF8ToUTF16(FText);
  std::u16string Insert = UTF8ToUTF16(Text);
  All.replace(static_cast<size_t>(FSel.Start), static_cast<size_t>(FSel.Length), Insert);
  int32_t Caret = FSel.Start + static_cast<int32_t>(Insert.size());
  FSel = {Caret, 0, Caret};
  FText = UTF16ToUTF8(All);
  TextChanged();
}

void TCustomEdit::SelectAll() { SetSelection({0, GetTextLength(), GetTextLength()}); }

void TCustomEdit::TextChanged() {
  // CreateWnd fills a new editor under this flag; otherwise a rebuilt window could count as an
  // edit and call OnChange.
  if (FLoadingWindow) return;
  if (!FSettingText) FModified = true;
  Change();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// --- properties that the window shows ---

void TCustomEdit::SetMaxLength(int32_t Value) {
  // InsertTyped takes 0 as no limit, so negative values mean the same.
  FMaxLength = std::max(0, Value);
  if (FEdit) FEdit->SetMaxLength(FMaxLength);
}

void TCustomEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  if (FEdit) FEdit->SetReadOnly(Value);
}

void TCustomEdit::SetBorderStyle(TEditBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // The border is chosen in CreateParams, so a change needs a new window; DestroyWnd and CreateWnd
  // carry text and selection across.
  RecreateWnd();
}

void TCustomEdit::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  RecreateWnd();
}

void TCustomEdit::SetMargins(int32_t Left, int32_t Right) {
  FLeftMargin = Left;
  FRightMargin = Right;
  if (FEdit) FEdit->SetMargins(Left, Right);
}

void TCustomEdit::SetColor(TColor Value) {
  TWinControl::SetColor(Value);
  if (FEdit) FEdit->SetLook(*GetFont(), GetColor());
}

void TCustomEdit::FontChanged() {
  if (FEdit) FEdit->SetLook(*GetFont(), GetColor());
  TWinControl::FontChanged();
}

// Asks CreateParams afresh, so it needs no window and follows a derived class that adds
// ES_MULTILINE there.
bool TCustomEdit::IsMultiLine() {
  TCreateParams Params;
  CreateParams(Params);
  return (Params.Style & ES_MULTILINE) != 0;
}

// --- the window ---

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // Indexed by FAlignment, so the order must follow the values of TAlignment.
  static const uint32_t Aligns[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  Params.Style |= ES_AUTOHSCROLL | Aligns[FAlignment];
  if (FReadOnly) Params.Style |= ES_READONLY;
  if (FBorderStyle == ebsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  TCreateParams Params;
  CreateParams(Params);
  FEdit = GetPeerFactory().CreateEditPeer(this, Params.Style);
  // Without an editor the control goes on working on FText and FSel.
  if (!FEdit) return;
  FEdit->SetLook(*GetFont(), GetColor());
  FEdit->SetReadOnly(FReadOnly);
  FEdit->SetMaxLength(FMaxLength);
  FEdit->SetMargins(FLeftMargin, FRightMargin);
  // The text the new editor starts with is no change.
  FLoadingWindow = true;
  FEdit->SetText(FText);
  FLoadingWindow = false;
  // FEdit is set by now, so GetTextLength measures what the editor really holds, and a stale FSel
  // cannot reach past it.
  FEdit->SetSelection(Clamped(FSel, GetTextLength()));
  // A window made again in place of a focused one takes the focus back, keeping the
  // selection it had (the window system parked the focus elsewhere meanwhile).
  bool AutoSelect = FAutoSelect;
  // DoEnter selects the whole text when FAutoSelect is set, which would overwrite the selection
  // just restored.
  FAutoSelect = false;
  if (FRefocus) SetFocus();
  FAutoSelect = AutoSelect;
  FRefocus = false;
}

void TCustomEdit::DestroyWnd() {
  if (FEdit) {
    // Text, selection and focus are saved before the editor goes: once FEdit is null, the getters
    // answer from FText and FSel, and CreateWnd starts the next editor from them.
    FText = FEdit->GetText();
    FSel = FEdit->GetSelection();
    FRefocus = Focused();
    FEdit.reset();
  }
  TWinControl::DestroyWnd();
}

void TCustomEdit::DoEnter() {
  // Selecting comes before the base handling, so a selection made there is not overwritten.
  if (FAutoSelect) SelectAll();
  TWinControl::DoEnter();
}

// --- input ---

void TCustomEdit::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // Only a multi-line edit claims all keys, in step with ApplyChar, which inserts Enter and Tab
    // for that kind alone.
    Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | (IsMultiLine() ? DLGC_WANTALLKEYS : 0);
    return;
  }
  // The base goes first so that the handlers see the key or character. WParam is read again
  // afterwards, and 0 there means that nothing is left to apply.
  TWinControl::Dispatch(Message);
  switch (Message.Msg) {
  case WM_KEYDOWN:
    if (Message.WParam != 0) ApplyKeyDown(static_cast<uint16_t>(Message.WParam), Message.Shift);
    break;
  case WM_CHAR:
    if (Message.WParam != 0) ApplyChar(static_cast<char32_t>(Message.WParam), Message.Shift);
    break;
  case WM_COPY:
  case WM_CUT:
  case WM_PASTE:
    ApplyClipboardCommand(Message.Msg);
    break;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP:
  case WM_LBUTTONDBLCLK:
  case WM_MOUSEMOVE:
    // The editor's own mouse input goes to it directly; these were sent by code.
    if (FEdit) FEdit->ApplyMouse(Message);
    break;
  default:
    break;
  }
}

void TCustomEdit::ApplyKeyDown(uint16_t Key, TShiftState Shift) {
  if (FEdit)
    FEdit->ApplyKey(Key, Shift);
  else
    HeadlessKey(Key, Shift);
}

// Stands in for the editor while there is none, working on FText and FSel alone. Delete goes
// through SetSelText; the caret keys only move the selection and report no change.
void TCustomEdit::HeadlessKey(uint16_t Key, TShiftState Shift) {
  int32_t Length = GetTextLength();
  if (Key == VK_DELETE) {
    if (FReadOnly) return;
    // With nothing selected, the unit after the caret is selected first, so that SetSelText
    // removes it.
    if (FSel.Length == 0 && FSel.Start < Length) {
      std::u16string All = UTF8ToUTF16(FText);
      auto At = [&](int32_t I) { return All[static_cast<size_t>(I)]; };
      // CR LF and a surrogate pair go as a whole, as half of one would be left otherwise: Delete
      // at 1 in "a\r\nb" leaves "ab".
      bool Pair =
          FSel.Start + 1 < Length && ((At(FSel.Start) == u'\r' && At(FSel.Start + 1) == u'\n') ||
                                      (At(FSel.Start) >= 0xD800 && At(FSel.Start) < 0xDC00));
      FSel = {FSel.Start, Pair ? 2 : 1, FSel.Start};
    }
    SetSelText(std::string());
    return;
  }
  int32_t Caret = FSel.Caret;
  switch (Key) {
  case VK_LEFT:
    // Without Shift an arrow key first collapses a selection to its edge: with 2 to 5 selected,
    // Left goes to 2 and Right to 5.
    Caret = FSel.Length > 0 && !Shift.Contains(ssShift) ? FSel.Start : Caret - 1;
    break;
  case VK_RIGHT:
    Caret = FSel.Length > 0 && !Shift.Contains(ssShift) ? FSel.Start + FSel.Length : Caret + 1;
    break;
  case VK_HOME:
    Caret = 0;
    break;
  case VK_END:
    Caret = Length;
    break;
  default:
    return;
  }
  // Left at 0 gives -1 and Right at the end gives Length + 1; both are brought back here.
  Caret = std::clamp(Caret, 0, Length);
  // With Shift the far end stays where it was.
  int32_t Anchor = !Shift.Contains(ssShift)   ? Caret
                   : FSel.Caret == FSel.Start ? FSel.Start + FSel.Length
                                              : FSel.Start;
  // With 2 to 5 selected and the caret at 5, Shift+Left moves the caret to 4 around anchor 2,
  // giving start 2 and length 2. Shift+Home instead crosses the anchor: caret 0, start 0, length
  // 2.
  FSel = {std::min(Anchor, Caret), std::abs(Caret - Anchor), Caret};
}

void TCustomEdit::ApplyClipboardCommand(uint32_t Command) {
  if (!FEdit) return;
  // Cutting from a read-only edit copies and leaves the text alone; pasting into one does nothing.
  if (Command == WM_COPY || (Command == WM_CUT && FReadOnly))
    FEdit->Copy();
  else if (Command == WM_CUT)
    FEdit->Cut();
  else if (Command == WM_PASTE && !FReadOnly)
    FEdit->Paste();
}

void TCustomEdit::ApplyChar(char32_t Char, TShiftState Shift) {
  switch (Char) {
  case CharSelectAll:
    SelectAll();
    return;
  case CharCopy:
    ApplyClipboardCommand(WM_COPY);
    return;
  case CharCut:
    ApplyClipboardCommand(WM_CUT);
    return;
  case CharPaste:
    ApplyClipboardCommand(WM_PASTE);
    return;
  case CharUndo:
    if (FEdit && !FReadOnly) FEdit->Undo();
    return;
  case CharBackspace:
    if (FReadOnly) return;
    if (FEdit)
      FEdit->Backspace();
    else
      HeadlessBackspace();
    return;
  case '\r':
  case '\n':
    // CR and LF both insert the pair CR LF, the line end that WithCrLf keeps in the text; a
    // single-line edit drops them.
    if (IsMultiLine()) InsertTyped(u"\r\n");
    return;
  case '\t':
    if (IsMultiLine()) InsertTyped(u"\t");
    return;
  default:
    break;
  }
  // Control characters without a command, such as Escape (27), insert nothing.
  if (Char < 0x20 || Char == 0x7F) return;
  InsertTyped(CharText(Char));
}

void TCustomEdit::InsertTyped(const std::u16string& Text) {
  if (FReadOnly) return;
  std::u16string Insert = Text;
  if (FMaxLength > 0) {
    // Typing replaces the selection, so selected units count as free: a limit of 10 with 10 units,
    // 3 of them selected, leaves room for 3. Input goes in whole or not at all, so Enter in a
    // multi-line edit, two units, is refused with room for 1.
    int32_t Room = FMaxLength - (GetTextLength() - GetSelLength());
    if (Room < static_cast<int32_t>(Insert.size())) {
      MessageBeep();
      return;
    }
  }
  SetSelText(UTF16ToUTF8(Insert));
}

void TCustomEdit::HeadlessBackspace() {
  if (FSel.Length == 0) {
    // Returning here keeps a Backspace at the very start from counting as a change.
    if (FSel.Start == 0) return;
    std::u16string All = UTF8ToUTF16(FText);
    int32_t Back = 1;
    auto At = [&](int32_t I) { return All[static_cast<size_t>(I)]; };
    // The mirror of Delete in HeadlessKey: looking back, the pair shows by its second half, LF
    // after CR or a low surrogate.
    if (FSel.Start >= 2 && ((At(FSel.Start - 1) == u'\n' && At(FSel.Start - 2) == u'\r') ||
                            (At(FSel.Start - 1) >= 0xDC00 && At(FSel.Start - 1) < 0xE000)))
      Back = 2;
    // The new value is built from the old Start before FSel is overwritten: at 3 in "a\r\nb" it
    // becomes start 1, length 2, and SetSelText leaves "ab".
    FSel = {FSel.Start - Back, Back, FSel.Start};
  }
  SetSelText(std::string());
}

} // namespace orvi
