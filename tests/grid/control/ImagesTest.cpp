// The grid's image list with real BMP, PNG and JPEG files, refusals that change
// nothing, and the objects applications attach to a grid.
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Format.h"
#include "tests/support/TempFolder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace orvi;
using orvi::test::TTempFolderTest;

namespace {
// Runs the grid's image list through loading, adding, replacing and clearing, and its list of
// attached objects through adding and removing. The fixture writes one small picture in three
// formats, plus a text file with a picture's extension, into a temporary folder; the tests load
// these by path and check index, class, size and pixels. After refused calls the entry pointers
// and the count are compared with those taken before. The helpmate test needs no files and works
// on a grid of its own.
constexpr TColor Marker = 0x0000C000; // green

// A 7 x 5 white picture with one green pixel at (2, 3).
void DrawPicture(TBitmap& B) {
  B.SetSize(7, 5);
  B.GetCanvas()->GetBrush()->SetColor(clWhite);
  B.GetCanvas()->FillRect(TRect(0, 0, 7, 5));
  B.GetCanvas()->SetPixel(2, 3, Marker);
}

struct ImageFiles : TTempFolderTest {
  TOrviGrid G;
  // The same picture in the three formats, written by Qt's own image writers.
  ImageFiles() {
    QImage Image(7, 5, QImage::Format_RGB32);
    Image.fill(Qt::white);
    Image.setPixelColor(2, 3, QColor(0, 0xC0, 0));
    // With no format given, Qt picks the writer from the file's extension; 100 is the highest
    // quality, which keeps the JPEG's loss small.
    for (const char* Name : {"p.bmp", "p.png", "p.jpg"})
      EXPECT_TRUE(Image.save(QString::fromStdString(Path(Name)), nullptr, 100)) << Name;
    std::ofstream(Path("broken.png"), std::ios::binary) << "not a picture";
  }

  // Checks the message as well as the refusal, so the reported index must be the one passed in.
  // ADD_FAILURE is reached only when the call returns normally, and it does not throw into the
  // handler below.
  void ExpectIndexRefused(int32_t Index, const std::function<void()>& Call) {
    try {
      Call();
      ADD_FAILURE() << "index " << Index << " accepted";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), Format(GridConsts::SImageIndexOutOfRange, Index));
    }
  }
};
} // namespace

TEST_F(ImageFiles, LoadedFilesKeepTheirKindSizeAndPixels) {
  struct Case {
    const char* File;
    TClass Kind;
    bool ExactPixels;
  } Cases[] = {
      {"p.bmp", TBitmap::StaticClass(), true},
      {"p.png", TBitmap::StaticClass(), true},
      {"p.jpg", TJPEGImage::StaticClass(), false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.File);
    int32_t Index = G.LoadImage(Path(C.File));
    // A loaded image is appended, so its index is the last one.
    EXPECT_EQ(Index, G.GetImageCount() - 1);
    TGraphic* Image = G.GetImages(Index);
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->ClassType(), C.Kind);
    EXPECT_EQ(Image->GetWidth(), 7);
    EXPECT_EQ(Image->GetHeight(), 5);
    // Assigning to a bitmap gives every kind of image, the JPEG included, a canvas whose pixels
    // can be read.
    TBitmap Pixels;
    Pixels.Assign(Image);
    TColor Green = Pixels.GetCanvas()->GetPixel(2, 3);
    if (C.ExactPixels) {
      EXPECT_EQ(Green, Marker);
      EXPECT_EQ(Pixels.GetCanvas()->GetPixel(0, 0), clWhite);
    } else { // lossy: the green pixel is still greener than it is red or blue
      EXPECT_GT(GetGValue(Green), GetRValue(Green));
      EXPECT_GT(GetGValue(Green), GetBValue(Green));
    }
    EXPECT_EQ(G.GetImageKey(Index), "");
  }
  EXPECT_EQ(G.GetImageCount(), 3);
}

