// Report titles, running heads and feet, and their macros, on pages drawn at 96 and 600
// pixels per inch. Where a text should land is computed from the layout's bands and the
// items' places; the same text drawn there directly is the picture the page must show.
#include "grid/model/Qdgridclasses.h"
#include "grid/print/Qdprnpages.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/grid/control/PixelProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace orvi;
using test::InkBounds;

namespace {
// A 6 x 4 inch page with half-inch margins and bands: at 96 pixels per inch the header
// band runs from y = 48 to 96, the footer band from 288 to 336, both from x = 48 to 528.
class PageHeads : public ::testing::Test {
protected:
  TQdPrintReport Report;
  TQdPrnPrinter Printer;

  void SetUp() override {
    SetScreenPixelsPerInch(96);
    Report.SetPixelsPerInch({96, 96});
    Report.GetPageLayout()->SetLogicPageWidth(6);
    Report.GetPageLayout()->SetLogicPageHeight(4);
    Report.SetGridBorderWidth(0);
    for (int I = 0; I < 5; ++I) Report.NewPage();
    Printer.SetReport(&Report);
  }

  std::unique_ptr<TBitmap> Blank(int32_t Ppi) {
    Report.SetPixelsPerInch({Ppi, Ppi});
    const TQdPageLayout* L = Report.GetPageLayout();
    auto B = std::make_unique<TBitmap>(L->GetPageWidth(), L->GetPageHeight());
    B->GetCanvas()->SetPixelsPerInch(Ppi);
    test::Clear(*B);
    return B;
  }
  std::unique_ptr<TBitmap> Draw(int32_t Ppi, int32_t PageIndex) {
    auto B = Blank(Ppi);
    Printer.Draw(B->GetCanvas(), PageIndex, {});
    return B;
  }
  // The canvas of B with Font's look at B's resolution, as the page draws with it.
  static TCanvas* WithFont(TBitmap& B, TFont* Font) {
    TCanvas* C = B.GetCanvas();
    C->GetFont()->SetPixelsPerInch(C->GetPixelsPerInch());
    C->GetFont()->Assign(Font);
    return C;
  }

  TQdPageColontitle* AddItem(TQdPageColontitles* Items, const std::string& Caption, int32_t Col,
                             int32_t Row) {
    TQdPageColontitle* Item = Items->Add();
    Item->SetCaption(Caption);
    Item->SetCol(Col);
    Item->SetRow(Row);
    return Item;
  }
};

// Pixels of Area that differ between A and B.
int32_t Differences(TBitmap& A, TBitmap& B, const TRect& Area) {
  int32_t N = 0;
  for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y) {
    const uint32_t* RA = A.ScanLine(Y);
    const uint32_t* RB = B.ScanLine(Y);
    for (int32_t X = Area.Left; X < Area.Right; ++X) N += (RA[X] & 0xFFFFFF) != (RB[X] & 0xFFFFFF);
  }
  return N;
}

TEST_F(PageHeads, MacrosTakeThePageNumberAndCountOfThePageDrawn) {
  Draw(96, 2); // the third of five pages
  struct Case {
    const char* Text;
    const char* Expected;
  } Cases[] = {
      {"第 &[Page] 页 共 &[Pages] 页", "第 3 页 共 5 页"},
      {"&[page]/&[PAGES]", "3/5"},
      {"&&[Page]", "&&[Page]"}, // one more ampersand: left as it stands
      {"&&[Page] &[Page]", "&&[Page] 3"},
      {"a&[Page]b&[Page]c", "a3b3c"},
      {"&[Page", "&[Page"},
      {"", ""},
      {"Page", "Page"},
  };
  for (const Case& C : Cases) EXPECT_EQ(ReplacePrintMacros(C.Text), C.Expected) << C.Text;
  Draw(96, 0);
  EXPECT_EQ(ReplacePrintMacros("&[Page]/&[Pages]"), "1/5");
}

// The foot's text is printed with its macros replaced: the page shows what a literal
// "3 / 5" shows on the third page, and something else on the first.
TEST_F(PageHeads, APageShowsItsNumberInTheRunningFoot) {
  AddItem(Report.GetPageFooter(), "第 &[Page] 页 共 &[Pages] 页", 0, 0)->SetAlign(caCenter);
  TQdPrintReport Literal;
  Literal.SetPixelsPerInch({96, 96});
  Literal.SetPageLayout(Report.GetPageLayout());
  Literal.SetGridBorderWidth(0);
  for (int I = 0; I < 5; ++I) Literal.NewPage();
  AddItem(Literal.GetPageFooter(), "第 3 页 共 5 页", 0, 0)->SetAlign(caCenter);
  TQdPrnPrinter LiteralPrinter;
  LiteralPrinter.SetReport(&Literal);
  for (int32_t Ppi : {96, 600}) {
    SCOPED_TRACE(Ppi);
    Literal.SetPixelsPerInch({Ppi, Ppi});
    auto Expected = Blank(Ppi);
    LiteralPrinter.Draw(Expected->GetCanvas(), 2, {});
    const TRect Foot = Report.GetPageLayout()->GetFooterRect();
    ASSERT_FALSE(InkBounds(*Expected, Foot, clWhite).IsEmpty());
    auto Third = Draw(Ppi, 2);
    TRect Page{0, 0, Third->GetWidth(), Third->GetHeight()};
    EXPECT_EQ(Differences(*Third, *Expected, Page), 0);
    auto First = Draw(Ppi, 0);
    EXPECT_GT(Differences(*First, *Expected, Foot), 0);
  }
}

