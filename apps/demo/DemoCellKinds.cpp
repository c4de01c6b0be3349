// The cell kinds tab: every kind of data cell, each beside its name, under column headers
// in the four header looks (plain, XP, cool, classical), with a selection the headers
// highlight, and every border style below them.
#include "DemoSheets.h"

#include "grid/cells/Qdstdcells.h"
#include "grid/cells/Vkcells.h"
#include "grid/control/Selection.h"
#include "grid/model/CellClassManager.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Streams.h"

#include <string>
#include <vector>

namespace orvi::demo {

namespace {
// Fills one grid with two side-by-side lists that pair a name with a live cell of that kind.
// BuildCellKindsSheet sizes the grid, HeaderLooks dresses row 0, and Put writes each entry of Left
// from column 1 and of Right from column 4, the cell itself one column further on. Both lists
// start at row 1, so they share row heights. The picture cell is placed apart from the lists
// because its data is loaded into the cell after Put has set its class.
constexpr int32_t ColName = 1, ColCell = 2, ColName2 = 4, ColCell2 = 5;

// An empty Value leaves the cell's text alone, and Height is a lower limit for the row, not its
// exact size.
struct TKind {
  const char* Name;
  TClass Class;
  std::vector<std::string> Items; // items or a caption
  std::string Value;
  int32_t Height = 26;
};

// A small picture for the image cells: a blue square on a yellow ground.
void Paint(TBitmap& B) {
  TCanvas* C = B.GetCanvas();
  C->GetBrush()->SetColor(RGB(255, 230, 120));
  C->FillRect({0, 0, 28, 20});
  C->GetBrush()->SetColor(RGB(40, 90, 200));
  C->FillRect({8, 4, 20, 16});
}

void Put(TOrviGrid& G, int32_t NameCol, int32_t Row, const TKind& K) {
  G.SetTexts(NameCol, Row, K.Name);
  // The class is set before the cell is fetched, so that the items and the value go to a cell of
  // the new kind.
  G.GetCellClassManager()->SetItem(NameCol + 1, Row, K.Class);
  TQdCell* Cell = G.GetCells(NameCol + 1, Row);
  for (const std::string& Item : K.Items) Cell->AddItem(Item);
  // The value follows the items because it can refer to one: the combo box first lists "转账
  // Transfer", then takes it as its text.
  if (!K.Value.empty()) Cell->SetText(K.Value);
  // A height may only grow, as two entries share the row: in row 2 the radio cell asks for 66
  // after the left list asked for 26, and in row 7 the text box's 26 leaves the picture cell's 30
  // standing.
  G.SetRowHeights(Row, std::max(G.GetRowHeights(Row), K.Height));
}

void HeaderLooks(TOrviGrid& G) {
  struct TLook {
    int32_t Col;
    TClass Class;
    const char* Caption;
  } Looks[] = {{1, TVkProFixedCell::StaticClass(), "普通 Plain"},
               {2, TVkProFixedCell::StaticClass(), "普通 Plain"},
               {3, TVkFixedCellXP::StaticClass(), "XP"},
               {4, TQdCoolFixedCell::StaticClass(), "清爽 Cool"},
               {5, TQdCoolFixedCell::StaticClass(), "清爽 Cool"},
               {6, TQdClassicalFixedCell::StaticClass(), "经典 Classical"}};
  for (const TLook& L : Looks) {
    G.GetCellClassManager()->SetItem(L.Col, 0, L.Class);
    G.SetTexts(L.Col, 0, L.Caption);
  }
}
} // namespace

void BuildCellKindsSheet(TOrviGrid& G) {
  G.BeginUpdate();
  G.SetColCount(9);
  G.SetRowCount(24);
  G.SetColWidths(ColName, 170);
  G.SetColWidths(ColCell, 170);
  G.SetColWidths(3, 60);
  G.SetColWidths(6, 120);
  G.SetColWidths(ColName2, 170);
  G.SetColWidths(ColCell2, 170);
  TBitmap Image(28, 20);
  Paint(Image);
  G.AddImage(&Image);
  HeaderLooks(G);

  const std::vector<TKind> Left = {
      {"TVkCheckBoxCell", TVkCheckBoxCell::StaticClass(), {}, "True"},
      {"TVkCheckBoxCell (false)", TVkCheckBoxCell::StaticClass(), {}, "False"},
      {"TVkComboCell", TVkComboCell::StaticClass(), {}, "上海 Shanghai"},
      {"TVkEllipsisBtnCell", TVkEllipsisBtnCell::StaticClass(), {}, "选择… Choose"},
      {"TVkDropDownBtnCell", TVkDropDownBtnCell::StaticClass(), {}, "展开 Drop down"},
      {"TVkEditCell", TVkEditCell::StaticClass(), {}, "文本 Plain text"},
  };
  const std::vector<TKind> Right = {
      {"TQdCheckBoxCell", TQdCheckBoxCell::StaticClass(), {"已审核 Checked"}, "1"},
      {"TQdRadioBoxCell",
       TQdRadioBoxCell::StaticClass(),
       {"低 Low", "中 Medium", "高 High"},
       "1",
       66},
      {"TQdComboBoxCell",
       TQdComboBoxCell::StaticClass(),
       {"现金 Cash", "转账 Transfer"},
       "转账 Transfer"},
      {"TQdNumberSpinCell", TQdNumberSpinCell::StaticClass(), {}, "9.9"},
      {"TQdEllipsisBtnCell", TQdEllipsisBtnCell::StaticClass(), {}, "…"},
      {"TQdImageCell", TQdImageCell::StaticClass(), {}, "0", 30},
      {"TQdTextBoxCell", TQdTextBoxCell::StaticClass(), {}, "文本框 Text box"},
  };
  for (size_t I = 0; I < Left.size(); ++I) Put(G, ColName, 1 + static_cast<int32_t>(I), Left[I]);
  // The picture cell holds its own picture's file data.
  const int32_t ImageRow = 1 + static_cast<int32_t>(Left.size());
  Put(G, ColName, ImageRow, {"TVkImageCell", TVkImageCell::StaticClass(), {}, "", 30});
  // The cast is unchecked and holds only because Put has just set this class at the same column
  // and row.
  auto* ImageCell = static_cast<TVkImageCell*>(G.GetCells(ColCell, ImageRow));
  ImageCell->SetImageType("bmp");
  TMemoryStream Data;
  Image.SaveToStream(Data);
  // Saving leaves the stream at its end, so without going back to the start the load would find
  // nothing to read.
  Data.SetPosition(0);
  ImageCell->LoadFromStream(Data);
  for (size_t I = 0; I < Right.size(); ++I) Put(G, ColName2, 1 + static_cast<int32_t>(I), Right[I]);
  // The kinds end in row 7; if either list grows towards row 9, this number has to grow too.
  ShowBorderStyles(G, 9);
  G.SelectRangle(ColCell, 2, ColCell, 4);
  G.EndUpdate();
}

} // namespace orvi::demo
