// The canvas over QPainter.
//
// State (pen, brush, font, clip, origin, background mode) lives in the canvas; the
// painter is only the current binding to a device and is rebuilt from that state when
// the canvas gets its device. Every drawing operation asks BeginPainter() first: nullptr
// means there is no device and the operation does nothing. Clip regions are kept in
// device coordinates and set on the painter before the origin's translation.
//
// Devices: an image (pixels can be read back and every raster mode combines with them),
// or any other paint device (a printer, a PDF writer, a widget in its paint event). The
// canvas opens its own painter on a device, or draws through one its owner keeps open
// (a print job's painter lives as long as the job). A device without raster operations
// is paper: white until drawn on, so a pen or copy mode draws, as a plain copy, what it
// would give over white (XOR with white is the inverse colour, AND keeps the source, OR
// gives white ...), and pixels cannot be read.
#include "platform/graphics/Canvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt.h"
#include "platform/graphics/TextLayout.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TCanvas, TPersistent)

namespace {
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
// QRect's right() and bottom() name the last pixel inside, while TRect's edges lie one past it: a
// QRect at 0 with width 10 has right() 9 and becomes Right 10.
TRect FromQRect(const QRect& R) { return TRect(R.left(), R.top(), R.right() + 1, R.bottom() + 1); }

TRect Normalized(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  return TRect(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2));
}

