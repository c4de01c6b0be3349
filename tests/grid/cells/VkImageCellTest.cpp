// TVkImageCell: a picture of every supported type, drawn where the cell is; its data
// through the grid's own transfers, and its caption through plain text.
#include "../control/PixelProbe.h"

#include "grid/cells/Vkcells.h"
#include "grid/control/Vkclipbrd.h"
#include "grid/control/Vkgrid.h"
#include "grid/file/Qdgridrecords.h"
#include "grid/model/CellClassManager.h"
#include "platform/controls/Clipbrd.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Filer.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvi {
namespace {

using Bytes = std::vector<uint8_t>;

std::string AsString(const Bytes& B) { return std::string(B.begin(), B.end()); }

Bytes Saved(TGraphic& G) {
  TMemoryStream S;
  G.SaveToStream(S);
  return Bytes(S.Memory(), S.Memory() + S.GetSize());
}

// A BMP file of a 100 x 50 picture: Colour with the metafiles' box in white.
Bytes BmpFile(TColor Colour) {
  TBitmap B(test::W, test::H);
  B.GetCanvas()->GetBrush()->SetColor(Colour);
  B.GetCanvas()->FillRect({0, 0, test::W, test::H});
  return Saved(B);
}

Bytes JpegFile(TColor Colour) {
  TBitmap B(test::W, test::H);
  B.GetCanvas()->GetBrush()->SetColor(Colour);
  B.GetCanvas()->FillRect({0, 0, test::W, test::H});
  TJPEGImage J;
  J.Assign(&B);
  return Saved(J);
}

void Load(TVkImageCell& Cell, const Bytes& Data) {
  TMemoryStream S;
  if (!Data.empty()) S.WriteBuffer(Data.data(), int64_t(Data.size()));
  S.SetPosition(0);
  Cell.LoadFromStream(S);
}

Bytes Stored(const TVkImageCell& Cell) {
  TMemoryStream S;
  Cell.SaveToStream(S);
  return Bytes(S.Memory(), S.Memory() + S.GetSize());
}

// The data the cell's edit text stands for.
Bytes EditBytes(const TQdCell& Cell) {
  std::string B;
  EXPECT_TRUE(TVkImageCell::TextToBytes(Cell.GetEditText(), B));
  return Bytes(B.begin(), B.end());
}

bool Near(TColor A, TColor B) {
  return std::abs(GetRValue(A) - GetRValue(B)) < 24 && std::abs(GetGValue(A) - GetGValue(B)) < 24 &&
         std::abs(GetBValue(A) - GetBValue(B)) < 24;
}

class VkImageCell : public ::testing::Test {
protected:
  TOrviGrid Grid;
  TVkImageCell* Cell(int32_t Col = 1, int32_t Row = 1) {
    Grid.GetCellClassManager()->SetClassForCol(Col, TVkImageCell::StaticClass());
    return static_cast<TVkImageCell*>(Grid.GetCells(Col, Row));
  }
};

TEST_F(VkImageCell, EveryPictureTypeLoadsKeepsItsBytesAndDrawsOverTheCell) {
  struct Case {
    const char* Type;
    Bytes Data;
    TColor Fill, Inside; // at the picture's (80, 45) and inside the box at (35, 25)
  } Cases[] = {
      {"bmp", BmpFile(clRed), clRed, clRed},
      {"jpg", JpegFile(clBlue), clBlue, clBlue},
      {"JPEG", JpegFile(clLime), clLime, clLime},
      {"wmf", test::Wmf(clBlue, true), clWhite, clBlue},
      {"wmf", test::Wmf(clRed, false), clWhite, clRed},
      {"emf", test::Emf(clGreen), clWhite, clGreen},
      {"EMF", test::Emf(clNavy), clWhite, clNavy},
      {"ico", test::IconFile({{16, clFuchsia}}), clFuchsia, clFuchsia},
      {"icon", test::IconFile({{32, clTeal}, {16, clRed}}), clTeal, clTeal},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Type);
    TVkImageCell* C = Cell();
    C->SetImageType(K.Type);
    Load(*C, K.Data);
    ASSERT_NE(C->GetGraphic(), nullptr);
    EXPECT_EQ(C->GetText(), "图片");
    EXPECT_EQ(EditBytes(*C), K.Data);
    EXPECT_EQ(Stored(*C), K.Data);

    TBitmap B(140, 80);
    test::Clear(B, clYellow);
    const TRect R = Bounds(20, 15, test::W, test::H);
    C->DoDraw(B.GetCanvas(), R, {1, 1});
    EXPECT_TRUE(Near(B.GetPixel(R.Left + 80, R.Top + 45), K.Fill))
        << std::hex << B.GetPixel(R.Left + 80, R.Top + 45);
    EXPECT_TRUE(Near(B.GetPixel(R.Left + 35, R.Top + 25), K.Inside))
        << std::hex << B.GetPixel(R.Left + 35, R.Top + 25);
    EXPECT_EQ(B.GetPixel(R.Left - 1, R.Top - 1), clYellow); // nothing outside the cell
    EXPECT_EQ(B.GetPixel(R.Right, R.Bottom), clYellow);
    C->SetText("");
    EXPECT_EQ(C->GetGraphic(), nullptr);
    EXPECT_TRUE(C->IsEmpty());
  }
}

