// The grid's copy, cut and paste through the real QClipboard (offscreen, in-process):
// texts round-trip, the exact bytes other programs read, real keys on the grid and on
// its editor, refusals, locked cells, clipping, and the block commands that must leave
// the user's clipboard alone.
#include "GridForm.h"

#include "grid/control/CellEditors.h"
#include "grid/control/VkEditor.h"
#include "grid/control/Vkclipbrd.h"
#include "platform/controls/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvi::test {
namespace {

// Put on the clipboard before a command runs. Finding it there afterwards proves that the command
// wrote nothing, which an empty clipboard could not show.
const std::string Sentinel = "the user's own clipboard text";

// Other programs see these bytes under text/plain.
std::string SystemTextBytes() {
  // Reading the raw data rather than text() keeps line ends and the UTF-8 encoding open to an
  // exact comparison.
  QByteArray B = QGuiApplication::clipboard()->mimeData()->data("text/plain");
  return std::string(B.constData(), static_cast<size_t>(B.size()));
}

// ASSERT_EQ needs a function returning void and leaves just this helper, so a mismatch marks the
// test as failed but the caller runs on.
void SetSystemText(const std::string& Text) {
  Clipboard()->SetAsText(Text);
  ASSERT_EQ(QGuiApplication::clipboard()->text().toStdString(), Text);
}

// What a cell holds, as the user and the editor see it.
std::string Content(TQdCustomGrid& G, int32_t Col, int32_t Row) {
  // Joins edit text, shown text and a number mark, so one comparison catches a change in any of
  // the three. An empty cell without a number gives "|", a plain text cell "2,1|2,1".
  TQdCell* C = G.GetCells(Col, Row);
  return C->GetEditText() + "|" + C->GetText() + (C->IsNumberValue() ? "|number" : "");
}

// Right and Bottom are part of the range here, so {1, 1, 2, 2} yields four entries, row by row:
// (1,1), (2,1), (1,2), (2,2).
std::vector<std::string> Contents(TQdCustomGrid& G, const TRect& R) {
  std::vector<std::string> V;
  for (int32_t Row = R.Top; Row <= R.Bottom; ++Row)
    for (int32_t Col = R.Left; Col <= R.Right; ++Col) V.push_back(Content(G, Col, Row));
  return V;
}

// 6 x 6 cells (one fixed row and column) with a text in every data cell ("c,r").
void FillTexts(TQdCustomGrid& G) {
  // The counts include the header row and column, so data indexes run from 1 to 5 and a paste
  // reaching index 6 is out of the grid.
  G.SetColCount(6);
  G.SetRowCount(6);
  for (int32_t R = 1; R < 6; ++R)
    for (int32_t C = 1; C < 6; ++C) G.SetTexts(C, R, std::to_string(C) + "," + std::to_string(R));
}

struct FilledGrid {
  TOrviGrid G;
  FilledGrid() { FillTexts(G); }
};
} // namespace

TEST(GridClipboard, ATableOfTextsRoundTripsEqualThroughTheSystemClipboard) {
  // Each text tries something a tab-separated format can lose: separators and line ends inside a
  // value, quotes, outer spaces, emptiness, or a look that could be read as a number, date or
  // time.
  const std::vector<std::string> Texts = {
      "tab\tinside",     "crlf\r\nline", "lone\rcr",    "lone\nlf", "say \"hi\"",
      "\"leading quote", "12\" pipe",    "two  spaces", " lead",    "",
      "中文 表格",       "1,234.50",     "-0.5",        "1e3",      "2027-01-02",
      "13:45",           "x\r\n\r\n",    "\"\"",        "trail\t"};
  auto Fill = [&](TOrviGrid& G) {
    G.SetColCount(5);
    // The 19 texts take rows 1 to 19; the two extra rows are the header and one spare row below
    // the block.
    G.SetRowCount(static_cast<int32_t>(Texts.size()) + 2);
    // Both grids need this format, because Contents compares shown texts too, while the clipboard
    // carries the edit texts.
    G.GetCols(4)->GetStyle()->SetFormatIndex(4); // shows thousands, keeps the number
  };
  TOrviGrid Source, Target;
  Fill(Source);
  Fill(Target);
  for (size_t I = 0; I < Texts.size(); ++I) {
    int32_t Row = static_cast<int32_t>(I) + 1;
    Source.SetTexts(1, Row, Texts[I]);
    // Shifting by five puts different troublesome texts side by side: row 1 pairs the inner tab
    // with the leading quote. The modulo wraps the last five rows back to the start of the list.
    Source.SetTexts(2, Row, Texts[(I + 5) % Texts.size()]);
    Source.SetTexts(3, Row, "end"); // the last row holds something
    // to_string writes six decimals, so row 2 receives "1234.500000" and must show as "1,234.50"
    // once pasted.
    Source.SetTexts(4, Row, std::to_string(1234.5 * static_cast<double>(I)));
  }
  const TRect All(1, 1, 4, static_cast<int32_t>(Texts.size()));
  Source.CopyToClipboard(All);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            GetRangeText(Source, All, tsEditText, true));
  // The target is a single cell; the pasted block's size has to come from the text, which the
  // selection check below confirms.
  Target.PasteFromClipboard({1, 1, 1, 1});
  EXPECT_EQ(Contents(Target, All), Contents(Source, All));
  EXPECT_EQ(Target.GetTexts(4, 2), "1,234.50");
  EXPECT_EQ(Target.GetSelection()->GetRange(), All);
}