// Tells the caller how the clip looks: nothing left, one rectangle, or several.
int32_t RegionKind(const QRegion& R) {
  if (R.isEmpty()) return NULLREGION;
  return R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The raster operation combines pen colour and existing pixels bit by bit. pmNop ends up with
// SourceOver like pmCopy, so callers must test PenDraws or BrushFills before they draw.
QPainter::CompositionMode PenComposition(TPenMode Mode) {
  using C = QPainter::CompositionMode;
  switch (Mode) {
  case pmBlack:
    return C::RasterOp_ClearDestination;
  case pmWhite:
    return C::RasterOp_SetDestination;
  case pmNot:
    return C::RasterOp_NotDestination;
  case pmNotCopy:
    return C::RasterOp_NotSource;
  case pmMergePenNot:
    return C::RasterOp_SourceOrNotDestination;
  case pmMaskPenNot:
    return C::RasterOp_SourceAndNotDestination;
  case pmMergeNotPen:
    return C::RasterOp_NotSourceOrDestination;
  case pmMaskNotPen:
    return C::RasterOp_NotSourceAndDestination;
  case pmMerge:
    return C::RasterOp_SourceOrDestination;
  case pmNotMerge:
    return C::RasterOp_NotSourceAndNotDestination;
  case pmMask:
    return C::RasterOp_SourceAndDestination;
  case pmNotMask:
    return C::RasterOp_NotSourceOrNotDestination;
  case pmXor:
    return C::RasterOp_SourceXorDestination;
  case pmNotXor:
    return C::RasterOp_NotSourceXorDestination;
  case pmNop:
  case pmCopy:
    break;
  }
  return C::CompositionMode_SourceOver;
}

// The source is the picture in CopyRect and the brush colour in PatBlt. Modes that use only the
// destination, such as cmDstInvert, ignore it.
QPainter::CompositionMode CopyComposition(TCopyMode Mode) {
  using C = QPainter::CompositionMode;
  switch (Mode) {
  case cmSrcCopy:
    return C::CompositionMode_Source;
  case cmSrcAnd:
    return C::RasterOp_SourceAndDestination;
  case cmSrcPaint:
    return C::RasterOp_SourceOrDestination;
  case cmSrcInvert:
    return C::RasterOp_SourceXorDestination;
  case cmSrcErase:
    return C::RasterOp_SourceAndNotDestination;
  case cmNotSrcCopy:
    return C::RasterOp_NotSource;
  case cmNotSrcErase:
    return C::RasterOp_NotSourceAndNotDestination;
  case cmMergePaint:
    return C::RasterOp_NotSourceOrDestination;
  case cmDstInvert:
    return C::RasterOp_NotDestination;
  case cmBlackness:
    return C::RasterOp_ClearDestination;
  case cmWhiteness:
    return C::RasterOp_SetDestination;
  }
  return C::CompositionMode_Source;
}

// What a raster mode leaves on white paper: the source, its inverse or a fixed colour.
enum class TOverWhite : uint8_t { Source, Inverse, Black, White, Nothing };

TOverWhite PenOverWhite(TPenMode Mode) {
  using W = TOverWhite;
  switch (Mode) {
  case pmCopy:
  case pmMergePenNot: // S | ~white
  case pmMask:        // S & white
  case pmNotXor:      // ~(S ^ white)
    return W::Source;
  case pmNotCopy:
  case pmMaskNotPen: // ~S & white
  case pmNotMask:    // ~(S & white)
  case pmXor:        // S ^ white
    return W::Inverse;
  case pmBlack:
  case pmNot:
  case pmMaskPenNot: // S & ~white
  case pmNotMerge:   // ~(S | white)
    return W::Black;
  case pmWhite:
  case pmMergeNotPen: // ~S | white
  case pmMerge:       // S | white
    return W::White;
  case pmNop:
    break;
  }
  return W::Nothing;
}

TOverWhite CopyOverWhite(TCopyMode Mode) {
  using W = TOverWhite;
  switch (Mode) {
  case cmSrcCopy:
  case cmSrcAnd:
    return W::Source;
  case cmSrcInvert:
  case cmNotSrcCopy:
    return W::Inverse;
  case cmSrcErase:
  case cmNotSrcErase:
  case cmDstInvert:
  case cmBlackness:
    return W::Black;
  case cmSrcPaint:
  case cmMergePaint:
  case cmWhiteness:
    return W::White;
  }
  return W::Source;
}

QColor OverWhite(TOverWhite Result, const QColor& Source) {
  switch (Result) {
  case TOverWhite::Inverse:
    return QColor(255 - Source.red(), 255 - Source.green(), 255 - Source.blue());
  case TOverWhite::Black:
    return Qt::black;
  case TOverWhite::White:
    return Qt::white;
  default:
    return Source;
  }
}

// The platform's fixed patterns for one-pixel styled pens, in pixels.
QList<qreal> DashPattern(TPenStyle Style) {
  switch (Style) {
  case psDash:
    // Entries alternate between drawn and skipped pixels, beginning with drawn: 18 on, 6 off.
    return {18, 6};
  case psDot:
    return {3, 3};
  case psDashDot:
    return {9, 6, 3, 6};
  case psDashDotDot:
    return {9, 3, 3, 3, 3, 3};
  default:
    // An empty list means an unbroken line; ThinLine then has a period of 0.
    return {};
  }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle Style) {
  switch (Style) {
  case bsSolid:
    return Qt::SolidPattern;
  case bsClear:
    return Qt::NoBrush;
  case bsHorizontal:
    return Qt::HorPattern;
  case bsVertical:
    return Qt::VerPattern;
  case bsFDiagonal:
    return Qt::FDiagPattern;
  case bsBDiagonal:
    return Qt::BDiagPattern;
  case bsCross:
    return Qt::CrossPattern;
  case bsDiagCross:
    return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

// A dash pattern in whole pixels; an empty one draws solid.
class TDashes {
public:
  explicit TDashes(const QList<qreal>& Pattern) {
    for (qreal D : Pattern) {
      FLengths.push_back(static_cast<int>(D));
      FPeriod += FLengths.back();
    }
  }

  // Where the pattern stands Phase pixels in: drawn or not, and how many pixels of
  // that dash or gap are left from there.
  struct TSpot {
    bool On;
    int Left;
  };
  TSpot At(int Phase) const {
    if (FPeriod == 0) return {true, std::numeric_limits<int>::max()};
    int Into = Phase % FPeriod, Segment = 0;
    while (Into >= FLengths[Segment]) Into -= FLengths[Segment++];
    return {Segment % 2 == 0, FLengths[Segment] - Into};
  }

private:
  std::vector<int> FLengths;
  int FPeriod = 0;
};

int Sign(int V) { return (V > 0) - (V < 0); }

QRect Spanning(QPoint P1, QPoint P2) {
  return QRect(QPoint(std::min(P1.x(), P2.x()), std::min(P1.y(), P2.y())),
               QPoint(std::max(P1.x(), P2.x()), std::max(P1.y(), P2.y())));
}

// Along an axis the pixels of one dash form one rectangle.
void AxisLine(QPainter& P, QPoint A, QPoint Unit, int Steps, const TDashes& Dashes, int& Phase,
              const QColor& Color) {
  // The dashes of a long patterned line go to the painter in one call: one fill each
  // costs more than the pixels.
  QVarLengthArray<QRect, 64> On;
  for (int I = 0; I < Steps;) {
    TDashes::TSpot Spot = Dashes.At(Phase);
    int Length = std::min(Steps - I, Spot.Left);
    if (Spot.On) On.append(Spanning(A + Unit * I, A + Unit * (I + Length - 1)));
    I += Length;
    Phase += Length;
  }
  if (On.size() == 1) {
    P.fillRect(On[0], Color);
  } else if (!On.isEmpty()) {
    const QPen OldPen = P.pen();
    const QBrush OldBrush = P.brush();
    P.setPen(Qt::NoPen);
    P.setBrush(Color);
    P.drawRects(On.constData(), int(On.size()));
    P.setPen(OldPen);
    P.setBrush(OldBrush);
  }
}

// The minor coordinate of step I of a line moving D along its minor axis in Steps
// steps: rounded half away from zero, symmetric in both directions.
int MinorOffset(int I, int D, int Steps) {
  int Q = (2 * I * std::abs(D) + Steps) / (2 * Steps);
  return D < 0 ? -Q : Q;
}

// Collects the pixels of a sloped line into runs along its major axis, each filled
// as one rectangle.
class TPixelRuns {
public:
  TPixelRuns(QPainter& P, const QColor& Color, bool XMajor)
      : FPainter(P), FColor(Color), FXMajor(XMajor) {}

  void Add(QPoint Pt) {
    QRect Pixel(Pt, QSize(1, 1));
    bool Continues = !FRun.isNull() && (FXMajor ? Pt.y() == FRun.top() : Pt.x() == FRun.left()) &&
                     FRun.adjusted(-1, -1, 1, 1).contains(Pt);
    if (Continues) {
      FRun = FRun.united(Pixel);
      return;
    }
    Flush();
    FRun = Pixel;
  }

  void Flush() {
    if (!FRun.isNull()) FPainter.fillRect(FRun, FColor);
    FRun = QRect();
  }

private:
  QPainter& FPainter;
  QColor FColor;
  bool FXMajor;
  QRect FRun;
};

void SlopedLine(QPainter& P, QPoint A, int DX, int DY, int Steps, const TDashes& Dashes, int& Phase,
                const QColor& Color) {
  bool XMajor = std::abs(DX) >= std::abs(DY);
  TPixelRuns Runs(P, Color, XMajor);
  for (int I = 0; I < Steps; ++I, ++Phase) {
    if (!Dashes.At(Phase).On) {
      Runs.Flush();
      continue;
    }
    Runs.Add(XMajor ? QPoint(A.x() + (DX > 0 ? I : -I), A.y() + MinorOffset(I, DY, Steps))
                    : QPoint(A.x() + MinorOffset(I, DX, Steps), A.y() + (DY > 0 ? I : -I)));
  }
  Runs.Flush();
}

// Draws the pixels of a one-pixel line from A to B, B excluded, in the platform's
// order: the dash pattern starts at A and continues from Phase (pixels already drawn
// of the pattern), which is advanced. Pixels are filled in runs, each exactly once, so
// that inverting and combining pen modes touch every pixel one time.
void ThinLine(QPainter& P, QPoint A, QPoint B, const TDashes& Dashes, int& Phase,
              const QColor& Color) {
  int DX = B.x() - A.x(), DY = B.y() - A.y();
  int Steps = std::max(std::abs(DX), std::abs(DY));
  if (Steps == 0) return;
  if (DX == 0 || DY == 0)
    AxisLine(P, A, QPoint(Sign(DX), Sign(DY)), Steps, Dashes, Phase, Color);
  else
    SlopedLine(P, A, DX, DY, Steps, Dashes, Phase, Color);
}

// One SaveDC level. Pen, brush and font are held as objects of its own, so later changes to the
// canvas's do not reach them. The paint region and the pixel density are not part of it.
struct TSavedState {
  std::optional<QRegion> Clip;
  QPoint Origin;
  int32_t BkMode;
  TPoint PenPos;
  TCopyMode CopyMode;
  TPen Pen;
  TBrush Brush;
  TFont Font;
};
} // namespace

struct TCanvas::TImpl {
  std::unique_ptr<TPen> Pen = std::make_unique<TPen>();
  std::unique_ptr<TBrush> Brush = std::make_unique<TBrush>();
  std::unique_ptr<TFont> Font = std::make_unique<TFont>();
  TCopyMode CopyMode = cmSrcCopy;
  int32_t BkMode = OPAQUE;
  TPoint PenPos;
  QPoint Origin;
  std::optional<QRegion> Clip;     // device coordinates; none: the whole device
  std::optional<QRegion> PaintRgn; // the paint pass's region, device coordinates
  std::vector<std::unique_ptr<TSavedState>> Saved;
  int32_t PixelsPerInch = ScreenPixelsPerInch();

  QPaintDevice* Device = nullptr;
  QImage* Image = nullptr;       // the device when it is an image
  QPainter* External = nullptr;  // a painter the device's owner keeps open
  std::unique_ptr<QPainter> Own; // the canvas's painter on its device
  QPainter* Painter = nullptr;   // whichever of the two is drawing now
  bool Raster = true;            // the device combines raster modes with its pixels
  // Called through DrawnNow after a drawing operation has changed the image; may be empty.
  std::function<void()> Drawn;

  // The Qt font of Font and its metrics, built again only when what makes them
  // changed: drawing code assigns each cell's font, mostly an equal one, and a font
  // looked up and measured afresh for every cell costs more than the text.
  struct TQtFontKey {
    std::string Name;
    int32_t Height = 0;
    TFontStyles Style;
    TFontPitch Pitch = fpDefault;
    bool operator==(const TQtFontKey&) const = default;
  };
  std::optional<QFont> QFontCache;
  std::optional<QFontMetrics> QMetricsCache;
  TQtFontKey QFontKey;
  bool QFontStale = true;
  // Recursive, so the thread that holds the canvas may lock it again, for instance in a paint
  // nested in another one.
  std::recursive_mutex Mutex;
  int32_t LockCount = 0;

  void RefreshQFont() {
    if (!QFontStale) return;
    QFontStale = false;
    TQtFontKey Key{Font->GetName(), Font->GetHeight(), Font->GetStyle(), Font->GetPitch()};
    if (QFontCache && Key == QFontKey) return;
    QFontKey = std::move(Key);
    QFontCache = QtFont(*Font);
    QMetricsCache.emplace(*QFontCache);
  }
  const QFont& CurrentQFont() {
    RefreshQFont();
    return *QFontCache;
  }
  const QFontMetrics& CurrentMetrics() {
    RefreshQFont();
    return *QMetricsCache;
  }

  QRect DeviceQRect() const {
    return Device ? QRect(0, 0, Device->width(), Device->height()) : QRect();
  }

  // What may be drawn now: the clip, the paint region and the device together.
  QRegion Effective() const {
    // Worked out in device coordinates. Without an image the device rectangle is empty, and so is
    // the result.
    QRegion R(DeviceQRect());
    if (Clip) R &= *Clip;
    if (PaintRgn) R &= *PaintRgn;
    return R;
  }

  void ApplyClipAndOrigin() {
    if (!Painter) return;
    // setClipRegion reads its region through the current transform. Were the old translation still
    // in place, the device-based clip would be shifted by the origin.
    Painter->resetTransform();
    // Qt does not turn clipping back on for a new region once it was switched off, so
    // the clip is only ever replaced.
    if (Clip || PaintRgn || Painter->hasClipping()) {
      Painter->setClipRegion(Effective());
      Painter->setClipping(true);
    }
    Painter->translate(Origin);
  }

  // Ends the canvas's own painter; a painter of the device's owner stays open.
  void EndPainter() {
    if (Own) Own->end();
    Own.reset();
    if (!External) Painter = nullptr;
  }

  void Detach() {
    EndPainter();
    External = nullptr;
    Painter = nullptr;
    Device = nullptr;
    Image = nullptr;
  }

  QPainter* BeginPainter() {
    if (Painter || !Device || (Image && Image->isNull())) return Painter;
    Own = std::make_unique<QPainter>();
    if (!Own->begin(Device)) {
      Own.reset();
      return nullptr;
    }
    Use(Own.get());
    return Painter;
  }

  void Use(QPainter* P) {
    Painter = P;
    Raster = P->paintEngine() && P->paintEngine()->type() == QPaintEngine::Raster;
    ApplyClipAndOrigin();
  }

  // Raster modes reach the pixels of raster devices only; paper takes plain copies.
  void Compose(QPainter& P, QPainter::CompositionMode Mode) const {
    P.setCompositionMode(Raster ? Mode : QPainter::CompositionMode_SourceOver);
  }
  void ComposePen(QPainter& P) const { Compose(P, PenComposition(Pen->GetMode())); }
  // A colour drawn with the pen mode: itself on raster devices, what the mode gives
  // over white on paper.
  QColor PenModeColor(TColor Color) const {
    QColor C = QtColor(Color);
    return Raster ? C : OverWhite(PenOverWhite(Pen->GetMode()), C);
  }

  // The Qt pen for wide lines and ellipse outlines (thin lines are drawn by ThinLine).
  QPen MakePen() const {
    if (Pen->GetStyle() == psClear) return QPen(Qt::NoPen);
    QPen P(PenModeColor(Pen->GetColor()));
    if (ThinPen()) {
      P.setWidth(1);
      P.setCosmetic(true);
      QList<qreal> Dashes = DashPattern(Pen->GetStyle());
      if (!Dashes.isEmpty()) P.setDashPattern(Dashes);
    } else {
      P.setWidth(Pen->GetWidth());
      P.setCapStyle(Qt::RoundCap);
      P.setJoinStyle(Qt::RoundJoin);
    }
    return P;
  }

  QBrush MakeBrush() const {
    return QBrush(QtColor(Brush->GetColor()), QtBrushStyle(Brush->GetStyle()));
  }
  // The brush under the pen mode (shapes combine their fill with the pen's mode).
  QBrush MakeModeBrush() const {
    return QBrush(PenModeColor(Brush->GetColor()), QtBrushStyle(Brush->GetStyle()));
  }

  // A width of 0 counts as one pixel as well.
  bool ThinPen() const { return Pen->GetWidth() <= 1; }

  // A connected path of lines with the pen: thin pens by the platform's pixel rules,
  // wide ones through Qt's stroker. Closed paths return to the first point.
  void StrokePath(QPainter& P, const std::vector<TPoint>& Points, bool Closed) {
    ComposePen(P);
    if (ThinPen()) {
      TDashes Dashes(DashPattern(Pen->GetStyle()));
      QColor Color = PenModeColor(Pen->GetColor());
      int Phase = 0;
      size_t N = Points.size();
      for (size_t I = 0; I + 1 < N + (Closed ? 1 : 0); ++I) {
        const TPoint& A = Points[I];
        const TPoint& B = Points[(I + 1) % N];
        ThinLine(P, QPoint(A.X, A.Y), QPoint(B.X, B.Y), Dashes, Phase, Color);
      }
      return;
    }
    QPolygon Poly;
    for (const TPoint& Pt : Points) Poly << QPoint(Pt.X, Pt.Y);
    if (Closed && !Points.empty()) Poly << Poly.first();
    P.setPen(MakePen());
    P.setBrush(Qt::NoBrush);
    P.drawPolyline(Poly);
  }

  bool PenDraws() const { return Pen->GetStyle() != psClear && Pen->GetMode() != pmNop; }
  // The pen mode governs fills as well, so pmNop suppresses the interior even with a solid brush.
  bool BrushFills() const { return Brush->GetStyle() != bsClear && Pen->GetMode() != pmNop; }

  void DrawnNow() {
    if (Drawn) Drawn();
  }

  static void RequireDevice(TCanvas& Canvas) { Canvas.RequireDevice(); }
};

TCanvas::TCanvas() : FImpl(std::make_unique<TImpl>()) {
  FImpl->Font->SetPixelsPerInch(FImpl->PixelsPerInch);
  FImpl->Font->OnChange = [this](TObject*) { FImpl->QFontStale = true; };
  FImpl->Brush->OnChange = [this](TObject*) {
    FImpl->BkMode = FImpl->Brush->GetStyle() == bsClear ? TRANSPARENT : OPAQUE;
  };
}

// The painter ends first, while the canvas's state still exists, and the handlers that capture
// this canvas are removed.
TCanvas::~TCanvas() {
  FImpl->EndPainter();
  FImpl->Font->OnChange = nullptr;
  FImpl->Brush->OnChange = nullptr;
}

// --- attributes ---

TPen* TCanvas::GetPen() const { return FImpl->Pen.get(); }
// The setters assign into the canvas's own objects, so pointers obtained from GetPen, GetBrush and
// GetFont stay valid and the change handlers stay connected.
void TCanvas::SetPen(TPen* Value) { FImpl->Pen->Assign(Value); }
TBrush* TCanvas::GetBrush() const { return FImpl->Brush.get(); }
void TCanvas::SetBrush(TBrush* Value) { FImpl->Brush->Assign(Value); }
TFont* TCanvas::GetFont() const { return FImpl->Font.get(); }
void TCanvas::SetFont(TFont* Value) { FImpl->Font->Assign(Value); }
TCopyMode TCanvas::GetCopyMode() const { return FImpl->CopyMode; }
void TCanvas::SetCopyMode(TCopyMode Value) { FImpl->CopyMode = Value; }

bool TCanvas::HandleAllocated() const { return FImpl->Device != nullptr; }
int32_t TCanvas::GetPixelsPerInch() const { return FImpl->PixelsPerInch; }

void TCanvas::SetPixelsPerInch(int32_t Value) {
  if (Value <= 0 || Value == FImpl->PixelsPerInch) return;
  FImpl->PixelsPerInch = Value;
  // The font keeps its point size on the new device.
  int32_t Size = FImpl->Font->GetSize();
  FImpl->Font->SetPixelsPerInch(Value);
  FImpl->Font->SetSize(Size);
  FImpl->QFontStale = true;
}

TRect TCanvas::DeviceRect() const {
  QRect R = FImpl->DeviceQRect();
  return R.isEmpty() ? TRect() : FromQRect(R);
}

void TCanvas::RequireDevice() {
  if (!FImpl->Device) CreateHandle();
}

// --- lines and shapes ---

TPoint TCanvas::GetPenPos() const { return FImpl->PenPos; }
void TCanvas::SetPenPos(TPoint Value) { FImpl->PenPos = Value; }
void TCanvas::MoveTo(int32_t X, int32_t Y) { FImpl->PenPos = {X, Y}; }

void TCanvas::LineTo(int32_t X, int32_t Y) {
  TPoint From = FImpl->PenPos;
  // The position moves even when there is no device or the pen draws nothing, so a following
  // LineTo starts at the right place.
  FImpl->PenPos = {X, Y};
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || !FImpl->PenDraws()) return;
  FImpl->StrokePath(*P, {From, TPoint(X, Y)}, false);
  FImpl->DrawnNow();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || Points.size() < 2 || !FImpl->PenDraws()) return;
  FImpl->StrokePath(*P, Points, false);
  FImpl->DrawnNow();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || Points.size() < 2) return;
  QPolygon Poly;
  for (const TPoint& Pt : Points) Poly << QPoint(Pt.X, Pt.Y);
  FImpl->ComposePen(*P);
  if (FImpl->BrushFills()) {
    P->setPen(Qt::NoPen);
    P->setBrush(FImpl->MakeModeBrush());
    P->drawPolygon(Poly);
  }
  if (FImpl->PenDraws()) FImpl->StrokePath(*P, Points, true);
  FImpl->DrawnNow();
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  TRect R = Normalized(X1, Y1, X2, Y2);
  if (!P || R.Width() < 1 || R.Height() < 1) return;
  FImpl->ComposePen(*P);
  bool Outline = FImpl->PenDraws();
  if (FImpl->BrushFills()) {
    // Without a pen the platform leaves the right and bottom edge unfilled too.
    TRect Inside = Outline ? TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1)
                           : TRect(R.Left, R.Top, R.Right - 1, R.Bottom - 1);
    if (!Inside.IsEmpty()) P->fillRect(ToQRect(Inside), FImpl->MakeModeBrush());
  }
  if (Outline) {
    int32_t R1 = R.Right - 1, B1 = R.Bottom - 1;
    if (R.Width() == 1 || R.Height() == 1)
      FImpl->StrokePath(*P, {R.TopLeft(), TPoint(R1 + (R.Height() == 1), B1 + (R.Width() == 1))},
                        false);
    else
      FImpl->StrokePath(*P, {R.TopLeft(), TPoint(R1, R.Top), TPoint(R1, B1), TPoint(R.Left, B1)},
                        true);
  }
  FImpl->DrawnNow();
}

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  TRect R = Normalized(X1, Y1, X2, Y2);
  if (!P || R.Width() < 2 || R.Height() < 2) return;
  FImpl->ComposePen(*P);
  P->setPen(FImpl->PenDraws() ? FImpl->MakePen() : QPen(Qt::NoPen));
  P->setBrush(FImpl->BrushFills() ? FImpl->MakeModeBrush() : QBrush(Qt::NoBrush));
  P->drawEllipse(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
  FImpl->DrawnNow();
}