TEST_F(VkImageCell, DataThatDoesNotDecodeLeavesThePictureAsItWas) {
  TVkImageCell* C = Cell();
  const Bytes Red = BmpFile(clRed);
  Load(*C, Red);
  TGraphic* Before = C->GetGraphic();
  for (std::string Bad : {std::string("not a picture"), std::string("图片"),
                          TVkImageCell::BytesToText(AsString(test::Emf(clBlue)))}) {
    SCOPED_TRACE(Bad.substr(0, 12));
    C->SetText(Bad);
    EXPECT_EQ(C->GetGraphic(), Before);
    EXPECT_EQ(EditBytes(*C), Red);
    EXPECT_EQ(C->GetText(), "图片");
  }
  // The same through the stream: a clear error, and still the old picture.
  EXPECT_THROW(Load(*C, test::Emf(clBlue)), EInvalidGraphic);
  EXPECT_EQ(C->GetGraphic(), Before);
  EXPECT_EQ(EditBytes(*C), Red);
  // Data that decodes replaces it.
  const Bytes Blue = BmpFile(clBlue);
  C->SetText(TVkImageCell::BytesToText(AsString(Blue)));
  EXPECT_EQ(EditBytes(*C), Blue);
}

TEST_F(VkImageCell, AnUnsupportedTypeIsAnErrorNamingTheType) {
  TVkImageCell* C = Cell();
  const Bytes Red = BmpFile(clRed);
  Load(*C, Red);
  C->SetImageType("png");
  EXPECT_EQ(C->GetGraphic(), nullptr); // the type changed: picture and data go
  EXPECT_TRUE(C->IsEmpty());
  for (auto Act : {+[](TVkImageCell&Cell, const Bytes&B) { Load(Cell, B); },
                   +[](TVkImageCell&Cell, const Bytes&B) {
                     Cell.SetText(TVkImageCell::BytesToText(AsString(B)));
                   }}) {
    try {
      Act(*C, Red);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& E) {
      EXPECT_EQ(E.Message(), "不支持图片格式:png");
    }
    EXPECT_TRUE(C->IsEmpty());
  }
  // Back to a type that knows the data.
  C->SetImageType("BMP");
  Load(*C, Red);
  EXPECT_NE(C->GetGraphic(), nullptr);
  C->SetImageType("bmp"); // the same type in another case keeps the picture
  EXPECT_NE(C->GetGraphic(), nullptr);
}

