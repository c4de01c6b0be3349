// The clipboard over QClipboard. What is set while the clipboard is open collects in one
// QMimeData that the outermost Close hands over, so the representations arrive together;
// a set outside Open/Close hands over a QMimeData of its own. Reads see what was set
// since Open (the clipboard counts as emptied by the first set), else the system's.
#include "platform/controls/Clipbrd.h"

#include "platform/graphics/GraphicsQt.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <vector>

namespace orvi {

namespace {
const char* const TextMime = "text/plain";

// The types other programs use for the formats known by name.
std::string MimeTypeOfName(const std::string& Name) {
  if (Name == "BIFF8") return "application/x-openoffice-biff-8;windows_formatname=\"Biff8\"";
  if (Name.find('/') != std::string::npos) return Name; // already a type
  return "application/x-qt-windows-mime;value=\"" + Name + "\"";
}

QClipboard* SystemClipboard() {
  EnsureQtApplication();
  return QGuiApplication::clipboard();
}
} // namespace

struct TClipboard::TImpl {
  int OpenCount = 0;
  std::unique_ptr<QMimeData> Pending;             // what was set since Open
  std::vector<std::string> Formats{"", TextMime}; // index = format; 0 is none

  // Where a set goes: the open transaction, or a fresh one that Publish hands over.
  QMimeData& Target() {
    if (!Pending) Pending = std::make_unique<QMimeData>();
    return *Pending;
  }
  void PublishUnlessOpen() {
    if (OpenCount == 0 && Pending) SystemClipboard()->setMimeData(Pending.release());
  }
  const QMimeData* Source() const {
    if (Pending) return Pending.get();
    return SystemClipboard()->mimeData();
  }
  QString Mime(TClipboardFormat Format) const {
    if (Format == 0 || Format >= Formats.size()) return QString();
    return QString::fromStdString(Formats[Format]);
  }
};

TClipboard::TClipboard() : FImpl(std::make_unique<TImpl>()) {}
TClipboard::~TClipboard() = default;

void TClipboard::Open() { ++FImpl->OpenCount; }

void TClipboard::Close() {
  if (FImpl->OpenCount == 0) return;
  --FImpl->OpenCount;
  FImpl->PublishUnlessOpen();
}

bool TClipboard::IsOpen() const { return FImpl->OpenCount > 0; }

std::string TClipboard::GetAsText() const {
  const QMimeData* Data = FImpl->Source();
  return Data && Data->hasText() ? Data->text().toStdString() : std::string();
}

void TClipboard::SetAsText(const std::string& Text) {
  FImpl->Target().setText(QString::fromStdString(Text));
  FImpl->PublishUnlessOpen();
}

TClipboardFormat TClipboard::RegisterClipboardFormat(const std::string& Name) {
  std::string Mime = MimeTypeOfName(Name);
  for (size_t I = 1; I < FImpl->Formats.size(); ++I)
    if (FImpl->Formats[I] == Mime) return static_cast<TClipboardFormat>(I);
  FImpl->Formats.push_back(Mime);
  return static_cast<TClipboardFormat>(FImpl->Formats.size() - 1);
}

std::string TClipboard::FormatMimeType(TClipboardFormat Format) const {
  return FImpl->Mime(Format).toStdString();
}

void TClipboard::SetAsBytes(TClipboardFormat Format, const std::string& Bytes) {
  QString Mime = FImpl->Mime(Format);
  if (Mime.isEmpty()) return;
  FImpl->Target().setData(Mime, QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  FImpl->PublishUnlessOpen();
}

std::string TClipboard::GetAsBytes(TClipboardFormat Format) const {
  const QMimeData* Data = FImpl->Source();
  QString Mime = FImpl->Mime(Format);
  if (!Data || Mime.isEmpty()) return std::string();
  QByteArray Bytes = Data->data(Mime);
  return std::string(Bytes.constData(), static_cast<size_t>(Bytes.size()));
}

bool TClipboard::HasFormat(TClipboardFormat Format) const {
  const QMimeData* Data = FImpl->Source();
  QString Mime = FImpl->Mime(Format);
  if (!Data || Mime.isEmpty()) return false;
  return Format == CF_TEXT ? Data->hasText() : Data->hasFormat(Mime);
}

void TClipboard::Clear() {
  if (FImpl->OpenCount > 0) {
    FImpl->Pending = std::make_unique<QMimeData>();
    return;
  }
  FImpl->Pending.reset();
  SystemClipboard()->clear();
}

TClipboard* Clipboard() {
  // Never destroyed: grids may copy from their own destructors at exit.
  static TClipboard* Instance = new TClipboard;
  return Instance;
}

} // namespace orvi