// --- fills ---

void TCanvas::FillRect(const TRect& R) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || R.IsEmpty() || FImpl->Brush->GetStyle() == bsClear) return;
  FImpl->Compose(*P, QPainter::CompositionMode_SourceOver);
  P->fillRect(ToQRect(R), FImpl->MakeBrush());
  FImpl->DrawnNow();
}

void TCanvas::FrameRect(const TRect& R) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || R.IsEmpty() || FImpl->Brush->GetStyle() == bsClear) return;
  FImpl->Compose(*P, QPainter::CompositionMode_SourceOver);
  QRegion Frame =
      QRegion(ToQRect(R)).subtracted(QRegion(R.Left + 1, R.Top + 1, R.Width() - 2, R.Height() - 2));
  QBrush B = FImpl->MakeBrush();
  for (const QRect& Part : Frame) P->fillRect(Part, B);
  FImpl->DrawnNow();
}

void TCanvas::FillRgn(const TRegion& Rgn) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || Rgn.IsEmpty() || FImpl->Brush->GetStyle() == bsClear) return;
  FImpl->Compose(*P, QPainter::CompositionMode_SourceOver);
  QBrush B = FImpl->MakeBrush();
  for (const QRect& Part : QtRegion(Rgn)) P->fillRect(Part, B);
  FImpl->DrawnNow();
}

