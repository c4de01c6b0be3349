// How a plain cell draws itself: DoDraw (canvas font and text mode) -> Draw (kinds
// override it) -> DrawCaption (the display text in the cell's alignment).
#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"
#include "grid/model/Qdgridclasses.h"

namespace orvi {

namespace {
// One font object serves every cell while it draws.
TFont& SharedCellFont() {
  static TFont Font;
  return Font;
}
} // namespace

void TQdCell::DoDraw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  PrepareCanvas(Canvas, Coord);
  Draw(Canvas, Rect, Coord);
}

void TQdCell::Print(TCanvas* Canvas, const TRect& Rect) {
  if (!Rect.IsEmpty()) DoDraw(Canvas, Rect, Coord());
}

void TQdCell::PrepareCanvas(TCanvas* Canvas, TPoint Coord) {
  TFont& Font = SharedCellFont();
  if (const TFont* Own = DisplayFont()) Font.Assign(const_cast<TFont*>(Own));
  if (TGridStore* Store = GetStore()) Store->Host().GetCellFont(Coord.X, Coord.Y, &Font);
  // Re-creating the device font costs more than comparing.
  if (!Canvas->GetFont()->SameAs(Font)) Canvas->SetFont(&Font);
  Canvas->SetBkMode(TRANSPARENT);
}

void TQdCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  DrawCaption(Canvas, Rect, Coord);
}

void TQdCell::DrawCaption(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  std::string Text = GetText();
  TGridStore* Store = GetStore();
  if (Text.empty() || (Store && !Store->Host().CustomDrawCellText(Canvas, Rect, Coord, Text)))
    return;
  const TQdGridStyle* Style = GetRealStyle(uaAlignment);
  TQdGridHorzAlign Horz = Style->GetHorzAlign();
  // Header captions keep the general alignment, which centres them.
  if (Horz == haGeneral && !IsFixedRowCell() && !IsFixedColCell())
    Horz = IsNumberValue() ? haRight : haLeft;
  if (!IsWrapText(Style)) {
    DrawTextHelper().DrawText(Canvas, Rect, 0, 0, Text, Horz, Style->GetVertAlign(), false);
    return;
  }
  // Wrapped text may reach over the borders drawn before: fill, write, then draw them again.
  Canvas->GetBrush()->SetColor(GetColor());
  Canvas->FillRect(Rect);
  DrawTextHelper().DrawText(Canvas, Rect, 0, 0, Text, Horz, Style->GetVertAlign(), true);
  DrawCellBorders(Canvas, GetRealStyle(uaBorder),
                  {Rect.Left - 1, Rect.Top - 1, Rect.Right, Rect.Bottom}, false, GetColor());
}

void TQdCell::DrawCaption(TCanvas* Canvas, const TRect& Rect, const std::string& Text,
                          TQdGridHorzAlign HorzAlign, TQdGridVertAlign VertAlign, bool Wrap) {
  DrawTextHelper().DrawText(Canvas, Rect, 0, 0, Text, HorzAlign, VertAlign, Wrap);
}

int32_t TQdCell::ScreenToPaper(int32_t Size) const {
  TGridStore* Store = GetStore();
  return Store ? Store->Host().ScreenToPaper(Size) : Size;
}

namespace {
TSize OneLineExtent(const TQdCell& Cell) {
  TCanvas Measuring; // no device: it only measures
  if (const TFont* Font = Cell.DisplayFont()) Measuring.SetFont(const_cast<TFont*>(Font));
  return Measuring.TextExtent(Cell.GetText());
}
} // namespace

int32_t TQdCell::GetTextWidth() const { return OneLineExtent(*this).cx + 4; }
int32_t TQdCell::GetTextHeight() const { return OneLineExtent(*this).cy + 4; }

} // namespace orvi
