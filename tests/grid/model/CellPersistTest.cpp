/*
 * These tests move a cell's content between cells, through a stream with SaveProperty and
 * LoadProperty, directly with Assign and CopyStyle, or by property name. A saved cell is a run of
 * name and value pairs closed by a list end, and an empty cell is a single marker. Loading must
 * consume exactly what saving wrote, because cells follow one another in the same stream. It must
 * also leave the target unchanged when the input is bad.
 */
#include "grid/control/Vkgrid.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {
// A small grid whose cell (2, 1) is a currency amount anchoring a 2 x 3 range in red
// bold type, with application data.
struct TSourceGrid {
  TOrviGrid G;
  int Data = 0;
  TQdCell* Cell;
  TSourceGrid() {
    G.SetColCount(8);
    G.SetRowCount(8);
    Cell = G.GetCells(2, 1);
    Cell->GetStyle()->SetFormatIndex(5);
    Cell->GetStyle()->SetBgColor(clRed);
    Cell->GetFont()->SetStyle(TFontStyles{fsBold});
    Cell->SetText("1234.5");
    Cell->SetData(&Data);
    G.Merge(2, 1, 3, 3);
  }
};

// The span is left out because its position differs from target to target, so callers check it
// themselves.
void ExpectCurrencyCell(TQdCell* Cell) {
  EXPECT_EQ(Cell->GetValueType(), zvtNumber);
  EXPECT_DOUBLE_EQ(Cell->GetAsFloat(), 1234.5);
  EXPECT_EQ(Cell->GetText(), "￥1,235 ");
  EXPECT_EQ(Cell->PeekStyle()->GetBgColor(), clRed);
  EXPECT_TRUE(Cell->DisplayFont()->GetStyle().Contains(fsBold));
}

TEST(CellPersist, SavedPairsLoadBackIntoAnotherCell) {
  TSourceGrid Source;
  TMemoryStream Stream;
  TWriter Writer(Stream);
  Source.Cell->SaveProperty(Writer);
  Stream.SetPosition(0);

  TOrviGrid G;
  G.SetColCount(8);
  G.SetRowCount(8);
  G.GetCells(1, 1)->GetStyle()->SetFormatIndex(5);
  TReader Reader(Stream);
  G.GetCells(1, 1)->LoadProperty(Reader);
  // Loading must stop right behind the closing marker. A byte left over or read too far would
  // shift whatever follows in a longer stream.
  EXPECT_EQ(Stream.GetPosition(), Stream.GetSize());
  TQdCell* Cell = G.GetCells(1, 1);
  EXPECT_EQ(Cell->GetValueType(), zvtNumber); // not the string "￥1,235 "
  EXPECT_DOUBLE_EQ(Cell->GetAsFloat(), 1234.5);
  // The span travels as a size, 2 by 3, and is laid out from the new anchor. This rectangle names
  // the last column and row themselves, unlike GetBounds, which ends one past them.
  EXPECT_EQ(G.GetMergedCellRanges(0), TRect(1, 1, 2, 3));
}

TEST(CellPersist, AnEmptyCellKeepsTheStreamInStep) {
  TOrviGrid G;
  TMemoryStream Stream;
  TWriter Writer(Stream);
  G.GetCells(1, 1)->SaveProperty(Writer); // empty: the marker alone
  G.SetTexts(1, 2, "after");
  G.GetCells(1, 2)->SaveProperty(Writer);
  // The number behind both cells is a probe: it reads back as 77 only if each load consumed its
  // own bytes and no more.
  Writer.WriteInteger(77);
  EXPECT_EQ(Stream.Memory()[0], vaNull);

  Stream.SetPosition(0);
  TReader Reader(Stream);
  TOrviGrid Target;
  Target.SetTexts(1, 1, "kept");
  // Cells must be loaded in the order they were saved, since the stream does not tell this test
  // which cell comes next.
  Target.GetCells(1, 1)->LoadProperty(Reader);
  Target.GetCells(1, 2)->LoadProperty(Reader);
  EXPECT_EQ(Reader.ReadInteger(), 77);
  EXPECT_EQ(Target.GetTexts(1, 1), "kept"); // nothing stored, nothing assigned
  EXPECT_EQ(Target.GetTexts(1, 2), "after");
}