void TCanvas::InvertRect(const TRect& R) { InvertRgn(TRegion(R)); }

void TCanvas::InvertRgn(const TRegion& Rgn) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || Rgn.IsEmpty()) return;
  // White paper inverted is black.
  FImpl->Compose(*P, QPainter::RasterOp_NotDestination);
  for (const QRect& Part : QtRegion(Rgn)) P->fillRect(Part, Qt::black);
  FImpl->DrawnNow();
}

void TCanvas::DrawFocusRect(const TRect& R) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || R.IsEmpty()) return;
  FImpl->Compose(*P, QPainter::RasterOp_NotDestination);
  auto Dot = [&](int32_t X, int32_t Y) {
    if (((X - R.Left) + (Y - R.Top)) % 2 == 0) P->fillRect(QRect(X, Y, 1, 1), Qt::black);
  };
  for (int32_t X = R.Left; X < R.Right; ++X) {
    Dot(X, R.Top);
    if (R.Bottom - 1 > R.Top) Dot(X, R.Bottom - 1);
  }
  for (int32_t Y = R.Top + 1; Y < R.Bottom - 1; ++Y) {
    Dot(R.Left, Y);
    if (R.Right - 1 > R.Left) Dot(R.Right - 1, Y);
  }
  FImpl->DrawnNow();
}

