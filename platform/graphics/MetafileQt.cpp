// TMetafile over libwmf, libemf2svg and QtSvg.
//
// Loading: read the bytes -> tell WMF from EMF by their headers -> walk the records to
// make sure every one lies within the data and an end-of-file record closes them (the
// converters trust the sizes and offsets they read) -> convert to SVG -> parse the SVG -> only then
// replace the picture. Any step that fails raises EInvalidGraphic with the picture as it
// was. Drawing renders the parsed SVG; nothing is converted twice.
#include "platform/graphics/Metafile.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsQt.h"
#include "platform/rtl/ScopeGuard.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <uemf_safe.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TMetafile, TGraphic)

struct TMetafile::TImpl {
  QSvgRenderer Renderer;
  int32_t Width = 0, Height = 0; // screen pixels
};

namespace {
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr size_t PlaceableSize = 22;
constexpr uint32_t EmfSignature = 0x464D4520; // " EMF"
constexpr uint32_t EmrHeader = 1;
constexpr uint32_t EmrEof = 14;

uint16_t Get16(const std::vector<uint8_t>& D, size_t At) {
  return uint16_t(D[At] | D[At + 1] << 8);
}
uint32_t Get32(const std::vector<uint8_t>& D, size_t At) {
  return Get16(D, At) | uint32_t(Get16(D, At + 2)) << 16;
}
int32_t GetSigned32(const std::vector<uint8_t>& D, size_t At) { return int32_t(Get32(D, At)); }

bool LooksLikeEmf(const std::vector<uint8_t>& D) {
  return D.size() >= 88 && Get32(D, 0) == EmrHeader && Get32(D, 40) == EmfSignature;
}

// The converter reads the header's description, wherever its offset points, up to a
// terminating null: it must lie in the header record and end there.
bool DescriptionInHeader(const std::vector<uint8_t>& D) {
  uint32_t Count = Get32(D, 60), Offset = Get32(D, 64);
  if (Count == 0 && Offset == 0) return true;
  uint64_t HeaderSize = std::min<uint64_t>(Get32(D, 4), D.size());
  if (Offset < 88 || Offset % 2 != 0 || Offset + 2 * uint64_t(Count) > HeaderSize) return false;
  for (uint64_t At = Offset; At + 2 <= HeaderSize; At += 2)
    if (Get16(D, size_t(At)) == 0) return true;
  return false;
}

// A 9-word header of a memory or disk metafile (after the placeable header, when there
// is one), then records of at least 3 words up to the end-of-file record.
bool WellFormedWmf(const std::vector<uint8_t>& D) {
  size_t At = D.size() >= 4 && Get32(D, 0) == PlaceableKey ? PlaceableSize : 0;
  if (D.size() < At + 18) return false;
  uint16_t Type = Get16(D, At), HeaderWords = Get16(D, At + 2);
  if ((Type != 1 && Type != 2) || HeaderWords != 9) return false;
  for (At += 18; At + 6 <= D.size();) {
    uint32_t Words = Get32(D, At);
    if (Words < 3 || Words > (D.size() - At) / 2) return false;
    if (Get16(D, At + 4) == 0) return true;
    At += size_t(Words) * 2;
  }
  return false;
}

// Records of at least 8 bytes, in steps of 4, from the header up to the end-of-file
// record, each consistent in itself (counts and offsets within the record, as libUEMF
// checks them).
bool WellFormedEmf(const std::vector<uint8_t>& D) {
  if (!DescriptionInHeader(D)) return false;
  for (size_t At = 0; At + 8 <= D.size();) {
    uint32_t Type = Get32(D, At), Size = Get32(D, At + 4);
    if (Size < 8 || Size % 4 != 0 || Size > D.size() - At) return false;
    if (!U_emf_record_safe(reinterpret_cast<const char*>(D.data() + At))) return false;
    if (Type == EmrEof) return true;
    At += Size;
  }
  return false;
}

struct TSvg {
  std::string Text;
  int32_t Width = 0, Height = 0; // at 96 pixels per inch
  // The part of the SVG that is the picture, when it is not the SVG's own size.
  std::optional<QRectF> ViewBox;
};

// libwmf plays the records onto its SVG device, sized by what the records draw.
std::optional<TSvg> WmfToSvg(const std::vector<uint8_t>& Data) {
  wmfAPI* API = nullptr;
  wmfAPI_Options Options{};
  Options.function = wmf_svg_function;
  unsigned long Flags =
      WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  wmf_error_t Created = wmf_api_create(&API, Flags, &Options);
  TOnScopeExit Destroy([&] {
    if (API) wmf_api_destroy(API);
  });
  if (Created != wmf_E_None) return std::nullopt;
  std::vector<uint8_t> Bytes = Data; // libwmf reads from writable memory
  wmfD_Rect Bounds{};
  unsigned int Width = 0, Height = 0;
  if (wmf_mem_open(API, Bytes.data(), long(Bytes.size())) != wmf_E_None ||
      wmf_scan(API, 0, &Bounds) != wmf_E_None ||
      wmf_display_size(API, &Width, &Height, 96, 96) != wmf_E_None)
    return std::nullopt;
  // A file without the placeable header has no size of its own; the extent of what it
  // draws stands in when the converter cannot say more.
  float DrawnWidth = 0, DrawnHeight = 0;
  if ((Width == 0 || Height == 0) && wmf_size(API, &DrawnWidth, &DrawnHeight) == wmf_E_None &&
      DrawnWidth >= 1 && DrawnHeight >= 1 && double(DrawnWidth) < INT32_MAX &&
      double(DrawnHeight) < INT32_MAX) {
    Width = unsigned(std::lround(DrawnWidth));
    Height = unsigned(std::lround(DrawnHeight));
  }
  if (Width == 0 || Height == 0 || Width > INT32_MAX || Height > INT32_MAX) return std::nullopt;
  wmf_svg_t* Device = WMF_SVG_GetData(API);
  Device->out = wmf_stream_create(API, nullptr);
  if (!Device->out) return std::nullopt;
  static char NoDescription[] = "";
  Device->Description = NoDescription;
  Device->bbox = Bounds;
  Device->width = Width;
  Device->height = Height;
  Device->flags |= WMF_SVG_INLINE_IMAGES;
  wmf_error_t Played = wmf_play(API, 0, &Bounds);
  char* Text = nullptr;
  unsigned long Length = 0;
  wmf_stream_destroy(API, Device->out, &Text, &Length); // the text is the API's memory
  if (Played != wmf_E_None || !Text) return std::nullopt;
  return TSvg{std::string(Text, Length), int32_t(Width), int32_t(Height), std::nullopt};
}

// libemf2svg converts the records into the device pixels of the header's bounds; the
// picture's size is its frame (hundredths of a millimetre) at 96 pixels per inch.
std::optional<TSvg> EmfToSvg(const std::vector<uint8_t>& Data) {
  int64_t FrameWidth = int64_t(GetSigned32(Data, 32)) - GetSigned32(Data, 24);
  int64_t FrameHeight = int64_t(GetSigned32(Data, 36)) - GetSigned32(Data, 28);
  // Both rectangles include their right and bottom edges; the converter's size does not.
  int64_t BoundsWidth = int64_t(GetSigned32(Data, 16)) - GetSigned32(Data, 8) + 1;
  int64_t BoundsHeight = int64_t(GetSigned32(Data, 20)) - GetSigned32(Data, 12) + 1;
  if (FrameWidth <= 0 || FrameHeight <= 0 || BoundsWidth <= 0 || BoundsHeight <= 0)
    return std::nullopt;
  generatorOptions Options{};
  static char NoNamespace[] = "";
  Options.nameSpace = NoNamespace;
  Options.emfplus = true;
  Options.svgDelimiter = true;
  std::vector<uint8_t> Bytes = Data;
  char* Text = nullptr;
  size_t Length = 0;
  int Converted =
      emf2svg(reinterpret_cast<char*>(Bytes.data()), Bytes.size(), &Text, &Length, &Options);
  TOnScopeExit Free([&] { std::free(Text); });
  if (!Converted || !Text) return std::nullopt;
  return TSvg{std::string(Text, Length), int32_t(std::lround(FrameWidth * 96.0 / 2540)),
              int32_t(std::lround(FrameHeight * 96.0 / 2540)),
              QRectF(0, 0, double(BoundsWidth), double(BoundsHeight))};
}
} // namespace

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

