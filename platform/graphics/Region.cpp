/*
 * Regions are values wrapped around a QRegion that sits behind a pointer, which keeps Qt out of
 * the header. The set operations read the QRegion of both operands, and Make puts the result into
 * a new TRegion, so the operands stay unchanged; Offset alone shifts a region in place. Rectangles
 * are converted on the way in and out, because TRect excludes its right and bottom edges while
 * QRect counts them in.
 */
#include "platform/graphics/Region.h"

#include "platform/graphics/GraphicsQt.h"

#include <QRegion>

namespace orvi {

struct TRegion::TImpl {
  QRegion R;
};

namespace {
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
// QRect's right() and bottom() name the last pixel inside, hence the 1 added: TRect(0, 0, 10, 5)
// goes in with width 10, has right() 9 and comes back with Right 10.
TRect FromQRect(const QRect& R) { return TRect(R.left(), R.top(), R.right() + 1, R.bottom() + 1); }

TRegion Make(QRegion R) {
  TRegion Result;
  Result.Impl().R = std::move(R);
  return Result;
}
} // namespace

TRegion::TRegion() : FImpl(std::make_unique<TImpl>()) {}
TRegion::TRegion(const TRect& Rect) : TRegion() {
  if (!Rect.IsEmpty()) FImpl->R = QRegion(ToQRect(Rect));
}
TRegion::TRegion(const TRegion& Other) : FImpl(std::make_unique<TImpl>(*Other.FImpl)) {}
// The source is left with the fresh empty TImpl, not a null pointer, so a moved-from region still
// works and the methods can dereference FImpl unchecked.
TRegion::TRegion(TRegion&& Other) noexcept : FImpl(std::make_unique<TImpl>()) {
  std::swap(FImpl, Other.FImpl);
}
TRegion& TRegion::operator=(const TRegion& Other) {
  FImpl->R = Other.FImpl->R;
  return *this;
}
TRegion& TRegion::operator=(TRegion&& Other) noexcept {
  // The source ends up with the region this one held before, not with an empty one.
  std::swap(FImpl, Other.FImpl);
  return *this;
}
TRegion::~TRegion() = default;

bool TRegion::IsEmpty() const { return FImpl->R.isEmpty(); }
TRect TRegion::BoundingRect() const {
  return IsEmpty() ? TRect() : FromQRect(FImpl->R.boundingRect());
}
std::vector<TRect> TRegion::Rects() const {
  std::vector<TRect> Result;
  for (const QRect& R : FImpl->R) Result.push_back(FromQRect(R));
  return Result;
}
int32_t TRegion::Kind() const {
  // Emptiness is tested first, as a rectangle count of 0 would otherwise be reported as
  // COMPLEXREGION.
  if (IsEmpty()) return NULLREGION;
  return FImpl->R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
bool TRegion::Contains(TPoint P) const { return FImpl->R.contains(QPoint(P.X, P.Y)); }
bool TRegion::Intersects(const TRect& Rect) const {
  return !Rect.IsEmpty() && FImpl->R.intersects(ToQRect(Rect));
}
void TRegion::Offset(int32_t DX, int32_t DY) { FImpl->R.translate(DX, DY); }

TRegion TRegion::United(const TRegion& Other) const {
  return Make(FImpl->R.united(Other.FImpl->R));
}
TRegion TRegion::Intersected(const TRegion& Other) const {
  return Make(FImpl->R.intersected(Other.FImpl->R));
}
TRegion TRegion::Subtracted(const TRegion& Other) const {
  return Make(FImpl->R.subtracted(Other.FImpl->R));
}
TRegion TRegion::Xored(const TRegion& Other) const { return Make(FImpl->R.xored(Other.FImpl->R)); }

bool operator==(const TRegion& A, const TRegion& B) { return A.FImpl->R == B.FImpl->R; }

TRegion CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return TRegion(TRect(Left, Top, Right, Bottom));
}

// Dst may be the same object as A or B, since each result is complete before it is assigned.
// RGN_DIFF depends on the order (A without B), and RGN_COPY ignores B.
int32_t CombineRgn(TRegion& Dst, const TRegion& A, const TRegion& B, TRegionCombine Op) {
  switch (Op) {
  case RGN_AND:
    Dst = A.Intersected(B);
    break;
  case RGN_OR:
    Dst = A.United(B);
    break;
  case RGN_XOR:
    Dst = A.Xored(B);
    break;
  case RGN_DIFF:
    Dst = A.Subtracted(B);
    break;
  case RGN_COPY:
    Dst = A;
    break;
  }
  return Dst.Kind();
}

const QRegion& QtRegion(const TRegion& Region) { return Region.Impl().R; }
TRegion FromQtRegion(const QRegion& Region) { return Make(Region); }

} // namespace orvi
