// The clipboard through the real QClipboard (offscreen: in-process): one transaction per
// Open/Close, text as UTF-8, named formats under the types other programs read.
#include "platform/controls/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace orvi;

namespace {
const QMimeData* System() { return QGuiApplication::clipboard()->mimeData(); }
} // namespace

TEST(Clipboard, OpenCloseSetsAllRepresentationsInOneTransaction) {
  TClipboard* C = Clipboard();
  C->SetAsText("before");
  TClipboardFormat Biff = C->RegisterClipboardFormat("BIFF8");
  int Changes = 0;
  auto Connection =
      QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [&] { ++Changes; });
  C->Open();
  C->Open(); // nested: only the outermost Close publishes
  C->SetAsText("a\tb\r\n");
  C->SetAsBytes(Biff, std::string("\x09\x08\0\x01", 4));
  EXPECT_EQ(System()->text().toStdString(), "before"); // nothing seen while open
  EXPECT_EQ(C->GetAsText(), "a\tb\r\n");               // but the opener reads its own set
  C->Close();
  EXPECT_EQ(Changes, 0);
  EXPECT_TRUE(C->IsOpen());
  C->Close();
  EXPECT_FALSE(C->IsOpen());
  QObject::disconnect(Connection);
  EXPECT_EQ(Changes, 1);
  const QMimeData* Data = System();
  EXPECT_EQ(Data->text().toStdString(), "a\tb\r\n");
  QByteArray Bytes = Data->data("application/x-openoffice-biff-8;windows_formatname=\"Biff8\"");
  EXPECT_EQ(std::string(Bytes.constData(), static_cast<size_t>(Bytes.size())),
            std::string("\x09\x08\0\x01", 4));
  EXPECT_TRUE(C->HasFormat(Biff));
  EXPECT_TRUE(C->HasFormat(CF_TEXT));

  // A set outside Open/Close replaces everything.
  C->SetAsText("only text");
  EXPECT_FALSE(C->HasFormat(Biff));
  EXPECT_EQ(C->GetAsBytes(Biff), "");
  C->Close(); // an unmatched Close does nothing
  EXPECT_FALSE(C->IsOpen());
}

TEST(Clipboard, TextIsUtf8BothWaysAndFormatsMapToTypes) {
  TClipboard* C = Clipboard();
  C->SetAsText("中文 表格\t1,234.50");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("中文 表格\t1,234.50"));
  QGuiApplication::clipboard()->setText(QString::fromUtf8("from elsewhere ü"));
  EXPECT_EQ(C->GetAsText(), "from elsewhere ü");
  QGuiApplication::clipboard()->setMimeData(new QMimeData); // no text at all
  EXPECT_EQ(C->GetAsText(), "");
  EXPECT_FALSE(C->HasFormat(CF_TEXT));

  struct TCase {
    const char* Name;
    const char* Mime;
  } Cases[] = {
      {"BIFF8", "application/x-openoffice-biff-8;windows_formatname=\"Biff8\""},
      {"image/png", "image/png"},
      {"Rich Text Format", "application/x-qt-windows-mime;value=\"Rich Text Format\""},
  };
  for (const TCase& K : Cases) {
    TClipboardFormat F = C->RegisterClipboardFormat(K.Name);
    EXPECT_NE(F, CF_TEXT) << K.Name;
    EXPECT_EQ(C->RegisterClipboardFormat(K.Name), F) << K.Name; // registered once
    EXPECT_EQ(C->FormatMimeType(F), K.Mime) << K.Name;
  }
  EXPECT_EQ(C->FormatMimeType(CF_TEXT), "text/plain");
  EXPECT_EQ(C->FormatMimeType(9999), "");
  C->SetAsBytes(9999, "ignored"); // an unknown format sets nothing
  EXPECT_EQ(C->GetAsBytes(9999), "");

  C->Open();
  C->SetAsText("dropped");
  C->Clear();
  C->Close();
  EXPECT_FALSE(C->HasFormat(CF_TEXT));
}
