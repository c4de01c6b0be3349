/*
 * Fills grids with showcase content: a formatted sales report and a table of a million generated
 * rows. BuildFormattedSheet sizes the grid, then lets helpers fill separate bands from top to
 * bottom: title and heads in rows 1 to 3, sales in 4 to 12, border styles under a heading at 14,
 * diagonals in 29 and 30, fonts and formats in 32 to 35. The bands are tied together by literal
 * row numbers, so a row added to one means renumbering those below it. Header letters and row
 * numbers come from a text handler on demand.
 */
#include "DemoSheets.h"

#include "grid/control/Selection.h"

#include "platform/rtl/DateTime.h"

#include <array>
#include <string>

namespace orvi::demo {

namespace {
// Index counts from 0. Column letters have no zero digit, so each round takes one off before the
// remainder and the division: 25 starts with N = 26 and gives "Z", while 26 starts with N = 27,
// gives 'A', goes on with N = 1 and ends as "AA".
std::string ColumnLetters(int32_t Index) {
  std::string S;
  for (int32_t N = Index + 1; N > 0; N = (N - 1) / 26)
    S.insert(S.begin(), char('A' + (N - 1) % 26));
  return S;
}

// Writes all four font properties, so a call that leaves out Style or Color resets them to plain
// and clWindowText instead of keeping what the cell had.
void SetFont(TQdCell* Cell, const char* Name, int32_t Size, TFontStyles Style = {},
             TColor Color = clWindowText) {
  TFont* F = Cell->GetFont();
  F->SetName(Name);
  F->SetSize(Size);
  F->SetStyle(Style);
  F->SetColor(Color);
}

// Borders the four edges of each cell in the range, inner lines included, not just the outline.
// Both ends of the range are inclusive.
void Boxed(TQdCustomGrid& Grid, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
           TQdGridBorderStyle Style = gbsThin, TColor Color = RGB(128, 128, 128)) {
  for (int32_t R = Top; R <= Bottom; ++R)
    for (int32_t C = Left; C <= Right; ++C)
      Grid.GetCells(C, R)->GetStyle()->SetBorder(OuterBorderSides, Style, Color);
}

void Heading(TOrviGrid& G, int32_t Row, const char* Text) {
  G.Merge(1, Row, 8, Row);
  TQdCell* Cell = G.GetCells(1, Row);
  Cell->SetText(Text);
  SetFont(Cell, "黑体", 11, {fsBold}, RGB(31, 56, 100));
  Cell->SetColor(RGB(226, 239, 218));
  Cell->GetStyle()->SetBorder(gbBottom, gbsMedium, RGB(84, 130, 53));
  G.SetRowHeights(Row, 24);
}

void TitleRows(TOrviGrid& G) {
  G.Merge(1, 1, 8, 1);
  TQdCell* Title = G.GetCells(1, 1);
  Title->SetText("2024年第一季度销售汇总 · Sales summary, first quarter 2024");
  SetFont(Title, "黑体", 15, {fsBold}, RGB(31, 56, 100));
  Title->SetColor(RGB(221, 235, 247));
  Title->GetStyle()->SetHorzAlign(haCenter);
  Title->GetStyle()->SetBorder(gbBottom, gbsThick, RGB(47, 84, 150));
  G.SetRowHeights(1, 36);

  G.Merge(1, 2, 8, 2);
  TQdCell* Sub = G.GetCells(1, 2);
  Sub->SetText("单位：元 (amounts in yuan) · 制表日期 2024-04-02");
  SetFont(Sub, "宋体", 9, {fsItalic}, RGB(89, 89, 89));
  Sub->GetStyle()->SetHorzAlign(haRight);

  const std::array<const char*, 8> Heads = {"地区 Region", "产品 Product", "一月 Jan",
                                            "二月 Feb",    "三月 Mar",     "合计 Total",
                                            "占比 Share",  "备注 Notes"};
  for (int32_t C = 1; C <= 8; ++C) {
    TQdCell* Cell = G.GetCells(C, 3);
    Cell->SetText(Heads[static_cast<size_t>(C - 1)]);
    SetFont(Cell, "宋体", 10, {fsBold}, clWhite);
    Cell->SetColor(RGB(68, 114, 196));
    Cell->GetStyle()->SetHorzAlign(haCenter);
  }
  G.SetRowHeights(3, 24);
  Boxed(G, 1, 3, 8, 3, gbsThin, RGB(47, 84, 150));
}

// Note must not be null: SalesRows reads its first character to choose the row height.
struct TSalesRow {
  const char* Product;
  double Jan, Feb, Mar;
  const char* Note;
};

void SalesRows(TOrviGrid& G) {
  const std::array<TSalesRow, 8> Rows = {{
      {"笔记本 Laptops", 182450.5, 175320, 201880.25, ""},
      {"显示器 Monitors", 64210, 71050.75, 69990,
       "新品上市，二月起供货充足 (new model from February)"},
      {"键盘 Keyboards", 12890.4, 11250, 15320.6, ""},
      {"笔记本 Laptops", 143200, 151870.3, 160010, ""},
      {"打印机 Printers", 38400, 29950.5, -4200, "三月退货冲减 (March returns exceeded sales)"},
      {"笔记本 Laptops", 98760, 102300, 110450.8, ""},
      {"显示器 Monitors", 45600, 47820, 52110, ""},
      {"服务 Services", 22000, 22000, 26500,
       "含季度维护合同 (quarterly maintenance contracts included)"},
  }};
  // Each number is how many sales rows a region covers, in the order of Rows. They must add up to
  // its size: 3 + 2 + 3 = 8 puts the blocks at rows 4 to 6, 7 to 8 and 9 to 11.
  const std::array<std::pair<const char*, int32_t>, 3> Regions = {
      {{"华东 East", 3}, {"华南 South", 2}, {"华北 North", 3}}};
  int32_t Row = 4;
  for (auto [Name, Span] : Regions) {
    G.Merge(1, Row, 1, Row + Span - 1);
    TQdCell* Cell = G.GetCells(1, Row);
    Cell->SetText(Name);
    SetFont(Cell, "宋体", 10, {fsBold});
    Cell->GetStyle()->SetHorzAlign(haCenter);
    Cell->SetColor(RGB(242, 242, 242));
    Row += Span;
  }
  // The grand total must be known before the first share is written. Here it is 1,851,134.10, so
  // the first row's 559,650.75 becomes a share of about 0.302.
  double Sum = 0;
  for (const TSalesRow& S : Rows) Sum += S.Jan + S.Feb + S.Mar;
  for (size_t I = 0; I < Rows.size(); ++I) {
    const TSalesRow& S = Rows[I];
    int32_t R = 4 + static_cast<int32_t>(I);
    G.SetTexts(2, R, S.Product);
    const double Values[3] = {S.Jan, S.Feb, S.Mar};
    for (int32_t C = 0; C < 3; ++C) {
      TQdCell* Cell = G.GetCells(3 + C, R);
      Cell->SetAsFloat(Values[C]);
      Cell->GetStyle()->SetFormatIndex(4);
      if (Values[C] < 0) Cell->GetFont()->SetColor(clRed);
    }
    double Total = S.Jan + S.Feb + S.Mar;
    TQdCell* TotalCell = G.GetCells(6, R);
    TotalCell->SetAsFloat(Total);
    TotalCell->GetStyle()->SetFormatIndex(4);
    TotalCell->GetFont()->SetStyle({fsBold});
    TQdCell* Share = G.GetCells(7, R);
    Share->SetAsFloat(Total / Sum);
    Share->GetStyle()->SetFormatIndex(10);
    TQdCell* Note = G.GetCells(8, R);
    Note->SetText(S.Note);
    Note->GetStyle()->SetWrapText(true);
    Note->GetStyle()->SetVertAlign(vaTop);
    // Shades every second row, beginning with sheet row 5 (I = 1). Column 1 is skipped because the
    // region blocks have their own fill.
    if (I % 2 == 1)
      for (int32_t C = 2; C <= 8; ++C) G.GetCells(C, R)->SetColor(RGB(248, 248, 248));
    G.SetRowHeights(R, S.Note[0] ? 36 : 22);
  }
  Boxed(G, 1, 4, 8, 11);

  int32_t TotalRow = 12;
  G.Merge(1, TotalRow, 2, TotalRow);
  G.SetTexts(1, TotalRow, "合计 Total");
  G.GetCells(1, TotalRow)->GetStyle()->SetHorzAlign(haCenter);
  // Reads the figures back from the cells, so the data rows have to be filled first. Column 6 adds
  // up the row totals.
  for (int32_t C = 3; C <= 6; ++C) {
    double V = 0;
    for (int32_t R = 4; R <= 11; ++R) V += G.GetCells(C, R)->GetAsFloat();
    G.GetCells(C, TotalRow)->SetAsFloat(V);
    G.GetCells(C, TotalRow)->GetStyle()->SetFormatIndex(4);
  }
  // Written as 1 rather than summed: the shares are parts of the same Sum, and adding rounded
  // quotients could miss 1 by a little.
  G.GetCells(7, TotalRow)->SetAsFloat(1);
  G.GetCells(7, TotalRow)->GetStyle()->SetFormatIndex(9);
  for (int32_t C = 1; C <= 8; ++C) {
    TQdCell* Cell = G.GetCells(C, TotalRow);
    SetFont(Cell, "宋体", 10, {fsBold});
    Cell->SetColor(RGB(255, 242, 204));
    Cell->GetStyle()->SetBorder(gbTop, gbsThin, RGB(128, 128, 128));
    Cell->GetStyle()->SetBorder(gbBottom, gbsThick, RGB(191, 143, 0));
  }
  G.SetRowHeights(TotalRow, 24);
}

} // namespace

// The enum value is loop counter, row offset and key for the name at once, so the styles must stay
// consecutive. Under a heading at 14, the style with value 3 goes to row 17. The grid must already
// have these rows.
void ShowBorderStyles(TOrviGrid& G, int32_t HeadingRow) {
  Heading(G, HeadingRow, "边框样式 Border styles (red: bottom edge only; blue: all four edges)");
  for (int32_t S = gbsThin; S <= gbsSlanted_dash_dot; ++S) {
    auto Style = static_cast<TQdGridBorderStyle>(S);
    int32_t R = HeadingRow + S;
    std::string Name = BorderStyleInfo().Name(S);
    G.SetTexts(1, R, Name);
    G.GetCells(2, R)->GetStyle()->SetBorder(gbBottom, Style, clRed);
    G.GetCells(3, R)->GetStyle()->SetBorder(OuterBorderSides, Style, clBlue);
    G.SetRowHeights(R, 22);
  }
}

namespace {

void DiagonalRows(TOrviGrid& G) {
  Heading(G, 29, "对角线 Diagonals");
  const std::array<std::pair<TQdGridBorderSide, const char*>, 6> Diagonals = {
      {{gbDiagonalDown, "Down"},
       {gbDiagonalUp, "Up"},
       {gbDiagonalDown1, "Down1"},
       {gbDiagonalDown2, "Down2"},
       {gbDiagonalUp1, "Up1"},
       {gbDiagonalUp2, "Up2"}}};
  for (size_t I = 0; I < Diagonals.size(); ++I) {
    TQdCell* Cell = G.GetCells(3 + static_cast<int32_t>(I), 30);
    Cell->SetText(Diagonals[I].second);
    Cell->GetStyle()->SetBorder(Diagonals[I].first, gbsThin, RGB(192, 0, 0));
    Cell->GetStyle()->SetBorder(OuterBorderSides, gbsThin, RGB(128, 128, 128));
    Cell->GetStyle()->SetVertAlign(vaBottom);
    Cell->GetStyle()->SetHorzAlign(haRight);
  }
  G.SetTexts(1, 30, "六种对角线");
  G.SetTexts(2, 30, "six diagonals");
  G.SetRowHeights(30, 44);
}

void FontRows(TOrviGrid& G) {
  Heading(G, 32, "字体与格式 Fonts and formats");
  struct TSample {
    const char* Text;
    const char* Font;
    int32_t Size;
    TFontStyles Style;
    TColor Color, Back;
  };
  const std::array<TSample, 8> Samples = {
      {{"Bold 粗体", "宋体", 10, {fsBold}, clWindowText, clNone},
       {"Italic 斜体", "宋体", 10, {fsItalic}, clWindowText, clNone},
       {"Underline 下划线", "宋体", 10, {fsUnderline}, clWindowText, clNone},
       {"Strike 删除线", "宋体", 10, {fsStrikeOut}, clWindowText, clNone},
       {"黑体 12", "黑体", 12, {}, clWindowText, clNone},
       {"Red on yellow", "宋体", 10, {}, clRed, clYellow},
       {"White on navy", "宋体", 10, {fsBold}, clWhite, clNavy},
       {"Large 大字", "宋体", 16, {}, RGB(112, 48, 160), clNone}}};
  for (size_t I = 0; I < Samples.size(); ++I) {
    const TSample& S = Samples[I];
    TQdCell* Cell = G.GetCells(1 + static_cast<int32_t>(I), 33);
    Cell->SetText(S.Text);
    SetFont(Cell, S.Font, S.Size, S.Style, S.Color);
    Cell->GetStyle()->SetHorzAlign(haCenter);
    if (S.Back != clNone) Cell->SetColor(S.Back);
  }
  G.SetRowHeights(33, 30);

  // Format is the index handed to SetFormatIndex. Label is typed by hand and not derived from it,
  // so the two have to be changed together.
  struct TFormatted {
    double Value;
    uint16_t Format;
    const char* Label;
  };
  const std::array<TFormatted, 8> Formats = {{{1234567.891, 3, "#,##0"},
                                              {1234567.891, 4, "#,##0.00"},
                                              {-98765.4, 8, "￥ amount"},
                                              {0.1234, 10, "percent"},
                                              {0.000123, 11, "scientific"},
                                              {EncodeDate(2024, 3, 1), 14, "date"},
                                              {EncodeTime(14, 30, 5, 0), 18, "time"},
                                              {3.14159, 0, "general"}}};
  for (size_t I = 0; I < Formats.size(); ++I) {
    int32_t C = 1 + static_cast<int32_t>(I);
    TQdCell* Label = G.GetCells(C, 34);
    Label->SetText(Formats[I].Label);
    Label->GetFont()->SetColor(clGray);
    Label->GetStyle()->SetHorzAlign(haCenter);
    TQdCell* Cell = G.GetCells(C, 35);
    Cell->SetAsFloat(Formats[I].Value);
    Cell->GetStyle()->SetFormatIndex(Formats[I].Format);
  }
  Boxed(G, 1, 35, 8, 35);
}
} // namespace

// Installs a handler and stores nothing in the cells. The lambda holds Grid by reference, so it
// must not be handed to another object that may outlive this grid.
void ShowSpreadsheetHeaders(TOrviGrid& Grid) {
  Grid.OnGetCellText = [&Grid](TObject*, TPoint Coord, std::string& Text, bool ForDisplay) {
    // Text already in a cell wins, which lets BuildMillionRows put its own titles in row 0.
    // Requests not meant for display get no generated label.
    if (!ForDisplay || !Text.empty()) return;
    // The first column after the fixed ones is A: with one fixed column, X = 1 gives
    // ColumnLetters(0).
    if (Coord.Y == 0 && Coord.X >= Grid.GetFixedColCount())
      Text = ColumnLetters(Coord.X - Grid.GetFixedColCount());
    if (Coord.X == 0 && Coord.Y >= Grid.GetFixedRowCount()) Text = std::to_string(Coord.Y);
  };
}

void BuildFormattedSheet(TOrviGrid& G) {
  G.BeginUpdate();
  // The counts include column 0 and row 0. The helpers write as far as column 8 and row 35, so the
  // size is set before they run.
  G.SetColCount(12);
  G.SetRowCount(40);
  G.SetColWidths(0, 36);
  const std::array<int32_t, 8> Widths = {150, 128, 96, 96, 96, 104, 74, 220};
  for (size_t I = 0; I < Widths.size(); ++I) G.SetColWidths(1 + static_cast<int32_t>(I), Widths[I]);
  ShowSpreadsheetHeaders(G);
  TitleRows(G);
  SalesRows(G);
  ShowBorderStyles(G, 14);
  DiagonalRows(G);
  FontRows(G);
  // The title, the column heads and the region column stay put.
  G.SetViewLockCoord({2, 4});
  G.GetSelection()->SetBounds({3, 5, 5, 7});
  G.EndUpdate();
}

void BuildMillionRows(TOrviGrid& G) {
  G.BeginUpdate();
  G.SetColCount(6);
  G.SetRowCount(1000001);
  G.SetColWidths(0, 64);
  G.SetColWidths(1, 110);
  G.SetColWidths(2, 120);
  G.SetColWidths(3, 110);
  G.SetColWidths(4, 120);
  G.SetColWidths(5, 300);
  ShowSpreadsheetHeaders(G);
  G.GetCols(2)->GetStyle()->SetFormatIndex(4);
  G.GetCols(3)->GetStyle()->SetFormatIndex(14);
  const TDateTime Start = EncodeDate(2000, 1, 1);
  for (int32_t R = 1; R <= 1000000; ++R) {
    G.GetCells(1, R)->SetAsFloat(100000 + R);
    // The product needs 64 bits: 1,000,000 * 7919 is 7,919,000,000, beyond int32_t. The remainder
    // scatters the amounts between 0 and 10,000.02 but repeats them on each run: row 1 gets 79.19,
    // row 127 gets 57.10.
    G.GetCells(2, R)->SetAsFloat((int64_t(R) * 7919 % 1000003) / 100.0);
    // Adds whole days to Start and begins again after 8999, so row 9000 falls on Start itself.
    G.GetCells(3, R)->SetAsFloat(Start + R % 9000);
    G.GetCells(4, R)->SetAsString(R % 3 == 0 ? "待付 due" : "已付 paid");
  }
  G.GetCols(4)->GetStyle()->SetHorzAlign(haCenter);
  G.GetFixedCellStyle()->SetShowGradient(true); // headers shaded top to bottom
  G.SetTexts(1, 0, "编号 ID");
  G.SetTexts(2, 0, "金额 Amount");
  G.SetTexts(3, 0, "日期 Date");
  G.SetTexts(4, 0, "状态 Status");
  G.SetTexts(5, 0, "备注 Notes (empty)");
  G.EndUpdate();
  G.SetTopRow(500000);
}

} // namespace orvi::demo
