// orvi-demo: the showcase. With a display it opens one window with a tab per capability;
// without one (or with QT_QPA_PLATFORM=offscreen) it paints every tab into out/<tab>.png,
// prints the printing tab's sheet to out/report.pdf (and its first page into
// out/report-page-1.png; the preview tab shows that page in a preview panel), saves the
// formatted sheet as out/workbook.xls (which the workbook tab reads back) with
// LibreOffice's PDF of it beside, prints the charts tab to out/charts.pdf, paints the
// grid designer with its colour box dropped down into out/designer.png, and prints where
// the files are.
#include "DemoSheets.h"
#include "DemoTabs.h"

#include "grid/data/Qddatagrid.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace orvi;
using namespace orvi::demo;

namespace {

constexpr int32_t WindowWidth = 1280;
constexpr int32_t WindowHeight = 800;

bool HasDisplay() {
  const char* Platform = std::getenv("QT_QPA_PLATFORM");
  if (Platform && std::string(Platform) == "offscreen") return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

struct TShowcase {
  TForm Form;
  TDemoTabs* Tabs;
  std::vector<std::string> Files;  // one picture name per tab
  TOrviGrid* Printed = nullptr;    // the sheet the showcase prints
  TOrviDataGrid* Charts = nullptr; // the charts sheet, printed too
  std::string WorkbookFile;        // the saved workbook the workbook tab reads
  TControl* TreePage = nullptr;

  explicit TShowcase(const std::filesystem::path& Out) {
    Form.SetCaption("OrviGrid showcase");
    Form.SetBounds(80, 60, WindowWidth, WindowHeight);
    Tabs = new TDemoTabs(&Form);
    Tabs->SetParent(&Form);
    Tabs->SetBounds(0, 0, WindowWidth, WindowHeight);
    AddGrid("Formatted sheet 格式表", "formatted-sheet", BuildFormattedSheet);
    AddGrid("1,000,000 rows 百万行", "million-rows", BuildMillionRows);
    AddGrid("Editing 编辑", "editing", BuildEditingSheet);
    AddGrid("Rows and series 排序与填充", "rows-and-series", BuildRowCommandsSheet);
    AddGrid("Cell kinds 单元格类型", "cell-kinds", BuildCellKindsSheet);
    TreePage = AddTreePage(Form);
    AddPage("Tree 树", "tree", TreePage);
    Printed = AddGrid("Printing 打印", "printing", BuildPrintedSheet);
    AddPage("Preview 预览", "preview", AddPreviewPanel(Form, *Printed));
    Charts = AddChartsSheet(Form);
    AddPage("Charts 图表", "charts", Charts);
    TOrviGrid* Book = AddGrid("Workbook 工作簿", "workbook", [](TOrviGrid&) {});
    WorkbookFile = BuildWorkbookSheet(*Book, Out.string());
    AddPage("Database 数据库", "database", AddDatabaseGrid(Form, Out.string()));
    AddPage("Forms 表单", "forms", AddFormsPage(Form, Out.string()));
    Form.OnResize = [this](TObject*) { Resized(); };
  }

  TOrviGrid* AddGrid(const std::string& Caption, const std::string& File,
                     void (*Build)(TOrviGrid&)) {
    auto* Grid = new TOrviGrid(&Form);
    Grid->SetParent(&Form);
    Build(*Grid);
    AddPage(Caption, File, Grid);
    return Grid;
  }

  void AddPage(const std::string& Caption, const std::string& File, TControl* Page) {
    TRect Bounds = Tabs->PageBounds();
    Page->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    Tabs->AddTab(Caption, Page);
    Files.push_back(File);
  }

  void Resized() {
    Tabs->SetBounds(0, 0, Form.ClientWidth(), Form.ClientHeight());
    Tabs->SetTabIndex(Tabs->GetTabIndex()); // lays the page out again
  }

  // Each tab in turn, painted as the window would show it.
  int WritePictures(const std::filesystem::path& Folder) {
    std::filesystem::create_directories(Folder);
    // Shown off screen, so that the windows inside (an open editor) exist to be painted.
    Form.Show();
    Application()->ProcessMessages();
    TBitmap Picture(WindowWidth, WindowHeight);
    for (int32_t I = 0; I < Tabs->TabCount(); ++I) {
      Tabs->SetTabIndex(I);
      Application()->ProcessMessages();
      if (Files[static_cast<size_t>(I)] == "tree") {
        HoverTreePage(TreePage, 6);
        Application()->ProcessMessages();
      }
      Form.PaintTo(Picture.GetCanvas(), 0, 0);
      std::filesystem::path File = Folder / (Files[static_cast<size_t>(I)] + ".png");
      Picture.SaveToFile(File.string());
      std::cout << std::filesystem::absolute(File).string() << "\n";
    }
    for (const std::string& File : WriteReport(*Printed, Folder.string()))
      std::cout << std::filesystem::absolute(File).string() << "\n";
    std::cout << std::filesystem::absolute(WriteChartsReport(*Charts, Folder.string())).string()
              << "\n";
    std::cout << std::filesystem::absolute(WorkbookFile).string() << "\n";
    std::string Pdf = ConvertWithOffice(WorkbookFile, Folder.string());
    if (Pdf.empty())
      std::cout << "LibreOffice could not print the workbook (is it installed?)\n";
    else
      std::cout << std::filesystem::absolute(Pdf).string() << "\n";
    std::cout << std::filesystem::absolute(WriteDesignerPicture(Folder.string())).string() << "\n";
    return 0;
  }
};

} // namespace

int main(int Argc, char** Argv) {
  std::filesystem::path Out = Argc > 1 ? Argv[1] : "out";
  try {
    TShowcase Showcase(Out);
    if (!HasDisplay()) {
      std::cout << "No display: the tabs are painted into pictures.\n";
      return Showcase.WritePictures(Out);
    }
    Showcase.Form.OnClose = [](TObject*, TCloseAction&) { Application()->Terminate(); };
    Showcase.Form.Show();
    Application()->Run();
    return 0;
  } catch (const std::exception& E) {
    std::cerr << "orvi-demo: " << E.what() << "\n";
    return 1;
  }
}