void TCanvas::PatBlt(const TRect& R, TCopyMode Mode) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || R.IsEmpty()) return;
  FImpl->Compose(*P, CopyComposition(Mode));
  QColor Color = QtColor(FImpl->Brush->GetColor());
  P->fillRect(ToQRect(R), FImpl->Raster ? Color : OverWhite(CopyOverWhite(Mode), Color));
  FImpl->DrawnNow();
}

void TCanvas::AlphaBlendRect(const TRect& R, TColor Color, uint8_t Alpha) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || R.IsEmpty()) return;
  QColor C = QtColor(Color);
  C.setAlpha(255 - Alpha); // the colour's share; the pixel keeps Alpha / 255
  FImpl->Compose(*P, QPainter::CompositionMode_SourceOver);
  P->fillRect(ToQRect(R), C);
  FImpl->DrawnNow();
}

// --- text ---

namespace {
// An equal font set again would be resolved against the device again.
void UseFont(QPainter& P, const QFont& F) {
  if (P.font() != F) P.setFont(F);
}
} // namespace

namespace {
// Widths of texts measured before, a table per font: labels, numbers and names repeat from
// cell to cell and paint to paint, and measuring one shapes it. Looked up by the text as
// it stands (no copy); a table past its size, or the fonts past theirs, start afresh.
struct TTextHash {
  using is_transparent = void;
  size_t operator()(std::string_view S) const { return std::hash<std::string_view>()(S); }
};
using TWidths = std::unordered_map<std::string, int32_t, TTextHash, std::equal_to<>>;
} // namespace

TSize TCanvas::TextExtent(const std::string& Text) {
  const QFontMetrics& M = FImpl->CurrentMetrics();
  static thread_local std::vector<std::pair<TImpl::TQtFontKey, TWidths>> Fonts;
  constexpr size_t MaxFonts = 32, MaxWidths = 8192;
  auto Font = std::find_if(Fonts.begin(), Fonts.end(),
                           [&](const auto& F) { return F.first == FImpl->QFontKey; });
  if (Font == Fonts.end()) {
    if (Fonts.size() >= MaxFonts) Fonts.clear();
    Fonts.emplace_back(FImpl->QFontKey, TWidths());
    Font = Fonts.end() - 1;
  }
  TWidths& Widths = Font->second;
  auto It = Widths.find(std::string_view(Text));
  if (It != Widths.end()) return TSize{It->second, M.height()};
  if (Widths.size() >= MaxWidths) Widths.clear();
  const int32_t Width = M.horizontalAdvance(QString::fromStdString(Text));
  Widths.emplace(Text, Width);
  return TSize{Width, M.height()};
}

