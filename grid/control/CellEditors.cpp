// The in-place edit controls: loading and saving their cell, the keys they hand to the
// grid, and the line breaks of multi-line cells.
#include "grid/control/CellEditors.h"

#include "grid/model/Qdgridclasses.h"
#include "grid/control/Vkgrid.h"
#include "grid/control/VkEditor.h"
#include "platform/rtl/Strings.h"

namespace orvi {

// Connects edit controls to grid cells through messages and key events. GM_SETCELL binds a cell
// for the later key handling, while GM_LOADCELL and GM_SAVECELL move text to and from the cell
// carried in the message itself. In the first two controls a key-down goes first to the grid's
// EditKeyDown, which may set it to 0 to swallow it; what remains is either sent on to the grid or
// left to the base control. TVkMaskEdit only loads, saves and answers text requests.
ORVI_IMPLEMENT_CLASS(TQdCellMaskEdit, TCustomMaskEdit)
ORVI_IMPLEMENT_CLASS(TVkComboBox, TCustomComboBox)
ORVI_IMPLEMENT_CLASS(TVkMaskEdit, TCustomMaskEdit)

namespace {

// The text requests of the editor host, answered from the control's own text.
template <typename TControlText>
bool AnswerTextRequest(TMessage& M, TControlText& Control) {
  // LParam holds a string pointer only for the get and set requests, so it must not be
  // dereferenced before the message is known.
  auto* Text = reinterpret_cast<std::string*>(M.LParam);
  switch (M.Msg) {
  case GM_GETEDITTEXT:
    *Text = Control.GetText();
    M.Result = 1;
    return true;
  case GM_SETEDITTEXT:
    Control.SetText(*Text);
    return true;
  case GM_SELECTALL:
    Control.SelectAll();
    return true;
  default:
    return false;
  }
}

// A cell's text aligned as it edits: general alignment puts numbers right and text left.
TAlignment EditTextAlignment(const TQdCell* Cell) {
  switch (Cell->GetRealStyle(uaAlignment)->GetHorzAlign()) {
  case haGeneral:
    return Cell->IsNumberValue() ? taRightJustify : taLeftJustify;
  case haCenter:
    return taCenter;
  case haRight:
    return taRightJustify;
  default:
    return taLeftJustify;
  }
}

bool IsFunctionKey(uint16_t Key) { return Key >= VK_F(1) && Key <= VK_F(12); }

// Keys every cell editor leaves to the grid.
bool IsGridKey(uint16_t Key) {
  return Key == VK_ESCAPE || Key == VK_TAB || Key == VK_PRIOR || Key == VK_NEXT || IsFunctionKey(Key);
}

// The grid handles the key as if typed on it; the editor forgets it.
void HandToGrid(TQdCustomGrid* Grid, uint16_t& Key, TShiftState Shift) {
  TMessage M;
  M.Msg = WM_KEYDOWN;
  M.WParam = Key;
  M.Shift = Shift;
  Grid->Perform(M);
  // Key is the caller's variable, and zero marks it as used up.
  Key = 0;
}

// The caret stands at the start or the end of the text, nothing selected.
bool CaretAtStart(const TEditSelection& Sel) { return Sel.Length == 0 && Sel.Caret == 0; }
bool CaretAtEnd(const TEditSelection& Sel, int32_t Length) {
  // Length must be counted in the same units as Caret.
  return Sel.Length == 0 && Sel.Caret == Length;
}

} // namespace

TQdCellMaskEdit::TQdCellMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  SetAutoSelect(true);
  SetMargins(2, 2);
  SetTabStop(true);
}

TQdCustomGrid* TQdCellMaskEdit::Grid() const { return FCell ? FCell->GetGrid() : nullptr; }

void TQdCellMaskEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  Params.ExStyle &= ~WS_EX_CLIENTEDGE;
  if (FMultiLine) {
    // Without horizontal auto-scroll a multi-line edit wraps its text at the window's width.
    Params.Style &= ~ES_AUTOHSCROLL;
    Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  }
}

void TQdCellMaskEdit::SetMultiLine(bool Value) {
  if (Value == FMultiLine) return;
  TEditSelection Sel = GetSelection();
  FMultiLine = Value;
  // CreateParams reads FMultiLine, so the flag has to change before the window is made again. The
  // selection is fetched beforehand and put back afterwards.
  if (HandleAllocated()) RecreateWnd();
  SetSelection(Sel);
}

void TQdCellMaskEdit::TakeCellAlignment() {
  if (FCell) SetAlignment(EditTextAlignment(FCell));
}

