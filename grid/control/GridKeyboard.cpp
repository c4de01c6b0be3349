// The grid's keyboard: the key map that moves the current cell, extends the selection,
// pages, cancels, clears and opens the editor.
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/control/VkEditor.h"

#include <algorithm>

namespace orvi {

// Key is not reset after an action, so the base class and its handlers see the handled keys too.
void TQdCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  const bool Extend = Shift.Contains(ssShift);
  switch (Key) {
  case VK_RETURN:
    // For Return and Tab, Shift reverses the direction instead of extending the selection, hence
    // the constant false.
    MoveSelection(Extend ? gdUp : gdAuto, false);
    break;
  case VK_TAB:
    MoveSelection(Extend ? gdLeft : gdRight, false);
    break;
  case VK_LEFT:
    MoveSelection(gdLeft, Extend);
    break;
  case VK_RIGHT:
    MoveSelection(gdRight, Extend);
    break;
  case VK_UP:
    MoveSelection(gdUp, Extend);
    break;
  case VK_DOWN:
    MoveSelection(gdDown, Extend);
    break;
  case VK_HOME:
    // Home goes to the first column after the fixed ones, column 1 when there is one. With Shift
    // only the selection's end moves, and it keeps its row.
    if (Extend)
      FSelection->SetEndSel({GetFixedColCount(), FSelection->GetEndSel().Y});
    else
      SetCurCol(GetFixedColCount());
    break;
  case VK_NEXT:
  case VK_PRIOR:
    MovePage(Key == VK_NEXT ? 1 : -1, Extend);
    break;
  case VK_ESCAPE:
    CancelMode();
    break;
  case VK_DELETE:
    FSelection->Clear();
    break;
  case VK_F(2):
    if (!FEditing) SetEditing(true);
    break;
  default:
    break;
  }
  TCustomControl::KeyDown(Key, Shift);
}

// Scrolls the view and moves the current cell, or the selection's end, by the same number of rows.
// With a page of 10, 20 rows and 1 fixed row, paging down from row 7 gives 17, and from 15 gives
// 19 rather than 25; paging up from 7 gives 1 rather than -3.
void TQdCustomGrid::MovePage(int32_t Direction, bool Extend) {
  TScrollInfo Info;
  Info.fMask = SIF_PAGE;
  int32_t Page = GetScrollInfo(SB_VERT, Info) ? static_cast<int32_t>(Info.nPage) : GetVisibleRowCount();
  // At least one row, so the key still moves when the page size comes back as 0.
  Page = std::max(Page, 1) * Direction;
  SetTopRow(GetTopRow() + Page);
  // The move stops at the first or last data row instead of being refused there.
  auto Clamp = [this](int32_t Row) { return std::clamp(Row, GetFixedRowCount(), GetRowCount() - 1); };
  if (Extend) {
    TPoint End = FSelection->GetEndSel();
    FSelection->SetEndSel({End.X, Clamp(End.Y + Page)});
  } else {
    SetCurRow(Clamp(GetCurRow() + Page));
  }
}

void TQdCustomGrid::KeyPress(char32_t& Key) {
  TCustomControl::KeyPress(Key);
  // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V is 22, X is 24.
  switch (Key) {
  case 3: // Ctrl+C
    FSelection->Copy();
    break;
  case 22: // Ctrl+V
    FSelection->Paste();
    break;
  case 24: // Ctrl+X
    FSelection->Cut();
    break;
  default:
    break;
  }
}

void TQdCustomGrid::MoveSelection(TGridDir Direction, bool Extend) {
  // The editor has to close before the current cell moves; if it refuses, the move is dropped and
  // the edit stays in its cell. Extending the selection leaves the editor alone.
  if (!Extend && GetActiveCell()) {
    GetActiveCell()->HideEditor(true, false);
    if (FEditorHost->GetHideRefused()) return;
  }
  FSelection->Move(Direction, Extend);
}

} // namespace orvi
