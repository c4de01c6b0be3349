// The tree column's cell: indents, dotted lines and the expand box, the box's hit test,
// and Left/Right opening and closing its node.
//
// Drawing a node, as named steps: clip to the cell -> its own lines (the horizontal stub
// and the vertical through its siblings) -> its box -> the lines of ancestors that
// continue below -> the text right of the indentation -> restore the canvas.
#include "grid/tree/Qdexgrid.h"

#include "platform/controls/Messages.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdTreeCell, TVkProEditCell)

using QdTreeLayout::BoxCentre;
using QdTreeLayout::Indent;

void DrawDotLine(TCanvas* Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  if (X1 == X2) {
    for (int32_t Y = Y1; Y <= Y2; Y += 2) Canvas->SetPixel(X1, Y, clBtnShadow);
  } else if (Y1 == Y2 && X1 <= X2) {
    for (int32_t X = X1; X <= X2; X += 2) Canvas->SetPixel(X, Y1, clBtnShadow);
  }
}

// --- queries ---

TQdCustomTreeGrid* TQdTreeCell::TreeGrid() const {
  return dynamic_cast<TQdCustomTreeGrid*>(GetGrid());
}

TQdTreeNode* TQdTreeCell::GetTreeNode() const {
  TQdCustomTreeGrid* Grid = TreeGrid();
  return Grid ? Grid->GetRowNode(GetRow()) : nullptr;
}

bool TQdTreeCell::HasChildren() const {
  TQdTreeNode* Node = GetTreeNode();
  return Node && Node->GetHasChildren();
}

bool TQdTreeCell::HideRootExpandBox() const {
  TQdCustomTreeGrid* Grid = TreeGrid();
  return Grid && Grid->GetTreeOptions().Contains(gtoHideRootExpandBox);
}

bool TQdTreeCell::ShowTreeLine() const {
  TQdCustomTreeGrid* Grid = TreeGrid();
  return Grid && Grid->GetShowTreeLine();
}

bool TQdTreeCell::CanFree() const { return !GetTreeNode() && TVkProEditCell::CanFree(); }

int32_t TQdTreeCell::DrawLevel(const TQdTreeNode* Node) const {
  return Node->GetLevel() - (HideRootExpandBox() ? 1 : 0);
}

int32_t TQdTreeCell::CalcTextIndent() {
  TQdTreeNode* Node = GetTreeNode();
  return Node ? (DrawLevel(Node) + 1) * Indent : 0;
}

TRect TQdTreeCell::BoxRect(const TRect& View, int32_t Level) const {
  int32_t Left = View.Left + Level * Indent + 6;
  int32_t Top = (View.Top + View.Bottom) / 2 - 4;
  return {Left, Top, Left + 10, Top + 10};
}

bool TQdTreeCell::PtInBox(int32_t X, int32_t Y) const {
  TQdTreeNode* Node = GetTreeNode();
  if (!Node) return false;
  int32_t L = DrawLevel(Node);
  TRect V = GetViewRect();
  return X < V.Left + (L + 1) * Indent && BoxRect(V, L).Contains({X, Y});
}

// --- input ---

bool TQdTreeCell::WantSpecialKey(uint16_t Key) const { return Key == VK_LEFT || Key == VK_RIGHT; }

void TQdTreeCell::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TQdTreeNode* Node = GetTreeNode();
  TRect V = GetViewRect();
  if (!Node || X >= V.Left + (DrawLevel(Node) + 1) * Indent)
    return TVkProEditCell::MouseDown(Button, Shift, X, Y);
  // In the indentation: only the box does something.
  if (Button != mbLeft || !BoxRect(V, DrawLevel(Node)).Contains({X, Y})) return;
  if (TreeGrid()->ToggleNode(Node)) TreeGrid()->InvalidateView(V);
}