int32_t TCanvas::GetBkMode() const { return FImpl->BkMode; }
void TCanvas::SetBkMode(int32_t Mode) {
  // Other values are ignored.
  if (Mode == TRANSPARENT || Mode == OPAQUE) FImpl->BkMode = Mode;
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  TSize Extent = TextExtent(Text);
  FImpl->PenPos = {X + Extent.cx, Y};
  if (!P || Text.empty()) return;
  FImpl->Compose(*P, QPainter::CompositionMode_SourceOver);
  const QFont& F = FImpl->CurrentQFont();
  if (FImpl->BkMode == OPAQUE && FImpl->Brush->GetStyle() != bsClear)
    P->fillRect(QRect(X, Y, Extent.cx, Extent.cy), QtColor(FImpl->Brush->GetColor()));
  UseFont(*P, F);
  P->setPen(QtColor(FImpl->Font->GetColor()));
  P->drawText(QPoint(X, Y + FImpl->CurrentMetrics().ascent()), QString::fromStdString(Text));
  FImpl->DrawnNow();
}

void TCanvas::TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || R.IsEmpty()) return;
  P->save();
  P->setClipRect(ToQRect(R), Qt::IntersectClip);
  FImpl->Compose(*P, QPainter::CompositionMode_SourceOver);
  if (FImpl->BkMode == OPAQUE && FImpl->Brush->GetStyle() != bsClear)
    P->fillRect(ToQRect(R), QtColor(FImpl->Brush->GetColor()));
  const QFont& F = FImpl->CurrentQFont();
  UseFont(*P, F);
  P->setPen(QtColor(FImpl->Font->GetColor()));
  P->drawText(QPoint(X, Y + FImpl->CurrentMetrics().ascent()), QString::fromStdString(Text));
  P->restore();
  FImpl->DrawnNow();
}

namespace {
int QtTextFlags(uint32_t Format) {
  int Flags = 0;
  // Centring wins over right alignment when both are given; left is the default.
  if (Format & DT_CENTER)
    Flags |= Qt::AlignHCenter;
  else if (Format & DT_RIGHT)
    Flags |= Qt::AlignRight;
  else
    Flags |= Qt::AlignLeft;
  // Vertical placement exists for single lines only; text otherwise starts at the top.
  if ((Format & DT_SINGLELINE) && (Format & DT_VCENTER))
    Flags |= Qt::AlignVCenter;
  else if ((Format & DT_SINGLELINE) && (Format & DT_BOTTOM))
    Flags |= Qt::AlignBottom;
  else
    Flags |= Qt::AlignTop;
  // A single line takes precedence over word wrapping.
  if (Format & DT_SINGLELINE)
    Flags |= Qt::TextSingleLine;
  else if (Format & DT_WORDBREAK)
    Flags |= Qt::TextWordWrap;
  if (Format & DT_EXPANDTABS) Flags |= Qt::TextExpandTabs;
  // Unless DT_NOPREFIX is given, an ampersand marks the next character as a mnemonic.
  if (!(Format & DT_NOPREFIX)) Flags |= Qt::TextShowMnemonic;
  if (Format & DT_NOCLIP) Flags |= Qt::TextDontClip;
  return Flags;
}
} // namespace

int32_t TCanvas::DrawText(const std::string& Text, TRect& R, uint32_t Format) {
  const QFont& F = FImpl->CurrentQFont();
  const QFontMetrics& M = FImpl->CurrentMetrics();
  QString S = QString::fromStdString(Text);
  int Flags = QtTextFlags(Format);
  if ((Format & DT_END_ELLIPSIS) && (Format & DT_SINGLELINE))
    S = M.elidedText(S, Qt::ElideRight, std::max(0, R.Width()));
  if (Format & DT_CALCRECT) {
    // Only the width of a wrapped paragraph is given; a single line takes what it needs.
    int Width = (Format & DT_WORDBREAK) && !(Format & DT_SINGLELINE) ? R.Width() : 1 << 24;
    QRect Need = M.boundingRect(QRect(R.Left, R.Top, std::max(Width, 1), 1 << 24),
                                (Flags & ~Qt::AlignVertical_Mask & ~Qt::AlignHorizontal_Mask) |
                                    Qt::AlignLeft | Qt::AlignTop,
                                S);
    R.Right = R.Left + (S.isEmpty() ? 0 : Need.width());
    R.Bottom = R.Top + Need.height();
    return Need.height();
  }
  QRect Box = ToQRect(R);
  bool Opaque = FImpl->BkMode == OPAQUE && FImpl->Brush->GetStyle() != bsClear && !S.isEmpty();
  // A single line is one line high; only a filled background needs its exact extent.
  bool NeedUsed = Opaque || !(Format & DT_SINGLELINE);
  QRect Used = NeedUsed ? M.boundingRect(Box, Flags, S) : QRect();
  int32_t Height = NeedUsed ? Used.height() : M.height();
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P) return Height;
  FImpl->Compose(*P, QPainter::CompositionMode_SourceOver);
  if (Opaque)
    P->fillRect((Format & DT_NOCLIP) ? Used : Used.intersected(Box),
                QtColor(FImpl->Brush->GetColor()));
  UseFont(*P, F);
  P->setPen(QtColor(FImpl->Font->GetColor()));
  P->drawText(Box, Flags, S);
  FImpl->DrawnNow();
  return Height;
}

void TCanvas::DrawLayout(const TParagraphLayout& Layout, int32_t X, int32_t Y) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P || Layout.LineCount() == 0) return;
  FImpl->Compose(*P, QPainter::CompositionMode_SourceOver);
  if (FImpl->BkMode == OPAQUE && FImpl->Brush->GetStyle() != bsClear)
    P->fillRect(QRect(X, Y, Layout.GetWidth(), Layout.Extent().cy),
                QtColor(FImpl->Brush->GetColor()));
  P->setPen(QtColor(FImpl->Font->GetColor()));
  DrawParagraphLayout(*P, Layout, X, Y);
  FImpl->DrawnNow();
}

// --- pixels and pictures ---

namespace {
// What the copy mode leaves on white paper, drawn as a plain picture or a fill.
void CopyModeToPaper(QPainter& P, TCopyMode Mode, const TRect& Dest, const QImage& From,
                     const QRect& SrcDevice) {
  switch (TOverWhite Result = CopyOverWhite(Mode)) {
  case TOverWhite::Source:
    P.drawImage(ToQRect(Dest), From, SrcDevice);
    break;
  case TOverWhite::Inverse: {
    QImage Inverse = From.copy(SrcDevice);
    Inverse.invertPixels();
    P.drawImage(ToQRect(Dest), Inverse);
    break;
  }
  default:
    P.fillRect(ToQRect(Dest), OverWhite(Result, QColor()));
    break;
  }
}
} // namespace

