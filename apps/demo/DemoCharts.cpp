// The charts tab: a data grid of monthly sales by region under two bar charts merged over
// blocks of cells, which follow every figure typed in; below them a curve shape of the
// year's progress and a month-by-month schedule of plan and actual. Off screen the sheet
// is also printed to charts.pdf, charts and shapes included.
#include "DemoSheets.h"

#include "grid/chart/Qdcharts.h"
#include "grid/chart/Qdshapes.h"
#include "grid/print/Qdgridprints.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/Printers.h"
#include "platform/rtl/DateTime.h"

#include <array>
#include <memory>

namespace orvi::demo {

namespace {
// Builds a data grid whose month columns and region rows feed two charts, then adds two curve
// shapes with figures of their own, and can print the result to a PDF. AddChartsSheet calls
// Figures before it ties the charts to their cells, and Progress and Schedule each write a caption
// into the grid as well as returning a shape. The constants here place the table and also bound
// the charts' data, so moving the table moves both. WriteChartsReport works on a finished grid and
// borrows the program's current printer slot while it prints.
constexpr int32_t MonthRow = 1, FirstRegion = 2, LastRegion = 4;
constexpr int32_t FirstMonth = 2, LastMonth = 7;
const std::array<const char*, 6> Months = {"一月", "二月", "三月", "四月", "五月", "六月"};
const std::array<const char*, 3> Regions = {"华东 East", "华南 South", "华北 North"};

void Figures(TOrviDataGrid& G) {
  G.GetCells(1, MonthRow)->SetText("地区 Region");
  for (int32_t M = FirstMonth; M <= LastMonth; ++M) {
    TQdCell* Cell = G.GetCells(M, MonthRow);
    Cell->SetText(Months[size_t(M - FirstMonth)]);
    Cell->GetFont()->SetStyle({fsBold});
    Cell->GetStyle()->SetHorzAlign(haCenter);
  }
  for (int32_t R = FirstRegion; R <= LastRegion; ++R) {
    G.SetTexts(1, R, Regions[size_t(R - FirstRegion)]);
    // The remainder keeps the made-up sales between 40 and 129: row 2, column 3 gives 74 + 159 =
    // 233, remainder 53, so 93.
    for (int32_t M = FirstMonth; M <= LastMonth; ++M)
      G.GetCells(M, R)->SetAsFloat(40 + ((R * 37 + M * 53) % 90));
  }
}

TQdCurveShape* Progress(TOrviDataGrid& G) {
  auto* Shape = new TQdCurveShape(&G, 1, 7, 17, 22);
  TQdCurveLine* Target = Shape->AddCurve();
  Target->GetPen()->SetColor(RGB(0, 112, 192));
  Target->GetPen()->SetWidth(2);
  TQdCurveLine* Actual = Shape->AddCurve();
  Actual->GetPen()->SetColor(RGB(192, 0, 0));
  Actual->GetPen()->SetWidth(2);
  // Eight points make seven equal steps from 0 to 100. The actual curve takes 0.7, 0.75 and 0.8 of
  // the plan in turn, so it ends at 75.
  for (int32_t I = 0; I <= 7; ++I) {
    Target->AddValue(I * 100.0 / 7);
    Actual->AddValue(I * 100.0 / 7 * (0.7 + 0.05 * (I % 3)));
  }
  G.SetTexts(1, 16, "年度进度 Progress of the year: plan (blue) and actual (red)");
  return Shape;
}

TQdScheduleCurveShape* Schedule(TOrviDataGrid& G) {
  auto* Shape = new TQdScheduleCurveShape(&G, 1, 12, 25, 34);
  Shape->StartDate = EncodeDate(2024, 3, 1);
  Shape->EndDate = EncodeDate(2025, 2, 1);
  TQdCurveLine* Plan = Shape->AddCurve();
  Plan->GetPen()->SetColor(RGB(0, 112, 192));
  TQdCurveLine* Done = Shape->AddCurve();
  Done->GetPen()->SetColor(RGB(192, 0, 0));
  for (int32_t M = 0; M < 12; ++M) {
    // M counts from March 2024, hence the shift by two: M = 9 gives December 2024, and M = 10
    // gives 12 / 12 = 1 year on and month 1, January 2025.
    TDateTime Date = EncodeDate(2024 + (M + 2) / 12, (M + 2) % 12 + 1, 15);
    Shape->AddValue(0, Date, (M + 1) * 100.0 / 12);
    // Work done stops after eight months, in October 2024, at 90% of the plan: 8 * 100 / 12 * 0.9
    // = 60.
    if (M < 8) Shape->AddValue(1, Date, (M + 1) * 100.0 / 12 * 0.9);
  }
  G.SetTexts(1, 24, "工程进度 Schedule, March 2024 to February 2025");
  return Shape;
}
} // namespace

TOrviDataGrid* AddChartsSheet(TWinControl& Parent) {
  auto* G = new TOrviDataGrid(&Parent);
  G->SetParent(&Parent);
  G->BeginUpdate();
  G->SetColCount(14);
  G->SetRowCount(36);
  G->SetDefaultColWidth(84);
  G->SetColWidths(1, 120);
  G->SetDefaultRowHeight(20);
  Figures(*G);
  auto* All = dynamic_cast<TQdBaseChart*>(G->AddChart(1, 6, 4, 9));
  All->SetDataSouce(FirstMonth, FirstRegion, LastMonth, LastRegion);
  // Takes only the first three months of the first two regions, columns 2 to 4 and rows 2 to 3, so
  // it covers the south as well as the east.
  auto* East = dynamic_cast<TQdBaseChart*>(G->AddChart(5, 6, 4, 9));
  East->SetDataSouce(FirstMonth, FirstRegion, FirstMonth + 2, FirstRegion + 1);
  G->AddShape(Progress(*G));
  G->AddShape(Schedule(*G));
  G->EndUpdate();
  return G;
}

std::string WriteChartsReport(TOrviDataGrid& G, const std::string& Folder) {
  const std::string Pdf = Folder + "/charts.pdf";
  auto Printer = std::make_unique<TPrinter>();
  Printer->SelectPdfPrinter();
  Printer->SetOutputFileName(Pdf);
  // The grid printer is never handed a printer, so the PDF one is made current before it is
  // created. Previous owns the old printer until it is put back after printing.
  std::unique_ptr<TPrinter> Previous = SetPrinter(std::move(Printer));
  TOrviGridPrinter P;
  P.SetGrid(&G);
  P.SetDocumentName("图表 Charts");
  P.SetOrientation(poLandscape);
  P.SetFitGridToPageWidth(true);
  P.PrintAll();
  SetPrinter(std::move(Previous));
  return Pdf;
}

} // namespace orvi::demo
