// A combo box in a cell. The button (on its press) and the first Enter after the cell
// was entered drop a list of the cell's items, else its data-grid column's, 8 rows high
// under the cell. Enter or a click in the list accepts the item into the editor when it
// is open, else into the cell; Escape or the focus leaving the list cancels. The list
// lives only while it is down.
#include "grid/cells/Qdstdcells.h"

#include "grid/control/VkEditor.h"
#include "grid/control/Vkgrid.h"
#include "platform/controls/StdCtrls.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdComboBoxCell, TQdBaseBtnCell)

TQdComboBoxCell::TQdComboBoxCell() = default;

TQdComboBoxCell::~TQdComboBoxCell() { delete FPopup; }

void TQdComboBoxCell::Clear() {
  CloseUp();
  TQdBaseBtnCell::Clear();
}

void TQdComboBoxCell::DoEnter() {
  TQdBaseBtnCell::DoEnter();
  FEntered = true;
}

void TQdComboBoxCell::DoExit() {
  FEntered = false;
  CloseUp();
  TQdBaseBtnCell::DoExit();
}

bool TQdComboBoxCell::WantSpecialKey(uint16_t Key) const { return Key == VK_RETURN && FEntered; }

void TQdComboBoxCell::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_RETURN && FEntered) {
    FEntered = false;
    DropDown();
    Key = 0;
    return;
  }
  TQdBaseBtnCell::KeyDown(Key, Shift);
}

void TQdComboBoxCell::ButtonDown(int32_t, int32_t) { DoButtonClick(); }

void TQdComboBoxCell::DoButtonClick() { DropDown(); }

void TQdComboBoxCell::FillList(TStrings& Items) const {
  if (FItems.Count() > 0)
    FItems.AssignTo(Items);
  else if (const TStrings* Column = GetColumnItems())
    for (int32_t I = 0; I < Column->Count(); ++I) Items.Add(Column->Get(I));
  if (DataGridLink.GetCellItems) DataGridLink.GetCellItems(GetGrid(), GetCol(), GetRow(), Items);
}

void TQdComboBoxCell::DropDown() {
  TQdCustomGrid* Grid = GetGrid();
  if (FPopup || !Grid || !CanEdit()) return;
  FEntered = false;
  FPopup = new TPopupListBox(Grid);
  FillList(*FPopup->GetItems());
  std::string Text = IsEditing() ? Grid->GetEditorText() : GetText();
  FPopup->SetItemIndex(FPopup->GetItems()->IndexOf(Text));
  FPopup->OnAccept = [this](TPopupListBox*, int32_t Index) { Accept(Index); };
  FPopup->OnCancel = [this](TPopupListBox*) { CloseUp(); };
  TRect View = GetViewRect();
  FPopup->SetWidth(std::max(View.Width(), 40));
  FPopup->Popup(Grid->ClientToScreen({View.Left, View.Bottom}), DropDownRows);
  Invalidate();
}

void TQdComboBoxCell::CloseUp() {
  if (!FPopup) return;
  TPopupListBox* Popup = FPopup;
  FPopup = nullptr;
  Popup->OnAccept = nullptr;
  Popup->OnCancel = nullptr;
  Popup->Cancel();
  delete Popup;
  Invalidate();
  // The list had the focus: the grid takes it back.
  if (TQdCustomGrid* Grid = GetGrid()) Grid->SmartFocus();
}

void TQdComboBoxCell::Accept(int32_t Index) {
  std::string Text = FPopup->GetItems()->Get(Index);
  CloseUp();
  TQdCustomGrid* Grid = GetGrid();
  if (IsEditing() && Grid)
    Grid->SetEditorText(Text);
  else
    SetEditText(Text);
}

} // namespace orvi
