// What the tree column and the tree view draw, read back from a bitmap at positions
// computed from the grid's layout: dotted lines, boxes, indents, the current node's
// highlight and focus frame, the hot row, and icons from PNG files.
#include "grid/control/VkEditor.h"
#include "grid/tree/Qdtreeviews.h"

#include "platform/controls/Clipbrd.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/PropertyTable.h"
#include "tests/grid/control/PixelProbe.h"
#include "tests/grid/tree/TreeForm.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace orvi {
namespace {

using test::Build;
using test::Find;

const TColor Shadow = ColorToRGB(clBtnShadow);

template <class G> struct Painted : ::testing::Test {
  test::TreeForm<G> F{420, 300};
  G* Grid = F.Grid;
  TQdTree& Tree = *Grid->GetTree();
  TBitmap B{420, 300};

  void Paint() {
    test::Clear(B, clFuchsia);
    Grid->PaintTo(B.GetCanvas(), 0, 0);
  }
  // The rectangle a cell draws in: inside its leading grid lines.
  TRect Inside(int32_t Col, const std::string& Name) {
    int32_t Row = F.RowOf(Find(Tree, Name));
    return {Grid->CalcLeft(Col) + 1, Grid->CalcTop(Row) + 1, Grid->CalcLeft(Col + 1),
            Grid->CalcTop(Row + 1)};
  }
  TColor At(int32_t X, int32_t Y) { return B.GetPixel(X, Y); }
};

struct TreeGridDrawing : Painted<TOrviTreeGrid> {
  void SetUp() override {
    Grid->SetColCount(3);
    Grid->SetColWidths(1, 160);
    Grid->GetSelection()->SetVisible(false);
    Build(Tree, "a(b c(d e) f) g");
  }
  // x of a node's box and lines, and the middle of its row.
  TPoint Centre(const std::string& Name, int32_t Level) {
    TRect R = Inside(1, Name);
    return {R.Left + Level * 20 + 10, (R.Top + R.Bottom) / 2};
  }
};

TEST_F(TreeGridDrawing, DotLineSetsEverySecondPixelOfStraightLinesOnly) {
  TBitmap D(20, 20);
  test::Clear(D);
  DrawDotLine(D.GetCanvas(), 3, 2, 3, 9);    // vertical: 2, 4, 6, 8
  DrawDotLine(D.GetCanvas(), 5, 12, 12, 12); // horizontal: 5, 7, 9, 11
  DrawDotLine(D.GetCanvas(), 12, 14, 5, 14); // right to left: nothing
  DrawDotLine(D.GetCanvas(), 1, 1, 6, 6);    // slanted: nothing
  EXPECT_EQ(test::RowPattern(D, 12, 4, 12, Shadow), ".#.#.#.#.");
  EXPECT_EQ(test::RowPattern(D, 14, 0, 19, Shadow), std::string(20, '.'));
  std::string Column;
  for (int32_t Y = 1; Y <= 10; ++Y) Column += D.GetPixel(3, Y) == Shadow ? '#' : '.';
  EXPECT_EQ(Column, ".#.#.#.#..");
  EXPECT_EQ(test::CountColor(D, {0, 0, 20, 20}, Shadow), 8);
}

TEST_F(TreeGridDrawing, LinesAndBoxesSitAtTheComputedPlaces) {
  Find(Tree, "c")->Collapse();
  Find(Tree, "c")->Expand();
  Find(Tree, "a")->SetExpanded(true);
  Paint();
  TRect RC = Inside(1, "c");
  TPoint C = Centre("c", 1);
  // c's stub to the right: every second pixel from x + 2 to x + 10, on the middle row.
  EXPECT_EQ(test::RowPattern(B, C.Y, C.X + 6, C.X + 10, Shadow), "#.#.#");
  // Its vertical line runs through the whole row (siblings above and below).
  for (int32_t Y = RC.Top; Y < C.Y - 4; ++Y)
    EXPECT_EQ(At(C.X, Y) == Shadow, (Y - RC.Top) % 2 == 0) << "y " << Y;
  // The box: outline in the shadow colour, the minus of an open node in black, no plus.
  EXPECT_EQ(test::RowPattern(B, C.Y - 4, C.X - 4, C.X + 4, Shadow), "#########");
  EXPECT_EQ(test::RowPattern(B, C.Y + 4, C.X - 4, C.X + 4, Shadow), "#########");
  EXPECT_EQ(test::RowPattern(B, C.Y, C.X - 3, C.X + 3, clBlack), ".#####.");
  EXPECT_NE(At(C.X, C.Y - 2), clBlack);
  EXPECT_EQ(At(C.X - 3, C.Y - 2), ColorToRGB(clWindow));
  // The parent a continues below (g follows it): its line crosses c's row 20 pixels left.
  TPoint A = Centre("c", 0);
  EXPECT_EQ(At(A.X, RC.Top), Shadow);
  EXPECT_EQ(At(A.X, RC.Top + 2), Shadow);
  // d's row: c has a next sibling, so c's line passes through at c's x.
  TRect RD = Inside(1, "d");
  EXPECT_EQ(At(C.X, RD.Top), Shadow);
  // e is c's last child: its own line stops at the middle.
  TPoint E = Centre("e", 2);
  TRect RE = Inside(1, "e");
  EXPECT_EQ(At(E.X, RE.Top), Shadow);
  bool Below = false;
  for (int32_t Y = E.Y + 1; Y < RE.Bottom; ++Y) Below |= At(E.X, Y) == Shadow;
  EXPECT_FALSE(Below);

  Find(Tree, "c")->Collapse();
  Paint();
  EXPECT_EQ(test::RowPattern(B, C.Y, C.X - 3, C.X + 3, clBlack), ".#####.");
  std::string Plus;
  for (int32_t Y = C.Y - 3; Y <= C.Y + 3; ++Y) Plus += At(C.X, Y) == clBlack ? '#' : '.';
  EXPECT_EQ(Plus, ".#####.");
}

TEST_F(TreeGridDrawing, HiddenRootBoxesStartTopLevelTextAtTheCellsEdge) {
  Grid->SetColWidths(1, 60);
  for (bool Hide : {false, true}) {
    SCOPED_TRACE(Hide);
    Grid->SetTreeOptions(Hide ? DefaultTreeGridOptions + TQdTreeGridOptions{gtoHideRootExpandBox}
                              : DefaultTreeGridOptions);
    Grid->SetTexts(1, F.RowOf(Find(Tree, "a")), "Wa");
    Paint();
    TRect RA = Inside(1, "a");
    TRect Ink = test::InkBounds(B, RA, ColorToRGB(clWindow));
    // a has children: a box without the option, none with it.
    EXPECT_EQ(test::CountColor(B, RA, Shadow) > 0, !Hide);
    // The caption (black) starts right of the indentation step, or at the very edge.
    TRect Text = test::InkBounds(B, {RA.Left + (Hide ? 0 : 20), RA.Top, RA.Right, RA.Bottom},
                                 ColorToRGB(clWindow));
    EXPECT_FALSE(Text.IsEmpty());
    EXPECT_LT(Text.Left, RA.Left + (Hide ? 6 : 26));
    if (Hide) {
      EXPECT_EQ(Ink.Left, Text.Left);
    }
    auto* Cell = dynamic_cast<TQdTreeCell*>(Grid->GetCells(1, F.RowOf(Find(Tree, "b"))));
    EXPECT_EQ(Cell->CalcTextIndent(), Hide ? 20 : 40);
  }
}

// --- the tree view ---

struct TreeViewDrawing : Painted<TOrviTreeView> {
  test::TTempFolder Temp;
  TImageList Images;
  std::string Path(const std::string& Name) const { return Temp.Path(Name); }
  void SetUp() override {
    // Room for the current caption's frame, 2 pixels beyond the text above and below.
    Grid->SetDefaultRowHeight(22);
    Build(Tree, "a(b c) d(e) f");
    Find(Tree, "d")->Collapse();
  }
  // A 16 x 16 PNG of one colour, written and loaded back as a picture.
  void AddIcon(TColor Colour, const std::string& Name) {
    TBitmap Icon(16, 16);
    test::Clear(Icon, Colour);
    Icon.SaveToFile(Path(Name));
    TPicture Picture;
    Picture.LoadFromFile(Path(Name));
    Images.Add(&Picture);
  }
  // The caption's rectangle as the cell lays it out (before the current row's 2 pixels).
  TRect Caption(const std::string& Name, int32_t IconWidth) {
    TRect R = Inside(1, Name);
    TCanvas Measure;
    Measure.SetFont(Grid->GetFont());
    TSize S = Measure.TextExtent(Name);
    TRect C;
    C.Left = R.Left + (Find(Tree, Name)->GetLevel() + 1) * 20 + IconWidth + 5;
    C.Top = (R.Top + R.Bottom - S.cy) / 2;
    C.Bottom = C.Top + S.cy;
    C.Right = C.Left + S.cx + 4;
    return C;
  }
};

TEST_F(TreeViewDrawing, CaptionsShowAsTextAndTypingChangesTheCaption) {
  int32_t Row = F.RowOf(Find(Tree, "b"));
  Grid->GetCells(1, Row)->SetText("typed");
  EXPECT_EQ(Find(Tree, "typed"), Tree.GetItem(1));
  Find(Tree, "typed")->SetCaption("b");
  EXPECT_EQ(Grid->GetTexts(1, Row), "b"); // the caption, whatever the cell stored
  F.Focus();
  Grid->GetSelection()->SetCurrent({1, Row});
  F.Key(Qt::Key_X, Qt::NoModifier, "x");
  ASSERT_TRUE(Grid->GetEditing());
  // The editor starts right of the indentation (b is on level 1: two steps).
  TWinControl* Editor = Grid->GetDefaultEditor();
  EXPECT_TRUE(dynamic_cast<TQdTreeViewEdit*>(Editor));
  EXPECT_GE(Grid->GetEditorHost()->GetLeft(), Grid->CalcLeft(1) + 40);
  F.Key(Qt::Key_Return);
  EXPECT_EQ(Find(Tree, "x"), Tree.GetItem(1));
  Grid->SetUseNodeCaption(false);
  Find(Tree, "x")->SetCaption("b");
  EXPECT_EQ(Grid->GetTexts(1, Row), "x"); // now the cell's own text
}

TEST_F(TreeViewDrawing, TheCurrentNodeIsHighlightedWithAFocusFrameAndTheHotRowUnderlined) {
  Grid->GetSelection()->SetCurrent({1, F.RowOf(Find(Tree, "b"))});
  F.Hover({Inside(1, "c").Left + 50, (Inside(1, "c").Top + Inside(1, "c").Bottom) / 2});
  ASSERT_EQ(Grid->GetHotRow(), F.RowOf(Find(Tree, "c")));
  Paint();
  TRect Cur = Caption("b", 0);
  Cur.Top -= 2;
  Cur.Bottom += 2;
  const TColor Highlight = ColorToRGB(clHighlight);
  const TColor Inverted =
      RGB(255 - GetRValue(Highlight), 255 - GetGValue(Highlight), 255 - GetBValue(Highlight));
  // The frame: every second pixel of the edge inverted, the others the highlight.
  EXPECT_EQ(At(Cur.Left, Cur.Top), Inverted);
  EXPECT_EQ(At(Cur.Left + 1, Cur.Top), Highlight);
  EXPECT_EQ(At(Cur.Left + 2, Cur.Top), Inverted);
  EXPECT_EQ(At(Cur.Left, Cur.Top + 1), Highlight);
  EXPECT_EQ(At(Cur.Left + 1, Cur.Top + 1), Highlight); // filled inside
  EXPECT_EQ(At(Cur.Left - 1, Cur.Top + 1), ColorToRGB(clWindow));
  // The caption inside, in a light colour on the highlight.
  TRect Text =
      test::InkBounds(B, {Cur.Left + 1, Cur.Top + 1, Cur.Right - 1, Cur.Bottom - 1}, Highlight);
  ASSERT_FALSE(Text.IsEmpty());
  int Lightest = 0;
  for (int32_t Y = Text.Top; Y < Text.Bottom; ++Y)
    for (int32_t X = Text.Left; X < Text.Right; ++X) {
      TColor P = At(X, Y);
      Lightest = std::max<int>(Lightest, std::min({GetRValue(P), GetGValue(P), GetBValue(P)}));
    }
  EXPECT_GE(Lightest, 200);
  // The hot row: underlined in the hot-light colour, no fill.
  TRect Hot = Caption("c", 0);
  const TColor HotLight = ColorToRGB(clHotLight);
  int32_t Longest = 0;
  for (int32_t Y = Hot.Top; Y < Hot.Bottom; ++Y) {
    int32_t Run = 0;
    for (int32_t X = Hot.Left; X < Hot.Right; ++X) {
      Run = At(X, Y) == HotLight ? Run + 1 : 0;
      Longest = std::max(Longest, Run);
    }
  }
  EXPECT_GE(Longest, Hot.Width() - 5); // the underline spans the caption
  EXPECT_EQ(test::CountColor(B, Hot, Highlight), 0);
  // Another row: plain text, no underline, no hot-light.
  EXPECT_EQ(test::CountColor(B, Caption("f", 0), HotLight), 0);
  // The mouse leaves: no row is hot.
  F.Hover({-50, -50});
  QEvent Leave(QEvent::Leave);
  QCoreApplication::sendEvent(F.Widget(), &Leave);
  Application()->ProcessMessages();
  EXPECT_EQ(Grid->GetHotRow(), -1);
}

TEST_F(TreeViewDrawing, IconsComeFromTheImageListByTheHandlersIndex) {
  AddIcon(clRed, "red.png");
  AddIcon(clLime, "green.png");
  Grid->SetImageList(&Images);
  Grid->SetShowNodeIcon(true);
  Grid->GetSelection()->SetCurrent({1, F.RowOf(Find(Tree, "f"))});
  Grid->OnGetNodeIcon = [](TObject*, TQdTreeNode* Node, int32_t& Index) {
    Index = Node->GetCaption() == "b"   ? 1
            : Node->GetCaption() == "c" ? 7
            : Node->GetCaption() == "d" ? -1
                                        : Index;
  };
  Paint();
  auto IconAt = [&](const std::string& Name) {
    TRect R = Inside(1, Name);
    int32_t X = R.Left + (Find(Tree, Name)->GetLevel() + 1) * 20 + 2;
    int32_t Y = (R.Top + R.Bottom - 16) / 2;
    return std::pair{At(X, Y), At(X + 15, Y + 15)};
  };
  EXPECT_EQ(IconAt("a"), std::pair(ColorToRGB(clRed), ColorToRGB(clRed)));
  EXPECT_EQ(IconAt("b"), std::pair(ColorToRGB(clLime), ColorToRGB(clLime)));
  EXPECT_EQ(IconAt("c"), std::pair(ColorToRGB(clRed), ColorToRGB(clRed))); // beyond: image 0
  auto [D1, D2] = IconAt("d");                                             // below 0: no icon
  EXPECT_NE(D1, ColorToRGB(clRed));
  EXPECT_NE(D1, ColorToRGB(clLime));
  // The caption follows the icon.
  EXPECT_GT(test::CountColor(B, Caption("f", 20), ColorToRGB(clHighlight)), 0);
  // The list goes: no icons, and the view forgets it.
  auto* Owned = new TImageList;
  Grid->SetImageList(Owned);
  delete Owned;
  EXPECT_EQ(Grid->GetImageList(), nullptr);
  Paint(); // icons on without a list: captions without icons
  EXPECT_EQ(test::CountColor(B, Inside(1, "a"), ColorToRGB(clRed)), 0);
  TRect F0 = Caption("f", 0);
  EXPECT_EQ(At(F0.Left + 1, F0.Top), ColorToRGB(clHighlight));
}

TEST_F(TreeViewDrawing, ACaptionClickOpensItsBranchAndClosesItsSiblingsABoxClickOnlyToggles) {
  F.Focus();
  TRect D = Inside(1, "d");
  F.Click({D.Left + 60, (D.Top + D.Bottom) / 2});
  EXPECT_EQ(test::Shape(Tree.GetRoot()), "a-(b c) d(e) f");
  // The box of d (its row moved up as a closed): only d closes.
  D = Inside(1, "d");
  F.Click({D.Left + 10, (D.Top + D.Bottom) / 2});
  EXPECT_EQ(test::Shape(Tree.GetRoot()), "a-(b c) d-(e) f");
  TRect A = Inside(1, "a");
  F.Click({A.Left + 10, (A.Top + A.Bottom) / 2});
  EXPECT_EQ(test::Shape(Tree.GetRoot()), "a(b c) d-(e) f");
  // Hot tracking off: a caption click only selects.
  Grid->SetHotTrack(false);
  D = Inside(1, "d");
  F.Click({D.Left + 60, (D.Top + D.Bottom) / 2});
  EXPECT_EQ(test::Shape(Tree.GetRoot()), "a(b c) d-(e) f");
  EXPECT_EQ(Grid->GetCurNode(), Find(Tree, "d"));
}

TEST_F(TreeViewDrawing, CopyCutAndPasteKeysLeaveTheClipboardAndTheNodesAlone) {
  F.Focus();
  int32_t Row = F.RowOf(Find(Tree, "b"));
  Grid->GetSelection()->SetCurrent({1, Row});
  Clipboard()->SetAsText("outside");
  F.Key(Qt::Key_C, Qt::ControlModifier);
  F.Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Clipboard()->GetAsText(), "outside");
  F.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Grid->GetTexts(1, Row), "b");
  EXPECT_EQ(test::Shape(Tree.GetRoot()), "a(b c) d-(e) f");
  // The same keys on a tree grid copy as any grid does.
  TOrviTreeGrid Plain;
  Plain.SetTexts(1, 1, "copied");
  Plain.CopyToClipboard(TRect(1, 1, 1, 1));
  EXPECT_EQ(Clipboard()->GetAsText().substr(0, 6), "copied");
}