TEST_F(PageHeads, DatesAndTimeUseTheShortAndLongFormats) {
  const TFormatSettings Saved = GetFormatSettings();
  TFormatSettings F = Saved;
  F.ShortDateFormat = "dd/mm/yyyy";
  F.DateSeparator = ".";
  F.LongDateFormat = "dddd d mmmm yyyy";
  F.LongTimeFormat = "hh 'h' nn 'min' ss";
  SetFormatSettings(F);
  const TDateTime Before = Now();
  Printer.InitMacroValues();
  const TDateTime After = Now();
  const std::string Short = ReplacePrintMacros("&[ShortDate]");
  EXPECT_TRUE(Short == FormatDateTime("dd/mm/yyyy", Before, F) ||
              Short == FormatDateTime("dd/mm/yyyy", After, F));
  EXPECT_NE(Short.find('.'), std::string::npos);
  EXPECT_EQ(ReplacePrintMacros("&[Date]"), Short);
  const std::string Long = ReplacePrintMacros("&[LONGDATE]");
  EXPECT_TRUE(Long == FormatDateTime("dddd d mmmm yyyy", Before, F) ||
              Long == FormatDateTime("dddd d mmmm yyyy", After, F));
  const std::string Time = ReplacePrintMacros("&[Time]");
  EXPECT_TRUE(Time == FormatDateTime("hh 'h' nn 'min' ss", Before, F) ||
              Time == FormatDateTime("hh 'h' nn 'min' ss", After, F))
      << Time;
  EXPECT_EQ(ReplacePrintMacros("&[Pages]"), "5");
  SetFormatSettings(Saved);
}

// Feet stack down from the band's top: items of one Row share a line, whatever their own
// heights, and each starts at its slot, (Col - MinCol) x width / (MaxCol - MinCol + 1).
TEST_F(PageHeads, FootItemsOfOneRowShareALineFromTheirSlots) {
  TQdPageColontitles* Feet = Report.GetPageFooter();
  TQdPageColontitle* A = AddItem(Feet, "88", 0, 0);
  TQdPageColontitle* B = AddItem(Feet, "88", 2, 0);
  B->SetHeight(40); // the line is A's
  TQdPageColontitle* C = AddItem(Feet, "88", 1, 1);
  for (int32_t Ppi : {96, 600}) {
    SCOPED_TRACE(Ppi);
    auto Page = Draw(Ppi, 1);
    auto Expected = Blank(Ppi);
    const TRect F = Report.GetPageLayout()->GetFooterRect();
    const int32_t Slot = F.Width() / 3;
    TCanvas* Canvas = WithFont(*Expected, A->GetFont());
    const int32_t H0 = Canvas->TextHeight("88") * 3 / 2;
    const int32_t H1 = WithFont(*Expected, C->GetFont())->TextHeight("88") * 3 / 2;
    WriteText(Canvas, {F.Left, F.Top, F.Right, F.Top + H0}, 0, 0, "88", gaCenterLeft, true);
    WriteText(Canvas, {F.Left + 2 * Slot, F.Top, F.Right, F.Top + H0}, 0, 0, "88", gaCenterLeft,
              true);
    WriteText(Canvas, {F.Left + Slot, F.Top + H0, F.Right, F.Top + H0 + H1}, 0, 0, "88",
              gaCenterLeft, true);
    EXPECT_EQ(Differences(*Page, *Expected, F), 0);

    // The second item starts two thirds of the way across, on the first's line.
    TRect InkA = InkBounds(*Page, {F.Left, F.Top, F.Left + Slot, F.Top + H0}, clWhite);
    TRect InkB = InkBounds(*Page, {F.Left + 2 * Slot, F.Top, F.Right, F.Top + H0}, clWhite);
    ASSERT_FALSE(InkA.IsEmpty());
    EXPECT_EQ(InkB.Left - InkA.Left, 2 * Slot);
    EXPECT_EQ(InkB.Top, InkA.Top);
    EXPECT_EQ(InkB.Bottom, InkA.Bottom);
  }
}

