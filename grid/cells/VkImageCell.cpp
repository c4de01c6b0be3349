// A cell holding a picture of its own.
//
// The value is the picture's file data, one character a byte (U+0000 ... U+00FF), so
// that every path that moves text (the editor's text, the grid's own sheet, the native
// file's labels, stored forms) carries the bytes unchanged. Invariant: FGraphic is the
// picture the value decodes to, or nullptr when it decodes to none. Data that does not
// decode never replaces a picture; a type that names no format is an error.
#include "grid/cells/Vkcells.h"

#include "grid/model/GridStore.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TVkImageCell, TQdCell)

namespace {
const bool ImageCellRegistered = [] {
  TQdCell::RegisterBaseOrder(TVkImageCell::StaticClass());
  return true;
}();

constexpr const char* PictureCaption = "图片";

// The file extension of the picture class a type names; empty for none.
std::string ExtensionOf(const std::string& ImageType) {
  const std::string T = LowerCase(ImageType);
  if (T == "bmp") return ".bmp";
  if (T == "jpg" || T == "jpeg") return ".jpg";
  if (T == "wmf" || T == "emf") return "." + T;
  if (T == "ico" || T == "icon") return ".ico";
  return std::string();
}

// EInvalidGraphic when the bytes are no picture of Graphic's class.
void LoadBytes(TGraphic& Graphic, std::string_view Bytes) {
  TMemoryStream Stream;
  if (!Bytes.empty()) Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  Stream.SetPosition(0);
  Graphic.LoadFromStream(Stream);
}
} // namespace

TVkImageCell::TVkImageCell() = default;
TVkImageCell::~TVkImageCell() = default;

// --- bytes as text ---

std::string TVkImageCell::BytesToText(std::string_view Bytes) {
  std::string Text;
  Text.reserve(Bytes.size() + Bytes.size() / 2);
  for (char C : Bytes) {
    const auto B = static_cast<unsigned char>(C);
    if (B < 0x80) {
      Text += C;
    } else {
      Text += static_cast<char>(0xC0 | (B >> 6));
      Text += static_cast<char>(0x80 | (B & 0x3F));
    }
  }
  return Text;
}

bool TVkImageCell::TextToBytes(std::string_view Text, std::string& Bytes) {
  Bytes.clear();
  Bytes.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    const auto B = static_cast<unsigned char>(Text[I]);
    if (B < 0x80) {
      Bytes += static_cast<char>(B);
      continue;
    }
    // Only the two-byte forms of U+0080 ... U+00FF stand for a byte.
    if ((B != 0xC2 && B != 0xC3) || I + 1 >= Text.size()) return false;
    const auto Next = static_cast<unsigned char>(Text[++I]);
    if ((Next & 0xC0) != 0x80) return false;
    Bytes += static_cast<char>(((B & 0x03) << 6) | (Next & 0x3F));
  }
  return true;
}

// --- the picture ---

std::unique_ptr<TGraphic> TVkImageCell::CreateGraphic() {
  std::unique_ptr<TGraphic> Graphic = TPicture::CreateGraphicFor(ExtensionOf(FImageType));
  if (!Graphic) throw EInvalidGraphic(std::string(GridConsts::SUnsupportedImageType) + FImageType);
  return Graphic;
}

std::unique_ptr<TGraphic> TVkImageCell::Decode(std::string_view Bytes) {
  std::unique_ptr<TGraphic> Graphic = CreateGraphic();
  try {
    LoadBytes(*Graphic, Bytes);
  } catch (const EInvalidGraphic&) {
    return nullptr;
  }
  return Graphic;
}

void TVkImageCell::StoreBytes(std::string_view Text, std::unique_ptr<TGraphic> Graphic) {
  FGraphic = std::move(Graphic);
  TRestore<bool> Storing(FStoring, true); // the value follows the picture, not the reverse
  SetAsString(Text);
}

void TVkImageCell::SetImageType(const std::string& Value) {
  if (SameText(Value, FImageType)) {
    FImageType = Value;
    return;
  }
  FImageType = Value;
  // The data was of the old type: picture and data go together.
  FGraphic.reset();
  if (!IsEmpty()) {
    DisposeValue();
    TQdCell::ValueChanged();
  }
  Invalidate();
}

void TVkImageCell::LoadFromStream(TStream& Stream) {
  std::string Bytes(static_cast<size_t>(Stream.Remaining()), '\0');
  if (!Bytes.empty()) Stream.ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  // Checked before the cell changes: bad data raises and leaves it as it was.
  std::unique_ptr<TGraphic> Checked = CreateGraphic();
  LoadBytes(*Checked, Bytes);
  FChecked = std::move(Checked);
  FCheckedBytes = Bytes;
  TOnScopeExit Forget([this] {
    FChecked.reset();
    FCheckedBytes.clear();
  });
  SetText(BytesToText(Bytes));
}

void TVkImageCell::SaveToStream(TStream& Stream) const {
  std::string Bytes;
  if (TextToBytes(GetValueText(), Bytes) && !Bytes.empty())
    Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

void TVkImageCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint) {
  if (FGraphic && !FGraphic->Empty()) FGraphic->Draw(*Canvas, Rect);
}

// --- text and value ---

std::string TVkImageCell::InnerGetText(bool ForDisplay) const {
  std::string Text;
  if (ForDisplay)
    Text = FGraphic ? PictureCaption : "";
  else
    Text = GetValueText();
  if (TGridStore* Store = GetStore())
    Store->Host().GetCellText(GetCol(), GetRow(), Text, ForDisplay);
  return Text;
}

void TVkImageCell::InnerSetText(const std::string& S) {
  TGridStore* Store = GetStore();
  if (S.empty() || (Store && !Store->Host().CellsKeepData() && !IsFixedRowCell())) {
    TQdCell::InnerSetText(S);
    return;
  }
  std::string Bytes;
  if (!TextToBytes(S, Bytes)) return;
  std::unique_ptr<TGraphic> Graphic =
      FChecked && Bytes == FCheckedBytes ? std::move(FChecked) : Decode(Bytes);
  if (Graphic) StoreBytes(S, std::move(Graphic));
}

// A value set around the text (a loaded file, SetAsString) brings its picture along.
void TVkImageCell::ValueChanged() {
  if (!FStoring) {
    FGraphic.reset();
    std::string Bytes;
    if (GetValueType() == zvtString && TextToBytes(GetValueText(), Bytes)) {
      try {
        FGraphic = Decode(Bytes);
      } catch (const EInvalidGraphic&) {
        // A type that names no format: the data stays, shown as nothing.
      }
    }
  }
  TQdCell::ValueChanged();
}

} // namespace orvi
