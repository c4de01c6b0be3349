// The editing tab: an order sheet to type into. Quantities must be whole and not
// negative (OnCompleteEdit refuses anything else and keeps the editor open); the
// amount column follows every change.
#include "DemoSheets.h"

#include "grid/control/Selection.h"
#include "platform/rtl/NumberFormat.h"

#include <array>
#include <cmath>
#include <string>

namespace orvi::demo {

namespace {
// Fills an order sheet from a fixed table, then attaches the handlers that check and follow what
// is typed. UpdateAmount is the one place where price times quantity is worked out: the fill calls
// it for each row, and OnCellTextChanged calls it later for edits. The handlers are attached after
// the fill, so the opening figures do not pass through them. The sheet is left with ranges
// selected and an edit open, which is why the selection steps come last.
struct TOrderLine {
  const char* Item;
  const char* Unit;
  double Price;
  int32_t Quantity;
};

constexpr std::array<TOrderLine, 10> Lines{{
    {"办公椅 Office chair", "把", 389.00, 12},
    {"显示器 Monitor 27\"", "台", 1299.00, 8},
    {"键盘 Keyboard", "个", 159.50, 20},
    {"鼠标 Mouse", "个", 89.90, 20},
    {"打印纸 A4 paper", "箱", 120.00, 30},
    {"白板 Whiteboard", "块", 460.00, 2},
    {"台灯 Desk lamp", "盏", 75.00, 15},
    {"文件柜 Cabinet", "组", 980.00, 4},
    {"投影仪 Projector", "台", 3650.00, 1},
    {"插线板 Power strip", "个", 49.00, 25},
}};

constexpr int32_t ColItem = 1, ColUnit = 2, ColPrice = 3, ColQuantity = 4, ColAmount = 5;
constexpr int32_t FirstLine = 2;

// Leaves the amount as it stands when the price or quantity is empty or the quantity is no number.
// For the monitors it gives 1299 * 8 = 10392.
void UpdateAmount(TOrviGrid& G, int32_t Row) {
  TQdCell* Price = G.GetCells(ColPrice, Row);
  TQdCell* Quantity = G.GetCells(ColQuantity, Row);
  if (Price->IsEmpty() || Quantity->IsEmpty() || !Quantity->IsNumberValue()) return;
  G.GetCells(ColAmount, Row)->SetAsFloat(Price->GetAsFloat() * Quantity->GetAsFloat());
}
} // namespace

void BuildEditingSheet(TOrviGrid& G) {
  G.BeginUpdate();
  G.SetColCount(8);
  G.SetRowCount(40);
  G.SetColWidths(ColItem, 190);
  G.SetColWidths(ColUnit, 50);
  G.SetColWidths(ColPrice, 90);
  G.SetColWidths(ColQuantity, 80);
  G.SetColWidths(ColAmount, 110);
  G.SetColWidths(6, 220);
  const char* Titles[] = {"品名 Item", "单位",        "单价 Price",
                          "数量 Qty",  "金额 Amount", "备注 Notes"};
  for (int32_t C = 0; C < 6; ++C) {
    TQdCell* Cell = G.GetCells(ColItem + C, 1);
    Cell->SetText(Titles[C]);
    Cell->GetFont()->SetStyle({fsBold});
    Cell->SetColor(RGB(221, 235, 247));
  }
  for (size_t I = 0; I < Lines.size(); ++I) {
    auto Row = static_cast<int32_t>(FirstLine + I);
    G.SetTexts(ColItem, Row, Lines[I].Item);
    G.SetTexts(ColUnit, Row, Lines[I].Unit);
    G.GetCells(ColPrice, Row)->SetAsFloat(Lines[I].Price);
    G.GetCells(ColPrice, Row)->GetStyle()->SetFormatIndex(4);
    G.GetCells(ColQuantity, Row)->SetAsInteger(Lines[I].Quantity);
    G.GetCells(ColAmount, Row)->GetStyle()->SetFormatIndex(4);
    UpdateAmount(G, Row);
  }
  // Row 7 holds the whiteboard, the sixth line of the table; this note must move if the lines are
  // reordered.
  G.GetCells(6, FirstLine + 5)->SetText("会议室用 (for the meeting room)");
  ShowSpreadsheetHeaders(G);
  G.EndUpdate();

  G.OnCompleteEdit = [&G](TObject*, TPoint Coord, std::string& Text, bool& Allow) {
    // Other columns and a cleared quantity keep the Allow value the grid passed in.
    if (Coord.X != ColQuantity || Text.empty()) return;
    double Value = 0;
    // The parse comes first, as Value means nothing if it fails. "36" and "12.0" pass, while "-1"
    // fails the sign test and "2.5" fails because its floor is 2.
    Allow = TryStrToFloat(Text, Value) && Value >= 0 && std::floor(Value) == Value;
  };
  G.OnCellTextChanged = [&G](TObject*, int32_t Col, int32_t Row) {
    // The column test also keeps the amount written by UpdateAmount from starting another update.
    if (Col == ColPrice || Col == ColQuantity) UpdateAmount(G, Row);
  };

  // Two ranges picked with Ctrl, then the current cell with its edit under way.
  TSelection* S = G.GetSelection();
  // Each range is selected first and then added from the selection's own range, so the order of
  // these pairs matters.
  G.SelectRangle(ColPrice, FirstLine, ColPrice, FirstLine + 3);
  S->AddRange(S->GetRange());
  G.SelectRangle(ColAmount, FirstLine + 6, ColAmount, FirstLine + 8);
  S->AddRange(S->GetRange());
  // Row 6 is the paper, filled with a quantity of 30. The editor must be open before its text is
  // set.
  G.SelectRangle(ColQuantity, FirstLine + 4, ColQuantity, FirstLine + 4);
  G.SetEditing(true);
  G.SetEditorText("36");
}

} // namespace orvi::demo
