// The printing tab: a stock list of two quarters, printed by the grid printer with a
// report title, running heads (the date, "page n of m"), its column heads repeated on
// every page and a page break before the second quarter. Off screen the showcase prints
// it to report.pdf and draws its first page into report-page-1.png with the same
// renderer.
#include "DemoSheets.h"

#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/printing/Printers.h"

#include <array>
#include <memory>
#include <string>

namespace orvi::demo {

namespace {
// Row 1 holds the column heads (printed atop every page), each quarter a heading row
// and its items.
constexpr int32_t HeadRow = 1, FirstQuarter = 2, ItemsPerQuarter = 90;
constexpr int32_t SecondQuarter = FirstQuarter + ItemsPerQuarter + 1;
constexpr int32_t LastRow = SecondQuarter + ItemsPerQuarter;
constexpr int32_t ColCode = 1, ColName = 2, ColStore = 3, ColIn = 4, ColOut = 5, ColLeft = 6;
// Pages are drawn into the picture at this resolution (the PDF at the printer's).
constexpr int32_t PicturePixelsPerInch = 150;

const std::array<const char*, 6> Names = {"螺栓 M8 Bolt",  "垫圈 Washer", "轴承 Bearing",
                                          "电缆 Cable 5m", "开关 Switch", "继电器 Relay"};
const std::array<const char*, 3> Stores = {"上海 Shanghai", "广州 Guangzhou", "北京 Beijing"};

void QuarterHeading(TOrviGrid& G, int32_t Row, const char* Text) {
  G.Merge(ColCode, Row, ColLeft, Row);
  TQdCell* Cell = G.GetCells(ColCode, Row);
  Cell->SetText(Text);
  Cell->GetFont()->SetStyle({fsBold});
  Cell->SetColor(RGB(226, 239, 218));
}

void Items(TOrviGrid& G, int32_t Top, int32_t Quarter) {
  for (int32_t I = 0; I < ItemsPerQuarter; ++I) {
    int32_t Row = Top + I;
    int32_t In = 40 + (I * 37 + Quarter * 11) % 160, Out = (I * 53 + Quarter * 7) % In;
    G.SetTexts(ColCode, Row, "Q" + std::to_string(Quarter) + "-" + std::to_string(1001 + I));
    G.SetTexts(ColName, Row, Names[static_cast<size_t>(I) % Names.size()]);
    G.SetTexts(ColStore, Row, Stores[static_cast<size_t>(I / 2) % Stores.size()]);
    G.GetCells(ColIn, Row)->SetAsFloat(In * 12.5);
    G.GetCells(ColOut, Row)->SetAsFloat(Out * 12.5);
    G.GetCells(ColLeft, Row)->SetAsFloat((In - Out) * 12.5);
    for (int32_t C = ColIn; C <= ColLeft; ++C) G.GetCells(C, Row)->GetStyle()->SetFormatIndex(4);
    if (I % 2) G.GetCells(ColLeft, Row)->SetColor(RGB(242, 242, 242));
    if (In - Out < 20) G.GetCells(ColLeft, Row)->GetFont()->SetColor(clRed);
  }
}

} // namespace

void SetUpReport(TOrviGridPrinter& P, TOrviGrid& G) {
  P.SetGrid(&G);
  P.SetDocumentName("库存清单 Stock list");
  P.SetPaperSize(DMPAPER_A4);
  P.SetPrintGridBorders(true);
  P.GetPrintBounds()->SetTopRow(HeadRow);
  P.GetPrintBounds()->SetTitleRows(1);
  P.GetMargins()->SetMargin(msHeader, 2.2f); // room for the title and the heads
  TQdReportTitle* Title = P.GetReportTitle();
  Title->SetCaption("库存清单 · Stock list, first half of 2024");
  Title->GetFont()->SetSize(14);
  Title->GetFont()->SetStyle({fsBold});
  TQdPageColontitle* Date = P.GetPageHeader()->Add();
  Date->SetCaption("打印日期 Printed &[Date]");
  Date->SetAlign(caLeft);
  Date->SetCol(0);
  TQdPageColontitle* Page = P.GetPageHeader()->Add();
  Page->SetCaption("第 &[Page] 页 共 &[Pages] 页");
  Page->SetAlign(caRight);
  Page->SetCol(0);
}

void BuildPrintedSheet(TOrviGrid& G) {
  G.BeginUpdate();
  G.SetColCount(ColLeft + 1);
  G.SetRowCount(LastRow + 1);
  const std::array<std::pair<const char*, int32_t>, 6> Heads = {{{"编号 Code", 80},
                                                                 {"品名 Item", 150},
                                                                 {"仓库 Store", 130},
                                                                 {"入库 In", 100},
                                                                 {"出库 Out", 100},
                                                                 {"结存 Left", 100}}};
  for (int32_t C = ColCode; C <= ColLeft; ++C) {
    const auto& [Text, Width] = Heads[static_cast<size_t>(C - ColCode)];
    G.SetColWidths(C, Width);
    TQdCell* Cell = G.GetCells(C, HeadRow);
    Cell->SetText(Text);
    Cell->GetFont()->SetStyle({fsBold});
    Cell->SetColor(RGB(221, 235, 247));
    Cell->GetStyle()->SetHorzAlign(haCenter);
  }
  QuarterHeading(G, FirstQuarter, "第一季度 First quarter");
  Items(G, FirstQuarter + 1, 1);
  QuarterHeading(G, SecondQuarter, "第二季度 Second quarter (a new page)");
  G.GetRows(SecondQuarter)->SetPageBreak(true);
  Items(G, SecondQuarter + 1, 2);
  ShowSpreadsheetHeaders(G);
  G.EndUpdate();
}

std::vector<std::string> WriteReport(TOrviGrid& G, const std::string& Folder) {
  const std::string Pdf = Folder + "/report.pdf", Page = Folder + "/report-page-1.png";
  auto Printer = std::make_unique<TPrinter>();
  Printer->SelectPdfPrinter();
  Printer->SetOutputFileName(Pdf);
  std::unique_ptr<TPrinter> Previous = SetPrinter(std::move(Printer));
  TOrviGridPrinter P;
  SetUpReport(P, G);
  P.PrintAll();
  SetPrinter(std::move(Previous));

  // The first page again, drawn by the same renderer into a picture.
  TQdPrintReport* Report = P.GetReport();
  TSize Printed = Report->GetPixelsPerInch();
  Report->SetPixelsPerInch({PicturePixelsPerInch, PicturePixelsPerInch});
  TQdPageLayout* Layout = Report->GetPageLayout();
  TBitmap Picture(Layout->GetPageWidth(), Layout->GetPageHeight());
  Picture.GetCanvas()->GetBrush()->SetColor(clWhite);
  Picture.GetCanvas()->FillRect({0, 0, Layout->GetPageWidth(), Layout->GetPageHeight()});
  P.GetPrinter()->SetWindowHandle(&G);
  P.GetPrinter()->Draw(Picture.GetCanvas(), 0, {});
  Report->SetPixelsPerInch(Printed);
  Picture.SaveToFile(Page);
  return {Pdf, Page};
}

} // namespace orvi::demo