// Heads stack up from the band's bottom, the last Row lowest; an item printed on the first
// page only leaves its line to the others on later pages. A right-aligned item ends at
// the band's right edge less the text margin.
TEST_F(PageHeads, HeadsStackUpFromTheBandsBottom) {
  TQdPageColontitles* Heads = Report.GetPageHeader();
  AddItem(Heads, "Row0", 0, 0)->SetHeight(12);
  TQdPageColontitle* Right = AddItem(Heads, "R", 1, 1);
  Right->SetHeight(12);
  Right->SetAlign(caRight);
  TQdPageColontitle* FirstOnly = AddItem(Heads, "Row2", 0, 2);
  FirstOnly->SetHeight(10);
  FirstOnly->SetPrintOnAllPages(false);
  Report.GetPageLayout()->SetLogicMargin(msHeader, 1.0); // room for three lines
  struct Case {
    int32_t PageIndex;
    int32_t Bottom0, Bottom1; // of the lines of rows 0 and 1, above the band's bottom
    bool Row2;
  } Cases[] = {{0, 22, 10, true}, {1, 12, 0, false}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.PageIndex);
    auto Page = Draw(96, C.PageIndex);
    auto Expected = Blank(96);
    const TRect H = Report.GetPageLayout()->GetHeaderRect();
    const int32_t Slot = H.Width() / 2; // columns 0 and 1
    TCanvas* Canvas = WithFont(*Expected, Heads->GetTitleItem(0)->GetFont());
    auto Line = [&](int32_t Left, int32_t Bottom, int32_t Height) {
      return TRect{Left, H.Bottom - Bottom - Height, H.Right, H.Bottom - Bottom};
    };
    WriteText(Canvas, Line(H.Left, C.Bottom0, 12), 0, 0, "Row0", gaCenterLeft, true);
    WriteText(Canvas, Line(H.Left + Slot, C.Bottom1, 12), 0, 0, "R", gaCenterRight, true);
    if (C.Row2) WriteText(Canvas, Line(H.Left, 0, 10), 0, 0, "Row2", gaCenterLeft, true);
    EXPECT_EQ(Differences(*Page, *Expected, H), 0);
    TRect Ink = InkBounds(*Page, Line(H.Left + Slot, C.Bottom1, 12), clWhite);
    EXPECT_LE(Ink.Right, H.Right - 2);
    EXPECT_GE(Ink.Right, H.Right - 4);
  }
}

// Titles stack down from the top of the header band, as high as their text unless they
// say; one printed on the first page only makes room for the next on later pages.
TEST_F(PageHeads, ATitleForTheFirstPageOnlyMovesTheNextUpLater) {
  TQdReportTitle* First = Report.GetTitles()->Add();
  First->SetCaption("首页标题");
  First->SetHeight(30);
  First->SetPrintOnAllPages(false);
  TQdReportTitle* Every = Report.GetTitles()->Add();
  Every->SetCaption("Every page");
  Every->SetAlign(haLeft);
  for (int32_t Ppi : {96, 600}) {
    SCOPED_TRACE(Ppi);
    for (int32_t PageIndex : {0, 1}) {
      SCOPED_TRACE(PageIndex);
      auto Page = Draw(Ppi, PageIndex);
      auto Expected = Blank(Ppi);
      const TRect Band = Report.GetPageLayout()->GetHeaderRect();
      int32_t Top = Band.Top;
      if (PageIndex == 0) {
        TCanvas* C = WithFont(*Expected, First->GetFont());
        DrawTextHelper().DrawText(C, {Band.Left, Top, Band.Right, Top + 30}, 0, 0, "首页标题",
                                  haCenter, vaCenter, false);
        Top += 30;
      }
      TCanvas* C = WithFont(*Expected, Every->GetFont());
      const int32_t Height =
          DrawTextHelper().CalcTextSize("Every page", Band, C->GetFont(), false, C).cy;
      EXPECT_GT(Height, Ppi / 12); // a 9-point line
      DrawTextHelper().DrawText(C, {Band.Left, Top, Band.Right, Top + Height}, 0, 0, "Every page",
                                haLeft, vaCenter, false);
      EXPECT_EQ(Differences(*Page, *Expected, Band), 0);
      // The second title's text lies in its own line and nothing is drawn below it.
      TRect Ink = InkBounds(*Page, {Band.Left, Top, Band.Right, Band.Bottom}, clWhite);
      ASSERT_FALSE(Ink.IsEmpty());
      EXPECT_LE(Ink.Bottom, Top + Height);
      EXPECT_LT(Ink.Left, Band.Left + Band.Width() / 4); // aligned left
    }
  }
}

} // namespace
