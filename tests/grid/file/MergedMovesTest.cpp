// Rows and columns moved or exchanged around merged ranges: the ranges follow, no text
// ends up hidden under one, and whatever the grid holds survives its own file.
#include "grid/control/Vkgrid.h"
#include "grid/file/Qdgridfiler.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace orvi;

namespace {

constexpr int32_t Size = 8;

std::vector<TRect> Ranges(const TQdCustomGrid& G) {
  std::vector<TRect> R;
  for (int32_t I = 0; I < G.GetMergedCellCount(); ++I) R.push_back(G.GetMergedCellRanges(I));
  return R;
}

// Every text of the grid, row by row.
std::vector<std::string> Texts(TQdCustomGrid& G) {
  std::vector<std::string> T;
  for (int32_t Row = 0; Row < G.GetRowCount(); ++Row)
    for (int32_t Col = 0; Col < G.GetColCount(); ++Col) T.push_back(G.GetTexts(Col, Row));
  return T;
}

std::vector<std::string> Sorted(std::vector<std::string> T) {
  std::sort(T.begin(), T.end());
  return T;
}

// The first covered cell that holds a text, as "col,row"; empty when none.
std::string HiddenText(TQdCustomGrid& G) {
  for (const TRect& R : Ranges(G))
    for (int32_t Row = R.Top; Row <= R.Bottom; ++Row)
      for (int32_t Col = R.Left; Col <= R.Right; ++Col) {
        TQdCell* Cell;
        if ((Col != R.Left || Row != R.Top) && G.SeekCell(Col, Row, Cell) && !Cell->IsEmpty())
          return std::to_string(Col) + "," + std::to_string(Row);
      }
  return std::string();
}

// An 8 x 8 grid whose data cells say where they are ("col,row").
void Fill(TQdCustomGrid& G) {
  G.SetColCount(Size);
  G.SetRowCount(Size);
  for (int32_t Row = 1; Row < Size; ++Row)
    for (int32_t Col = 1; Col < Size; ++Col)
      G.SetTexts(Col, Row, std::to_string(Col) + "," + std::to_string(Row));
}

// The grid saved to a stream and loaded into a new one.
void Reload(TQdCustomGrid& G, TQdCustomGrid& Loaded) {
  TMemoryStream Stream;
  G.SaveToStream(Stream);
  Stream.SetPosition(0);
  Loaded.LoadFromStream(Stream);
}

struct TMoveCase {
  const char* Name;
  std::function<void(TQdCustomGrid&)> Move;
};

const TMoveCase Moves[] = {
    {"move row 5 to 2", [](TQdCustomGrid& G) { G.MoveRow(5, 2); }},
    {"move row 2 to 5", [](TQdCustomGrid& G) { G.MoveRow(2, 5); }},
    {"move row 3 to 2", [](TQdCustomGrid& G) { G.MoveRow(3, 2); }},
    {"move row 2 to 3", [](TQdCustomGrid& G) { G.MoveRow(2, 3); }},
    {"move row 6 to 4", [](TQdCustomGrid& G) { G.MoveRow(6, 4); }},
    {"move row 1 to 7", [](TQdCustomGrid& G) { G.MoveRow(1, 7); }},
    {"exchange rows 2 and 5", [](TQdCustomGrid& G) { G.ExchangeRow(2, 5); }},
    {"exchange rows 2 and 3", [](TQdCustomGrid& G) { G.ExchangeRow(2, 3); }},
    {"exchange rows 4 and 6", [](TQdCustomGrid& G) { G.ExchangeRow(4, 6); }},
    {"exchange rows 6 and 7", [](TQdCustomGrid& G) { G.ExchangeRow(6, 7); }},
    {"move column 3 to 1", [](TQdCustomGrid& G) { G.MoveCol(3, 1); }},
    {"move column 1 to 3", [](TQdCustomGrid& G) { G.MoveCol(1, 3); }},
    {"move column 2 to 1", [](TQdCustomGrid& G) { G.MoveCol(2, 1); }},
    {"move column 6 to 2", [](TQdCustomGrid& G) { G.MoveCol(6, 2); }},
};

// Inclusive: a 2 x 2 block, a row of three, a column of three.
const TRect Positions[] = {{1, 2, 2, 3}, {2, 1, 4, 1}, {1, 4, 1, 6}};

TEST(MergedMoves, EveryTextSurvivesTheMoveAndTheFile) {
  for (const TRect& At : Positions)
    for (const TMoveCase& M : Moves) {
      SCOPED_TRACE(std::string(M.Name) + " around (" + std::to_string(At.Left) + ", " +
                   std::to_string(At.Top) + ") - (" + std::to_string(At.Right) + ", " +
                   std::to_string(At.Bottom) + ")");
      TOrviGrid G;
      Fill(G);
      G.Merge(At);
      std::vector<std::string> Merged = Texts(G);
      M.Move(G);
      EXPECT_EQ(G.GetUnions()->CheckConsistency(), "");
      EXPECT_EQ(HiddenText(G), "");
      std::vector<std::string> Moved = Texts(G);
      EXPECT_EQ(Sorted(Moved), Sorted(Merged)); // a move loses nothing

      TOrviGrid Loaded;
      Reload(G, Loaded);
      EXPECT_EQ(Loaded.GetUnions()->CheckConsistency(), "");
      EXPECT_EQ(Ranges(Loaded), Ranges(G));
      EXPECT_EQ(Texts(Loaded), Moved);
    }
}

struct TFollowCase {
  const char* Name;
  std::function<void(TQdCustomGrid&)> Move;
  std::vector<TRect> Expected; // inclusive; empty when the range was split
  TPoint AnchorText;           // where the text "1,2" of the old anchor is now
};

// The moves of a filled grid around Merge(1, 2, 2, 3): the range follows a move as it
// follows a deletion at From and an insertion at To, and stays put for an exchange,
// which splits it when a text would come to lie under it.
TEST(MergedMoves, RangesFollowMovesAndStayForExchanges) {
  const TFollowCase Cases[] = {
      {"a row moved from below to above it",
       [](TQdCustomGrid& G) { G.MoveRow(5, 2); },
       {{1, 3, 2, 4}},
       {1, 3}},
      {"its anchor row moved below it",
       [](TQdCustomGrid& G) { G.MoveRow(2, 5); },
       {{1, 2, 2, 2}},
       {1, 5}},
      {"its rows swapped by a move",
       [](TQdCustomGrid& G) { G.MoveRow(3, 2); },
       {{1, 3, 2, 3}},
       {1, 3}},
      {"a column moved from its right to its left",
       [](TQdCustomGrid& G) { G.MoveCol(3, 1); },
       {{2, 2, 3, 3}},
       {2, 2}},
      {"a row moved inside, texts and all", [](TQdCustomGrid& G) { G.MoveRow(6, 3); }, {}, {1, 2}},
      {"its anchor row exchanged with a full row",
       [](TQdCustomGrid& G) { G.ExchangeRow(2, 5); },
       {},
       {1, 5}},
      {"its rows exchanged with each other",
       [](TQdCustomGrid& G) { G.ExchangeRow(2, 3); },
       {},
       {1, 3}},
      {"rows exchanged elsewhere",
       [](TQdCustomGrid& G) { G.ExchangeRow(5, 6); },
       {{1, 2, 2, 3}},
       {1, 2}},
  };
  for (const TFollowCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviGrid G;
    Fill(G);
    G.Merge(1, 2, 2, 3);
    C.Move(G);
    EXPECT_EQ(G.GetUnions()->CheckConsistency(), "");
    EXPECT_EQ(Ranges(G), C.Expected);
    EXPECT_EQ(G.GetTexts(C.AnchorText.X, C.AnchorText.Y), "1,2");
  }
}

// The loader applies ranges before cells: a cell the file holds under a range (written
// there by the application) comes back, instead of being emptied by the range.
TEST(MergedMoves, TheLoaderKeepsEveryCellTheFileHolds) {
  TOrviGrid G;
  G.SetTexts(1, 1, "anchor");
  G.Merge(1, 1, 2, 2);
  G.SetTexts(2, 2, "under");
  TOrviGrid Loaded;
  Reload(G, Loaded);
  EXPECT_EQ(Loaded.GetUnions()->CheckConsistency(), "");
  EXPECT_EQ(Ranges(Loaded), (std::vector<TRect>{{1, 1, 2, 2}}));
  EXPECT_EQ(Texts(Loaded), Texts(G));
  EXPECT_EQ(Loaded.GetTexts(2, 2), "under");
}

} // namespace
