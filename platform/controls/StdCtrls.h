// The standard input controls: the edit (one line or many), the combo box and the list
// box, with the drop-down list that cells pop up.
//
// Each keeps its state (text, selection, items, index) in the object while it has no
// window, so code can use it headless. With a window, a Qt widget inside it does the
// work, and its input still reaches the control first as messages: WM_KEYDOWN, WM_CHAR
// (WM_SYSCHAR with Alt) and WM_KEYUP go through WndProc and the KeyDown / KeyPress /
// KeyUp handlers; a key a handler consumed (set to 0) stops there, and the default
// handling applies the rest to the widget. So a WM_CHAR sent by code types as well.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Lists.h"

#include <memory>
#include <string>

namespace orvi {

// Edit styles (the low half of the window style).
inline constexpr uint32_t ES_LEFT = 0x0000;
inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_RIGHT = 0x0002;
inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr uint32_t ES_READONLY = 0x0800;
inline constexpr uint32_t ES_WANTRETURN = 0x1000;

enum TEditBorderStyle : uint8_t { ebsNone, ebsSingle };

// Positions count UTF-16 units (one per character outside the rare planes); a line
// break counts as its two characters CR LF, as in Text.
struct TEditSelection {
  int32_t Start = 0;
  int32_t Length = 0;
  int32_t Caret = 0; // Start or Start + Length
};

// The window-system side of an edit: the editor inside the edit's window.
class TEditPeer {
public:
  virtual ~TEditPeer() = default;
  virtual std::string GetText() const = 0;
  virtual void SetText(const std::string& Text) = 0;
  virtual TEditSelection GetSelection() const = 0;
  // Selects Start .. Start + Length with the caret at Caret.
  virtual void SetSelection(const TEditSelection& Sel) = 0;
  virtual void ReplaceSelection(const std::string& Text) = 0;
  virtual void SetReadOnly(bool ReadOnly) = 0;
  virtual void SetMaxLength(int32_t MaxLength) = 0;
  virtual void SetMargins(int32_t Left, int32_t Right) = 0;
  virtual void SetLook(const TFont& Font, TColor Color) = 0;
  // A navigation or deletion key (arrows, Home, End, pages, Delete, Insert).
  virtual void ApplyKey(uint16_t Key, TShiftState Shift) = 0;
  // The editing commands of control characters.
  virtual void Backspace() = 0;
  virtual void Copy() = 0;
  virtual void Cut() = 0;
  virtual void Paste() = 0;
  virtual void Undo() = 0;
  // A mouse message sent by code (a button or a move at a client position).
  virtual void ApplyMouse(const TMessage& Message) = 0;
};

class TCustomEdit : public TWinControl {
  ORVI_CLASS(TCustomEdit)
public:
  explicit TCustomEdit(TComponent* AOwner = nullptr);
  ~TCustomEdit() override;

  // Line breaks are CR LF; a lone LF given is taken as one. A masked edit tells its
  // text apart from the text shown (EditText).
  virtual std::string GetText() const { return GetEditText(); }
  virtual void SetText(const std::string& Value) { SetEditText(Value); }
  // The text as the editor shows it.
  std::string GetEditText() const;
  void SetEditText(const std::string& Value);
  int32_t GetTextLength() const;

  TEditSelection GetSelection() const;
  void SetSelection(const TEditSelection& Sel);
  int32_t GetSelStart() const { return GetSelection().Start; }
  // Moves the caret there and clears the selection.
  void SetSelStart(int32_t Value);
  int32_t GetSelLength() const { return GetSelection().Length; }
  // Selects from SelStart on.
  void SetSelLength(int32_t Value);
  std::string GetSelText() const;
  // Replaces the selection (inserts at the caret when nothing is selected).
  void SetSelText(const std::string& Value);
  void SelectAll();
  void ClearSelection() { SetSelText(std::string()); }
  int32_t GetCaretPos() const { return GetSelection().Caret; }

  int32_t GetMaxLength() const { return FMaxLength; } // 0: no limit
  void SetMaxLength(int32_t Value);
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Selects everything when the focus comes in.
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  TEditBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TEditBorderStyle Value);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // The text's inset from the left and right edges of the client area.
  void SetMargins(int32_t Left, int32_t Right);
  int32_t GetLeftMargin() const { return FLeftMargin; }
  int32_t GetRightMargin() const { return FRightMargin; }
  // The text changed since SetText (or since set to false).
  bool GetModified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  // The window style asks for several lines (asked of CreateParams).
  bool IsMultiLine();