TEST(CellPersist, UnknownPropertiesAreSkippedAndBadListsChangeNothing) {
  TMemoryStream Stream;
  TWriter Writer(Stream);
  // No cell property has this name, so the reader must step over its whole value, here a nested
  // list, to find the Text pair behind it.
  Writer.WriteStr("Colour");
  Writer.WriteListBegin(); // a value of any shape
  Writer.WriteInteger(1);
  Writer.WriteListEnd();
  Writer.WriteStr("Text");
  Writer.WriteString("42");
  Writer.WriteListEnd();
  Stream.SetPosition(0);
  TOrviGrid G;
  TReader Reader(Stream);
  G.GetCells(1, 1)->LoadProperty(Reader);
  EXPECT_EQ(G.GetTexts(1, 1), "42");

  // Truncated after the first pair, and a width that is no number.
  const auto Truncated = [] {
    auto S = std::make_unique<TMemoryStream>();
    TWriter W(*S);
    W.WriteStr("Text");
    W.WriteString("new");
    return S;
  };
  // The Text pair is good and only the later Width is bad. A loader that assigned each pair as it
  // read it would already have stored "new".
  const auto BadWidth = [] {
    auto S = std::make_unique<TMemoryStream>();
    TWriter W(*S);
    W.WriteStr("Text");
    W.WriteString("new");
    W.WriteStr("Width");
    W.WriteString("wide");
    W.WriteListEnd();
    return S;
  };
  // Both loads aim at the cell holding "42", so a partly applied list would show in the text or as
  // a merged range.
  for (auto& Bad : {Truncated(), BadWidth()}) {
    Bad->SetPosition(0);
    TReader BadReader(*Bad);
    EXPECT_THROW(G.GetCells(1, 1)->LoadProperty(BadReader), EReadError);
    EXPECT_EQ(G.GetTexts(1, 1), "42");
    EXPECT_EQ(G.GetMergedCellCount(), 0);
  }
}

TEST(CellPersist, AssignTakesValueSpanStyleAndFont) {
  TSourceGrid Source;
  TQdCell* Target = Source.G.GetCells(5, 5);
  Target->Assign(Source.Cell);
  ExpectCurrencyCell(Target);
  // The 2 by 3 size is laid out from (5, 5), covering columns 5 to 6 and rows 5 to 7.
  EXPECT_EQ(Target->GetBounds(), TRect(5, 5, 7, 8));
  EXPECT_EQ(Target->GetData(), nullptr); // application data stays with its cell

  TQdCell* StyleOnly = Source.G.GetCells(1, 5);
  StyleOnly->SetText("x");
  StyleOnly->CopyStyle(Target);
  EXPECT_EQ(StyleOnly->GetText(), "x");
  EXPECT_EQ(StyleOnly->PeekStyle()->GetBgColor(), clRed);
  EXPECT_EQ(StyleOnly->GetBounds(), TRect(1, 5, 3, 8)); // the span too
  EXPECT_EQ(Source.G.GetUnions()->CheckConsistency(), "");

  // A plain cell copied over a styled one takes the defaults back.
  TQdCell* Plain = Source.G.GetCells(7, 1);
  // The target still anchors a merged range here. Taking over the plain cell's width of 1 must
  // dissolve it.
  Target->Assign(Plain);
  EXPECT_TRUE(Target->IsEmpty());
  EXPECT_TRUE(Target->PeekStyle()->GetIsDefault());
  EXPECT_TRUE(Target->GetParentFont());
  EXPECT_FALSE(Target->DisplayFont()->GetStyle().Contains(fsBold));
  EXPECT_EQ(Target->GetWidth(), 1);
}

// Text set by name is parsed as SetText would parse it, so "2.5" becomes a number. Width 2 counts
// as stored because it differs from the default of 1, while the untouched Height does not.
TEST(CellPersist, PublishedPropertiesByName) {
  TOrviGrid G;
  TQdCell* Cell = G.GetCells(1, 1);
  ASSERT_NE(GetPropInfo(Cell, "Text"), nullptr);
  GetPropInfo(Cell, "Text")->Set(*Cell, Variant("2.5"));
  GetPropInfo(Cell, "Width")->Set(*Cell, Variant(2));
  EXPECT_DOUBLE_EQ(Cell->GetAsFloat(), 2.5);
  EXPECT_EQ(Cell->GetWidth(), 2);
  EXPECT_TRUE(GetPropInfo(Cell, "Width")->IsStored(*Cell));
  EXPECT_FALSE(GetPropInfo(Cell, "Height")->IsStored(*Cell));
  EXPECT_EQ(GetClass("TQdCell"), TQdCell::StaticClass());
}

} // namespace
