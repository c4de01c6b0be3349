// Pens and brushes: drawing attributes as data. A canvas turns them into real ones of
// the window system when it draws; nothing here needs a window.
#pragma once

#include "platform/rtl/Persistent.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>

namespace orvi {

// The dashed styles are pixel patterns of one-pixel pens; a wider pen with a dashed
// style draws solid, as the platform's plain pens do.
enum TPenStyle : uint8_t {
  psSolid,
  psDash,       // 18 on, 6 off
  psDot,        // 3 on, 3 off
  psDashDot,    // 9 on, 6 off, 3 on, 6 off
  psDashDotDot, // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
  psClear,
  psInsideFrame
};

// How a pen's (and a shape's brush's) pixels combine with the pixels already there.
enum TPenMode : uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,  // inverts the destination
  pmCopy, // the pen's colour
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge, // pen OR destination
  pmNotMerge,
  pmMask, // pen AND destination
  pmNotMask,
  pmXor, // pen XOR destination
  pmNotXor
};

enum TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

// Text alignment within a box, as controls and drawing routines take it.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };

const TEnumInfo& PenStyleInfo();
const TEnumInfo& PenModeInfo();
const TEnumInfo& BrushStyleInfo();

class TPen : public TPersistent {
  ORVI_CLASS(TPen)
public:
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  int32_t GetWidth() const { return FWidth; }
  // Widths below 1 become 1.
  void SetWidth(int32_t Value);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode GetMode() const { return FMode; }
  void SetMode(TPenMode Value);

  void Assign(TPersistent* Source) override;

  std::function<void(TObject* Sender)> OnChange;

private:
  void Changed();

  TColor FColor = clBlack;
  int32_t FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

class TBrush : public TPersistent {
  ORVI_CLASS(TBrush)
public:
  TColor GetColor() const { return FColor; }
  // A colour of clNone clears the brush, and a clear brush given a colour becomes solid.
  void SetColor(TColor Value);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

  void Assign(TPersistent* Source) override;

  std::function<void(TObject* Sender)> OnChange;

private:
  void Changed();

  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

} // namespace orvi