TEST(GridClipboard, TwoByTwoCopiesAsExactBytes) {
  TOrviGrid G;
  G.SetTexts(1, 1, "a b");
  G.SetTexts(2, 1, "say \"hi\"");
  G.SetTexts(1, 2, "中");
  G.SetTexts(2, 2, "7");
  G.CopyToClipboard({1, 1, 2, 2});
  // The value with a space and the one with quotes are wrapped in quotes, with inner quotes
  // doubled, while the other two stay bare. Every row ends in CRLF, the last one included, and the
  // Chinese character is three UTF-8 bytes.
  EXPECT_EQ(SystemTextBytes(), "\"a b\"\t\"say \"\"hi\"\"\"\r\n\xE4\xB8\xAD\t7\r\n");
  // Without a workbook bridge the copy is text only.
  EXPECT_FALSE(Clipboard()->HasFormat(Clipboard()->RegisterClipboardFormat("BIFF8")));
}

TEST(GridClipboard, TheWorkbookImageJoinsTheTextInOneTransaction) {
  TOrviGrid G;
  G.SetTexts(1, 1, "x");
  TRect Asked;
  // The hook is static and so shared by all grids. It records the range it is asked for and
  // answers with recognisable bytes.
  TQdCustomGrid::ExcelClipboardImage = [&](TQdCustomGrid&, const TRect& R) {
    Asked = R;
    // The explicit length keeps the final zero byte, which a plain C string conversion would cut
    // off.
    return std::string("\x09\x08\x10\0", 4);
  };
  int Changes = 0;
  // Counts clipboard changes: writing the text and the image in two steps would signal twice, and
  // the second write could replace the first.
  auto Connection =
      QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [&] { ++Changes; });
  G.CopyToClipboard({1, 1, 1, 1});
  // The clipboard outlives this test, so a connection left in place would later write to the dead
  // local Changes.
  QObject::disconnect(Connection);
  // The hook refers to the local Asked, and the copies in other tests expect text alone, so it has
  // to be cleared before the test ends.
  TQdCustomGrid::ExcelClipboardImage = nullptr;
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Asked, TRect(1, 1, 1, 1));
  EXPECT_EQ(SystemTextBytes(), "x\r\n");
  QByteArray B = QGuiApplication::clipboard()->mimeData()->data(
      "application/x-openoffice-biff-8;windows_formatname=\"Biff8\"");
  EXPECT_EQ(std::string(B.constData(), static_cast<size_t>(B.size())),
            std::string("\x09\x08\x10\0", 4));
}