void TQdCellMaskEdit::LoadCell(TQdCell* Cell) {
  std::string Text = Cell->GetEditText();
  // A line break in the text, as in "a\nb", calls for several lines even when the cell does not
  // wrap. The mode is settled before SetText, so the new text arrives in a window of the right
  // style.
  SetMultiLine(Text.find('\n') != std::string::npos || Cell->IsWrapText());
  TakeCellAlignment();
  SetText(Text);
}

void TQdCellMaskEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
  case GM_LOADCELL:
    if (auto* Cell = static_cast<TQdCell*>(Message.Object)) LoadCell(Cell);
    return;
  case GM_SAVECELL:
    if (auto* Cell = static_cast<TQdCell*>(Message.Object)) Cell->SetEditText(GetText());
    return;
  case GM_SETCELL:
    // A null cell unbinds the control: Grid() then gives nullptr and no key goes to the grid.
    FCell = static_cast<TQdCell*>(Message.Object);
    if (FCell) {
      SetMultiLine(FCell->IsWrapText());
      TakeCellAlignment();
    }
    return;
  case WM_GETDLGCODE:
    Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    // In multi-line mode the edit asks for all keys, so that a dialog does not take Enter for its
    // default button.
    if (FMultiLine) Message.Result |= DLGC_WANTALLKEYS;
    return;
  case WM_SYSCHAR:
    if (Message.WParam == '\r') {
      // Alt+Enter breaks the line: the edit turns multi-line and takes an Enter.
      SetMultiLine(true);
      // The mode must already be multi-line here, because KeyPress drops an Enter in a single-line
      // edit.
      Perform(WM_CHAR, '\r');
      Message.Result = 1;
      return;
    }
    break;
  default:
    if (AnswerTextRequest(Message, *this)) return;
    break;
  }
  TCustomMaskEdit::Dispatch(Message);
}

// Left and Right leave the cell only from the ends of the text with nothing selected: in "abc",
// Right goes to the grid at caret 3 but moves within the text at caret 2. In an empty text both go
// to the grid. Up, Down, Home and End stay in a multi-line edit, where they move between or along
// lines.
bool TQdCellMaskEdit::HandsKeyToGrid(uint16_t Key, TShiftState Shift) {
  if (IsGridKey(Key)) return true;
  TEditSelection Sel = GetSelection();
  bool AtStart = CaretAtStart(Sel);
  bool AtEnd = CaretAtEnd(Sel, GetTextLength());
  switch (Key) {
  case VK_RETURN:
    // Alt+Enter is kept back because it makes a line break.
    return !Shift.Contains(ssAlt);
  case VK_UP:
  case VK_DOWN:
    return !FMultiLine;
  case VK_HOME:
    return AtStart && !FMultiLine;
  case VK_END:
    return AtEnd && !FMultiLine;
  case VK_LEFT:
    return AtStart;
  case VK_RIGHT:
    return AtEnd;
  default:
    return false;
  }
}

void TQdCellMaskEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TQdCustomGrid* G = Grid();
  // The grid's hook runs first and may replace the key or clear it, so the tests below use what it
  // leaves.
  if (G) G->EditKeyDown(Key, Shift);
  if (Key == 0) return;
  if (G && HandsKeyToGrid(Key, Shift)) {
    HandToGrid(G, Key, Shift);
    return;
  }
  TCustomMaskEdit::KeyDown(Key, Shift);
}

void TQdCellMaskEdit::KeyPress(char32_t& Key) {
  TQdCustomGrid* G = Grid();
  if (G) G->EditKeyPress(Key);
  if (Key == 0) return;
  bool Printable = Key >= 32;
  if (G && Printable && !G->CanEditAcceptKey(Key)) {
    MessageBeep();
    Key = 0;
    return;
  }
  // 8, 22 and 24 are Backspace, Ctrl+V and Ctrl+X, which alter the text although they are control
  // characters. Ctrl+C is not among them, so copying still works in a cell that cannot be edited.
  bool Changes = Printable || Key == 8 || Key == 22 || Key == 24;
  // Escape, Tab and a single-line Enter have their effect in KeyDown, so their characters are
  // dropped here.
  if ((Changes && FCell && !FCell->CanEdit()) || Key == 27 || Key == 9 ||
      (Key == '\r' && !FMultiLine)) {
    Key = 0;
    return;
  }
  TCustomMaskEdit::KeyPress(Key);
}

void TQdCellMaskEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (TQdCustomGrid* G = Grid()) G->EditKeyUp(Key, Shift);
  if (Key) TCustomMaskEdit::KeyUp(Key, Shift);
}

