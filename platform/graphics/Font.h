// TFont: the description of a font (name, size, colour, style ...) as data. Drawing
// code turns it into a real font of the window system; nothing here needs a window.
#pragma once

#include "platform/rtl/Persistent.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvi {

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;

inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset GB2312_CHARSET = 134;

const TEnumInfo& FontStyleInfo();
const TEnumInfo& FontPitchInfo();

// The screen's logical resolution used for new fonts (96 unless the window system says
// otherwise).
int32_t ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int32_t Value);

class TFont : public TPersistent {
  ORVI_CLASS(TFont)
public:
  // "宋体", 9 points at the screen resolution, window-text colour.
  TFont();

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value);
  // Height in pixels: negative for the character height, as fonts are usually given.
  int32_t GetHeight() const { return FHeight; }
  void SetHeight(int32_t Value);
  // Size in points, derived from the height at this font's resolution.
  int32_t GetSize() const;
  void SetSize(int32_t Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontCharset GetCharset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TFontPitch GetPitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  int32_t GetPixelsPerInch() const { return FPixelsPerInch; }
  // Changes the resolution the height is measured in; the height is kept.
  void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }

  // From another font: every attribute; across resolutions the point size is kept.
  void Assign(TPersistent* Source) override;
  bool SameAs(const TFont& Other) const;

  std::function<void(TObject* Sender)> OnChange;

protected:
  virtual void Changed();

private:
  std::string FName = "宋体";
  int32_t FHeight;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  int32_t FPixelsPerInch;
};

} // namespace orvi