TEST(GridClipboard, PastingWritesFromTheTopLeftClipsAtTheCountsAndSelects) {
  struct TCase {
    const char* Name;
    std::string Text;
    // Both ranges include their last column and row. A 3 x 2 block pasted at (4,5) would reach
    // column 6 and row 6, so just "a" and "b" land and Written ends at (5,5).
    TRect Target, Written;         // Written: the selection afterwards
    // Row 5 is the last row of the grid, so it shows both the clipping and which neighbours of the
    // block kept their texts.
    std::vector<std::string> Row5; // columns 3 .. 5 of row 5 afterwards
  } Cases[] = {
      {"3 x 2 into one cell",
       "a\tb\tc\r\nd\te\tf\r\n",
       {3, 4, 3, 4},
       {3, 4, 5, 5},
       {"d", "e", "f"}},
      {"a larger target takes the block's size",
       "a\r\n",
       {3, 5, 5, 5},
       {3, 5, 3, 5},
       {"a", "4,5", "5,5"}},
      {"beyond the counts is dropped",
       "a\tb\tc\r\nd\te\tf",
       {4, 5, 4, 5},
       {4, 5, 5, 5},
       {"3,5", "a", "b"}},
      {"an empty value empties the cell", "\tx", {3, 5, 3, 5}, {3, 5, 4, 5}, {"", "x", "5,5"}},
  };
  for (const TCase& C : Cases) {
    FilledGrid F;
    SetSystemText(C.Text);
    F.G.PasteFromClipboard(C.Target);
    EXPECT_EQ(F.G.GetSelection()->GetRange(), C.Written) << C.Name;
    std::vector<std::string> Row;
    for (int32_t Col = 3; Col <= 5; ++Col) Row.push_back(F.G.GetTexts(Col, 5));
    EXPECT_EQ(Row, C.Row5) << C.Name;
    EXPECT_EQ(F.G.GetColCount(), 6) << C.Name; // the grid does not grow
    EXPECT_EQ(F.G.GetRowCount(), 6) << C.Name;
  }
  FilledGrid F;
  SetSystemText("");
  F.G.PasteFromClipboard({1, 1, 1, 1}); // an empty clipboard pastes nothing
  EXPECT_EQ(F.G.GetTexts(1, 1), "1,1");
}

TEST(GridClipboard, RefusalsAndAllowEditOffChangeNothing) {
  // Taking a pointer to member lets one helper build the refusing setup for each of the four
  // events, which share a signature.
  auto Refuse = [](TVkGridQueryEvent TQdCustomGrid::*Event) {
    return [Event](TQdCustomGrid& G) {
      G.*Event = [](TObject*, const TRect&, bool& A) { A = false; };
    };
  };
  struct TCase {
    const char* Name;
    std::function<void(TQdCustomGrid&)> Setup;
    // The two differ because a cut asks OnCut and not OnCopy: refusing OnCopy still lets a cut
    // reach the clipboard.
    bool CopyCopies, CutCopies; // whether the clipboard gets the copy, the cut's text
    bool PasteRefused;
  } Cases[] = {
      {"OnCopy refuses", Refuse(&TQdCustomGrid::OnCopy), false, true, false},
      {"OnCut refuses", Refuse(&TQdCustomGrid::OnCut), true, false, false},
      {"OnPaste refuses", Refuse(&TQdCustomGrid::OnPaste), true, true, true},
      {"OnBeforePaste refuses", Refuse(&TQdCustomGrid::OnBeforePaste), true, true, true},
      {"AllowEdit off", [](TQdCustomGrid& G) { G.SetAllowEdit(false); }, true, true, true},
  };
  for (const TCase& C : Cases) {
    FilledGrid F;
    const TRect All(1, 1, 5, 5);
    std::vector<std::string> Before = Contents(F.G, All);
    C.Setup(F.G);
    SetSystemText(Sentinel);
    F.G.CopyToClipboard({1, 1, 1, 1});
    EXPECT_EQ(Clipboard()->GetAsText(), C.CopyCopies ? "1,1\r\n" : Sentinel) << C.Name;
    // The copy above may have replaced the sentinel, so it is set again to judge the cut by
    // itself.
    SetSystemText(Sentinel);
    F.G.CutToClipboard({4, 4, 4, 4});
    EXPECT_EQ(Clipboard()->GetAsText(), C.CutCopies ? "4,4\r\n" : Sentinel) << C.Name;
    // A cut with editing off still copies its text but must leave the cell filled, so clearing
    // needs both conditions.
    bool CutCleared = C.CutCopies && F.G.GetAllowEdit();
    EXPECT_EQ(F.G.GetTexts(4, 4), CutCleared ? "" : "4,4") << C.Name;
    // Puts back what a successful cut removed; otherwise the comparison with Before would fail for
    // a reason unrelated to the paste.
    F.G.SetTexts(4, 4, "4,4");
    SetSystemText("p\tq");
    F.G.PasteFromClipboard({2, 2, 2, 2});
    EXPECT_EQ(F.G.GetTexts(2, 2), C.PasteRefused ? "2,2" : "p") << C.Name;
    if (C.PasteRefused) {
      EXPECT_EQ(Contents(F.G, All), Before) << C.Name;
    }
  }
}

