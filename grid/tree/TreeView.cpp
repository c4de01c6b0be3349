// The tree view and its cell.
//
// Drawing a node, as named steps: its lines and box (the tree cell's, unclipped) -> the
// icon, which moves the text's left edge past it -> the caption: highlighted with a focus
// rectangle on the current row, underlined in clHotLight on the hot row, plain otherwise.
// A click: the grid's own handling (the box toggles through the cell) -> the editor
// closes -> a click off the box opens the node and closes its siblings.
#include "grid/tree/Qdtreeviews.h"

#include "grid/control/Selection.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/PropertyTable.h"

namespace orvi {

// Shows a grid column as a tree control, with the view handling input and the cell handling text
// and painting. The mouse handlers record the row under the pointer in FHotRow and repaint; the
// cell's DrawText reads it back along with the current row to choose the caption's look. A left
// click passes through the inherited window procedure first and then reaches NodeClicked. With
// UseNodeCaption on, a cell reads its text from the tree node rather than from the grid. The image
// list is shared with its owner, so the view follows its destruction through free notifications.
ORVI_IMPLEMENT_CLASS(TQdTreeViewEdit, TQdCellMaskEdit)
ORVI_IMPLEMENT_CLASS(TQdTreeViewCell, TQdTreeCell)
ORVI_IMPLEMENT_CLASS(TOrviTreeView, TOrviTreeGrid)
ORVI_IMPLEMENT_CLASS(TQdTreeView, TOrviTreeView)

namespace {
// The defaults for HotTrack, UseNodeCaption, ShowGridLine, OptionsEx, DefaultFixedColWidth and
// ColCount restate what the constructor sets; change the two together.
const TPublished<TOrviTreeView> TreeViewProperties([](TPublished<TOrviTreeView>& P) {
  using T = TOrviTreeView;
  P.Object("ImageList", &T::GetImageList, &T::SetImageList);
  P.Boolean("ShowNodeIcon", &T::GetShowNodeIcon, &T::SetShowNodeIcon).Default(false);
  P.Boolean("HotTrack", &T::GetHotTrack, &T::SetHotTrack).Default(true);
  P.Boolean("UseNodeCaption", &T::GetUseNodeCaption, &T::SetUseNodeCaption).Default(true);
  P.Redeclare("ShowGridLine").Default(false);
  P.Redeclare("OptionsEx").Default(TGridOptionsEx{goxHorzFullSize});
  P.Redeclare("DefaultFixedColWidth").Default(0);
  P.Redeclare("ColCount").Default(2);
});

const bool TreeViewRegistered = [] {
  RegisterClasses(
      {TQdTreeViewCell::StaticClass(), TOrviTreeView::StaticClass(), TQdTreeView::StaticClass()});
  return true;
}();

// With 16-pixel images, the caption's rectangle starts 20 pixels after the icon's left edge and
// its text 25 pixels after.
constexpr int32_t IconGap = 4; // between the icon and the caption's rectangle
constexpr int32_t TextGap = 5; // before the caption inside its rectangle
} // namespace

void TQdTreeViewEdit::CreateParams(TCreateParams& Params) {
  TQdCellMaskEdit::CreateParams(Params);
  Params.Style |= WS_BORDER;
}

// --- the view ---

TOrviTreeView::TOrviTreeView(TComponent* AOwner) : TOrviTreeGrid(AOwner) {
  auto* Edit = new TQdTreeViewEdit(this);
  Edit->SetParent(this);
  Edit->SetVisible(false);
  // Parked off the client area as well as hidden.
  Edit->SetLeft(-1000);
  SetDefaultEditor(Edit);
  FUseNodeCaption = true;
  FTreeCellClass = TQdTreeViewCell::StaticClass();
  SetColCount(2);
  SetTreeColumn(1);
  // Needs both FTreeCellClass and the tree column set above: the class is bound to whatever
  // GetTreeColumn returns at this moment.
  GetCellClassManager()->SetClassForCol(GetTreeColumn(), FTreeCellClass);
  SetDefaultFixedColWidth(0);
  // A tree control has no header row either.
  SetFixedRowCount(0);
  SetShowGridLine(false);
  GetSelection()->SetVisible(false);
  GetSelection()->SetDisableDrag(true);
  FHotRow = -1;
  FHotTrack = true;
  SetOptionsEx(TGridOptionsEx{goxHorzFullSize});
}

// Going through the setter withdraws the free notification, so the list keeps no pointer to a
// destroyed view.
TOrviTreeView::~TOrviTreeView() { SetImageList(nullptr); }

void TOrviTreeView::SetShowNodeIcon(bool Value) {
  FShowNodeIcon = Value;
  Invalidate();
}

void TOrviTreeView::SetUseNodeCaption(bool Value) {
  FUseNodeCaption = Value;
  Invalidate();
}

void TOrviTreeView::SetImageList(TImageList* Value) {
  if (Value == FImageList) return;
  if (FImageList) FImageList->RemoveFreeNotification(this);
  FImageList = Value;
  if (Value) Value->FreeNotification(this);
  // In the designer, assigning a list turns icons on and clearing it turns them off; at run time
  // ShowNodeIcon stays as the program set it.
  if (IsDesigning()) FShowNodeIcon = Value != nullptr;
  Invalidate();
}

void TOrviTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TOrviTreeGrid::Notification(AComponent, Operation);
  // The field is cleared directly, because the setter would call RemoveFreeNotification on a list
  // that is being destroyed.
  if (Operation == opRemove && AComponent == FImageList) FImageList = nullptr;
}