void TQdCellMaskEdit::DoEnter() {
  TCustomMaskEdit::DoEnter();
  FitTextHeight();
}

void TQdCellMaskEdit::Change() {
  TCustomMaskEdit::Change();
  FitTextHeight();
}

// Grows only: when lines are deleted, the editor keeps the height it has reached.
void TQdCellMaskEdit::FitTextHeight() {
  if (!FMultiLine || !FCell) return;
  TRect Area(0, 0, GetWidth() - GetLeftMargin() - GetRightMargin(), GetHeight());
  // The text is measured at the width left between the margins, so that it wraps as in the edit. A
  // text height of 40 needs 44; with a room of 20, host and edit both become 44 high.
  int32_t Needed = DrawTextHelper().CalcTextHeight(GetText(), Area, FCell->DisplayFont(), true) + 4;
  auto* Host = dynamic_cast<TVkEditor*>(GetParent());
  int32_t Room = Host ? Host->GetHeight() : GetHeight();
  if (Needed <= Room) return;
  // The host grows too, since a child window is clipped to its parent.
  if (Host) Host->SetHeight(Needed);
  SetHeight(Needed);
}

// --- TVkComboBox ---

TVkComboBox::TVkComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  SetAutoComplete(true);
  SetAutoDropDown(false);
  SetTabStop(true);
}

void TVkComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
  case GM_SETCELL:
    FCell = static_cast<TQdCell*>(Message.Object);
    return;
  case GM_LOADCELL:
    if (auto* Cell = static_cast<TQdCell*>(Message.Object)) {
      std::string Text = Cell->GetEditText();
      // A text that is no item gives index -1, which selects nothing. SetText comes last, because
      // changing the index also changes the text shown.
      SetItemIndex(GetItems()->IndexOf(Text));
      SetText(Text);
    }
    return;
  case GM_SAVECELL:
    if (auto* Cell = static_cast<TQdCell*>(Message.Object)) {
      std::string Text = GetText();
      // Empty texts and texts already in the list are not added.
      if (FAutoAddNewText && !Text.empty() && GetItems()->IndexOf(Text) < 0) GetItems()->Add(Text);
      Cell->SetEditText(Text);
    }
    return;
  case WM_GETDLGCODE:
    Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    return;
  default:
    if (AnswerTextRequest(Message, *this)) return;
    break;
  }
  TCustomComboBox::Dispatch(Message);
}

void TVkComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TQdCustomGrid* G = FCell ? FCell->GetGrid() : nullptr;
  if (G) G->EditKeyDown(Key, Shift);
  if (Key == 0) return;
  // While the list is down this block is skipped, so arrows, Enter and Escape act on the list.
  if (G && !GetDroppedDown()) {
    TEditSelection Sel = GetSelection();
    // The length is counted in UTF-16 units to match the caret. A Chinese character usually takes
    // three bytes in UTF-8 but one unit, so a byte count would miss the end of the text.
    int32_t Length = static_cast<int32_t>(UTF8ToUTF16(GetText()).size());
    // Alt+Up and Alt+Down stay: they drop the list.
    bool Arrow = (Key == VK_UP || Key == VK_DOWN) && !Shift.Contains(ssAlt);
    bool Hand = IsGridKey(Key) || Key == VK_RETURN || Arrow ||
                ((Key == VK_HOME || Key == VK_LEFT) && CaretAtStart(Sel)) ||
                ((Key == VK_END || Key == VK_RIGHT) && CaretAtEnd(Sel, Length));
    if (Hand) {
      HandToGrid(G, Key, Shift);
      return;
    }
  }
  TCustomComboBox::KeyDown(Key, Shift);
}

void TVkComboBox::Select() {
  TCustomComboBox::Select();
  // Hosted by the grid's editor, a picked item goes into the cell at once.
  if (auto* Host = dynamic_cast<TVkEditor*>(GetParent()))
    if (FCell) Host->SaveCell(FCell, this);
}

// --- TVkMaskEdit ---

void TVkMaskEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
  case GM_LOADCELL:
    // Uses the cell's GetText and SetText, where the other two controls use GetEditText and
    // SetEditText.
    if (auto* Cell = static_cast<TQdCell*>(Message.Object)) SetText(Cell->GetText());
    return;
  case GM_SAVECELL:
    if (auto* Cell = static_cast<TQdCell*>(Message.Object)) Cell->SetText(GetText());
    return;
  default:
    if (AnswerTextRequest(Message, *this)) return;
    break;
  }
  TCustomMaskEdit::Dispatch(Message);
}

} // namespace orvi