int32_t TMetafile::GetWidth() const { return FImpl ? FImpl->Width : 0; }
int32_t TMetafile::GetHeight() const { return FImpl ? FImpl->Height : 0; }

void TMetafile::LoadFromStream(TStream& Stream) {
  EnsureQtApplication();
  std::vector<uint8_t> Data = ReadToEnd(Stream);
  bool Enhanced = LooksLikeEmf(Data);
  if (Enhanced ? !WellFormedEmf(Data) : !WellFormedWmf(Data))
    throw EInvalidGraphic("Invalid metafile data");
  std::optional<TSvg> Svg = Enhanced ? EmfToSvg(Data) : WmfToSvg(Data);
  // No picture is millions of pixels wide: such a size is a broken header.
  const int32_t Largest = 1 << 24;
  if (!Svg || Svg->Width <= 0 || Svg->Height <= 0 || Svg->Width > Largest || Svg->Height > Largest)
    throw EInvalidGraphic("Cannot convert the metafile");
  auto Impl = std::make_shared<TImpl>();
  if (!Impl->Renderer.load(QByteArray::fromStdString(Svg->Text)))
    throw EInvalidGraphic("Cannot convert the metafile");
  if (Svg->ViewBox) Impl->Renderer.setViewBox(*Svg->ViewBox);
  double Scale = ScreenPixelsPerInch() / 96.0;
  Impl->Width = std::max(1, int32_t(std::lround(Svg->Width * Scale)));
  Impl->Height = std::max(1, int32_t(std::lround(Svg->Height * Scale)));
  FData = std::move(Data);
  FEnhanced = Enhanced;
  FImpl = std::move(Impl);
}

void TMetafile::SaveToStream(TStream& Stream) {
  if (!FData.empty()) Stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMetafile::Draw(TCanvas& Canvas, const TRect& Rect) {
  if (!FImpl || Rect.IsEmpty()) return;
  PaintOnCanvas(Canvas, [&](QPainter& P) {
    // Records may draw beyond the picture's bounds (an outline's outer half).
    QRectF Target(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    P.setClipRect(Target, Qt::IntersectClip);
    FImpl->Renderer.render(&P, Target);
  });
}

void TMetafile::Assign(TPersistent* Source) {
  if (auto* M = dynamic_cast<TMetafile*>(Source)) {
    FData = M->FData;
    FEnhanced = M->FEnhanced;
    FImpl = M->FImpl;
    return;
  }
  TGraphic::Assign(Source);
}

void TMetafile::AssignTo(TPersistent* Dest) {
  if (auto* B = dynamic_cast<TBitmap*>(Dest)) {
    B->SetSize(0, 0);
    B->SetSize(GetWidth(), GetHeight()); // white
    if (!Empty()) Draw(*B->GetCanvas(), Rect(0, 0, GetWidth(), GetHeight()));
    return;
  }
  TGraphic::AssignTo(Dest);
}

} // namespace orvi