TColor TCanvas::GetPixel(int32_t X, int32_t Y) {
  RequireDevice();
  // The pixel is read straight from the image, past the painter's translation, so the origin is
  // added by hand. Points outside the image give CLR_INVALID; the clip plays no part.
  QPoint D = QPoint(X, Y) + FImpl->Origin;
  if (!FImpl->Image || !FImpl->Image->rect().contains(D)) return CLR_INVALID;
  return FromQtColor(QColor(FImpl->Image->pixel(D)));
}

void TCanvas::SetPixel(int32_t X, int32_t Y, TColor Color) {
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P) return;
  FImpl->Compose(*P, QPainter::CompositionMode_Source);
  P->fillRect(QRect(X, Y, 1, 1), QtColor(Color));
  FImpl->DrawnNow();
}

void TCanvas::Draw(int32_t X, int32_t Y, TBitmap* Bitmap) {
  if (!Bitmap || Bitmap->Empty()) return;
  StretchDraw(Bounds(X, Y, Bitmap->GetWidth(), Bitmap->GetHeight()), Bitmap);
}

void TCanvas::StretchDraw(const TRect& R, TBitmap* Bitmap) {
  if (!Bitmap || Bitmap->Empty() || R.IsEmpty()) return;
  RequireDevice();
  QPainter* P = FImpl->BeginPainter();
  if (!P) return;
  QImage& Source = BitmapImage(*Bitmap);
  if (Bitmap->GetTransparent()) {
    TColor Key = Bitmap->GetTransparentColor();
    QRgb KeyRgb = Key == clNone ? Source.pixel(0, Source.height() - 1) : QtColor(Key).rgb();
    QImage Masked = Source.convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < Masked.height(); ++Y) {
      auto* Line = reinterpret_cast<QRgb*>(Masked.scanLine(Y));
      for (int X = 0; X < Masked.width(); ++X)
        if ((Line[X] | 0xFF000000u) == (KeyRgb | 0xFF000000u)) Line[X] = 0;
    }
    FImpl->Compose(*P, QPainter::CompositionMode_SourceOver);
    P->drawImage(ToQRect(R), Masked);
  } else {
    FImpl->Compose(*P, QPainter::CompositionMode_Source);
    P->drawImage(ToQRect(R), Source);
  }
  FImpl->DrawnNow();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect) {
  if (!Source || Dest.IsEmpty() || SourceRect.IsEmpty()) return;
  Source->RequireDevice();
  RequireDevice();
  QImage* From = Source->FImpl->Image;
  QPainter* P = FImpl->BeginPainter();
  if (!P || !From) return;
  QRect SrcDevice = ToQRect(SourceRect).translated(Source->FImpl->Origin);
  if (!FImpl->Raster) {
    P->setCompositionMode(QPainter::CompositionMode_SourceOver);
    CopyModeToPaper(*P, FImpl->CopyMode, Dest, *From, SrcDevice);
    FImpl->DrawnNow();
    return;
  }
  P->setCompositionMode(CopyComposition(FImpl->CopyMode));
  if (From == FImpl->Image) {
    // Copying within one image: take the pixels out first.
    QImage Copy = From->copy(SrcDevice);
    P->drawImage(ToQRect(Dest), Copy);
  } else {
    P->drawImage(ToQRect(Dest), *From, SrcDevice);
  }
  FImpl->DrawnNow();
}

// --- clipping and state ---

int32_t TCanvas::ExcludeClipRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  RequireDevice();
  // No clip means the whole device, which has to become a real region before something can be cut
  // out of it.
  QRegion Base = FImpl->Clip ? *FImpl->Clip : QRegion(FImpl->DeviceQRect());
  // The rectangle is moved into device coordinates, so the clip stays in place when the origin
  // changes later.
  QRect R = ToQRect(Normalized(Left, Top, Right, Bottom)).translated(FImpl->Origin);
  FImpl->Clip = Base.subtracted(QRegion(R));
  FImpl->ApplyClipAndOrigin();
  // The answer covers the paint region and the device too. On a 100 by 100 image, excluding the
  // top half leaves one rectangle (SIMPLEREGION); excluding a square from the middle leaves
  // COMPLEXREGION.
  return RegionKind(FImpl->Effective());
}

// Can only narrow the clip; SelectClipRgn or RestoreDC widens it again.
int32_t TCanvas::IntersectClipRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  RequireDevice();
  QRegion Base = FImpl->Clip ? *FImpl->Clip : QRegion(FImpl->DeviceQRect());
  QRect R = ToQRect(Normalized(Left, Top, Right, Bottom)).translated(FImpl->Origin);
  FImpl->Clip = Base.intersected(QRegion(R));
  FImpl->ApplyClipAndOrigin();
  return RegionKind(FImpl->Effective());
}

int32_t TCanvas::SelectClipRgn(const TRegion* Rgn) {
  RequireDevice();
  // The region is taken in device coordinates, without the origin. Null removes the canvas's clip,
  // but the paint region still limits drawing.
  if (Rgn)
    FImpl->Clip = QtRegion(*Rgn);
  else
    FImpl->Clip.reset();
  FImpl->ApplyClipAndOrigin();
  return RegionKind(FImpl->Effective());
}

bool TCanvas::GetClipRgn(TRegion& Rgn) const {
  // False means that no clip was set, and Rgn is left alone. A paint region is not reported here.
  if (!FImpl->Clip) return false;
  Rgn = FromQtRegion(*FImpl->Clip);
  return true;
}

TRect TCanvas::GetClipBox() const {
  QRegion R = FImpl->Effective();
  if (R.isEmpty()) return TRect();
  // Converted back from device coordinates into those the caller draws in.
  return FromQRect(R.boundingRect().translated(-FImpl->Origin));
}

bool TCanvas::RectVisible(const TRect& R) const {
  return !R.IsEmpty() && FImpl->Effective().intersects(ToQRect(R).translated(FImpl->Origin));
}