void TOrviTreeView::CellMouseEnter(TQdCell* Cell) {
  TOrviTreeGrid::CellMouseEnter(Cell);
  if (!dynamic_cast<TQdTreeViewCell*>(Cell)) return;
  FHotRow = Cell->GetRow();
  Cell->Invalidate();
}

void TOrviTreeView::CellMouseLeave(TQdCell* Cell) {
  TOrviTreeGrid::CellMouseLeave(Cell);
  if (!dynamic_cast<TQdTreeViewCell*>(Cell)) return;
  // Clears the row whichever cell was hot, so the leave of one cell has to arrive before the enter
  // of the next.
  FHotRow = -1;
  Cell->Invalidate();
}

void TOrviTreeView::MouseLeave() {
  TOrviTreeGrid::MouseLeave();
  // Read after the inherited call: if that has already reset the row, Old is -1 and nothing needs
  // repainting.
  int32_t Old = FHotRow;
  FHotRow = -1;
  if (Old != -1) InvalidateRow(Old);
}

void TOrviTreeView::WndProc(TMessage& Message) {
  TOrviTreeGrid::WndProc(Message);
  if (Message.Msg == WM_LBUTTONDOWN) NodeClicked(Message.Pos.X, Message.Pos.Y);
}

void TOrviTreeView::NodeClicked(int32_t X, int32_t Y) {
  SetEditing(false);
  TPoint C = PtToCoord({X, Y});
  TQdTreeNode* Node = GetRowNode(C.Y);
  // Opening by click belongs to hot tracking: with it off, or with no node on the row, the click
  // only closes the editor.
  if (!FHotTrack || !Node) return;
  TQdCell* Cell = nullptr;
  auto* TreeCell =
      SeekCell(GetTreeColumn(), C.Y, Cell) ? dynamic_cast<TQdTreeCell*>(Cell) : nullptr;
  // Without this return, ExpandNode below would reopen a node that its box had just collapsed.
  if (TreeCell && TreeCell->PtInBox(X, Y)) return; // the cell toggled the node
  // Open the clicked branch, close the others at its level.
  for (TQdTreeNode* S = Node->GetPrevSibling(); S; S = S->GetPrevSibling()) CollapseNode(S);
  for (TQdTreeNode* S = Node->GetNextSibling(); S; S = S->GetNextSibling()) CollapseNode(S);
  // Expands and does not toggle, so clicking the caption of an open node leaves it open. With
  // siblings A, B and C, a click on B collapses A and C.
  ExpandNode(Node);
}

void TOrviTreeView::EraseBkgnd(TCanvas* Canvas) {
  TRect R = GetGridClientRect();
  TColor Brush = Canvas->GetBrush()->GetColor();
  int32_t Level = Canvas->SaveDC();
  // Keeps both fills off the strips above and left of the grid area.
  Canvas->ExcludeClipRect(0, 0, R.Right, R.Top);
  Canvas->ExcludeClipRect(0, R.Top, R.Left, R.Bottom);
  Canvas->GetBrush()->SetColor(GetColor());
  Canvas->FillRect(R);
  // The cell area is clipped out before the second fill. With a grid area of 0,0 to 200,100 in a
  // 300 by 150 client, GetBgColor paints only the strip right of 200 and the one below 100.
  Canvas->ExcludeClipRect(0, 0, R.Right, R.Bottom);
  Canvas->GetBrush()->SetColor(GetBgColor());
  Canvas->FillRect(GetClientRect());
  Canvas->GetBrush()->SetColor(Brush);
  Canvas->RestoreDC(Level);
}

// --- the cell ---

TOrviTreeView* TQdTreeViewCell::View() const { return dynamic_cast<TOrviTreeView*>(GetGrid()); }

std::string TQdTreeViewCell::InnerGetText(bool ForDisplay) const {
  TOrviTreeView* V = View();
  TQdTreeNode* Node = GetTreeNode();
  if (Node && V && V->GetUseNodeCaption()) return Node->GetCaption();
  return TQdTreeCell::InnerGetText(ForDisplay);
}

