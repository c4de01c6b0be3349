// TVkEditor: the host of the in-place editor. It sits over the cell being edited and
// carries the edit control (the grid's built-in editor, or one the application gives
// for a position), loads the cell's text into it and saves it back.
//
// Edit controls learn about their cell through the grid's notifications below (Object
// is the cell): set-cell when they are attached or detached, load-cell and save-cell
// around an edit. The text requests let the host read and write any editor's text.
#pragma once

#include "platform/controls/Controls.h"

#include <cstdint>
#include <string>

namespace orvi {

class TQdCell;
class TQdCustomGrid;

inline constexpr uint32_t GM_LOADCELL = 0x0B53;
inline constexpr uint32_t GM_SAVECELL = 0x0B54;
inline constexpr uint32_t GM_LAYOUT = 0x0B55;
inline constexpr uint32_t GM_GRIDSETFOCUS = 0x0B57;
inline constexpr uint32_t GM_GRIDKILLFOCUS = 0x0B58;
inline constexpr uint32_t GM_SETCELL = 0x0B59;
inline constexpr uint32_t GM_ACTIVECELLCHANGED = 0x0B6A;
// LParam points to a std::string: the editor fills it with its text (Result 1 when it
// did) or takes its text from it.
inline constexpr uint32_t GM_GETEDITTEXT = 0x0B70;
inline constexpr uint32_t GM_SETEDITTEXT = 0x0B71;
// Selects the editor's whole text (typing then replaces it).
inline constexpr uint32_t GM_SELECTALL = 0x0B72;

class TVkEditor : public TWinControl {
  ORVI_CLASS(TVkEditor)
public:
  explicit TVkEditor(TQdCustomGrid* Grid);
  ~TVkEditor() override;

  TQdCustomGrid* GetGrid() const { return FGrid; }
  TWinControl* GetEditControl() const { return FEditControl; }
  TQdCell* GetEditCell() const { return FEditCell; }
  // The last HideEditor kept the editor open because OnCompleteEdit refused the text.
  bool GetHideRefused() const { return FHideRefused; }
  // An edit is open (the host may still be hidden while its cell is scrolled away).
  bool GetShown() const { return FShown; }

  void SetEditCell(TQdCell* Cell, TWinControl* Control);
  void ShowEditor();
  void HideEditor(bool Save, bool Refocus);
  void LoadCell();
  void SaveCell(TQdCell* Cell, TWinControl* Control);
  // Follows the cell after scrolling or sizing; off screen the host hides and the grid
  // takes the focus.
  void Relocate(bool KeepHidden);
  void FocusEditor();
  intptr_t SendEditMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
  TControlPeer* GetControlHandle();
  std::string GetEditText() const;
  void SetEditText(const std::string& Text);
  // The cell being edited is going away: the edit closes without saving.
  void CellDestroying(TQdCell* Cell);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void Dispatch(TMessage& Message) override;

private:
  friend class TQdCustomGrid;
  TQdCustomGrid* FGrid;
  TWinControl* FEditControl = nullptr;
  TQdCell* FEditCell = nullptr;
  bool FHiding = false;
  bool FHideRefused = false;
  bool FShown = false;
  // Where an application's control lived before it came here.
  TWinControl* FControlHome = nullptr;
  TWndMethod FControlWndProc;

  bool CellOnScreen() const;
  void PlaceOverCell();
  void AttachControl(TWinControl* Control);
  void DetachControl();
  void WatchControl(TMessage& Message);
};

} // namespace orvi
