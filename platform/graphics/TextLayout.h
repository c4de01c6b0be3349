// Word-wrapped paragraphs: text laid out in a font within a width, line by line, so that
// its height is known before it is drawn. Lines break between words, and a word wider
// than the width breaks between its characters (Chinese text breaks between any two
// characters). A line feed starts a new paragraph.
#pragma once

#include "platform/graphics/Font.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvi {

enum TParagraphAlignment : uint8_t { paLeft, paCenter, paRight };

class TParagraphLayout {
public:
  // Lays Text out in Font (at the resolution its height is measured in) within Width
  // pixels; a width below 1 counts as 1.
  TParagraphLayout(const TFont& Font, const std::string& Text, int32_t Width,
                   TParagraphAlignment Alignment = paLeft);
  ~TParagraphLayout();
  TParagraphLayout(const TParagraphLayout&) = delete;
  TParagraphLayout& operator=(const TParagraphLayout&) = delete;

  int32_t GetWidth() const;
  // The widest line and the height of all lines together.
  TSize Extent() const;
  int32_t LineCount() const;
  // The top of line I relative to the layout's top, and its height.
  int32_t LineTop(int32_t I) const;
  int32_t LineHeight(int32_t I) const;

  struct TImpl;
  const TImpl& Impl() const { return *FImpl; }

private:
  std::unique_ptr<TImpl> FImpl;
};

} // namespace orvi
