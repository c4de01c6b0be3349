// Formatted paste through the system clipboard (offscreen): a BIFF8 image (another
// grid's copy) gives the pasted cells their looks, merges and exact numbers through the
// grid's own paste and its events; an HTML table does the same for what it carries; an
// image that cannot be read falls back to the text.
#include "grid/control/Vkgrid.h"
#include "grid/workbook/GridWorkbook.h"
#include "platform/controls/Clipbrd.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvi;

namespace {

// Fills the clipboard in one or more formats, pastes into Target and compares cells, merges and
// event ranges. WatchPaste sizes Target to 10 by 10 and hooks both events, so it has to run before
// the paste for Before and After to record anything. Rectangles are left, top, right, bottom with
// both ends included, and the one-cell destinations grow to the size of what is pasted.
class FormattedPaste : public ::testing::Test {
protected:
  void SetUp() override { InstallWorkbookClipboard(); }
  TClipboard& Board = *Clipboard();
  TOrviGrid Target;
  std::vector<TRect> Before, After;

  void WatchPaste() {
    Target.SetColCount(10);
    Target.SetRowCount(10);
    // Allow is left as it came, so the handler only records the range and does not stop the paste.
    Target.OnBeforePaste = [this](TObject*, const TRect& R, bool& Allow) { Before.push_back(R); };
    Target.OnAfterPaste = [this](TObject*, const TRect& R) { After.push_back(R); };
  }
};

TEST_F(FormattedPaste, AnotherGridsCopyPastesWithLooksMergesAndExactNumbers) {
  TOrviGrid Source;
  Source.SetColCount(6);
  Source.SetRowCount(6);
  Source.GetCells(1, 1)->SetAsFloat(0.1 + 0.2); // its text reads back as 0.3
  Source.GetCells(1, 1)->GetStyle()->SetBgColor(clRed);
  Source.GetCells(1, 1)->GetFont()->SetStyle({fsBold});
  Source.GetCells(2, 1)->SetAsString("00123");
  // Format 49 is Excel's built-in text format; without a string cell, "00123" could come back as
  // the number 123.
  Source.GetCells(2, 1)->GetStyle()->SetFormatIndex(49);
  Source.GetCells(1, 2)->SetAsString("合并");
  Source.Merge(1, 2, 2, 3);
  Source.CopyToClipboard(TRect(1, 1, 2, 3));
  WatchPaste();
  Target.PasteFromClipboard(TRect(3, 4, 3, 4));
  // The copy is 2 columns by 3 rows, so a paste at (3, 4) covers (3, 4, 4, 6). The same shift of
  // +2 and +3 moves the merge (1, 2, 2, 3) to (3, 5, 4, 6).
  ASSERT_EQ(Before, (std::vector<TRect>{TRect(3, 4, 4, 6)}));
  EXPECT_EQ(After, Before);
  TQdCell* Number = Target.GetCells(3, 4);
  EXPECT_EQ(Number->GetAsFloat(), 0.1 + 0.2);
  EXPECT_EQ(Number->GetColor(), clRed);
  EXPECT_TRUE(Number->DisplayFont()->GetStyle().Contains(fsBold));
  EXPECT_EQ(Target.GetCells(4, 4)->GetValueType(), zvtString);
  EXPECT_EQ(Target.GetTexts(4, 4), "00123");
  ASSERT_EQ(Target.GetMergedCellCount(), 1);
  EXPECT_EQ(Target.GetMergedCellRanges(0), TRect(3, 5, 4, 6));
  EXPECT_EQ(Target.GetTexts(3, 5), "合并");
}

TEST_F(FormattedPaste, AnHtmlTablePastesWithItsLooksAndSpans) {
  Board.Open();
  // The text differs from the table on purpose of the check: pasted as text it would fill one row,
  // not the two expected below.
  Board.SetAsText("plain\ttext\r\n");
  Board.SetAsBytes(Board.RegisterClipboardFormat("text/html"),
                   "<html><body><table>"
                   "<tr><td bgcolor=\"#00ff00\"><b>粗</b></td><td align=\"right\">2.5</td></tr>"
                   "<tr><td colspan=\"2\"><i>wide</i></td></tr>"
                   "</table></body></html>");
  Board.Close();
  WatchPaste();
  Target.PasteFromClipboard(TRect(1, 1, 1, 1));
  EXPECT_EQ(Before, (std::vector<TRect>{TRect(1, 1, 2, 2)}));
  EXPECT_EQ(Target.GetTexts(1, 1), "粗");
  EXPECT_TRUE(Target.GetCells(1, 1)->DisplayFont()->GetStyle().Contains(fsBold));
  EXPECT_EQ(Target.GetCells(1, 1)->GetColor(), clLime);
  EXPECT_EQ(Target.GetCells(2, 1)->GetAsFloat(), 2.5);
  EXPECT_EQ(Target.GetCells(2, 1)->PeekStyle()->GetHorzAlign(), haRight);
  EXPECT_TRUE(Target.GetCells(1, 2)->DisplayFont()->GetStyle().Contains(fsItalic));
  ASSERT_EQ(Target.GetMergedCellCount(), 1);
  EXPECT_EQ(Target.GetMergedCellRanges(0), TRect(1, 2, 2, 2));
}

TEST_F(FormattedPaste, AnImageThatCannotBeReadLeavesThePasteToTheText) {
  Board.Open();
  Board.SetAsText("a\tb\r\n");
  Board.SetAsBytes(Board.RegisterClipboardFormat("BIFF8"), "no compound document");
  Board.Close();
  WatchPaste();
  Target.PasteFromClipboard(TRect(1, 1, 1, 1));
  EXPECT_EQ(Target.GetTexts(1, 1), "a");
  EXPECT_EQ(Target.GetTexts(2, 1), "b");
  // A single range means the unreadable image raised no event of its own before the text was
  // pasted.
  EXPECT_EQ(Before, (std::vector<TRect>{TRect(1, 1, 2, 1)}));
}

} // namespace