TEST(GridClipboard, ACutClearsOnlyEditableCellsAndCopiesThemAll) {
  FilledGrid F;
  // The block holds one plain cell (1,1), one locked by its style (2,1), one coloured (1,2) and
  // one refused by the handler (2,2). All four are copied, but just the first and third are
  // emptied.
  F.G.GetCells(2, 1)->GetStyle()->SetOptions(TQdCellOptions{gcoLocked});
  F.G.GetCells(1, 2)->SetColor(clRed);
  F.G.OnCellCanEdit = [](TObject*, TPoint P, bool& Allow) { Allow = P != TPoint(2, 2); };
  F.G.CutToClipboard({1, 1, 2, 2});
  EXPECT_EQ(SystemTextBytes(), "1,1\t2,1\r\n1,2\t2,2\r\n");
  EXPECT_EQ(Contents(F.G, {1, 1, 2, 2}),
            (std::vector<std::string>{"|", "2,1|2,1", "|", "2,2|2,2"}));
  EXPECT_EQ(F.G.GetCells(1, 2)->GetColor(), clRed); // values go, styles stay
  // Pasting leaves locked cells as they are too.
  SetSystemText("a\tb");
  // The block covers (1,1) and the locked (2,1): "a" is written and "b" is dropped, which gives
  // "a" followed by "2,1".
  F.G.PasteFromClipboard({1, 1, 1, 1});
  EXPECT_EQ(F.G.GetTexts(1, 1) + F.G.GetTexts(2, 1), "a2,1");
}

TEST(GridClipboard, PastingRunsInPastingStateRestoredWhenACellFails) {
  FilledGrid F;
  std::vector<TGridState> States;
  std::vector<TRect> After;
  // The state is sampled inside the event, since it is back to normal by the time the paste
  // returns. Two pasted cells give two entries, whereas OnAfterPaste fires once for the whole
  // block.
  F.G.OnCellTextChanged = [&](TObject*, int32_t, int32_t) { States.push_back(F.G.GetGridState()); };
  F.G.OnAfterPaste = [&](TObject*, const TRect& R) { After.push_back(R); };
  SetSystemText("a\tb");
  F.G.PasteFromClipboard({1, 1, 1, 1});
  EXPECT_EQ(States, (std::vector<TGridState>{gsPasting, gsPasting}));
  EXPECT_EQ(After, (std::vector<TRect>{{1, 1, 2, 1}}));
  EXPECT_EQ(F.G.GetGridState(), gsNormal);

  // Column 1 passes and column 2 throws, so the failure comes in the middle of a block.
  F.G.OnCellTextChanging = [](TObject*, TPoint P, std::string&, bool&) {
    if (P.X == 2) throw std::runtime_error("refused");
  };
  SetSystemText("c\td");
  EXPECT_THROW(F.G.PasteFromClipboard({1, 3, 1, 3}), std::runtime_error);
  EXPECT_EQ(F.G.GetGridState(), gsNormal);
  // The cell written before the exception keeps its new text: a failed paste restores the state
  // but does not undo the cells.
  EXPECT_EQ(F.G.GetTexts(1, 3), "c");

  TVkSheet* Seen = nullptr;
  TRect SeenRange;
  F.G.OnCellTextChanging = nullptr;
  F.G.OnCustomPaste = [&](TObject*, const TRect& R, TVkSheet* Sheet) {
    Seen = Sheet;
    SeenRange = R;
    EXPECT_EQ(F.G.GetGridState(), gsPasting);
  };
  SetSystemText("e\tf\r\ng\th\r\n");
  F.G.PasteFromClipboard({3, 3, 3, 3});
  ASSERT_NE(Seen, nullptr);
  // The sheet counts from zero at the block's corner, so (1, 1) is the second row's second value,
  // while SeenRange is in grid coordinates.
  EXPECT_EQ(Seen->GetValues(1, 1), "h");
  EXPECT_EQ(SeenRange, TRect(3, 3, 4, 4));
  EXPECT_EQ(F.G.GetTexts(3, 3), "3,3"); // the handler did the whole work
}

