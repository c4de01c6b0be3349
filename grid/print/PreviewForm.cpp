// The preview window.
//
// Show -> Run: the report into the panel (ShowReport), the window modal until closed,
// then the report's resolution back. Every command works on the report shown and does
// nothing without one; a page change by any of them ends in ShowPageNum.
#include "grid/print/Qdpreviewfrm.h"

#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnctrls.h"
#include "grid/print/Qdprnpages.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/printing/PrintDialogs.h"
#include "platform/printing/Printers.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <charconv>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdPreviewForm, TForm)

namespace {
// BuildPageBox places a label of 24, an edit of 48 and a label of 24 by fixed numbers, which add
// up to exactly this width; a change here has to be made there as well.
constexpr int32_t PageBoxWidth = 96;
constexpr int32_t PageBoxHeight = 20;
} // namespace

TQdPreviewForm::TQdPreviewForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("预览");
  SetBounds(0, 0, 856, 547);
  SetWindowState(wsMaximized);
  GetFont()->SetName("宋体");
  GetFont()->SetSize(9);
  // With key preview on, the form sees Escape before the focused control does. Zeroing Key keeps
  // that control from handling it too.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
    if (Key != VK_ESCAPE) return;
    Key = 0;
    SetModalResult(mrCancel);
  };

  FToolBar = new TToolBar(this);
  FToolBar->SetParent(this);
  FToolBar->SetShowCaptions(true);
  FToolBar->SetButtonWidth(85);
  FToolBar->SetButtonHeight(20);
  FPriorButton = AddButton("<<", &TQdPreviewForm::PriorPage);
  FNextButton = AddButton(">>", &TQdPreviewForm::NextPage);
  BuildPageBox();
  FZoomButton = AddButton("缩放", &TQdPreviewForm::ToggleFitToWindow);
  FPrintButton = AddButton("打印", &TQdPreviewForm::PrintReport);
  FSetupButton = AddButton("打印设置", &TQdPreviewForm::PrinterSetup);
  FCloseButton = AddButton("关闭", nullptr);
  FCloseButton->OnClick = [this](TObject*) { SetModalResult(mrOk); };

  FStatusBar = new TStatusBar(this);
  FStatusBar->SetParent(this);
  FStatusBar->GetPanels()->Add()->SetWidth(100);
  FStatusBar->GetPanels()->Add()->SetWidth(50);

  FPreviewPanel = new TOrviPreviewPanel(this);
  FPreviewPanel->SetName("PreviewPanel");
  FPreviewPanel->SetParent(this);
  FPreviewPanel->SetAlign(alClient);
  FPreviewPanel->SetHorzMargin(20);
  FPreviewPanel->SetVertMargin(20);
  FPreviewPanel->SetColor(clBtnShadow);
  // The panel raises OnChange after a dropped margin or size line, when the page count may differ,
  // and OnPageTurn after a page key. Its SetPageIndex raises neither, so the commands below call
  // ShowPageNum themselves.
  FPreviewPanel->OnChange = [this](TObject*) { ShowPageNum(); };
  FPreviewPanel->OnPageTurn = [this](TObject*) { ShowPageNum(); };
  // The window opens maximized after the report was placed: a new size centres the page
  // again, or fits it again while fit to window is on.
  FPreviewPanel->OnResize = [this](TObject*) {
    if (!FReport) return;
    if (FPreviewPanel->GetFitToWindow()) {
      // SetFitToWindow returns at once when the value does not change, so fit has to go off and on
      // again to be measured against the new client size.
      FPreviewPanel->SetFitToWindow(false);
      FPreviewPanel->SetFitToWindow(true);
    } else if (FPreviewPanel->GetZoom() == 100) {
      // Centring changes the margins, and the scroll range includes them, so the bars are updated
      // afterwards. At any other zoom the page stays where the user scrolled it.
      FPreviewPanel->CenterPage();
      FPreviewPanel->UpdateScrollBars();
      FPreviewPanel->Invalidate();
    }
  };
  SetActiveControl(FPreviewPanel);
}

TQdPreviewForm::~TQdPreviewForm() = default;

TToolButton* TQdPreviewForm::AddButton(const char* Caption, void (TQdPreviewForm::*Command)()) {
  auto* Button = new TToolButton(this);
  Button->SetCaption(Caption);
  Button->SetParent(FToolBar);
  if (Command) Button->OnClick = [this, Command](TObject*) { (this->*Command)(); };
  return Button;
}

