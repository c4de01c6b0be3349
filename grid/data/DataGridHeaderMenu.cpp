// The sort menu of the titles.
//
// Call flow: a title cell draws its arrow in the rightmost MenuStripWidth pixels when it
// shows one (ShowsMenuArrow); a left press there -> TQdDataHeaderCell::WndProc: the
// cell's own press handling, then PopupHeaderMenu (the column selected, the menu made on
// demand and shown at the pressed point) and the press marked handled, so that the grid's
// selection does not take it as well. Choosing "升序" or "降序" sorts the data rows by the
// current column, which the press made the title's.
//
// The arrow and the press ask the same question, ShowsMenuArrow, with the caption measured
// in the font the cell draws with.
#include "grid/data/Qddatagrid.h"

#include "grid/control/Selection.h"
#include "grid/model/Qdgridclasses.h"
#include "platform/controls/Menus.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdDataHeaderCell, TVkProFixedCell)

// --- the title cell ---

TQdCustomDataGrid* TQdDataHeaderCell::DataGrid() const {
  return dynamic_cast<TQdCustomDataGrid*>(GetGrid());
}

TRect TQdDataHeaderCell::MenuStrip(const TRect& Rect) {
  return {Rect.Right - MenuStripWidth, Rect.Top, Rect.Right, Rect.Bottom};
}

bool TQdDataHeaderCell::ShowsMenuArrow(const TRect& Rect, int32_t CaptionWidth) const {
  TQdCustomDataGrid* Grid = DataGrid();
  if (!Grid || !Grid->GetShowHeaderMenu()) return false;
  TPoint C = Coord();
  return C.X >= Grid->GetFixedColCount() && C.Y == Grid->GetFixedRowCount() - 1 &&
         CaptionWidth + Rect.Left + MenuStripWidth <= Rect.Right;
}

void TQdDataHeaderCell::DrawMenuArrow(TCanvas* Canvas, const TRect& Rect) {
  // The caption was drawn just before, in the font still selected.
  if (ShowsMenuArrow(Rect, Canvas->TextWidth(GetDisplayText(Coord()))))
    TQdCanvasHelper::DrawDownArrow(Canvas, MenuStrip(Rect));
}

bool TQdDataHeaderCell::InMenuStrip(TPoint P) {
  // The rectangle the cell draws in: inside its leading grid lines.
  TRect View = GetViewRect();
  TRect Rect{View.Left + 1, View.Top + 1, View.Right, View.Bottom};
  if (!MenuStrip(Rect).Contains(P)) return false;
  TCanvas Measuring; // no device: it only measures
  PrepareCanvas(&Measuring, Coord());
  return ShowsMenuArrow(Rect, Measuring.TextWidth(GetDisplayText(Coord())));
}

void TQdDataHeaderCell::WndProc(TMessage& Message) {
  bool MenuPress = Message.Msg == WM_LBUTTONDOWN && InMenuStrip(Message.Pos);
  TVkProFixedCell::WndProc(Message);
  if (!MenuPress) return;
  TQdCustomDataGrid* Grid = DataGrid();
  Grid->PopupHeaderMenu(GetCol(), Grid->ClientToScreen(Message.Pos));
  Message.Result = 1;
}

// --- the grid's menu ---

void TQdCustomDataGrid::InitHeaderMenu() {
  delete FHeaderMenu;
  FHeaderMenu = new TPopupMenu(this);
  const char* const Captions[] = {"升序", "降序"};
  for (int32_t I = 0; I < 2; ++I) {
    auto* Item = new TMenuItem(FHeaderMenu);
    Item->SetCaption(Captions[I]);
    Item->SetTag(HeaderMenuTag + I);
    Item->OnClick = [this, I](TObject*) { HeaderMenuClick(I == 0); };
    FHeaderMenu->GetItems()->Add(Item);
  }
}

void TQdCustomDataGrid::HeaderMenuClick(bool Ascending) { SortRow(GetCurCol(), Ascending); }

void TQdCustomDataGrid::PopupHeaderMenu(int32_t ACol, TPoint ScreenPos) {
  GetSelection()->SelectCol(ACol, ACol);
  if (!FHeaderMenu) InitHeaderMenu();
  FHeaderMenu->Popup(ScreenPos.X, ScreenPos.Y);
}

void TQdCustomDataGrid::SetShowHeaderMenu(bool Value) {
  if (FShowHeaderMenu == Value) return;
  FShowHeaderMenu = Value;
  if (Value && !FHeaderMenu) InitHeaderMenu();
  if (GetFixedRowCount() > 0) InvalidateRow(GetFixedRowCount() - 1);
}

} // namespace orvi