TEST(GridClipboard, BlockCommandsKeepTheClipboardAndFireTheEvents) {
  struct TCase {
    const char* Name;
    void (*Run)(TQdCustomGrid& G);
    std::vector<std::string> Row1; // columns 1 .. 5 afterwards
    std::vector<std::string> Events;
  } Cases[] = {
      {"copy",
       [](TQdCustomGrid& G) {
         G.CopyCells({1, 1, 2, 1}, {3, 1, 4, 1});
       },
       {"1,1", "2,1", "1,1", "2,1", "5,1"},
       {"copy 1-2", "paste 3-4", "before 3-4", "after 3-4"}},
      {"move",
       [](TQdCustomGrid& G) {
         // Source and target overlap in column 2. The values must be taken before the target is
         // written, and just column 1, which the target does not cover, ends up empty.
         G.MoveCells({1, 1, 2, 1}, {2, 1, 3, 1});
       },
       {"", "1,1", "2,1", "4,1", "5,1"},
       {"cut 1-2", "paste 2-3", "before 2-3", "after 2-3"}},
      {"fill right",
       [](TQdCustomGrid& G) {
         // Columns 3 to 5 are filled in pieces of the source's width: 3-4 gets both columns and
         // 5-5 the first one again. The source is copied once, but each piece fires its own paste
         // events.
         G.FillRight({1, 1, 2, 1}, {1, 1, 5, 1});
       },
       {"1,1", "2,1", "1,1", "2,1", "1,1"},
       {"copy 1-2", "paste 3-4", "before 3-4", "after 3-4", "paste 5-5", "before 5-5",
        "after 5-5"}},
  };
  for (const TCase& C : Cases) {
    FilledGrid F;
    std::vector<std::string> Events;
    auto Log = [&](const char* What) {
      // What is captured by value because the returned handler outlives the call to Log. The
      // handler leaves the bool as it finds it, so logging does not alter the command.
      return [&Events, What](TObject*, const TRect& R, bool&) {
        Events.push_back(std::string(What) + " " + std::to_string(R.Left) + "-" +
                         std::to_string(R.Right));
      };
    };
    F.G.OnCopy = Log("copy");
    F.G.OnCut = Log("cut");
    F.G.OnPaste = Log("paste");
    F.G.OnBeforePaste = Log("before");
    // OnAfterPaste has no flag to refuse with, so the handlers from Log do not fit its signature.
    F.G.OnAfterPaste = [&](TObject*, const TRect& R) {
      Events.push_back("after " + std::to_string(R.Left) + "-" + std::to_string(R.Right));
    };
    SetSystemText(Sentinel);
    C.Run(F.G);
    std::vector<std::string> Row;
    for (int32_t Col = 1; Col <= 5; ++Col) Row.push_back(F.G.GetTexts(Col, 1));
    EXPECT_EQ(Row, C.Row1) << C.Name;
    EXPECT_EQ(Events, C.Events) << C.Name;
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Sentinel) << C.Name;
  }
}

// --- real keys ---

struct ClipboardKeys : ::testing::Test {
  GridForm F;
  // G and S are initialised from F, so F has to stay declared before them.
  TOrviGrid& G = *F.Grid;
  TSelection* S = G.GetSelection();
  ClipboardKeys() {
    FillTexts(G);
    // F.Key sends to the widget with the keyboard focus, so the grid must have it before the first
    // key.
    F.Focus();
  }
  // Looked up on each call, since the editor control belongs to the current edit. The result is
  // null if there is no control or it is not a TCustomEdit, so check GetEditing first.
  TCustomEdit* Edit() const {
    return dynamic_cast<TCustomEdit*>(G.GetEditorHost()->GetEditControl());
  }
};