void TQdTreeViewCell::InnerSetText(const std::string& S) {
  TQdTreeCell::InnerSetText(S);
  TOrviTreeView* V = View();
  // The caption is written in addition to the inherited text, since InnerGetText reads the caption
  // while UseNodeCaption is on.
  if (TQdTreeNode* Node = GetTreeNode(); Node && V && V->GetUseNodeCaption()) Node->SetCaption(S);
}

void TQdTreeViewCell::CalcEditorRect(TRect& Rect) {
  TQdTreeCell::CalcEditorRect(Rect);
  Rect.Left += CalcTextIndent();
  TOrviTreeView* V = View();
  // Same shift as the drawn caption gets from DrawIcon and DrawText together, so the editor opens
  // over the text.
  if (V && V->GetShowNodeIcon() && V->GetImageList() && V->GetImageList()->GetCount() > 0)
    Rect.Left += V->GetImageList()->GetWidth() + IconGap + TextGap;
}

void TQdTreeViewCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  TQdTreeNode* Node = GetTreeNode();
  TOrviTreeView* V = View();
  if (!Node || !V) return TQdTreeCell::Draw(Canvas, Rect, Coord);
  int32_t L = DrawTreeLines(Canvas, Rect, Node);
  TRect TextRect = Rect;
  // One indent beyond the level DrawTreeLines returns: at level 2 the content starts three indents
  // in.
  TextRect.Left = Rect.Left + (L + 1) * QdTreeLayout::Indent;
  if (V->GetShowNodeIcon()) DrawIcon(Canvas, TextRect);
  Canvas->SetBkMode(TRANSPARENT);
  std::string Text = GetText();
  // CustomDrawCellText comes first and decides by its result whether the standard caption is
  // drawn.
  if (V->CustomDrawCellText(Canvas, TextRect, Coord, Text)) DrawText(Canvas, TextRect, Text);
}

void TQdTreeViewCell::DrawIcon(TCanvas* Canvas, TRect& Rect) {
  TOrviTreeView* V = View();
  TImageList* Images = V ? V->GetImageList() : nullptr;
  if (!Images || Images->GetCount() == 0) return;
  int32_t Index = 0;
  if (V->OnGetNodeIcon) V->OnGetNodeIcon(this, GetTreeNode(), Index);
  // An index past the end falls back to the first image.
  if (Index >= Images->GetCount()) Index = 0;
  // A negative index draws no icon; the caption keeps its place in line with the others.
  if (Index >= 0)
    Images->Draw(Canvas, Rect.Left + 2, (Rect.Top + Rect.Bottom - Images->GetHeight()) / 2, Index);
  // Rect is the caller's TextRect, so this moves the caption. The early return above leaves it
  // unmoved when there are no images.
  Rect.Left += Images->GetWidth() + IconGap;
}

// Uses the view unchecked; Draw has already returned if there is none.
void TQdTreeViewCell::DrawText(TCanvas* Canvas, TRect& Rect, const std::string& Text) {
  TOrviTreeView* V = View();
  Canvas->SetFont(V->GetFont());
  TRect R = Rect;
  R.Left += TextGap;
  TSize Size = Canvas->TextExtent(Text);
  // Centres the text vertically: in a row from 0 to 20, text 14 high runs from 3 to 17.
  R.Top = (R.Top + R.Bottom - Size.cy) / 2;
  R.Bottom = R.Top + Size.cy;
  // The 4 spare pixels become a 2-pixel margin on each side of the highlighted text.
  R.Right = R.Left + Size.cx + 4;
  bool Hot = V->GetHotTrack() && GetRow() == V->FHotRow;
  TFont* Font = Canvas->GetFont();
  TBrush* Brush = Canvas->GetBrush();
  if (GetRow() == V->GetCurRow()) {
    Brush->SetStyle(bsSolid);
    Brush->SetColor(clHighlight);
    Font->SetColor(clHighlightText);
    if (Hot) Font->SetStyle(TFontStyles{fsUnderline});
    // The box grows by 2 above and below while the text is drawn at R.Top + 2, so the caption does
    // not shift vertically when its row becomes current.
    R.Top -= 2;
    R.Bottom += 2;
    Canvas->FillRect(R);
    Canvas->TextRect(R, R.Left + 2, R.Top + 2, Text);
    Canvas->DrawFocusRect(R);
  } else if (Hot) {
    Font->SetStyle(TFontStyles{fsUnderline});
    Brush->SetStyle(bsClear);
    Font->SetColor(clHotLight);
    Canvas->TextRect(R, R.Left, R.Top, Text);
  } else {
    Brush->SetStyle(bsClear);
    Font->SetColor(clWindowText);
    Font->SetStyle(TFontStyles{});
    Canvas->TextRect(R, R.Left, R.Top, Text);
  }
}

} // namespace orvi
