#include "platform/rtl/TextFiles.h"

#include "platform/rtl/SafeSave.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

namespace orvi {

namespace {
constexpr std::string_view UTF8Mark = "\xEF\xBB\xBF";
constexpr std::string_view UTF16LEMark = "\xFF\xFE";
constexpr std::string_view UTF16BEMark = "\xFE\xFF";

// The code units of UTF-16 bytes in either order; an odd last byte is left to the caller.
std::u16string CodeUnits(std::string_view Bytes, bool BigEndian) {
  std::u16string Units(Bytes.size() / 2, u'\0');
  for (size_t I = 0; I < Units.size(); ++I) {
    auto First = static_cast<unsigned char>(Bytes[2 * I]);
    auto Second = static_cast<unsigned char>(Bytes[2 * I + 1]);
    Units[I] = static_cast<char16_t>(BigEndian ? (First << 8) | Second : (Second << 8) | First);
  }
  return Units;
}

std::string DecodeUTF16(std::string_view Bytes, bool BigEndian) {
  std::string Text = UTF16ToUTF8(CodeUnits(Bytes, BigEndian));
  if (Bytes.size() % 2 != 0) Text += "\xEF\xBF\xBD";
  return Text;
}
} // namespace

std::string DecodeText(std::string_view Bytes) {
  if (Bytes.starts_with(UTF8Mark)) return ValidUTF8(Bytes.substr(UTF8Mark.size()));
  if (Bytes.starts_with(UTF16LEMark)) return DecodeUTF16(Bytes.substr(2), false);
  if (Bytes.starts_with(UTF16BEMark)) return DecodeUTF16(Bytes.substr(2), true);
  if (IsValidUTF8(Bytes)) return std::string(Bytes);
  return AnsiToUTF8(Bytes);
}

std::string EncodeText(std::string_view Text) {
  std::string Bytes;
  Bytes.reserve(UTF8Mark.size() + Text.size());
  Bytes += UTF8Mark;
  if (IsValidUTF8(Text)) // the common case, without a repaired copy in between
    Bytes += Text;
  else
    Bytes += ValidUTF8(Text);
  return Bytes;
}

std::string LoadTextFile(const std::string& FileName) {
  TFileStream Stream(FileName, fmOpenRead);
  std::string Bytes(static_cast<size_t>(Stream.GetSize()), '\0');
  Stream.ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  // What SaveTextFile writes, marked and well-formed UTF-8, is the bytes after the mark:
  // no second copy of a large file.
  const std::string_view Body(Bytes);
  if (Body.starts_with(UTF8Mark) && IsValidUTF8(Body.substr(UTF8Mark.size()))) {
    Bytes.erase(0, UTF8Mark.size());
    return Bytes;
  }
  return DecodeText(Bytes);
}

void SaveTextFile(const std::string& FileName, std::string_view Text) {
  const std::string Bytes = EncodeText(Text);
  SaveFileSafely(FileName, [&Bytes](TStream& Stream) {
    Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  });
}

} // namespace orvi
