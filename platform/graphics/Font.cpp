/*
 * A font is a set of plain values in which the pixel height is what is stored, and the point size
 * is computed from it through FPixelsPerInch. The setters ignore a value equal to the current one
 * and otherwise store it and call Changed, which raises OnChange. The screen resolution is a
 * process-wide atomic read when a font is constructed, so changing it later leaves existing fonts
 * alone.
 */
#include "platform/graphics/Font.h"

#include "platform/rtl/Rounding.h"

#include <atomic>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TFont, TPersistent)

namespace {
std::atomic<int32_t> ScreenPPI{96};

const TPublished<TFont> FontProperties([](TPublished<TFont>& P) {
  P.Integer("Charset", &TFont::GetCharset, &TFont::SetCharset).Default(DEFAULT_CHARSET);
  P.Integer("Color", &TFont::GetColor, &TFont::SetColor).Ident(ColorIdents()).Default(clWindowText);
  P.Integer("Height", &TFont::GetHeight, &TFont::SetHeight).NoDefault();
  P.String("Name", &TFont::GetName, &TFont::SetName).NoDefault();
  P.Enum("Pitch", &TFont::GetPitch, &TFont::SetPitch, FontPitchInfo()).Default(fpDefault);
  // Not stored, since it is only another view of Height.
  P.Integer("Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
  P.Set("Style", &TFont::GetStyle, &TFont::SetStyle, FontStyleInfo()).Default(TFontStyles());
});
} // namespace

const TEnumInfo& FontStyleInfo() {
  static const TEnumInfo Info("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  return Info;
}

const TEnumInfo& FontPitchInfo() {
  static const TEnumInfo Info("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
  return Info;
}

int32_t ScreenPixelsPerInch() { return ScreenPPI.load(); }
void SetScreenPixelsPerInch(int32_t Value) {
  // Zero and negative values are ignored, because new fonts take this as their divisor in GetSize.
  if (Value > 0) ScreenPPI.store(Value);
}

// At 96 pixels per inch this gives -(9 * 96 / 72) = -12.
TFont::TFont() : FPixelsPerInch(ScreenPixelsPerInch()) { FHeight = -MulDiv(9, FPixelsPerInch, 72); }

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

void TFont::SetName(const std::string& Value) {
  // An empty name is ignored, so the font keeps the face it had.
  if (Value.empty() || Value == FName) return;
  FName = Value;
  Changed();
}

void TFont::SetHeight(int32_t Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

// Height -12 at 96 pixels per inch gives 9 points; a positive height gives a negative size.
int32_t TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int32_t Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == FPitch) return;
  FPitch = Value;
  Changed();
}

// Fonts of different resolutions are compared by point size: -12 at 96 and -15 at 120 are both 9
// points. At equal resolutions the heights must match exactly as well.
bool TFont::SameAs(const TFont& Other) const {
  return FName == Other.FName && GetSize() == Other.GetSize() && FColor == Other.FColor &&
         FStyle == Other.FStyle && FCharset == Other.FCharset && FPitch == Other.FPitch &&
         (FPixelsPerInch != Other.FPixelsPerInch || FHeight == Other.FHeight);
}

void TFont::Assign(TPersistent* Source) {
  auto* F = dynamic_cast<TFont*>(Source);
  if (!F) {
    TPersistent::Assign(Source);
    return;
  }
  if (F == this) return;
  FName = F->FName;
  FColor = F->FColor;
  FStyle = F->FStyle;
  FCharset = F->FCharset;
  FPitch = F->FPitch;
  // This font keeps its own resolution, so the height is converted: -12 at 96 is 9 points, which
  // becomes -18 at 144.
  FHeight = FPixelsPerInch == F->FPixelsPerInch ? F->FHeight : -MulDiv(F->GetSize(), FPixelsPerInch, 72);
  // Raised once after all fields are set, even if none of them differed.
  Changed();
}

} // namespace orvi
