/*
 * Checks how a grid picks the class of each cell and what happens to cells that already exist when
 * that choice changes. The tests set classes through the grid's class manager by cell, column, row
 * or default, then read cells back through GetCells, which makes a missing cell on first use.
 * Exists looks without making one, so a test can tell a replaced cell from a new one. The failing
 * classes share the LiveMade counter, which has to be reset before each use, and TCountingGrid's
 * Repaints likewise. Lookup by name needs the static registration below to have run first.
 */
#include "grid/control/Vkgrid.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {
// Two cell kinds of the tests, found by name like every cell kind.
class TBlueCell : public TQdCell {
  ORVI_CLASS(TBlueCell)
};
class THeaderTestCell : public TQdCell {
  ORVI_CLASS(THeaderTestCell)
};
// Left out of the registration below: it is set by class reference, which needs no name lookup.
class TGreenCell : public TQdCell {
  ORVI_CLASS(TGreenCell)
};
// A registered class that is no cell kind.
class TNotACell : public TObject {
  ORVI_CLASS(TNotACell)
};

// Objects of the failing classes below that are alive.
int LiveMade = 0;
// A class that is no cell kind, counted.
class TCountedNotACell : public TObject {
  ORVI_CLASS(TCountedNotACell)
public:
  TCountedNotACell() { ++LiveMade; }
  ~TCountedNotACell() override { --LiveMade; }
};
// A cell kind that cannot prepare itself.
class TFailingCell : public TQdCell {
  ORVI_CLASS(TFailingCell)
public:
  TFailingCell() { ++LiveMade; }
  ~TFailingCell() override { --LiveMade; }

protected:
  // Raises after the constructor has counted the object, so LiveMade returns to 0 only if the
  // half-prepared cell is destroyed.
  void Initialize() override { throw EInvalidOperation("cannot prepare"); }
};
} // namespace

ORVI_IMPLEMENT_CLASS(TBlueCell, TQdCell)
ORVI_IMPLEMENT_CLASS(THeaderTestCell, TQdCell)
ORVI_IMPLEMENT_CLASS(TGreenCell, TQdCell)
ORVI_IMPLEMENT_CLASS(TNotACell, TObject)
ORVI_IMPLEMENT_CLASS(TCountedNotACell, TObject)
ORVI_IMPLEMENT_CLASS(TFailingCell, TQdCell)

