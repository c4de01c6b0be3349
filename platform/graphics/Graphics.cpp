/*
 * Pens and brushes are small sets of values whose setters drop an unchanged value, or else store
 * it and raise OnChange through Changed. Assign copies the fields directly and notifies once at
 * the end. A brush ties its colour to its style in SetColor, where clNone goes with bsClear, while
 * SetStyle changes the style alone. The property tables publish the same accessors under names,
 * with defaults for each property.
 */
#include "platform/graphics/Graphics.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TPen, TPersistent)
ORVI_IMPLEMENT_CLASS(TBrush, TPersistent)

const TEnumInfo& PenStyleInfo() {
  // Only position ties a name to its value, so this list and the two below must follow the order
  // of the enumerators in the header.
  static const TEnumInfo Info("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot",
                                            "psDashDotDot", "psClear", "psInsideFrame"});
  return Info;
}

const TEnumInfo& PenModeInfo() {
  static const TEnumInfo Info("TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy",
                                           "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
                                           "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge",
                                           "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
  return Info;
}

const TEnumInfo& BrushStyleInfo() {
  static const TEnumInfo Info("TBrushStyle",
                              {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                               "bsBDiagonal", "bsCross", "bsDiagCross"});
  return Info;
}

namespace {
// These defaults repeat the field initialisers in the header, as the brush's do; keep them in
// step.
const TPublished<TPen> PenProperties([](TPublished<TPen>& P) {
  P.Integer("Color", &TPen::GetColor, &TPen::SetColor).Ident(ColorIdents()).Default(clBlack);
  P.Enum("Mode", &TPen::GetMode, &TPen::SetMode, PenModeInfo()).Default(pmCopy);
  P.Enum("Style", &TPen::GetStyle, &TPen::SetStyle, PenStyleInfo()).Default(psSolid);
  P.Integer("Width", &TPen::GetWidth, &TPen::SetWidth).Default(1);
});

const TPublished<TBrush> BrushProperties([](TPublished<TBrush>& P) {
  P.Integer("Color", &TBrush::GetColor, &TBrush::SetColor).Ident(ColorIdents()).Default(clWhite);
  P.Enum("Style", &TBrush::GetStyle, &TBrush::SetStyle, BrushStyleInfo()).Default(bsSolid);
});
} // namespace

// --- TPen ---

void TPen::Changed() {
  if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TPen::SetWidth(int32_t Value) {
  // Clamped before the comparison, so setting 0 on a pen of width 1 counts as no change and raises
  // nothing.
  Value = std::max(1, Value);
  if (Value == FWidth) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  Changed();
}

void TPen::Assign(TPersistent* Source) {
  auto* P = dynamic_cast<TPen*>(Source);
  if (!P) {
    TPersistent::Assign(Source);
    return;
  }
  if (P == this) return;
  FColor = P->FColor;
  FWidth = P->FWidth;
  FStyle = P->FStyle;
  FMode = P->FMode;
  // Comes after the last field, so a handler sees the complete new pen.
  Changed();
}

// --- TBrush ---

void TBrush::Changed() {
  if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor Value) {
  // An equal colour is skipped only if the style agrees with it. A white brush made clear with
  // SetStyle and then set to white again passes this test and becomes solid.
  if (Value == FColor && (Value == clNone) == (FStyle == bsClear)) return;
  FColor = Value;
  // Hatched styles such as bsCross survive a change to a real colour; only a clear brush is turned
  // solid.
  if (Value == clNone)
    FStyle = bsClear;
  else if (FStyle == bsClear)
    FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TBrush::Assign(TPersistent* Source) {
  auto* B = dynamic_cast<TBrush*>(Source);
  if (!B) {
    TPersistent::Assign(Source);
    return;
  }
  if (B == this) return;
  // The fields are copied without the setters, because SetColor could alter the style and each
  // setter would notify separately.
  FColor = B->FColor;
  FStyle = B->FStyle;
  Changed();
}

} // namespace orvi
