/*
 * Checks the page geometry, the centimetre margins, the print bounds and the paper names that set
 * up a grid print, without opening a window or starting a job. A layout keeps its sizes in inches
 * and turns them into pixels with a resolution per axis, so most tests take one from LayoutAt, set
 * inches or pixels and read the other unit back. The later tests cover the two settings objects
 * and the paper code table. Each test builds its own objects, so their order does not matter.
 */
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvi;

namespace {
// X scales the horizontal measures and Y the vertical ones; unequal values show a mix-up of the
// two.
TQdPageLayout LayoutAt(int32_t X, int32_t Y) {
  TQdPageLayout L;
  L.SetPixedsPerInch(X, Y);
  return L;
}

// A new layout is A4 portrait with half-inch margins: at 96 dpi 793.92 x 1122.24 pixels
// round to 794 x 1122 and every margin is 48.
TEST(PageLayout, NewLayoutAt96DpiMeasuresA4) {
  TQdPageLayout L = LayoutAt(96, 96);
  EXPECT_EQ(L.GetPageWidth(), 794);
  EXPECT_EQ(L.GetPageHeight(), 1122);
  for (TQdMarginSide Side : {msLeft, msTop, msRight, msBottom, msHeader, msFooter})
    EXPECT_EQ(L.GetMargin(Side), 48) << int(Side);
  EXPECT_EQ(L.GetClientWidth(), 698);
  // The header and footer bands lie inside the top and bottom margins, so four bands of 48 leave
  // the height, 1122 - 192 = 930, while two leave the width.
  EXPECT_EQ(L.GetClientHeight(), 930);
  EXPECT_EQ(L.GetClientRect(), TRect(48, 96, 746, 1026));
  EXPECT_EQ(L.GetHeaderRect(), TRect(48, 48, 746, 96));
  EXPECT_EQ(L.GetFooterRect(), TRect(48, 1026, 746, 1074));
  EXPECT_EQ(L.GetOrientation(), poPortrait);
  EXPECT_TRUE(L.GetHorzAlignCenter());
  EXPECT_FALSE(L.GetVertAlignCenter());
}

// Distinct margins and resolutions show which resolution each side is measured in.
TEST(PageLayout, MarginLinesUseTheirOwnAxisResolution) {
  TQdPageLayout L = LayoutAt(100, 200);
  double Inches[] = {0.25, 0.5, 0.75, 1.0, 0.3, 0.2}; // left top right bottom header footer
  // The cast relies on the sides being numbered 0 to 5 in the order of Inches.
  for (int S = 0; S < 6; ++S) L.SetLogicMargin(TQdMarginSide(S), Inches[S]);
  // Page: 827 x 2338 pixels.
  struct Case {
    TQdMarginSide Side;
    int32_t Margin, Pos;
    // True for a line that runs across the page. Its distance is then measured with the vertical
    // resolution: the header's 0.3 inch at 200 dpi is 60 pixels, below a top margin of 100.
    bool Horz;
  } Cases[] = {
      {msLeft, 25, 25, false},        {msTop, 100, 100, true},
      {msRight, 75, 827 - 75, false}, {msBottom, 200, 2338 - 200, true},
      {msHeader, 60, 100 + 60, true}, {msFooter, 40, 2338 - 200 - 40, true},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(L.GetMargin(C.Side), C.Margin) << int(C.Side);
    EXPECT_EQ(L.GetMarginPos(C.Side), C.Pos) << int(C.Side);
    EXPECT_EQ(TQdPageLayout::IsHorz(C.Side), C.Horz) << int(C.Side);
  }
  EXPECT_EQ(L.GetClientWidth(), 827 - 25 - 75);
  EXPECT_EQ(L.GetClientHeight(), 2338 - 100 - 60 - 200 - 40);
}

// Pixel results round halves to even: 0.5 inch at 5 dpi is 2.5 -> 2, at 7 dpi 3.5 -> 4.
TEST(PageLayout, PixelsRoundHalvesToEven) {
  EXPECT_EQ(LayoutAt(5, 5).GetMargin(msLeft), 2);
  EXPECT_EQ(LayoutAt(7, 7).GetMargin(msTop), 4);
  TQdPageLayout L = LayoutAt(2, 2);
  L.SetLogicPageWidth(1.25);  // 2.5 pixels
  L.SetLogicPageHeight(1.75); // 3.5 pixels
  EXPECT_EQ(L.GetPageWidth(), 2);
  EXPECT_EQ(L.GetPageHeight(), 4);
}

TEST(PageLayout, SetMarginStoresInchesAndNeedsAResolution) {
  TQdPageLayout L = LayoutAt(300, 600);
  // The same 150 pixels give different inches: 150 / 300 = 0.5 on the horizontal axis, 150 / 600 =
  // 0.25 on the vertical one.
  L.SetMargin(msRight, 150);
  L.SetMargin(msFooter, 150);
  EXPECT_DOUBLE_EQ(L.GetLogicMargin(msRight), 0.5);
  EXPECT_DOUBLE_EQ(L.GetLogicMargin(msFooter), 0.25);
  // Without a resolution pixel sizes read as 0, but pixels cannot be turned back into inches, so
  // the setter throws and the stored half inch survives.
  TQdPageLayout Zero;
  EXPECT_EQ(Zero.GetPageWidth(), 0);
  EXPECT_EQ(Zero.GetMargin(msLeft), 0);
  EXPECT_EQ(Zero.GetClientRect(), TRect());
  EXPECT_THROW(Zero.SetMargin(msLeft, 10), EInvalidOperation);
  EXPECT_DOUBLE_EQ(Zero.GetLogicMargin(msLeft), 0.5);
}

TEST(PageLayout, LandscapeSwapsThePageOnceAndRefreshIgnoresOrientation) {
  TQdPageLayout L;
  L.SetOrientation(poLandscape);
  EXPECT_DOUBLE_EQ(L.GetLogicPageWidth(), 11.69);
  EXPECT_DOUBLE_EQ(L.GetLogicPageHeight(), 8.27);
  // Setting the orientation it already has must not swap the sides back.
  L.SetOrientation(poLandscape);
  EXPECT_DOUBLE_EQ(L.GetLogicPageWidth(), 11.69);
  EXPECT_DOUBLE_EQ(L.GetLogicPageHeight(), 8.27);
  L.SetOrientation(poPortrait);
  EXPECT_DOUBLE_EQ(L.GetLogicPageWidth(), 8.27);
  L.SetOrientation(poLandscape);
  // Refreshing restores the upright paper size but leaves the orientation at landscape, so the two
  // no longer agree.
  L.RefreshPageSize();
  EXPECT_DOUBLE_EQ(L.GetLogicPageWidth(), 8.27);
  EXPECT_DOUBLE_EQ(L.GetLogicPageHeight(), 11.69);
  EXPECT_EQ(L.GetOrientation(), poLandscape);
}

TEST(PageLayout, AssignCopiesGeometryButNotResolutionOrCentring) {
  TQdPageLayout Source = LayoutAt(600, 600);
  Source.SetLogicMargin(msHeader, 1.5);
  Source.SetOrientation(poLandscape);
  Source.SetHorzAlignCenter(false);
  Source.SetVertAlignCenter(true);
  // The source differs from this layout in resolution and in both centring flags, so a value
  // copied by mistake would show.
  TQdPageLayout Dest = LayoutAt(96, 72);
  Dest.Assign(&Source);
  EXPECT_DOUBLE_EQ(Dest.GetLogicMargin(msHeader), 1.5);
  EXPECT_DOUBLE_EQ(Dest.GetLogicPageWidth(), 11.69);
  EXPECT_EQ(Dest.GetOrientation(), poLandscape);
  EXPECT_EQ(Dest.GetPixelsPerInchX(), 96);
  EXPECT_EQ(Dest.GetPixelsPerInchY(), 72);
  EXPECT_TRUE(Dest.GetHorzAlignCenter());
  EXPECT_FALSE(Dest.GetVertAlignCenter());
  TQdPageMargins NotALayout;
  EXPECT_THROW(Dest.Assign(&NotALayout), EConvertError);
}

TEST(PageLayout, ResolutionsComeFromTheScreenOrTheCanvas) {
  int32_t X = 0, Y = 0;
  QdGetScreenPixelsPerInch(X, Y);
  EXPECT_EQ(X, ScreenPixelsPerInch());
  EXPECT_EQ(Y, ScreenPixelsPerInch());
  // A null canvas stands for the screen.
  EXPECT_EQ(WnGetPixelsPerInch(nullptr), (TSize{X, Y}));
  TCanvas Canvas;
  Canvas.SetPixelsPerInch(600);
  EXPECT_EQ(WnGetPixelsPerInch(&Canvas), (TSize{600, 600}));
}

// ---- the grid printer's set-up in centimetres

// The single-precision 1.27 cm is a hair under half an inch once divided by 2.54: it
// must still measure as the half inch at screen and printer resolutions.
TEST(PageMargins, DefaultsAreHalfAnInchAndAssignCopiesAllSix) {
  TQdPageMargins M;
  TQdPageLayout L;
  for (int S = 0; S < 6; ++S) {
    EXPECT_FLOAT_EQ(M.GetMargin(TQdMarginSide(S)), 1.27f);
    L.SetLogicMargin(TQdMarginSide(S), M.GetMargin(TQdMarginSide(S)) / 2.54);
    EXPECT_NEAR(L.GetLogicMargin(TQdMarginSide(S)), 0.5, 1e-7);
  }
  for (int32_t Ppi : {96, 300, 600, 1200}) {
    L.SetPixedsPerInch(Ppi, Ppi);
    // These resolutions are even, so Ppi / 2 is exact; at 1200 the product falls just short of 600
    // and has to be rounded, not cut.
    for (int S = 0; S < 6; ++S) EXPECT_EQ(L.GetMargin(TQdMarginSide(S)), Ppi / 2) << Ppi;
  }
  TQdPageMargins Other;
  for (int S = 0; S < 6; ++S) Other.SetMargin(TQdMarginSide(S), float(S + 1));
  M.Assign(&Other);
  for (int S = 0; S < 6; ++S) EXPECT_FLOAT_EQ(M.GetMargin(TQdMarginSide(S)), float(S + 1));
}

TEST(PrintGridBounds, DefaultsAndAssignLeaveTheTitlesAlone) {
  TQdPrintGridBounds B;
  EXPECT_EQ(B.GetTopRow(), 1);
  EXPECT_EQ(B.GetLeftCol(), 1);
  EXPECT_EQ(B.GetColCount(), -1);
  EXPECT_EQ(B.GetRowCount(), -1);
  EXPECT_EQ(B.GetTitleRows(), 0);
  EXPECT_EQ(B.GetTitleCols(), 0);
  TQdPrintGridBounds Other;
  Other.SetTopRow(3);
  Other.SetLeftCol(4);
  Other.SetColCount(5);
  Other.SetRowCount(6);
  // Set to non-zero values so that the zeros read from B below prove the titles were not copied.
  Other.SetTitleRows(2);
  Other.SetTitleCols(1);
  B.Assign(&Other);
  EXPECT_EQ(B.GetTopRow(), 3);
  EXPECT_EQ(B.GetLeftCol(), 4);
  EXPECT_EQ(B.GetColCount(), 5);
  EXPECT_EQ(B.GetRowCount(), 6);
  EXPECT_EQ(B.GetTitleRows(), 0);
  EXPECT_EQ(B.GetTitleCols(), 0);
}

TEST(PaperNames, CodesAndNamesMapBothWays) {
  struct Case {
    const char* Name;
    int32_t Code;
  } Cases[] = {
      {"psLetter", 1},     {"psA3", 8},  {"psA4", 9},
      {"psEnvInvite", 47}, {"psA2", 66}, {"psA3ExtraTransverse", 68},
      {"psUser", 256},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(StringToPaperSize(C.Name), C.Code) << C.Name;
    EXPECT_EQ(PaperSizeToString(C.Code), C.Name) << C.Code;
  }
  // Unknown names, including one with other capitals and a trailing space, give 256, the code of
  // psUser. An unknown code gives an empty name instead.
  for (const char* Unknown : {"psA0", "", "PSA4 "})
    EXPECT_EQ(StringToPaperSize(Unknown), 256) << Unknown;
  // 69 and 255 are the two ends of the gap between the last numbered paper and psUser.
  for (int32_t Code : {0, -1, 69, 255, 257}) EXPECT_EQ(PaperSizeToString(Code), "") << Code;
}

TEST(PaperNames, ValuesListEveryCodeInOrder) {
  std::vector<std::string> Names;
  GetPaperSizeValues([&](const std::string& Name) { Names.push_back(Name); });
  // Codes 1 to 68 plus psUser make 69 names. A name's index is its code less one, so index 47
  // holds code 48; the assertion stops the test before a short list is indexed.
  ASSERT_EQ(Names.size(), 69u);
  for (int32_t Code = 1; Code <= 68; ++Code)
    EXPECT_EQ(Names[size_t(Code - 1)], PaperSizeToString(Code));
  EXPECT_EQ(Names.back(), "psUser");
  EXPECT_EQ(Names[47], "psReserved48");
}
} // namespace
