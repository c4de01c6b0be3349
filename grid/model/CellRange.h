// A rectangle of cells: Left and Top are its first column and row, Right and Bottom one
// past its last. Pixel rectangles stay TRect; the two types do not convert into each
// other implicitly, so a cell range cannot slip in where pixels are meant, and every
// place that speaks to callers in last-cell terms converts by name.
#pragma once

#include "platform/rtl/Types.h"

#include <cstdint>

namespace orvi {

struct TCellRange {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  constexpr TCellRange() = default;

  static constexpr TCellRange FromHalfOpen(int32_t L, int32_t T, int32_t R, int32_t B) {
    TCellRange C;
    C.Left = L;
    C.Top = T;
    C.Right = R;
    C.Bottom = B;
    return C;
  }
  static constexpr TCellRange FromHalfOpen(const TRect& R) {
    return FromHalfOpen(R.Left, R.Top, R.Right, R.Bottom);
  }
  // The edge after a last column or row. INT32_MAX is clamped: the edge stays INT32_MAX
  // instead of overflowing, which loses nothing as no grid reaches that index (counts
  // are int32_t, so the last index is at most INT32_MAX - 1).
  static constexpr int32_t EdgeAfter(int32_t Last) { return Last == INT32_MAX ? Last : Last + 1; }
  // From the last column and row.
  static constexpr TCellRange FromInclusive(int32_t L, int32_t T, int32_t R, int32_t B) {
    return FromHalfOpen(L, T, EdgeAfter(R), EdgeAfter(B));
  }
  static constexpr TCellRange FromInclusive(const TRect& R) {
    return FromInclusive(R.Left, R.Top, R.Right, R.Bottom);
  }
  static constexpr TCellRange OfCell(TPoint P) { return FromInclusive(P.X, P.Y, P.X, P.Y); }
  // The smallest range holding both cells, in any order.
  static constexpr TCellRange Spanning(TPoint A, TPoint B) {
    return FromInclusive(A.X < B.X ? A.X : B.X, A.Y < B.Y ? A.Y : B.Y, A.X < B.X ? B.X : A.X,
                         A.Y < B.Y ? B.Y : A.Y);
  }

  constexpr TRect ToHalfOpen() const { return {Left, Top, Right, Bottom}; }
  constexpr TRect ToInclusive() const { return {Left, Top, Right - 1, Bottom - 1}; }

  constexpr int32_t Cols() const { return Right - Left; }
  constexpr int32_t Rows() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  // The last cell; meaningless for an empty range.
  constexpr TPoint LastCell() const { return {Right - 1, Bottom - 1}; }
  constexpr bool Contains(TPoint P) const {
    return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom;
  }
  // Every edge of Inner lies within this range's.
  constexpr bool Contains(const TCellRange& Inner) const {
    return Left <= Inner.Left && Top <= Inner.Top && Right >= Inner.Right && Bottom >= Inner.Bottom;
  }
  // At least one common cell: ranges that only touch along an edge do not intersect, nor
  // does an empty range.
  constexpr bool Intersects(const TCellRange& B) const {
    return !IsEmpty() && !B.IsEmpty() && Left < B.Right && B.Left < Right && Top < B.Bottom &&
           B.Top < Bottom;
  }
  // The common cells; no common cell gives the empty range (0, 0, 0, 0).
  constexpr TCellRange Intersected(const TCellRange& B) const {
    if (!Intersects(B)) return TCellRange();
    return FromHalfOpen(Max(Left, B.Left), Max(Top, B.Top), Min(Right, B.Right),
                        Min(Bottom, B.Bottom));
  }
  // The smallest range holding both; an empty one adds nothing.
  constexpr TCellRange United(const TCellRange& B) const {
    if (B.IsEmpty()) return *this;
    if (IsEmpty()) return B;
    return FromHalfOpen(Min(Left, B.Left), Min(Top, B.Top), Max(Right, B.Right),
                        Max(Bottom, B.Bottom));
  }
  constexpr TCellRange Offset(int32_t DX, int32_t DY) const {
    return FromHalfOpen(Left + DX, Top + DY, Right + DX, Bottom + DY);
  }

  friend constexpr bool operator==(const TCellRange&, const TCellRange&) = default;

  // The lines Lo .. Hi - 1 after Delta lines were inserted before Index (Delta > 0) or
  // deleted from Index on (Delta < 0): lines after the edit move, an insertion inside
  // widens the span, edges inside a deleted block collapse onto it. False when nothing
  // of the span is left.
  static constexpr bool ShiftSpan(int32_t& Lo, int32_t& Hi, int32_t Index, int32_t Delta) {
    if (Delta >= 0) {
      if (Lo >= Index) {
        Lo += Delta;
        Hi += Delta;
      } else if (Index < Hi) {
        Hi += Delta;
      }
      return Hi > Lo;
    }
    const int32_t N = -Delta;
    if (Hi <= Index) return Hi > Lo;
    Lo = Lo < Index ? Lo : (Lo >= Index + N ? Lo - N : Index);
    Hi = Hi >= Index + N ? Hi - N : Index;
    return Hi > Lo;
  }
  // The same along the columns or the rows.
  constexpr bool Shift(bool Columns, int32_t Index, int32_t Delta) {
    return Columns ? ShiftSpan(Left, Right, Index, Delta) : ShiftSpan(Top, Bottom, Index, Delta);
  }

private:
  static constexpr int32_t Min(int32_t A, int32_t B) { return A < B ? A : B; }
  static constexpr int32_t Max(int32_t A, int32_t B) { return A < B ? B : A; }
};

} // namespace orvi
