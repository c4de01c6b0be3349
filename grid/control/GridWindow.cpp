// The grid's window: its creation, the options that shape it, the routing of window
// messages to the view.
#include "grid/control/GridPrintRange.h"
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"

#include "platform/controls/Forms.h"

#include <algorithm>
#include <vector>

namespace orvi {

const TEnumInfo& GridOptionInfo() {
  static const TEnumInfo Info("TGridOption",
                              {"goRangeSelect", "goRowSelect", "goColSelect", "goRowSizing",
                               "goColSizing", "goRowMoving", "goColMoving", "goAlwaysShowEditor",
                               "goUnequalRowHeight", "goCellNotMaintainData", "goFixedRowShowNo",
                               "goFixedColShowNo", "goAlwaysShowSelection", "goShowTreeLine"});
  return Info;
}

const TEnumInfo& GridOptionExInfo() {
  static const TEnumInfo Info("TGridOptionEx",
                              {"goxHideHorzScrollBar", "goxHideVertScrollBar", "goxHorzFullSize",
                               "goxVertFullSize", "goWrapText", "goIgnoreMouseWheel",
                               "goTransparent", "goxStringGrid"});
  return Info;
}

namespace {
// The grid's cursors belong to the library: the screen's table refers to them until the
// program ends.
struct TGridCursors {
  HCURSOR Cell = LoadCursorResource("CUR_WHITECROSS");
  HCURSOR Fill = LoadCursorResource("CUR_BLACKCROSS");
  TGridCursors() {
    Screen()->SetCursors(crGridCell, Cell);
    Screen()->SetCursors(crGridFill, Fill);
  }
  ~TGridCursors() {
    Screen()->SetCursors(crGridCell, nullptr);
    Screen()->SetCursors(crGridFill, nullptr);
    DestroyCursor(Cell);
    DestroyCursor(Fill);
  }
  TGridCursors(const TGridCursors&) = delete;
  TGridCursors& operator=(const TGridCursors&) = delete;
};
} // namespace

void RegisterGridCursors() {
  // Drawing a cursor needs the window system's application object, which an
  // application may want to create itself: the cursors come with the first grid window.
  static TGridCursors Cursors;
}

// --- options ---

void TQdCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  InvalidateGrid();
}

void TQdCustomGrid::SetOptionsEx(TGridOptionsEx Value) {
  if (Value == FOptionsEx) return;
  FOptionsEx = Value;
  ModifyScrollBar();
  InvalidateGrid();
}

void TQdCustomGrid::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TQdCustomGrid::SetCtl3D(bool Value) {
  if (Value == FCtl3D) return;
  FCtl3D = Value;
  RecreateWnd();
}

// --- the window ---

void TQdCustomGrid::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL | WS_TABSTOP;
  // A resize repaints only what it uncovers.
  Params.WindowClassStyle = CS_DBLCLKS;
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

void TQdCustomGrid::CreateWnd() {
  RegisterGridCursors();
  TCustomControl::CreateWnd();
  ModifyScrollBar();
}

void TQdCustomGrid::WndProc(TMessage& Message) {
  if (RouteKeyToCell(Message) || InputMessage(Message)) return;
  switch (Message.Msg) {
  case WM_ERASEBKGND:
    if (Message.Canvas) EraseBkgnd(Message.Canvas);
    Message.Result = 1;
    return;
  case GM_PRINTRANGE: // the page renderer performs it on the grid: no window needed
    GMPrintRange(reinterpret_cast<const TGridPrintRangeInfo*>(Message.WParam));
    return;
  case WM_HSCROLL:
    ScrollMessage(gaCol, Message);
    return;
  case WM_VSCROLL:
    ScrollMessage(gaRow, Message);
    return;
  case WM_NCHITTEST: // comes before every mouse message
    TrackHover(Message.Pos);
    break;
  case WM_SETCURSOR:
    if (Message.WParam == static_cast<uintptr_t>(HTCLIENT) &&
        (SetSizingCursor() || SetSelectionCursor())) {
      Message.Result = 1;
      return;
    }
    break;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    if (FGridState == gsNormal) BeginSizing(Message.Pos);
    break;
  case WM_LBUTTONUP:
    EndSizing();
    break;
  case WM_COPY: // Ctrl+Insert, Shift+Delete, Shift+Insert
    FSelection->Copy();
    return;
  case WM_CUT:
    FSelection->Cut();
    return;
  case WM_PASTE:
    FSelection->Paste();
    return;
  case WM_CANCELMODE:
  case WM_CAPTURECHANGED: // a drag that lost the mouse ends where it is
    if (FGridState == gsColSizing || FGridState == gsRowSizing) FGridState = gsNormal;
    // The capture also goes when the button comes up: only a loss while it is held
    // cancels the selection's gesture.
    if (FSelection->GetMouseBusy() && (Message.Msg == WM_CANCELMODE || GetKeyState(VK_LBUTTON) < 0))
      FSelection->CancelMode();
    // The active cell ends its own gestures; an edit stays open.
    if (Message.Msg == WM_CANCELMODE) SendCancelMode(nullptr);
    break;
  case CM_MOUSELEAVE:
    if (TQdCell* Old = FHoverCell) {
      FHoverCell = nullptr;
      CellMouseLeave(Old);
    }
    break;
  default:
    break;
  }
  if (RouteMouseToCells(Message)) return;
  TCustomControl::WndProc(Message);
  if (Message.Msg == WM_KILLFOCUS) FocusLeaving(Message.Object);
  if (Message.Msg == WM_SHOWWINDOW || Message.Msg == CM_VISIBLECHANGED) ModifyScrollBar();
}

} // namespace orvi