void TQdTreeCell::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Ctrl commands are the grid's (Ctrl+Delete deletes the node, not the cell's text).
  if (Shift.Contains(ssCtrl)) return;
  TVkProEditCell::KeyDown(Key, Shift);
  TQdTreeNode* Node = GetTreeNode();
  if (!Node || (Key != VK_LEFT && Key != VK_RIGHT)) return;
  TQdCustomTreeGrid* Grid = TreeGrid();
  if (Key == VK_RIGHT) {
    if (Grid->ExpandNode(Node)) Key = 0;
    return;
  }
  if (Grid->CollapseNode(Node) && Node->GetHasChildren()) {
    Key = 0;
    return;
  }
  // A closed node or a leaf: Left goes to the parent (the first data row from the top
  // level), and no further, as a tree control's Left does.
  TQdTreeNode* Parent = Node->GetParent();
  Grid->SetCurRow(Parent ? Parent->GetMajorIndex() + Grid->GetFixedRowCount()
                         : Grid->GetFixedRowCount());
  Key = 0;
}

// --- drawing ---

void TQdTreeCell::DrawBox(TCanvas* Canvas, TPoint P, bool Expanded) {
  TPen* Pen = Canvas->GetPen();
  TBrush* Brush = Canvas->GetBrush();
  Pen->SetStyle(psSolid);
  Pen->SetColor(clBtnShadow);
  Brush->SetStyle(bsSolid);
  Brush->SetColor(GetColor());
  Canvas->Rectangle(P.X - 4, P.Y - 4, P.X + 5, P.Y + 5);
  Pen->SetColor(clBlack);
  Canvas->MoveTo(P.X - 2, P.Y);
  Canvas->LineTo(P.X + 3, P.Y);
  if (!Expanded) {
    Canvas->MoveTo(P.X, P.Y - 2);
    Canvas->LineTo(P.X, P.Y + 3);
  }
}

int32_t TQdTreeCell::DrawTreeLines(TCanvas* Canvas, const TRect& Rect, TQdTreeNode* Node) {
  int32_t L = DrawLevel(Node);
  int32_t X = Rect.Left + L * Indent + BoxCentre;
  int32_t Yc = (Rect.Top + Rect.Bottom) / 2;
  bool Lines = ShowTreeLine();
  if (Lines && L >= 0) {
    if (Rect.Right > X + 2) DrawDotLine(Canvas, X + 2, Yc, std::min(X + 10, Rect.Right), Yc);
    if (Rect.Right > X) {
      int32_t Top = Node->GetPrevSibling() || Node->GetParent() ? Rect.Top : Yc;
      int32_t Bottom = Node->GetNextSibling() ? Rect.Bottom : Yc;
      DrawDotLine(Canvas, X, Top, X, Bottom);
    }
  }
  // A top-level node without its step (gtoHideRootExpandBox) has no box, and its
  // ancestors' lines would lie left of the cell.
  if (L < 0) return L;
  if (Node->GetHasChildren()) DrawBox(Canvas, {X, Yc}, Node->GetExpanded());
  if (Lines)
    for (TQdTreeNode* A = Node->GetParent(); A; A = A->GetParent()) {
      X -= Indent;
      if (Rect.Right > X && A->GetNextSibling()) DrawDotLine(Canvas, X, Rect.Top, X, Rect.Bottom);
    }
  return L;
}

void TQdTreeCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  TQdTreeNode* Node = GetTreeNode();
  if (!Node) return TVkProEditCell::Draw(Canvas, Rect, Coord);
  int32_t Saved = Canvas->SaveDC();
  TOnScopeExit Restore([&] { Canvas->RestoreDC(Saved); });
  Canvas->IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  int32_t L = DrawTreeLines(Canvas, Rect, Node);
  TRect TextRect = Rect;
  TextRect.Left = Rect.Left + (L + 1) * Indent;
  Canvas->SetBkMode(TRANSPARENT);
  // The plain drawing asks the grid's custom text drawing first.
  TVkProEditCell::Draw(Canvas, TextRect, Coord);
}

} // namespace orvi
