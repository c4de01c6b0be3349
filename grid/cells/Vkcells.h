// The text-editing cell kinds: the grid's default data cell edits its text in place.
// Typing starts an edit that replaces the content, F2 and a double click open the
// editor on the content, leaving the cell saves.
#pragma once

#include "grid/model/Cell.h"

namespace orvi {

class TVkProEditCell : public TQdCell {
  ORVI_CLASS(TVkProEditCell)
public:
  void WndProc(TMessage& Message) override;
  void DoEnter() override;
  void DoExit() override;
  // Opens the grid's editor over the cell when the cell may be edited.
  void ShowEditor() override;
  // Accept stores the editor's text when the cell may be modified.
  void HideEditor(bool Accept, bool Refocus) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  // The grid's editor is open on this cell.
  bool IsEditing() const;
  // The editor may outgrow the cell (kinds with buttons override where it sits).
  virtual void CheckEditorBounds() {}
};

class TVkEditCell : public TVkProEditCell {
  ORVI_CLASS(TVkEditCell)
};

} // namespace orvi
