// The grids the showcase shows, one per tab.
#pragma once

#include "grid/control/Vkgrid.h"

#include <memory>
#include <string>
#include <vector>

namespace orvi {
class TOrviDataGrid;
class TSqliteDriver;
class TOrviGridPrinter;
} // namespace orvi

namespace orvi::demo {

// A small sales report: fonts and colours, every border style and diagonal, merged
// titles, wrapped notes, number and date formats, Chinese text, frozen header rows and
// first column.
void BuildFormattedSheet(TOrviGrid& Grid);

// A million rows of generated figures, scrolled to the middle.
void BuildMillionRows(TOrviGrid& Grid);

// An order sheet to type into: quantities are checked when an edit completes and the
// amounts follow; shown with two extra ranges selected and an edit under way.
void BuildEditingSheet(TOrviGrid& Grid);

// A task list sorted by priority and due date, its rows grown to their wrapped notes,
// and number and text series filled down.
void BuildRowCommandsSheet(TOrviGrid& Grid);

// Every kind of data cell beside its name, under headers in the four header looks.
void BuildCellKindsSheet(TOrviGrid& Grid);

// A stock list of two quarters, the second starting a new printed page.
void BuildPrintedSheet(TOrviGrid& Grid);
// Prints that sheet to Folder/report.pdf (title, running heads with the date and page
// numbers, column heads on every page) and draws its first page into
// Folder/report-page-1.png; returns both paths.
std::vector<std::string> WriteReport(TOrviGrid& Grid, const std::string& Folder);
// The grid designer on the formatted sheet's header, its colour box dropped down, into
// Folder/designer.png; returns the file.
std::string WriteDesignerPicture(const std::string& Folder);
// The report's look for that sheet: paper, title, running heads, title rows.
void SetUpReport(TOrviGridPrinter& Printer, TOrviGrid& Grid);

// The printing sheet's report in a preview panel of Parent's, fitted to the panel on
// its first page; a double click opens the preview window.
TControl* AddPreviewPanel(TWinControl& Parent, TOrviGrid& Printed);

// Monthly sales by region under two bar charts that follow the figures, a curve shape of
// the year's progress and a schedule shape; a data grid of Parent's.
TOrviDataGrid* AddChartsSheet(TWinControl& Parent);
// That sheet printed, charts and shapes included, to Folder/charts.pdf; returns the path.
std::string WriteChartsReport(TOrviDataGrid& Grid, const std::string& Folder);

// The formatted sheet saved as Folder/workbook.xls and read back into Grid; returns
// the file's path.
std::string BuildWorkbookSheet(TOrviGrid& Grid, const std::string& Folder);
// LibreOffice's PDF of an xls file, written into Folder; empty when the office cannot
// be run.
std::string ConvertWithOffice(const std::string& File, const std::string& Folder);

// A copy of the sample orders database as Folder/Name, open (made from its script when
// the program runs away from its build).
std::unique_ptr<TSqliteDriver> OpenSampleOrders(const std::string& Folder, const std::string& Name);

// The bundled sample of orders, copied to Folder/orders.sqlite, in a database grid of
// Parent's with two computed columns and a footer of totals.
TControl* AddDatabaseGrid(TWinControl& Parent, const std::string& Folder);
// A project plan in a tree grid beside a tree view with icons, on a page of Parent's.
TControl* AddTreePage(TWinControl& Parent);
// The mouse comes to rest over the tree view's row of node Node (0 the first).
void HoverTreePage(TControl* Page, int32_t Node);

// An order form, order cards and a view over a million-record ledger (made in Folder
// once) on one page of Parent's.
TControl* AddFormsPage(TWinControl& Parent, const std::string& Folder);

// A heading at HeadingRow and a row below it for every border style: on a cell's bottom
// edge, and on all four edges of the cell beside it.
void ShowBorderStyles(TOrviGrid& Grid, int32_t HeadingRow);

// Column letters over the columns and row numbers beside the rows.
void ShowSpreadsheetHeaders(TOrviGrid& Grid);

} // namespace orvi::demo