TEST_F(TreeViewDrawing, PublishedPropertiesStartAtTheirDefaults) {
  // A new view and a new tree grid store none of them: each equals its declared default.
  TOrviTreeGrid TreeGrid;
  struct TCase {
    const TObject* Object;
    const char* Name;
  };
  const TCase Cases[] = {
      {Grid, "ImageList"},
      {Grid, "ShowNodeIcon"},
      {Grid, "HotTrack"},
      {Grid, "UseNodeCaption"},
      {Grid, "ShowGridLine"},
      {Grid, "OptionsEx"},
      {Grid, "DefaultFixedColWidth"},
      {Grid, "ColCount"},
      {&TreeGrid, "TreeColumn"},
      {&TreeGrid, "ExpandRowCount"},
      {&TreeGrid, "TreeOptions"},
      {&TreeGrid, "Options"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TPropInfo* Info = GetPropInfo(C.Object, C.Name);
    ASSERT_NE(Info, nullptr);
    EXPECT_TRUE(Info->IsDefaultValue(*C.Object));
  }
  EXPECT_EQ(GetPropValue(&TreeGrid, "TreeOptions").AsString(),
            "gtoAllowInsert,gtoAllowDelete,gtoAllowUpMove,gtoAllowDownMove,gtoAllowUpLevel,"
            "gtoAllowDownLevel");
}

} // namespace
} // namespace orvi