// " 第 " [edit] " 页 " on a flat panel between the page buttons and the zoom.
void TQdPreviewForm::BuildPageBox() {
  FPagePanel = new TPanel(this);
  FPagePanel->SetParent(FToolBar);
  FPagePanel->SetBevelOuter(bvNone);
  FPagePanel->SetBounds(0, 0, PageBoxWidth, PageBoxHeight);
  FPageLabel = new TLabel(this);
  FPageLabel->SetCaption(" 第 ");
  FPageLabel->SetParent(FPagePanel);
  FPageLabel->SetBounds(0, 3, 24, 14);
  FPageEdit = new TEdit(this);
  FPageEdit->SetParent(FPagePanel);
  FPageEdit->SetBounds(24, 0, 48, PageBoxHeight);
  FPagesLabel = new TLabel(this);
  FPagesLabel->SetCaption(" 页 ");
  FPagesLabel->SetParent(FPagePanel);
  FPagesLabel->SetBounds(72, 3, 24, 14);
  // Only digits and backspace reach the edit. An empty text or a number beyond the last page can
  // still be entered, and GoToEditedPage deals with those.
  FPageEdit->OnKeyPress = [this](TObject*, char32_t& Key) {
    if (Key == '\r') {
      Key = 0;
      GoToEditedPage();
    } else if (Key == 0x1B) {
      Key = 0;
      SetModalResult(mrCancel);
    } else if (Key != '\b' && (Key < '0' || Key > '9')) {
      Key = 0;
    }
  };
}

// ---- opening and closing

void TQdPreviewForm::Show(TOrviGridPrinter* GridPrinter) {
  TQdPreviewForm Form;
  // Set in this overload alone; after the other two it stays null and PrinterSetup does nothing.
  Form.FGridPrinter = GridPrinter;
  Form.Run(GridPrinter->GetReport(), GridPrinter->GetGrid(), GridPrinter->GetPrinter());
}

void TQdPreviewForm::Show(TQdPrintReport* Report, TQdCustomGrid* Grid) {
  TQdPreviewForm Form;
  Form.Run(Report, Grid, nullptr);
}

void TQdPreviewForm::Show(TQdPrintReport* Report, TQdCustomGrid* Grid, TQdPrnPrinter* Printer) {
  TQdPreviewForm Form;
  Form.Run(Report, Grid, Printer);
}

void TQdPreviewForm::Run(TQdPrintReport* Report, TQdCustomGrid* Grid, TQdPrnPrinter* Printer) {
  FReport = Report;
  FGrid = Grid;
  FSavedResolution = Report->GetPixelsPerInch();
  // A null Printer makes the panel fall back to its own, so the next line has a printer to work on
  // either way.
  FPreviewPanel->SetPrinter(Printer);
  FPreviewPanel->GetPrinter()->SetWindowHandle(Grid);
  // Set up before ShowReport so that a failing page build is undone too. The order matters:
  // SetReport(nullptr) reaches the caller's printer only while the panel still uses it, and it may
  // put back the panel's own base resolution, so the saved one is written after it.
  TOnScopeExit Restore([this] {
    FPreviewPanel->SetReport(nullptr);
    FPreviewPanel->SetPrinter(nullptr);
    FReport->SetPixelsPerInch(FSavedResolution);
    FReport = nullptr;
  });
  ShowReport();
  ShowModal();
}

void TQdPreviewForm::ShowReport() {
  if (!FReport) return;
  TQdPageLayout* Layout = FReport->GetPageLayout();
  Printer()->SetOrientation(Layout->GetOrientation());
  Layout->SetOrientation(Layout->GetOrientation());
  // Pages already built are shown as they are; a caller that wants new ones must clear the report
  // first, as PrinterSetup does.
  if (FReport->Count() == 0) FReport->ReBuildPages();
  // This also resets the panel to 100 per cent, fit off and the scroll position at the origin, so
  // centring has to follow it.
  FPreviewPanel->SetReport(FReport);
  FPreviewPanel->CenterPage();
  FPreviewPanel->UpdateScrollBars();
  FPreviewPanel->GetPrinter()->InitMacroValues();
  FPreviewPanel->SetPageIndex(0);
  FPreviewPanel->Invalidate();
  ShowPageNum();
}

int32_t TQdPreviewForm::PageCount() const { return FReport ? FReport->Count() : 0; }

