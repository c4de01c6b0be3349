// The card grid over an in-memory data set: the card arithmetic, what reloading leaves
// in the cells and in the data set, the current card and the record following each
// other, typed card numbers, deletes, and each card painted from its own Card control.
#include "grid/data/Qddbcardgrids.h"

#include "grid/control/Selection.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/db/MemDataset.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace orvi {
namespace {

// The card grid with a clock the test sets.
class TClockedCards : public TOrviDBCardGrid {
public:
  using TOrviDBCardGrid::TOrviDBCardGrid;
  int64_t Now = 0;
  void Type(char32_t Key) { KeyPress(Key); }

protected:
  int64_t NowMs() const override { return Now; }
};

struct CardGrid : ::testing::Test {
  TMemDataset Items;
  TClockedCards Grid;

  void Fill(int Count, int Columns, int FixedCols = 0) {
    Items.FieldDefs().Add("id", ftInteger);
    Items.FieldDefs().Add("name", ftString, 20);
    Items.Open();
    for (int I = 1; I <= Count; ++I)
      Items.AppendRecord({Variant(I * 10), Variant("卡" + std::to_string(I))});
    Items.First();
    Grid.SetFixedColCount(FixedCols);
    Grid.SetColCount(Columns + FixedCols);
    Grid.GetCardFileds()->Add()->SetFieldName("id");
    Grid.GetCardFileds()->Add()->SetFieldName("name");
    Grid.SetDataSet(&Items);
  }
  int64_t Id(int32_t Col, int32_t Row) {
    Variant V = Grid.GetCellValues(Col, Row, "ID");
    return V.IsNull() ? -1 : V.AsInt64();
  }
};

TEST_F(CardGrid, SevenRecordsInThreeColumnsFillThreeRowsAndTheRestHoldsNothing) {
  Fill(7, 3);
  Items.SetRecNo(4);
  Grid.ReloadAll();
  EXPECT_EQ(Grid.GetRowCount(), 3);
  EXPECT_EQ(Items.GetRecNo(), 4); // reloading leaves the data set where it was
  EXPECT_FALSE(Items.Eof());
  struct {
    int32_t Col, Row;
    int64_t Id;
  } Cells[] = {{0, 0, 10}, {2, 0, 30}, {0, 1, 40}, {0, 2, 70}, {1, 2, -1}, {2, 2, -1}};
  for (auto& C : Cells) EXPECT_EQ(Id(C.Col, C.Row), C.Id) << C.Col << "," << C.Row;
  EXPECT_EQ(Grid.GetCellValues(0, 0, "Name").AsString(), "卡1"); // any letter case
  EXPECT_TRUE(Grid.GetCellValues(0, 0, "price").IsNull());
  EXPECT_TRUE(Grid.GetCellValues(9, 9, "id").IsNull());
  // Neither a click on an empty cell nor a card number beyond the last moves anything.
  Grid.GetSelection()->SetCurrent({2, 2});
  Grid.SetSelectIndex(9);
  EXPECT_EQ(Grid.GetSelectIndex(), 4);
  EXPECT_EQ(Items.GetRecNo(), 4);
}

TEST_F(CardGrid, WithAFixedColumnRecordFiveLiesInColumnOneOfTheSecondRow) {
  Fill(8, 4, 1);
  EXPECT_EQ(Grid.CellOfRecord(5), (TPoint{1, 1}));
  EXPECT_EQ(Id(1, 1), 50);
  EXPECT_EQ(Grid.RecordOfCell({1, 1}), 5);
}

TEST_F(CardGrid, TheCurrentCardAndTheRecordFollowEachOther) {
  Fill(9, 3);
  Grid.GetSelection()->SetCurrent({1, 1});
  EXPECT_EQ(Grid.GetSelectIndex(), 5);
  EXPECT_EQ(Items.GetRecNo(), 5);
  Items.SetRecNo(8);
  EXPECT_EQ(Grid.GetSelection()->GetCurrent(), (TPoint{1, 2}));
  Grid.SetSelectIndex(3);
  EXPECT_EQ(Items.GetRecNo(), 3);
}

TEST_F(CardGrid, TypedDigitsWithinHalfASecondMakeOneCardNumber) {
  Fill(20, 4);
  struct {
    char32_t Key;
    int64_t At;
    int32_t Card;
  } Keys[] = {{U'1', 1000, 1}, {U'2', 1300, 12}, {U'2', 2400, 2}, {U'x', 2500, 2}, {U'7', 2600, 7}};
  for (auto& K : Keys) {
    Grid.Now = K.At;
    Grid.Type(K.Key);
    EXPECT_EQ(Grid.GetSelectIndex(), K.Card) << K.At;
  }
  EXPECT_EQ(Items.GetRecNo(), 7);
}

TEST_F(CardGrid, ADeleteMovesTheLaterCardsUp) {
  Fill(7, 3);
  Items.SetRecNo(3);
  Items.Delete();
  EXPECT_EQ(Id(2, 0), 40);
  EXPECT_EQ(Id(2, 1), 70);
  EXPECT_EQ(Id(0, 2), -1);
  EXPECT_EQ(Grid.GetRowCount(), 2);
  EXPECT_EQ(Grid.GetSelectIndex(), Items.GetRecNo());
}

// Each card's colour, chosen by OnUpdateCard from its record, shows in its own cell.
TEST_F(CardGrid, EachCardIsPaintedFromTheCardAsOnUpdateCardFilledIt) {
  TForm Form;
  Form.SetBounds(50, 50, 300, 260);
  auto* Card = new TPanel(&Form);
  Card->SetParent(&Form);
  Card->SetBounds(200, 200, 30, 30);
  auto* View = new TOrviDBCardGrid(&Form);
  View->SetParent(&Form);
  View->SetBounds(0, 0, 280, 240);
  View->SetColor(clWhite);
  View->SetCard(Card);
  EXPECT_EQ(Card->GetLeft(), 0);
  EXPECT_EQ(Card->GetWidth(), 30);
  Items.FieldDefs().Add("id", ftInteger);
  Items.Open();
  for (int I = 1; I <= 5; ++I) Items.AppendRecord({Variant(I)});
  View->SetColCount(3);
  View->GetSelection()->SetVisible(false);
  View->GetCardFileds()->Add()->SetFieldName("id");
  const TColor Colours[] = {clRed, clLime, clBlue, clYellow, clFuchsia};
  View->OnUpdateCard = [&](TObject*, int32_t Col, int32_t Row) {
    Card->SetColor(Colours[View->GetCellValues(Col, Row, "id").AsInt64() - 1]);
  };
  View->SetDataSet(&Items);
  Form.Show();
  Application()->ProcessMessages();
  TBitmap B(280, 240);
  View->PaintTo(B.GetCanvas(), 0, 0);
  for (int K = 1; K <= 6; ++K) {
    TPoint C = View->CellOfRecord(K);
    int32_t X = View->CalcLeft(C.X) + 30, Y = View->CalcTop(C.Y) + 30;
    EXPECT_EQ(B.GetPixel(X, Y), K <= 5 ? Colours[K - 1] : clWhite) << "card " << K;
  }
  EXPECT_LT(Card->GetWidth(), View->GetDefaultColWidth()); // sized to the cell's inside
}

} // namespace
} // namespace orvi