int32_t TCanvas::SaveDC() {
  RequireDevice();
  auto S = std::make_unique<TSavedState>();
  S->Clip = FImpl->Clip;
  S->Origin = FImpl->Origin;
  S->BkMode = FImpl->BkMode;
  S->PenPos = FImpl->PenPos;
  S->CopyMode = FImpl->CopyMode;
  S->Pen.Assign(FImpl->Pen.get());
  S->Brush.Assign(FImpl->Brush.get());
  // At the font's own resolution, which a preview sets apart from the device's: a height
  // kept through points would come back rounded.
  S->Font.SetPixelsPerInch(FImpl->Font->GetPixelsPerInch());
  S->Font.Assign(FImpl->Font.get());
  FImpl->Saved.push_back(std::move(S));
  return static_cast<int32_t>(FImpl->Saved.size());
}

bool TCanvas::RestoreDC(int32_t Level) {
  int32_t Count = static_cast<int32_t>(FImpl->Saved.size());
  // Negative levels count back from the newest: with three saved, -1 becomes 3 and -3 becomes 1,
  // while -4 becomes 0 and is refused.
  if (Level < 0) Level = Count + 1 + Level;
  if (Level < 1 || Level > Count) return false;
  // Taken out before the list is cut, because restoring a level drops it together with all newer
  // ones. Restoring level 1 of 3 leaves none.
  std::unique_ptr<TSavedState> S = std::move(FImpl->Saved[static_cast<size_t>(Level - 1)]);
  FImpl->Saved.resize(static_cast<size_t>(Level - 1));
  FImpl->Pen->Assign(&S->Pen);
  FImpl->Brush->Assign(&S->Brush);
  FImpl->Font->Assign(&S->Font);
  FImpl->Clip = S->Clip;
  FImpl->Origin = S->Origin;
  // Has to follow the brush's Assign above, whose change handler sets the background mode by
  // itself.
  FImpl->BkMode = S->BkMode;
  FImpl->PenPos = S->PenPos;
  FImpl->CopyMode = S->CopyMode;
  // Brings the restored clip and origin to a painter that is already running.
  FImpl->ApplyClipAndOrigin();
  return true;
}

TPoint TCanvas::GetViewportOrg() const { return {FImpl->Origin.x(), FImpl->Origin.y()}; }

void TCanvas::SetViewportOrg(TPoint Org) {
  // Attaching a device resets the origin, so it has to happen before the new one is stored.
  RequireDevice();
  FImpl->Origin = QPoint(Org.X, Org.Y);
  FImpl->ApplyClipAndOrigin();
}

void TCanvas::OffsetViewportOrg(int32_t DX, int32_t DY) {
  SetViewportOrg({FImpl->Origin.x() + DX, FImpl->Origin.y() + DY});
}

// Each Lock, and each TryLock that returned true, needs one Unlock on the same thread.
void TCanvas::Lock() {
  FImpl->Mutex.lock();
  ++FImpl->LockCount;
}

void TCanvas::Unlock() {
  // Lowered while the mutex is still held, as the count is changed only under it.
  --FImpl->LockCount;
  FImpl->Mutex.unlock();
}

bool TCanvas::TryLock() {
  // Does not wait: when another thread holds the canvas, it returns false and the count is
  // unchanged.
  if (!FImpl->Mutex.try_lock()) return false;
  ++FImpl->LockCount;
  return true;
}

int32_t TCanvas::GetLockCount() const { return FImpl->LockCount; }

// --- the join to Qt ---

namespace {
// A fresh drawing state on a new device; anything but an image (which follows the
// screen, like every bitmap) also brings its resolution.
void Bind(TCanvas& Canvas, QPaintDevice* Device) {
  TCanvas::TImpl& I = Canvas.Impl();
  I.Detach();
  I.Clip.reset();
  I.PaintRgn.reset();
  I.Origin = QPoint();
  I.Saved.clear();
  I.Device = Device;
  if (!Device) return;
  if (Device->devType() == QInternal::Image)
    I.Image = static_cast<QImage*>(Device);
  else
    Canvas.SetPixelsPerInch(Device->logicalDpiY());
}
} // namespace

void AttachCanvasToImage(TCanvas& Canvas, QImage* Image) { Bind(Canvas, Image); }

void AttachCanvasToDevice(TCanvas& Canvas, QPaintDevice* Device) { Bind(Canvas, Device); }

void AttachCanvasToPainter(TCanvas& Canvas, QPainter* Painter) {
  bool Active = Painter && Painter->isActive();
  Bind(Canvas, Active ? Painter->device() : nullptr);
  if (!Active) return;
  TCanvas::TImpl& I = Canvas.Impl();
  I.External = Painter;
  I.Use(Painter);
}

QImage* CanvasImage(TCanvas& Canvas) { return Canvas.Impl().Image; }

// Finishes painting so that the image can be used directly. It stays attached, and the next
// drawing call starts a new painter with the same clip and origin.
void FlushCanvas(TCanvas& Canvas) { Canvas.Impl().EndPainter(); }

void SetCanvasPaintRegion(TCanvas& Canvas, const QRegion* Region) {
  TCanvas::TImpl& I = Canvas.Impl();
  // The region is kept apart from the canvas's own clip, so SelectClipRgn and RestoreDC cannot
  // lift it; only this function or a new attachment does.
  if (Region)
    I.PaintRgn = *Region;
  else
    I.PaintRgn.reset();
  I.ApplyClipAndOrigin();
}

// Replaces the previous handler; an empty one ends the notifications.
void SetCanvasDrawnHandler(TCanvas& Canvas, std::function<void()> Handler) {
  Canvas.Impl().Drawn = std::move(Handler);
}

void PaintOnCanvas(TCanvas& Canvas, const std::function<void(QPainter&)>& Paint) {
  TCanvas::TImpl& I = Canvas.Impl();
  TCanvas::TImpl::RequireDevice(Canvas);
  QPainter* P = I.BeginPainter();
  if (!P) return;
  P->save();
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  Paint(*P);
  P->restore();
  I.DrawnNow();
}

void DrawImageScaled(TCanvas& Canvas, const TRect& Rect, const QImage& Image) {
  if (Image.isNull() || Rect.IsEmpty()) return;
  PaintOnCanvas(Canvas, [&](QPainter& P) {
    P.setRenderHint(QPainter::SmoothPixmapTransform);
    P.drawImage(ToQRect(Rect), Image);
  });
}

} // namespace orvi