// The panel counts pages from 0 and the window from 1: index 2 of 5 pages shows 3 in the edit and
// "第3页 共5页" in the status bar.
void TQdPreviewForm::ShowPageNum() {
  int32_t Page = FPreviewPanel->GetPageIndex() + 1;
  FPageEdit->SetText(std::to_string(Page));
  FStatusBar->GetPanels()->GetItems(0)->SetText(Format("第%d页 共%d页", Page, PageCount()));
}

// ---- commands

void TQdPreviewForm::PriorPage() {
  if (PageCount() == 0) return;
  // The panel's SetPageIndex takes any value unchecked, so each command limits the index itself.
  FPreviewPanel->SetPageIndex(std::max(0, FPreviewPanel->GetPageIndex() - 1));
  ShowPageNum();
}

void TQdPreviewForm::NextPage() {
  if (PageCount() == 0) return;
  FPreviewPanel->SetPageIndex(std::min(FPreviewPanel->GetPageIndex() + 1, PageCount() - 1));
  ShowPageNum();
}

void TQdPreviewForm::GoToEditedPage() {
  if (PageCount() == 0) return;
  std::string Text = FPageEdit->GetText();
  int32_t N = 1;
  auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), N);
  // Empty text, trailing characters or a number too large for int32_t all count as page 1.
  if (Error != std::errc() || End != Text.data() + Text.size()) N = 1;
  // With 5 pages, 0 gives index 0 and 99 gives index 4. The check for no pages above keeps the
  // upper bound from falling below the lower one.
  FPreviewPanel->SetPageIndex(std::clamp(N - 1, 0, PageCount() - 1));
  ShowPageNum();
}

void TQdPreviewForm::ToggleFitToWindow() {
  if (!FReport) return;
  // Switching fit off returns to 100 per cent, not to the zoom used before it.
  FPreviewPanel->SetFitToWindow(!FPreviewPanel->GetFitToWindow());
}

// All pages, the range chosen or the page shown; the report leaves at its resolution
// also when the job fails.
void TQdPreviewForm::PrintReport() {
  if (PageCount() == 0) return;
  // This is the resolution in view, zoom included, not FSavedResolution, so the preview looks the
  // same after printing.
  TSize Resolution = FReport->GetPixelsPerInch();
  TOnScopeExit Restore([&] { FReport->SetPixelsPerInch(Resolution); });
  TPrintDialog Dialog;
  Dialog.SetCopies(1);
  Dialog.SetOptions({poPageNums, poSelection, poWarning, poDisablePrintToFile});
  Dialog.SetMinPage(1);
  Dialog.SetMaxPage(PageCount());
  Dialog.SetFromPage(1);
  Dialog.SetToPage(PageCount());
  if (!Dialog.Execute()) return;
  TQdPrnPrinter* Renderer = FPreviewPanel->GetPrinter();
  Renderer->SetCopies(Dialog.GetCopies());
  Renderer->SetCollate(Dialog.GetCollate());
  switch (Dialog.GetPrintRange()) {
  case prAllPages:
    Renderer->PrintAll();
    break;
  case prSelection:
    // The dialog's selection stands for the page shown, printed as a range of one.
    Renderer->Print(FPreviewPanel->GetPageIndex(), FPreviewPanel->GetPageIndex());
    break;
  case prPageNums:
    // The dialog counts from 1 and Print from 0: pages 2 to 4 become 1 to 3.
    Renderer->Print(Dialog.GetFromPage() - 1, Dialog.GetToPage() - 1);
    break;
  }
}

// The grid printer's paper on the printer, the set-up dialog, and when confirmed the
// pages built afresh on the paper chosen, at the resolution the window opened with.
void TQdPreviewForm::PrinterSetup() {
  if (!FGridPrinter || !FReport) return;
  FGridPrinter->ApplyPrinterSetting();
  TPrinterSetupDialog Dialog;
  if (!Dialog.Execute()) return;
  FGridPrinter->LoadPrinterSetting();
  // The panel lets go of the report before its pages are cleared. Detaching can also write the
  // panel's base resolution, so the saved one is set afterwards.
  FPreviewPanel->SetReport(nullptr);
  FReport->SetPixelsPerInch(FSavedResolution);
  // An empty report is what makes ShowReport rebuild; it then starts again at the first page.
  FReport->Clear();
  ShowReport();
}

} // namespace orvi