TEST_F(ClipboardKeys, CopyCutAndPasteKeysActOnTheSelection) {
  struct TCase {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
  };
  const TCase Copies[] = {{"ctrl+c", Qt::Key_C, Qt::ControlModifier},
                          {"ctrl+insert", Qt::Key_Insert, Qt::ControlModifier}};
  const TCase Cuts[] = {{"ctrl+x", Qt::Key_X, Qt::ControlModifier},
                        {"shift+delete", Qt::Key_Delete, Qt::ShiftModifier}};
  const TCase Pastes[] = {{"ctrl+v", Qt::Key_V, Qt::ControlModifier},
                          {"shift+insert", Qt::Key_Insert, Qt::ShiftModifier}};
  for (const TCase& C : Copies) {
    SetSystemText(Sentinel);
    S->SetBounds({1, 1, 2, 1});
    F.Key(C.Key, C.Mods);
    EXPECT_EQ(Clipboard()->GetAsText(), "1,1\t2,1\r\n") << C.Name;
  }
  for (const TCase& C : Pastes) {
    // The key's name is part of the pasted text, so the second key cannot pass on what the first
    // one left in the cells.
    SetSystemText(std::string("p\t") + C.Name);
    // The previous paste left a selection two cells wide; this starts again from one cell.
    S->SetBounds({3, 3, 3, 3});
    F.Key(C.Key, C.Mods);
    EXPECT_EQ(G.GetTexts(3, 3) + "|" + G.GetTexts(4, 3), std::string("p|") + C.Name);
    EXPECT_EQ(S->GetRange(), TRect(3, 3, 4, 3)) << C.Name;
  }
  // Each cut gets a row of its own, 4 and then 5, because the first leaves its cell empty.
  int32_t Row = 4;
  for (const TCase& C : Cuts) {
    SetSystemText(Sentinel);
    S->SetBounds({1, Row, 1, Row});
    F.Key(C.Key, C.Mods);
    std::string Cut = "1," + std::to_string(Row);
    EXPECT_EQ(Clipboard()->GetAsText(), Cut + "\r\n") << C.Name;
    EXPECT_EQ(G.GetTexts(1, Row), "") << C.Name;
    EXPECT_EQ(G.GetTexts(2, Row), "2," + std::to_string(Row)) << C.Name; // only the selection
    ++Row;
  }
  EXPECT_FALSE(G.GetEditing());
}

TEST_F(ClipboardKeys, WhileEditingTheKeysAndCommandsGoToTheEditor) {
  struct TCase {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
    const char* Clip;  // on the clipboard before the key
    const char* Text;  // in the editor afterwards
    const char* After; // on the clipboard afterwards
  } Cases[] = {
      {"ctrl+c", Qt::Key_C, Qt::ControlModifier, "x", "3,3", "3,3"},
      {"ctrl+insert", Qt::Key_Insert, Qt::ControlModifier, "x", "3,3", "3,3"},
      {"ctrl+x", Qt::Key_X, Qt::ControlModifier, "x", "", "3,3"},
      {"shift+delete", Qt::Key_Delete, Qt::ShiftModifier, "x", "", "3,3"},
      {"ctrl+v", Qt::Key_V, Qt::ControlModifier, "pasted", "pasted", "pasted"},
      {"shift+insert", Qt::Key_Insert, Qt::ShiftModifier, "a b", "a b", "a b"},
  };
  for (const TCase& C : Cases) {
    S->SetCurrent({3, 3});
    F.Key(Qt::Key_F2);
    ASSERT_TRUE(G.GetEditing()) << C.Name;
    // With the whole text selected, copy and cut take all of it and paste replaces it instead of
    // inserting at the caret.
    Edit()->SelectAll();
    SetSystemText(C.Clip);
    F.Key(C.Key, C.Mods);
    EXPECT_TRUE(G.GetEditing()) << C.Name;
    EXPECT_EQ(Edit()->GetText(), C.Text) << C.Name;
    // The editor's copy is the bare "3,3", while the grid's copy of the same cell would end in
    // CRLF. This tells which of the two handled the key.
    EXPECT_EQ(Clipboard()->GetAsText(), C.After) << C.Name;
    EXPECT_EQ(G.GetTexts(3, 3), "3,3") << C.Name; // the cell waits for the editor
    EXPECT_EQ(G.GetTexts(4, 3), "4,3") << C.Name;
    // Escape drops the edited text, so the next case finds "3,3" in the cell again.
    F.Key(Qt::Key_Escape);
    ASSERT_FALSE(G.GetEditing()) << C.Name;
  }
  // The selection's commands take the same way.
  S->SetCurrent({2, 2});
  F.Key(Qt::Key_F2);
  Edit()->SelectAll();
  // Called on the grid's selection, yet expected to act on the editor: the result is again without
  // a line end.
  S->Copy();
  EXPECT_EQ(Clipboard()->GetAsText(), "2,2");
  SetSystemText("v");
  S->Paste();
  EXPECT_EQ(Edit()->GetText(), "v");
  // The paste replaced the selected text and left nothing selected, so the cut needs a new
  // selection to take the "v".
  Edit()->SelectAll();
  S->Cut();
  EXPECT_EQ(Edit()->GetText(), "");
  EXPECT_EQ(Clipboard()->GetAsText(), "v");
  EXPECT_EQ(G.GetTexts(2, 2), "2,2");
}

} // namespace orvi::test