  TNotifyEvent OnChange;

  void Dispatch(TMessage& Message) override;
  void SetColor(TColor Value) override;

  // Called by the editor when its text changed.
  void TextChanged();

protected:
  // ES_AUTOHSCROLL, the alignment and the border; subclasses add ES_MULTILINE.
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void FontChanged() override;
  void DoEnter() override;
  virtual void Change();

  // The default handling of what the handlers left: a key down, a character.
  virtual void ApplyKeyDown(uint16_t Key, TShiftState Shift);
  virtual void ApplyChar(char32_t Char, TShiftState Shift);
  // WM_COPY, WM_CUT or WM_PASTE on the selected text (a read-only edit cuts as a copy).
  void ApplyClipboardCommand(uint32_t Command);
  // Inserts typed text at the caret, within MaxLength.
  void InsertTyped(const std::u16string& Text);
  TEditPeer* EditPeer() const { return FEdit.get(); }

private:
  std::unique_ptr<TEditPeer> FEdit;
  std::string FText;
  TEditSelection FSel;
  int32_t FMaxLength = 0;
  int32_t FLeftMargin = 0;
  int32_t FRightMargin = 0;
  bool FReadOnly = false;
  bool FAutoSelect = true;
  bool FModified = false;
  bool FSettingText = false;
  bool FLoadingWindow = false;
  bool FRefocus = false;
  TEditBorderStyle FBorderStyle = ebsSingle;
  TAlignment FAlignment = taLeftJustify;

  void HeadlessBackspace();
  // Caret keys and Delete without a window (no word or line steps).
  void HeadlessKey(uint16_t Key, TShiftState Shift);
};

class TEdit : public TCustomEdit {
  ORVI_CLASS(TEdit)
public:
  explicit TEdit(TComponent* AOwner = nullptr) : TCustomEdit(AOwner) {}
};

// --- combo box ---

enum TComboBoxStyle : uint8_t {
  csDropDown,    // an edit with a list to pick from
  csDropDownList // the list only: the text is always one of the items
};

// The window-system side of a combo box.
class TComboPeer {
public:
  virtual ~TComboPeer() = default;
  virtual void SetItems(const TStrings& Items) = 0;
  virtual int32_t GetItemIndex() const = 0;
  virtual void SetItemIndex(int32_t Index) = 0;
  virtual std::string GetText() const = 0;
  virtual void SetText(const std::string& Text) = 0;
  virtual TEditSelection GetSelection() const = 0;
  virtual void SetSelection(const TEditSelection& Sel) = 0;
  virtual bool GetDroppedDown() const = 0;
  virtual void SetDroppedDown(bool Value) = 0;
  virtual void SetDropDownCount(int32_t Count) = 0;
  virtual void SetAutoComplete(bool Value) = 0;
  virtual void SetLook(const TFont& Font, TColor Color) = 0;
  // Applies a key or a character: to the list while it is down, else to the combo box.
  virtual void ApplyKey(uint16_t Key, TShiftState Shift) = 0;
  virtual void ApplyChar(char32_t Char, TShiftState Shift) = 0;
};

class TCustomComboBox : public TWinControl {
  ORVI_CLASS(TCustomComboBox)
public:
  explicit TCustomComboBox(TComponent* AOwner = nullptr);
  ~TCustomComboBox() override;

  TComboBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  TStrings* GetItems() const { return FItems.get(); }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  // -1: no item.
  int32_t GetItemIndex() const;
  void SetItemIndex(int32_t Value);
  std::string GetText() const;
  // A drop-down list takes the item of that text (or none).
  void SetText(const std::string& Value);
  // The selection of the edit part.
  TEditSelection GetSelection() const;
  void SetSelection(const TEditSelection& Sel);
  int32_t GetSelStart() const { return GetSelection().Start; }
  void SetSelStart(int32_t Value) { SetSelection({Value, 0, Value}); }
  int32_t GetSelLength() const { return GetSelection().Length; }
  void SetSelLength(int32_t Value);
  void SelectAll();
  bool GetDroppedDown() const;
  void SetDroppedDown(bool Value);
  int32_t GetDropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int32_t Value);
  // Typing completes the text from the items.
  bool GetAutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool Value);
  // Typing drops the list down.
  bool GetAutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(bool Value) { FAutoDropDown = Value; }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

  void Dispatch(TMessage& Message) override;
  void SetColor(TColor Value) override;

  // Called by the window system: the user changed the text (or the item of a drop-down
  // list), picked an item from the list.
  void UserChangedText();
  void UserSelected(int32_t Index);
  void ListDroppingDown();
  void ListClosedUp();

protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void FontChanged() override;
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  TComboPeer* ComboPeer() const { return FCombo.get(); }

private:
  std::unique_ptr<TComboPeer> FCombo;
  std::unique_ptr<TStringList> FItems;
  TComboBoxStyle FStyle = csDropDown;
  std::string FText;
  int32_t FItemIndex = -1;
  TEditSelection FSel;
  int32_t FDropDownCount = 8;
  bool FAutoComplete = true;
  bool FAutoDropDown = false;

  void ItemsChanged();
};

class TComboBox : public TCustomComboBox {
  ORVI_CLASS(TComboBox)
public:
  explicit TComboBox(TComponent* AOwner = nullptr) : TCustomComboBox(AOwner) {}
};

// --- list box ---

// The window-system side of a list box.
class TListPeer {
public:
  virtual ~TListPeer() = default;
  virtual void SetItems(const TStrings& Items) = 0;
  virtual int32_t GetItemIndex() const = 0;
  virtual void SetItemIndex(int32_t Index) = 0;
  virtual void SetItemHeight(int32_t Height) = 0;
  virtual void SetLook(const TFont& Font, TColor Color) = 0;
  // The item at a client point, or -1.
  virtual int32_t ItemAtPos(TPoint Pos) const = 0;
  // Moves through the list (arrows, Home, End, pages) or searches it by a typed character.
  virtual void ApplyKey(uint16_t Key, TShiftState Shift) = 0;
  virtual void ApplyChar(char32_t Char) = 0;
};

class TCustomListBox : public TWinControl {
  ORVI_CLASS(TCustomListBox)
public:
  explicit TCustomListBox(TComponent* AOwner = nullptr);
  ~TCustomListBox() override;

  TStrings* GetItems() const { return FItems.get(); }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  // -1: none.
  int32_t GetItemIndex() const;
  void SetItemIndex(int32_t Value);
  int32_t GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(int32_t Value);
  int32_t ItemAtPos(TPoint Pos) const;

  void Dispatch(TMessage& Message) override;
  void SetColor(TColor Value) override;

  // Called by the window system: the user moved to another item (by key or mouse), or
  // clicked one (ByClick).
  void UserChoseItem(bool ByClick);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void FontChanged() override;
  // The user moved to another item (OnClick), or clicked one (ByClick).
  virtual void ItemChosen(bool ByClick);
  TListPeer* ListPeer() const { return FList.get(); }

private:
  std::unique_ptr<TListPeer> FList;
  std::unique_ptr<TStringList> FItems;
  int32_t FItemIndex = -1;
  int32_t FItemHeight = 16;

  void ItemsChanged();
};

class TListBox : public TCustomListBox {
  ORVI_CLASS(TListBox)
public:
  explicit TListBox(TComponent* AOwner = nullptr) : TCustomListBox(AOwner) {}
};

// A list that pops up on its own (a top-level window without a frame) at a screen
// position. Enter or a click accepts the item, Escape or the focus going elsewhere
// closes it without a change; either way it hides itself and then tells its owner,
// who may free it in that call.
class TPopupListBox : public TCustomListBox {
  ORVI_CLASS(TPopupListBox)
public:
  explicit TPopupListBox(TComponent* AOwner = nullptr);

  // Shows Rows items (at most the item count, at least one) with the top-left corner
  // at ScreenPos and takes the focus.
  void Popup(TPoint ScreenPos, int32_t Rows);
  bool IsOpen() const { return FOpen; }
  // Closes without a change (nothing happens while closed).
  void Cancel() { CloseUp(false); }

  std::function<void(TPopupListBox* Sender, int32_t Index)> OnAccept;
  std::function<void(TPopupListBox* Sender)> OnCancel;

  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void ItemChosen(bool ByClick) override;

private:
  bool FOpen = false;
  void CloseUp(bool Accept);
};

} // namespace orvi