namespace {
// The comma expression turns the registration call into a bool initializer, so it runs during
// static initialization, before the tests. The green, counted and failing classes are not listed,
// and the tests pass them by reference.
const bool TestClassesRegistered =
    (RegisterClasses(
         {TBlueCell::StaticClass(), THeaderTestCell::StaticClass(), TNotACell::StaticClass()}),
     true);

// Counts the repaints that end an update bracket.
class TCountingGrid : public TOrviGrid {
public:
  int Repaints = 0;
  // The end of an update bracket recomputes both bars: count one of them.
  void ModifyScrollBar(TGridAxis Axis, bool SetPos, uint32_t Pos) override {
    // Counting one axis makes one bracket count as one; with both bars it would count as two. The
    // call still goes on to the base class.
    if (Axis == gaCol) ++Repaints;
    TOrviGrid::ModifyScrollBar(Axis, SetPos, Pos);
  }
};

// Must not use GetCells, which would make the very cell whose absence is being tested.
bool Exists(const TQdCustomGrid& G, int32_t Col, int32_t Row) {
  TQdCell* Cell;
  return G.SeekCell(Col, Row, Cell);
}

TEST(CellClassManager, AColumnClassReplacesOnlyExistingDataCellsInOneUpdate) {
  TCountingGrid G;
  G.SetRowCount(6);
  G.SetTexts(2, 0, "header");
  G.SetTexts(2, 1, "1");
  G.SetTexts(2, 3, "text");
  G.SetTexts(3, 1, "other column");
  // Kept as pointers so that the checks at the end compare identity: a cell replaced by an equal
  // one would still be noticed.
  TQdCell* Header = G.GetCells(2, 0);
  TQdCell* Neighbour = G.GetCells(3, 1);
  // The texts above may have ended update brackets of their own, so counting starts here. Two
  // cells are then replaced, yet one repaint is expected.
  G.Repaints = 0;
  G.GetCellClassManager()->SetClassForCol(2, TBlueCell::StaticClass());
  EXPECT_EQ(G.Repaints, 1);
  EXPECT_TRUE(G.GetCells(2, 1)->InheritsFrom(TBlueCell::StaticClass()));
  EXPECT_TRUE(G.GetCells(2, 3)->InheritsFrom(TBlueCell::StaticClass()));
  EXPECT_EQ(G.GetTexts(2, 1), "1");
  EXPECT_EQ(G.GetTexts(2, 3), "text");
  EXPECT_FALSE(Exists(G, 2, 2)); // made when first used, already of the new class
  EXPECT_FALSE(Exists(G, 2, 5));
  EXPECT_TRUE(G.GetCells(2, 5)->InheritsFrom(TBlueCell::StaticClass()));
  EXPECT_EQ(G.GetCells(2, 0), Header);
  EXPECT_EQ(G.GetCells(3, 1), Neighbour);
  EXPECT_EQ(G.GetCellClassManager()->GetClassName(2, 4), "TBlueCell");
}

// A replaced cell is a new object, so everything the old one held has to be carried over, and
// everything that pointed at the old one, such as the active cell and the merge, has to point at
// the new one.
TEST(CellClassManager, ReplacedCellsKeepValueFormatStyleFontDataAnchorshipAndActiveState) {
  TOrviGrid G;
  G.SetColCount(6);
  G.SetRowCount(6);
  int Data = 0;
  int Freed = 0;
  // The data pointer passes to the new cell. Were it released with the old cell, this handler
  // would run and the new cell would hold a pointer the application has already freed.
  G.OnCellFreeData = [&](TObject*, int32_t, int32_t) { ++Freed; };
  TQdCell* Cell = G.GetCells(2, 2);
  Cell->GetStyle()->SetFormatIndex(5);
  Cell->GetStyle()->SetHorzAlign(haRight);
  Cell->GetFont()->SetStyle(TFontStyles{fsItalic});
  Cell->SetText("1234.5");
  Cell->SetData(&Data);
  // The last two arguments name the last cell, column 3 and row 4. The bounds checked below are
  // half-open, hence 3 + 1 = 4 and 4 + 1 = 5.
  G.Merge(2, 2, 3, 4);
  G.SetActiveCell(Cell);
  G.GetCells(2, 5)->SetAsString("12"); // a string that would read as a number

  G.GetCellClassManager()->SetClassForCol(2, TBlueCell::StaticClass());
  TQdCell* New = G.GetCells(2, 2);
  ASSERT_TRUE(New->InheritsFrom(TBlueCell::StaticClass()));
  EXPECT_EQ(New->GetValueType(), zvtNumber);
  // The full number survives; the format merely shows it rounded, as 1,235.
  EXPECT_DOUBLE_EQ(New->GetAsFloat(), 1234.5);
  EXPECT_EQ(New->GetText(), "￥1,235 ");
  EXPECT_EQ(New->PeekStyle()->GetHorzAlign(), haRight);
  EXPECT_TRUE(New->DisplayFont()->GetStyle().Contains(fsItalic));
  EXPECT_FALSE(New->GetParentFont());
  EXPECT_EQ(New->GetData(), &Data);
  EXPECT_EQ(Freed, 0);
  EXPECT_EQ(G.GetActiveCell(), New);
  EXPECT_TRUE(New->GetUnited());
  EXPECT_EQ(New->GetBounds(), TRect(2, 2, 4, 5));
  EXPECT_EQ(G.GetUnions()->CheckConsistency(), "");
  EXPECT_EQ(G.GetCells(2, 5)->GetValueType(), zvtString);
  EXPECT_EQ(G.GetTexts(2, 5), "12");
}

TEST(CellClassManager, RowClassesReachHeadersButNotTheCorner) {
  TOrviGrid G;
  TCellClassManager* M = G.GetCellClassManager();
  // These two cells exist before the class is set and (4, 0) does not, so both replacing and
  // making are covered. The corner (0, 0) lies in row 0 too but keeps its class.
  G.GetCells(0, 0);
  G.GetCells(1, 0);
  M->SetClassForRow(0, THeaderTestCell::StaticClass());
  EXPECT_TRUE(G.GetCells(1, 0)->InheritsFrom(THeaderTestCell::StaticClass()));
  EXPECT_TRUE(G.GetCells(4, 0)->InheritsFrom(THeaderTestCell::StaticClass()));
  EXPECT_FALSE(G.GetCells(0, 0)->InheritsFrom(THeaderTestCell::StaticClass()));
  EXPECT_FALSE(G.GetCells(1, 1)->InheritsFrom(THeaderTestCell::StaticClass()));
}

TEST(CellClassManager, ACellClassWinsOverItsColumnAndRow) {
  TOrviGrid G;
  TCellClassManager* M = G.GetCellClassManager();
  M->SetClassForCol(2, TBlueCell::StaticClass());
  M->SetClassForRow(2, THeaderTestCell::StaticClass());
  // (2, 3) lies in the classed column alone, (3, 2) in the classed row alone and (2, 2) in both.
  EXPECT_EQ(M->GetItem(2, 3), TBlueCell::StaticClass());
  EXPECT_EQ(M->GetItem(3, 2), THeaderTestCell::StaticClass());
  EXPECT_EQ(M->GetItem(2, 2), TBlueCell::StaticClass()); // the column's first
  M->SetItem(2, 2, TGreenCell::StaticClass());
  EXPECT_EQ(M->GetItem(2, 2), TGreenCell::StaticClass());
  // The default class set on a cell means "as its column".
  M->SetItem(2, 2, M->GetDefaultCellClass());
  EXPECT_EQ(M->GetItem(2, 2), TBlueCell::StaticClass());
  EXPECT_EQ(M->GetClassForCol(3), M->GetDefaultCellClass());
}

TEST(CellClassManager, ClassesMoveWithRowsAndColumns) {
  TOrviGrid G;
  G.SetRowCount(8);
  TCellClassManager* M = G.GetCellClassManager();
  M->SetClassForRow(3, TBlueCell::StaticClass());
  M->SetItem(2, 5, THeaderTestCell::StaticClass());
  // Two rows go in at row 1: the class of row 3 moves to 3 + 2 = 5 and that of cell (2, 5) to (2,
  // 7). Row 3 is then the former row 1, which had no class.
  G.InsertRow(1, 2);
  EXPECT_EQ(M->GetClassForRow(5), TBlueCell::StaticClass());
  EXPECT_EQ(M->GetClassForRow(3), M->GetDefaultCellClass());
  EXPECT_EQ(M->GetItem(2, 7), THeaderTestCell::StaticClass());
  // One column before column 2 moves the cell's class on to (3, 7); its row stays.
  G.InsertCol(1, 1);
  EXPECT_EQ(M->GetItem(3, 7), THeaderTestCell::StaticClass());
  // Deleting the row drops its class too, instead of leaving it to the row that moves up.
  G.DeleteRow(5, 1);
  EXPECT_EQ(M->GetClassForRow(5), M->GetDefaultCellClass());
}

TEST(CellClassManager, ClassNamesMustNameARegisteredCellKind) {
  TOrviGrid G;
  TCellClassManager* M = G.GetCellClassManager();
  G.SetTexts(1, 1, "kept");
  // Lookup ignores case, and the name read back is the registered spelling.
  M->SetClassName(1, 1, "tbluecell");
  EXPECT_EQ(M->GetClassName(1, 1), "TBlueCell");
  EXPECT_EQ(G.GetTexts(1, 1), "kept");
  EXPECT_THROW(M->SetClassName(1, 2, "TNoSuchCell"), EClassNotFound);
  EXPECT_THROW(M->SetClassName(1, 2, "TNotACell"), EClassNotFound);
  // A refused name leaves the position as it was.
  EXPECT_EQ(M->GetItem(1, 2), M->GetDefaultCellClass());
}

// A class set by reference is checked only when a cell is made from it. What its factory
// made is freed when it fails, and the position stays empty.
TEST(CellClassManager, ACellThatFailsToBeMadeIsFreedAndNotPlaced) {
  struct TCase {
    TClass Class;
    const char* Name;
  };
  for (const TCase& Case : {TCase{TCountedNotACell::StaticClass(), "no cell kind"},
                            TCase{TFailingCell::StaticClass(), "initialization raises"}}) {
    SCOPED_TRACE(Case.Name);
    LiveMade = 0;
    TOrviGrid G;
    G.GetCellClassManager()->SetItem(2, 2, Case.Class);
    // Setting the class did not raise; the error comes with the first use of the cell.
    EXPECT_THROW(G.GetCells(2, 2), Exception);
    EXPECT_EQ(LiveMade, 0);
    EXPECT_FALSE(Exists(G, 2, 2));
    // The failure must not block the position: with a proper class the same cell can be made.
    G.GetCellClassManager()->SetItem(2, 2, TBlueCell::StaticClass());
    EXPECT_TRUE(G.GetCells(2, 2)->InheritsFrom(TBlueCell::StaticClass()));
  }
}

TEST(CellClassManager, DefaultClasses) {
  TCountingGrid G;
  TCellClassManager* M = G.GetCellClassManager();
  G.SetTexts(1, 1, "data");
  // Null stands for the standard class, so the default is never null when read back.
  M->SetDefaultCellClass(nullptr);
  EXPECT_EQ(M->GetDefaultCellClass(), TCellClassManager::StandardCellClass());
  M->SetDefaultCellClass(TBlueCell::StaticClass());
  EXPECT_FALSE(
      G.GetCells(1, 1)->InheritsFrom(TBlueCell::StaticClass())); // existing cells keep theirs
  EXPECT_TRUE(G.GetCells(2, 2)->InheritsFrom(TBlueCell::StaticClass()));

  G.SetTexts(0, 2, "row head");
  G.SetTexts(2, 0, "col head");
  G.Repaints = 0;
  // Unlike the default for data cells, this one also replaces fixed cells that exist, keeping
  // their text, all within one repaint.
  M->SetDefaultFixedCellClass(THeaderTestCell::StaticClass());
  EXPECT_EQ(G.Repaints, 1);
  EXPECT_TRUE(G.GetCells(0, 2)->InheritsFrom(THeaderTestCell::StaticClass()));
  EXPECT_TRUE(G.GetCells(2, 0)->InheritsFrom(THeaderTestCell::StaticClass()));
  EXPECT_EQ(G.GetTexts(0, 2), "row head");
  M->SetDefaultFixedCellClass(nullptr);
  EXPECT_EQ(M->GetDefaultFixedCellClass(), TCellClassManager::StandardFixedCellClass());
  EXPECT_FALSE(G.GetCells(2, 0)->InheritsFrom(THeaderTestCell::StaticClass()));
}

} // namespace