TEST_F(ImageFiles, AddingCopiesAndEmptyEntriesCount) {
  TBitmap B;
  DrawPicture(B);
  EXPECT_EQ(G.AddImage(&B), 0);
  EXPECT_EQ(G.AddImage(nullptr), 1);
  B.SetSize(1, 1); // the caller's picture is not the entry
  EXPECT_EQ(G.GetImages(0)->GetWidth(), 7);
  EXPECT_NE(G.GetImages(0), &B);
  EXPECT_TRUE(G.ImageIndexValid(1));
  // An empty entry and an index past the end both give nullptr; only ImageIndexValid tells them
  // apart.
  EXPECT_EQ(G.GetImages(1), nullptr);
  EXPECT_FALSE(G.ImageIndexValid(2));
  EXPECT_EQ(G.GetImages(2), nullptr);
  EXPECT_FALSE(G.ImageIndexValid(-1));
  G.ClearImages();
  EXPECT_EQ(G.GetImageCount(), 0);
  EXPECT_FALSE(G.ImageIndexValid(0));
}

TEST_F(ImageFiles, ReplacingAnEntryAndTheRefusalsThatChangeNothing) {
  G.LoadImage(Path("p.bmp"));
  G.AddImage(nullptr);
  G.ReplaceImage(1, Path("p.jpg"));
  ASSERT_NE(G.GetImages(1), nullptr);
  EXPECT_EQ(G.GetImages(1)->ClassType(), TJPEGImage::StaticClass());
  // Keeping the pointers lets the later checks notice even a replacement by an identical picture.
  TGraphic* First = G.GetImages(0);
  TGraphic* Second = G.GetImages(1);

  TBitmap B;
  // Below the range, exactly the count, and far beyond it; both overloads must refuse each of
  // them.
  for (int32_t Index : {-1, 2, 1000}) {
    SCOPED_TRACE(Index);
    ExpectIndexRefused(Index, [&] { G.ReplaceImage(Index, &B); });
    ExpectIndexRefused(Index, [&] { G.ReplaceImage(Index, Path("p.png")); });
  }
  EXPECT_THROW(G.ReplaceImage(0, Path("missing.jpg")), EFOpenError);
  EXPECT_THROW(G.ReplaceImage(0, Path("broken.png")), EInvalidGraphic);
  EXPECT_THROW(G.LoadImage(Path("missing.bmp")), EFOpenError);
  // No p.gif exists either, yet the error differs from that for missing.bmp: the extension is
  // judged before the file is opened.
  EXPECT_THROW(G.LoadImage(Path("p.gif")), EInvalidGraphic);
  EXPECT_EQ(G.GetImageCount(), 2);
  EXPECT_EQ(G.GetImages(0), First);
  EXPECT_EQ(G.GetImages(1), Second);

  // Replacing with nullptr empties the entry but keeps its place, so the count stays at 2.
  G.ReplaceImage(0, nullptr);
  EXPECT_EQ(G.GetImages(0), nullptr);
  EXPECT_EQ(G.GetImageCount(), 2);
}

TEST(Helpmates, AreListedOnceAndNeverOwned) {
  TOrviGrid G;
  // Declared after the grid, so both objects are destroyed before it, while B is still listed.
  TObject A, B;
  EXPECT_EQ(G.GetHelpmateCount(), 0);
  G.AddHelpmate(&A);
  G.AddHelpmate(&B);
  // Adding A again changes neither the count nor the order, so one removal is enough to take it
  // out.
  G.AddHelpmate(&A);
  ASSERT_EQ(G.GetHelpmateCount(), 2);
  EXPECT_EQ(G.GetHelpMates(0), &A);
  EXPECT_EQ(G.GetHelpMates(1), &B);
  G.RemoveHelpmate(&A);
  G.RemoveHelpmate(&A); // no longer there: nothing
  ASSERT_EQ(G.GetHelpmateCount(), 1);
  EXPECT_EQ(G.GetHelpMates(0), &B);
  G.RemoveHelpmate(&B);
  EXPECT_EQ(G.GetHelpmateCount(), 0);
  G.AddHelpmate(&B); // a grid freed with an entry leaves the object alone
}
