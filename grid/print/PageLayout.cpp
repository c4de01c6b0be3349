/*
 * Describes a page in inches and works out its pixel positions on demand from the current
 * resolution. Margins, page size and orientation are the lasting state; no pixel result is kept,
 * so a new resolution applies to the next query. GetMarginPos turns margin widths into edges, and
 * the client, header and footer rectangles are built from those edges, which the page drawing code
 * then uses. A resolution has to be set before pixel results mean anything.
 */
#include "grid/print/Qdprnpages.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Rounding.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdPageLayout, TPersistent)

namespace {
// A margin is stored when it differs from the default half inch.
template <TQdMarginSide Side> void PublishMargin(TPublished<TQdPageLayout>& P, const char* Name) {
  P.Float(
       Name, [](const TQdPageLayout& L) { return L.GetLogicMargin(Side); },
       [](TQdPageLayout& L, double Value) { L.SetLogicMargin(Side, Value); })
      .Default(0.5);
}

const TPublished<TQdPageLayout> PageLayoutProperties([](TPublished<TQdPageLayout>& P) {
  PublishMargin<msLeft>(P, "LogicLeftMargin");
  PublishMargin<msTop>(P, "LogicTopMargin");
  PublishMargin<msRight>(P, "LogicRightMargin");
  PublishMargin<msBottom>(P, "LogicBottomMargin");
  PublishMargin<msHeader>(P, "LogicHeaderMargin");
  PublishMargin<msFooter>(P, "LogicFooterMargin");
  // The page size is not published here, so reading poLandscape into a new portrait layout turns
  // 8.27 x 11.69 into 11.69 x 8.27 through the setter's swap.
  P.Enum("Orientation", &TQdPageLayout::GetOrientation, &TQdPageLayout::SetOrientation,
         PrinterOrientationInfo())
      .Default(poPortrait);
  P.Boolean("HorzAlignCenter", &TQdPageLayout::GetHorzAlignCenter,
            &TQdPageLayout::SetHorzAlignCenter)
      .Default(true);
  P.Boolean("VertAlignCenter", &TQdPageLayout::GetVertAlignCenter,
            &TQdPageLayout::SetVertAlignCenter)
      .Default(false);
});

// For example, 8.27 inches at 96 pixels per inch is 793.92, which gives 794.
int32_t ToPixels(double Inches, int32_t PixelsPerInch) {
  return static_cast<int32_t>(Round(Inches * PixelsPerInch));
}
} // namespace

// The local static is built on first use. Property tables in more than one file call this during
// static initialisation, whose order across files is not fixed.
const TEnumInfo& PrinterOrientationInfo() {
  static const TEnumInfo Info("TPrinterOrientation", {"poPortrait", "poLandscape"});
  return Info;
}

TQdPageLayout::TQdPageLayout() { RefreshPageSize(); }

int32_t TQdPageLayout::SideResolution(TQdMarginSide Side) const {
  return IsHorz(Side) ? FPixelsPerInchY : FPixelsPerInchX;
}

int32_t TQdPageLayout::GetMargin(TQdMarginSide Side) const {
  return ToPixels(FMargins[Side], SideResolution(Side));
}

// The margin is kept as unrounded inches, so it survives a change of resolution: 60 pixels at 96
// per inch become 0.625 inch, which reads back as 375 at 600.
void TQdPageLayout::SetMargin(TQdMarginSide Side, int32_t Pixels) {
  int32_t Resolution = SideResolution(Side);
  // A floating-point division by zero would store an infinity or NaN rather than stop here.
  if (Resolution == 0) throw EInvalidOperation("A margin in pixels needs a resolution");
  FMargins[Side] = static_cast<double>(Pixels) / Resolution;
}

// Header and footer margins count inwards from the top and bottom ones. With half-inch margins at
// 96 pixels per inch and a page 1122 high, msHeader is at 48 + 48 = 96 and msFooter at 1122 - 48 -
// 48 = 1026.
int32_t TQdPageLayout::GetMarginPos(TQdMarginSide Side) const {
  switch (Side) {
  case msLeft:
    return GetMargin(msLeft);
  case msTop:
    return GetMargin(msTop);
  case msRight:
    return GetPageWidth() - GetMargin(msRight);
  case msBottom:
    return GetPageHeight() - GetMargin(msBottom);
  case msHeader:
    return GetMargin(msTop) + GetMargin(msHeader);
  case msFooter:
    return GetPageHeight() - GetMargin(msBottom) - GetMargin(msFooter);
  }
  return 0;
}

int32_t TQdPageLayout::GetPageWidth() const { return ToPixels(FLogicPageWidth, FPixelsPerInchX); }

int32_t TQdPageLayout::GetPageHeight() const { return ToPixels(FLogicPageHeight, FPixelsPerInchY); }

// Subtracts the same rounded margins GetMarginPos uses, so the result equals the client
// rectangle's width exactly. It is zero or negative when the margins take up the page, which
// CalcLayoutInfo checks before scaling.
int32_t TQdPageLayout::GetClientWidth() const {
  return GetPageWidth() - GetMargin(msLeft) - GetMargin(msRight);
}

int32_t TQdPageLayout::GetClientHeight() const {
  return GetPageHeight() - GetMargin(msTop) - GetMargin(msHeader) - GetMargin(msBottom) -
         GetMargin(msFooter);
}

TRect TQdPageLayout::GetClientRect() const {
  return {GetMarginPos(msLeft), GetMarginPos(msHeader), GetMarginPos(msRight),
          GetMarginPos(msFooter)};
}

TRect TQdPageLayout::GetHeaderRect() const {
  return {GetMarginPos(msLeft), GetMarginPos(msTop), GetMarginPos(msRight), GetMarginPos(msHeader)};
}

TRect TQdPageLayout::GetFooterRect() const {
  return {GetMarginPos(msLeft), GetMarginPos(msFooter), GetMarginPos(msRight),
          GetMarginPos(msBottom)};
}

void TQdPageLayout::SetOrientation(TPrinterOrientation Value) {
  // Setting the same orientation again must not swap the sides back. The margins are not turned
  // with the page.
  if (Value == FOrientation) return;
  std::swap(FLogicPageWidth, FLogicPageHeight);
  FOrientation = Value;
}

void TQdPageLayout::SetPixedsPerInch(int32_t X, int32_t Y) {
  FPixelsPerInchX = X;
  FPixelsPerInchY = Y;
}

void TQdPageLayout::RefreshPageSize() {
  FLogicPageWidth = 8.27;
  FLogicPageHeight = 11.69;
}

// The resolution is not copied: the receiver works out pixels from the copied inches at its own.
void TQdPageLayout::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TQdPageLayout*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  std::copy(std::begin(Other->FMargins), std::end(Other->FMargins), std::begin(FMargins));
  FLogicPageWidth = Other->FLogicPageWidth;
  FLogicPageHeight = Other->FLogicPageHeight;
  // Set directly, as SetOrientation would swap the sizes just copied.
  FOrientation = Other->FOrientation;
}

// The screen's resolution is the one fonts and the grid's sizes are measured in (96
// unless the window system says otherwise); one value serves both directions.
void QdGetScreenPixelsPerInch(int32_t& X, int32_t& Y) { X = Y = ScreenPixelsPerInch(); }

TSize WnGetPixelsPerInch(const TCanvas* Canvas) {
  int32_t X = 0, Y = 0;
  if (Canvas) {
    X = Y = Canvas->GetPixelsPerInch();
  } else {
    QdGetScreenPixelsPerInch(X, Y);
  }
  return {X, Y};
}

} // namespace orvi
