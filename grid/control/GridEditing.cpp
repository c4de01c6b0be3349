// The grid's side of in-place editing: whether an edit is open, which control edits a
// position, the events around an edit, and taking the focus back.
#include "grid/control/CellEditors.h"
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/control/VkEditor.h"
#include "platform/controls/Forms.h"

namespace orvi {

// Opens and closes the in-place edit through the active cell and passes the edit's events to the
// user's handlers. The host made here shows the editing control, and FEditing records whether an
// edit is open; the text accessors work only while it is. SetEditing does nothing until the host
// exists. FDefaultEditor only points at a control, either the built-in one owned here or one given
// by the caller.
void TQdCustomGrid::CreateEditors() {
  FEditorHost = std::make_unique<TVkEditor>(this);
  FBuiltInEditor = std::make_unique<TQdCellMaskEdit>(nullptr);
  // Kept out of sight in the host until an edit needs it.
  FBuiltInEditor->SetVisible(false);
  FBuiltInEditor->SetParent(FEditorHost.get());
  FDefaultEditor = FBuiltInEditor.get();
}

void TQdCustomGrid::DestroyEditors() {
  // The host lets go of its cell and control while both editors still exist; the built-in editor
  // then goes before the host that is its parent.
  if (FEditorHost) FEditorHost->SetEditCell(nullptr, nullptr);
  FDefaultEditor = nullptr;
  FBuiltInEditor.reset();
  FEditorHost.reset();
}

void TQdCustomGrid::RelocateEditor() {
  if (FEditorHost) FEditorHost->Relocate(false);
}

// --- current cell ---

int32_t TQdCustomGrid::GetCurCol() const { return FSelection->GetCurrent().X; }
int32_t TQdCustomGrid::GetCurRow() const { return FSelection->GetCurrent().Y; }
void TQdCustomGrid::SetCurCol(int32_t Value) { FSelection->SetCurrent({Value, GetCurRow()}); }
void TQdCustomGrid::SetCurRow(int32_t Value) { FSelection->SetCurrent({GetCurCol(), Value}); }

// --- editing ---

void TQdCustomGrid::SetEditing(bool Value) {
  if (!FEditorHost) return;
  // Cleared first, so that a refusal seen below can only come from this call's HideEditor.
  FEditorHost->FHideRefused = false;
  if (Value != FEditing && GetActiveCell()) {
    if (Value) {
      GetActiveCell()->ShowEditor();
    } else {
      GetActiveCell()->HideEditor(true, false);
      // A refused close leaves FEditing true, which is how callers such as SetDefaultEditor notice
      // it.
      if (FEditorHost->GetHideRefused()) return;
    }
  }
  // Asking for an edit is not enough: if the host shows nothing after ShowEditor, FEditing ends up
  // false.
  FEditing = Value && FEditorHost->GetShown();
}

TWinControl* TQdCustomGrid::GetCellEditor(int32_t Col, int32_t Row) {
  TWinControl* Control = nullptr;
  if (OnGetCellEditor) OnGetCellEditor(this, {Col, Row}, Control);
  return Control;
}

// Swaps the control between edits: an open edit is closed first and reopened afterwards with the
// new default. Null brings back the built-in editor.
void TQdCustomGrid::SetDefaultEditor(TWinControl* Control) {
  bool Was = FEditing;
  SetEditing(false);
  if (FEditing) return; // the open edit refused to close
  FDefaultEditor = Control ? Control : FBuiltInEditor.get();
  if (Control && Control->GetParent() != FEditorHost.get()) Control->SetParent(this);
  if (Was) SetEditing(true);
}

std::string TQdCustomGrid::GetEditorText() const {
  return FEditing ? FEditorHost->GetEditText() : std::string();
}

void TQdCustomGrid::SetEditorText(const std::string& Text) {
  if (FEditing) FEditorHost->SetEditText(Text);
}

bool TQdCustomGrid::CanEditAcceptKey(char32_t& Key) {
  bool Accept = true;
  if (OnCanEditAcceptKey) OnCanEditAcceptKey(this, Key, Accept);
  return Accept;
}

// The handler gets Text by reference, so it can rewrite the text as well as refuse it; without a
// handler the text is accepted.
bool TQdCustomGrid::DoCompleteEdit(TQdCell* Cell, std::string& Text) {
  bool Allow = true;
  if (OnCompleteEdit) OnCompleteEdit(this, Cell->Coord(), Text, Allow);
  return Allow;
}

void TQdCustomGrid::DoShowEditor() {
  if (OnShowEditor) OnShowEditor(this);
}

void TQdCustomGrid::DoHideEditor() {
  if (OnHideEditor) OnHideEditor(this);
}

void TQdCustomGrid::DoEditorLoadCell(TQdCell* Cell, TWinControl* Control) {
  if (OnEditorLoadCell) OnEditorLoadCell(this, Cell->Coord(), Control);
}

void TQdCustomGrid::DoEditorSaveCell(TQdCell* Cell, TWinControl* Control) {
  if (OnEditorSaveCell) OnEditorSaveCell(this, Cell->Coord(), Control);
}

void TQdCustomGrid::EditKeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnEditKeyDown) OnEditKeyDown(this, Key, Shift);
}

void TQdCustomGrid::EditKeyPress(char32_t& Key) {
  if (OnEditKeyPress) OnEditKeyPress(this, Key);
}

void TQdCustomGrid::EditKeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnEditKeyUp) OnEditKeyUp(this, Key, Shift);
}

void TQdCustomGrid::SmartFocus() {
  if (ComponentState().Contains(csDesigning) || IsLoading() || !HandleAllocated()) return;
  const TControl* Top = this;
  while (Top->GetParent()) Top = Top->GetParent();
  auto* Form = dynamic_cast<const TCustomForm*>(Top);
  // A hidden or disabled form cannot take the focus, so the request is dropped; a topmost parent
  // that is no form passes this test.
  if (Form && !(Form->GetVisible() && Form->GetEnabled())) return;
  if (CanFocus() && !Focused()) SetFocus();
}

void TQdCustomGrid::SetImeName(const std::string& Value) {
  if (Value == FImeName) return;
  // Standing in for choosing a named input method: input methods on or off.
  if (Value.empty()) SetImeEnabled(false);
  // Stored after switching input methods off but before switching them on.
  FImeName = Value;
  if (!Value.empty()) SetImeEnabled(true);
}

} // namespace orvi
