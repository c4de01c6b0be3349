// TCustomListBox: items and the chosen index, kept in the object without a window and in
// the window system's list with one; TPopupListBox: the list that pops up on its own and
// answers once.
#include "platform/controls/StdCtrls.h"

#include <algorithm>
#include <memory>

namespace orvi {

// Keeps the items in a string list the control owns, and the chosen index in a field or, while a
// window exists, in the list peer. CreateWnd hands this state to the peer and DestroyWnd takes the
// index back. Keys go through the inherited dispatch first and reach the peer only if still set
// afterwards. The popup list ends through CloseUp, which reports one accept or cancel per Popup.
ORVI_IMPLEMENT_CLASS(TCustomListBox, TWinControl)
ORVI_IMPLEMENT_CLASS(TListBox, TCustomListBox)
ORVI_IMPLEMENT_CLASS(TPopupListBox, TCustomListBox)

// --- TCustomListBox ---

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
  SetControlStyle({csDoubleClicks}); // OnClick means another item, not a mouse click
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomListBox::~TCustomListBox() {
  // Done here, while FItems, FList and this class's overrides still exist; in the base destructor
  // they would be gone.
  DestroyHandle();
  FItems->OnChange = nullptr;
}

void TCustomListBox::ItemsChanged() {
  if (FList)
    FList->SetItems(*FItems);
  else if (FItemIndex >= FItems->Count())
    FItemIndex = -1;
}

int32_t TCustomListBox::GetItemIndex() const { return FList ? FList->GetItemIndex() : FItemIndex; }

void TCustomListBox::SetItemIndex(int32_t Value) {
  // With 5 items, 5 or -3 selects nothing (-1).
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  if (FList)
    FList->SetItemIndex(Value);
  else
    FItemIndex = Value;
}

void TCustomListBox::SetItemHeight(int32_t Value) {
  // At least 1, because ItemAtPos divides by it.
  FItemHeight = std::max(1, Value);
  if (FList) FList->SetItemHeight(FItemHeight);
}

int32_t TCustomListBox::ItemAtPos(TPoint Pos) const {
  if (FList) return FList->ItemAtPos(Pos);
  int32_t Index = Pos.Y / FItemHeight;
  // Division truncates toward zero: at height 16, Y = -5 gives index 0, so the sign of Y needs its
  // own test.
  return Pos.Y >= 0 && Index < FItems->Count() ? Index : -1;
}

void TCustomListBox::SetColor(TColor Value) {
  TWinControl::SetColor(Value);
  if (FList) FList->SetLook(*GetFont(), GetColor());
}

void TCustomListBox::FontChanged() {
  if (FList) FList->SetLook(*GetFont(), GetColor());
  TWinControl::FontChanged();
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= WS_VSCROLL;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateWnd() {
  TWinControl::CreateWnd();
  FList = GetPeerFactory().CreateListPeer(this);
  if (!FList) return;
  FList->SetLook(*GetFont(), GetColor());
  FList->SetItemHeight(FItemHeight);
  FList->SetItems(*FItems);
  // After the items, since the index refers to them.
  FList->SetItemIndex(FItemIndex);
}

void TCustomListBox::DestroyWnd() {
  if (FList) {
    // Must precede the reset: from then on GetItemIndex answers from the field.
    FItemIndex = FList->GetItemIndex();
    FList.reset();
  }
  TWinControl::DestroyWnd();
}

void TCustomListBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TWinControl::Dispatch(Message);
  // Tested after the inherited dispatch, where a handler may have zeroed the key to consume it.
  if (!FList || Message.WParam == 0) return;
  if (Message.Msg == WM_KEYDOWN)
    FList->ApplyKey(static_cast<uint16_t>(Message.WParam), Message.Shift);
  else if (Message.Msg == WM_CHAR && Message.WParam >= 0x20)
    FList->ApplyChar(static_cast<char32_t>(Message.WParam));
}

void TCustomListBox::UserChoseItem(bool ByClick) { ItemChosen(ByClick); }

void TCustomListBox::ItemChosen(bool ByClick) {
  // A new item fires OnClick once; the click's release over it adds nothing.
  if (!ByClick) Click();
}

// --- TPopupListBox ---

TPopupListBox::TPopupListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  TControl::SetVisible(false);
}

void TPopupListBox::CreateParams(TCreateParams& Params) {
  TCustomListBox::CreateParams(Params);
  Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  Params.ExStyle = (Params.ExStyle & ~WS_EX_CLIENTEDGE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.ParentPeer = nullptr;
}

void TPopupListBox::Popup(TPoint ScreenPos, int32_t Rows) {
  // The inner max keeps the upper bound at 1 for an empty list, as clamp needs low <= high. Asking
  // for 8 rows with 3 items gives 3.
  Rows = std::clamp(Rows, 1, std::max(GetItems()->Count(), 1));
  // One-pixel frame above and below the rows.
  SetBounds(ScreenPos.X, ScreenPos.Y, GetWidth(), Rows * GetItemHeight() + 2);
  if (GetItemIndex() < 0 && GetItems()->Count() > 0) SetItemIndex(0);
  FOpen = true;
  HandleNeeded();
  TControl::SetVisible(true);
  GetPeer()->SetVisible(true);
  GetPeer()->BringToFront();
  SetFocus();
}

void TPopupListBox::CloseUp(bool Accept) {
  if (!FOpen) return;
  // Cleared before Hide, so that a WM_KILLFOCUS arriving meanwhile finds the list closed and sends
  // no second answer.
  FOpen = false;
  // With nothing chosen (-1), even an accepting close reports a cancel.
  int32_t Index = GetItemIndex();
  Hide();
  // Last: the owner may free the list here.
  if (Accept && Index >= 0) {
    if (OnAccept) OnAccept(this, Index);
  } else if (OnCancel) {
    OnCancel(this);
  }
}

void TPopupListBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
  case WM_KEYDOWN:
    if (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) {
      // Bypasses TCustomListBox, so the peer never gets Return or Escape; a key zeroed by a
      // handler leaves the list open.
      TWinControl::Dispatch(Message); // the handlers may take the key
      if (Message.WParam != 0) CloseUp(Message.WParam == VK_RETURN);
      return;
    }
    break;
  case WM_KILLFOCUS:
    TCustomListBox::Dispatch(Message);
    // Nothing may touch the object after this, as the owner may have freed it.
    CloseUp(false);
    return;
  case WM_GETDLGCODE:
    Message.Result = DLGC_WANTALLKEYS;
    return;
  default:
    break;
  }
  TCustomListBox::Dispatch(Message);
}

void TPopupListBox::ItemChosen(bool ByClick) {
  TCustomListBox::ItemChosen(ByClick);
  // Only a click accepts; choosing by keyboard fires OnClick and leaves the list open.
  if (ByClick) CloseUp(true);
}

} // namespace orvi
