// The grid's hints: the size of a row or column while it is dragged, and otherwise the
// text of a cell too wide to show, placed over the cell. The grid's hint window stays
// while the mouse moves inside the grid and goes with the keyboard.
#include "grid/model/Qdgridclasses.h"
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/NumberFormat.h"

namespace orvi {

namespace {

class TVkHintWindow : public THintWindow {
public:
  using THintWindow::THintWindow;
  bool IsHintMsg(const TMessage& Message) const override {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case CM_ACTIVATE:
    case CM_DEACTIVATE:
      return true;
    default:
      return false;
    }
  }
};

} // namespace

std::string SizingHintText(bool Rows, int32_t Pixels, int32_t PixelsPerInch) {
  double Millimetres = 25.4 * Pixels / PixelsPerInch;
  return std::string(Rows ? " 高度: " : " 宽度: ") + FormatFloat("0.00", Millimetres) + "毫米  (" +
         IntToStr(Pixels) + " 像数) ";
}

bool TQdCustomGrid::CellHint(THintInfo& Info) {
  if (FGridState == gsRowSizing || FGridState == gsColSizing) {
    bool Rows = FGridState == gsRowSizing;
    int32_t Size = Rows ? GetRowHeights(FSizingIndex) : GetColWidths(FSizingIndex);
    Info.HintStr = SizingHintText(Rows, Size, Screen()->GetPixelsPerInch());
    Info.CursorRect = GetClientRect();
    return true;
  }
  TPoint P = Info.CursorPos;
  if (IsOnSelectionFrame(P.X, P.Y)) return false;
  TPoint Origin;
  TPoint C = MouseCoord(P, Origin);
  if (C.X < 0 || C.Y < 0 || C.X >= GetColCount() || C.Y >= GetRowCount()) return false;
  TRect View;
  CalcView(TCellRange::OfCell(C), View, true);
  Info.CursorRect = {View.Left + 1, View.Top + 1, View.Right, View.Bottom};
  Info.HintWindowClass = [] { return std::make_unique<TVkHintWindow>(); };
  if (OnShowHint) {
    std::string Hint = GetHint();
    bool CanShow = false;
    OnShowHint(Hint, CanShow, Info, C);
    if (CanShow) {
      Info.HintStr = Hint;
      return !Hint.empty();
    }
  }
  // A text cut off by its cell shows whole over the cell.
  TQdCell* Cell = nullptr;
  std::string Text =
      SeekCell(C.X, C.Y, Cell) && Cell->HintsCutText() ? Cell->GetText() : std::string();
  if (!Text.empty()) {
    int32_t Width =
        DrawTextHelper().CalcTextSize(Text, View, Cell->DisplayFont(), false, nullptr, true).cx;
    if (Width > View.Width() || View.Left + Width > ClientWidth()) {
      Info.HintStr = Text;
      Info.HintPos = ClientToScreen(View.TopLeft());
      return true;
    }
  }
  Info.HintStr = GetHint();
  return !Info.HintStr.empty();
}

} // namespace orvi
