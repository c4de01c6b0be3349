// A picture of the grid's image list in a cell: the cell's text is the index. Left,
// centred and right alignments draw the picture at its own size, centred vertically and
// cut to the cell; other alignments stretch it over the cell.
#include "grid/cells/Qdstdcells.h"

#include "grid/control/Vkgrid.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/rtl/NumberFormat.h"

#include <cmath>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdImageCell, TQdDataCell)

int32_t TQdImageCell::ImageIndex() const {
  TQdCustomGrid* Grid = GetGrid();
  double V = 0;
  if (!Grid) return -1;
  if (GetValueType() == zvtNumber)
    V = GetAsFloat();
  else if (GetValueType() != zvtString || !TryStrToFloat(GetValueText(), V))
    return -1;
  if (V != std::floor(V) || V < 0 || V >= Grid->GetImageCount()) return -1;
  return static_cast<int32_t>(V);
}

void TQdImageCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint) {
  int32_t Index = ImageIndex();
  TGraphic* Picture = Index >= 0 ? GetGrid()->GetImages(Index) : nullptr;
  if (!Picture || Picture->Empty() || Rect.IsEmpty()) return;
  TQdGridHorzAlign Horz = GetRealStyle(uaAlignment)->GetHorzAlign();
  // The general alignment places the index as any number: at the right.
  if (Horz == haGeneral) Horz = IsNumberValue() ? haRight : haLeft;
  if (Horz != haLeft && Horz != haCenter && Horz != haRight) {
    Picture->Draw(*Canvas, Rect);
    return;
  }
  int32_t W = Picture->GetWidth(), H = Picture->GetHeight();
  int32_t X = Horz == haLeft    ? Rect.Left
              : Horz == haRight ? Rect.Right - W
                                : Rect.Left + (Rect.Width() - W) / 2;
  int32_t Y = Rect.Top + (Rect.Height() - H) / 2;
  int32_t Saved = Canvas->SaveDC();
  Canvas->IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  Picture->Draw(*Canvas, {X, Y, X + W, Y + H});
  Canvas->RestoreDC(Saved);
}

} // namespace orvi