TEST_F(VkImageCell, PlainTextTakesTheCaptionTheGridsOwnTransfersTheData) {
  TVkImageCell* C = Cell();
  const Bytes Red = BmpFile(clRed);
  Load(*C, Red);
  Grid.SetTexts(2, 1, "beside");

  // The clipboard's text and text files: the caption.
  Grid.CopyToClipboard(TRect(1, 1, 2, 1));
  EXPECT_EQ(Clipboard()->GetAsText(), "图片\tbeside\r\n");
  test::TTempFolder Dir;
  const std::string File = Dir.Path("grid.txt");
  Grid.SaveToTextFile(File, false, false, tsEditText);
  std::ifstream In(File, std::ios::binary);
  std::stringstream Text;
  Text << In.rdbuf();
  EXPECT_NE(Text.str().find("图片\tbeside"), std::string::npos);
  EXPECT_EQ(Text.str().find("BM"), std::string::npos); // no bitmap file in it

  // The grid's own sheet, as a drag copies cells: the bytes.
  Cell(3, 1);
  Grid.CopyCells(TRect(1, 1, 1, 1), TRect(3, 1, 3, 1));
  auto* Copy = static_cast<TVkImageCell*>(Grid.GetCells(3, 1));
  ASSERT_NE(Copy->GetGraphic(), nullptr);
  EXPECT_EQ(Stored(*Copy), Red);

  // The native file: the bytes. Loading clears the grid's kinds; the kind chosen after
  // takes the loaded text as its data.
  TMemoryStream Native;
  Grid.SaveToStream(Native);
  Native.SetPosition(0);
  TOrviGrid Loaded;
  Loaded.LoadFromStream(Native);
  Loaded.GetCellClassManager()->SetClassForCol(1, TVkImageCell::StaticClass());
  auto* Back = dynamic_cast<TVkImageCell*>(Loaded.GetCells(1, 1));
  ASSERT_NE(Back, nullptr);
  ASSERT_NE(Back->GetGraphic(), nullptr);
  EXPECT_EQ(Stored(*Back), Red);

  // One character a byte: a picture longer than a label the file holds is refused with
  // the file's error before anything is written.
  TBitmap Large(200, 100);
  const Bytes Big = Saved(Large);
  ASSERT_GT(Big.size(), 32763u);
  Load(*C, Big);
  TMemoryStream Refused;
  EXPECT_THROW(Grid.SaveToStream(Refused), EQdFileError);
  EXPECT_EQ(Refused.GetSize(), 0);
}

// Cells of each kind in a stored form come back as the same kinds with the same values
// in a grid that chose them by name (the registered ones) or by class.
TEST_F(VkImageCell, AStoredFormWithKindsRoundTrips) {
  auto Choose = [](TOrviGrid& G) {
    TCellClassManager* M = G.GetCellClassManager();
    M->SetClassName(1, 1, "TVkComboCell");
    M->SetClassName(2, 1, "TVkCheckBoxCell");
    M->SetItem(3, 1, TVkImageCell::StaticClass());
    M->SetItem(4, 1, TVkEllipsisBtnCell::StaticClass());
  };
  Choose(Grid);
  Grid.SetTexts(1, 1, "banana");
  static_cast<TVkBooleanCell*>(Grid.GetCells(2, 1))->SetBooleanValue(true);
  const Bytes Icon = test::IconFile({{16, clRed}});
  auto* Image = static_cast<TVkImageCell*>(Grid.GetCells(3, 1));
  Image->SetImageType("ico");
  Load(*Image, Icon);
  Grid.SetTexts(4, 1, "...");

  TMemoryStream Form;
  WriteComponent(Form, &Grid);
  Form.SetPosition(0);
  TOrviGrid Read;
  Choose(Read);
  static_cast<TVkImageCell*>(Read.GetCells(3, 1))->SetImageType("ico");
  ReadComponent(Form, &Read);

  EXPECT_EQ(Read.GetCells(1, 1)->ClassType(), TVkComboCell::StaticClass());
  EXPECT_EQ(Read.GetTexts(1, 1), "banana");
  auto* Box = Read.GetCells(2, 1);
  EXPECT_EQ(Box->ClassType(), TVkCheckBoxCell::StaticClass());
  EXPECT_TRUE(static_cast<TVkBooleanCell*>(Box)->GetBooleanValue());
  EXPECT_EQ(Box->GetText(), "True");
  auto* Picture = static_cast<TVkImageCell*>(Read.GetCells(3, 1));
  ASSERT_NE(Picture->GetGraphic(), nullptr);
  EXPECT_EQ(Stored(*Picture), Icon);
  EXPECT_EQ(Read.GetCells(4, 1)->ClassType(), TVkEllipsisBtnCell::StaticClass());
  EXPECT_EQ(Read.GetTexts(4, 1), "...");

  EXPECT_THROW(Read.GetCellClassManager()->SetClassName(1, 1, "TVkImageCell"), EClassNotFound);
  EXPECT_EQ(Read.GetCells(1, 1)->ClassType(), TVkComboCell::StaticClass());
}

} // namespace
} // namespace orvi
