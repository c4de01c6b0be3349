// The grid's window: its creation, the options that shape it, the routing of window
// messages to the view, and the plain look it paints until cell painting lands.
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

const TEnumInfo& ControlBorderStyleInfo() {
  static const TEnumInfo Info("TBorderStyle", {"bsNone", "bsSingle"});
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
  switch (Message.Msg) {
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
    if (Message.WParam == static_cast<uintptr_t>(HTCLIENT) && SetSizingCursor()) {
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
  case WM_CANCELMODE:
  case WM_CAPTURECHANGED: // a drag that lost the mouse ends where it is
    if (FGridState == gsColSizing || FGridState == gsRowSizing) FGridState = gsNormal;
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
  TCustomControl::WndProc(Message);
  if (Message.Msg == WM_SHOWWINDOW || Message.Msg == CM_VISIBLECHANGED) ModifyScrollBar();
}

// --- the plain look ---

void TQdCustomGrid::Paint() { PaintPlainCells(*GetCanvas()); }

namespace {
// The visible indexes of a cell range along one axis with their leading edges.
struct TLine {
  int32_t Index, Lead, Size;
};
std::vector<TLine> LinesOf(const TGridAxisView& A, int32_t First, int32_t End, int32_t Origin,
                           int32_t OriginPixel) {
  std::vector<TLine> Lines;
  int64_t Lead = A.Sum(Origin, First) + OriginPixel;
  for (int32_t I = First; I < End; ++I) {
    int32_t Next = A.Sizes->NextVisible(I);
    if (Next >= End) break;
    Lead += A.Sum(I, Next);
    I = Next;
    Lines.push_back({I, PixelOf(Lead), A.Size(I)});
    Lead += Lines.back().Size;
  }
  return Lines;
}
} // namespace

// Each cell is a plain rectangle with its text and a grid line on its right and bottom
// edges (the pixel just past the cell, so that the line on the frozen line belongs to
// the frozen band). Bands: frozen corner, frozen rows, frozen columns, scrolling cells.
void TQdCustomGrid::PaintPlainCells(TCanvas& Canvas) {
  TRect Clip = Canvas.GetClipBox();
  TPoint Lock = ViewLockPoint();
  TGridAxisView X = AxisView(gaCol), Y = AxisView(gaRow);
  int32_t Right = X.CellsEnd() + 1, Bottom = Y.CellsEnd() + 1;
  struct TBand {
    TRect Pixels;
    TPoint Origin, OriginPixel;
  } Bands[] = {
      {{0, 0, Lock.X + 1, Lock.Y + 1}, {0, 0}, {0, 0}},
      {{Lock.X + 1, 0, Right, Lock.Y + 1}, {FTopLeft.X, 0}, {Lock.X, 0}},
      {{0, Lock.Y + 1, Lock.X + 1, Bottom}, {0, FTopLeft.Y}, {0, Lock.Y}},
      {{Lock.X + 1, Lock.Y + 1, Right, Bottom}, FTopLeft, Lock},
  };
  Canvas.SetFont(GetFont());
  Canvas.SetBkMode(TRANSPARENT);
  for (const TBand& B : Bands) {
    TRect Area;
    if (!IntersectRect(Area, B.Pixels, Clip)) continue;
    TRect Range, Pixels = Area;
    CalcBounds(Pixels, B.Origin, Range, B.OriginPixel);
    // A line just left of (above) the area belongs to the cell before it.
    Range.Left = std::max(Range.Left - 1, 0);
    Range.Top = std::max(Range.Top - 1, 0);
    CropBounds(Range);
    int32_t Saved = Canvas.SaveDC();
    Canvas.IntersectClipRect(Area.Left, Area.Top, Area.Right, Area.Bottom);
    std::vector<TLine> Cols = LinesOf(X, Range.Left, Range.Right, B.Origin.X, B.OriginPixel.X);
    std::vector<TLine> Rows = LinesOf(Y, Range.Top, Range.Bottom, B.Origin.Y, B.OriginPixel.Y);
    for (const TLine& Row : Rows)
      for (const TLine& Col : Cols) {
        bool Fixed = Col.Index < FFixedColCount || Row.Index < FFixedRowCount;
        TRect R = Bounds(Col.Lead, Row.Lead, Col.Size, Row.Size);
        Canvas.GetBrush()->SetColor(Fixed ? clBtnFace : GetColor());
        Canvas.FillRect(R);
        TQdCell* Cell;
        if (SeekCell(Col.Index, Row.Index, Cell) && !Cell->IsEmpty())
          Canvas.TextRect(R, R.Left + 2, R.Top + 2, Cell->GetText());
      }
    // The lines after the fills: each cell's right and bottom line lies on its
    // neighbour's first pixel.
    for (const TLine& Row : Rows)
      for (const TLine& Col : Cols) {
        bool Fixed = Col.Index < FFixedColCount || Row.Index < FFixedRowCount;
        TRect R = Bounds(Col.Lead, Row.Lead, Col.Size, Row.Size);
        Canvas.GetPen()->SetColor(Fixed ? clBtnShadow : TColor(0xC0C0C0));
        Canvas.MoveTo(R.Right, R.Top);
        Canvas.LineTo(R.Right, R.Bottom + 1);
        Canvas.MoveTo(R.Left, R.Bottom);
        Canvas.LineTo(R.Right, R.Bottom);
      }
    Canvas.RestoreDC(Saved);
  }
}

} // namespace orvi
