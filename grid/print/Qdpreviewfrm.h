// The preview window: a preview panel under a tool bar that turns pages, fits the page
// to the window, prints and sets up the printer, with the page number in a status bar.
// It lives only while shown modally; the report belongs to the caller and leaves at the
// resolution it came with.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/rtl/Types.h"

#include <cstdint>

namespace orvi {

class TEdit;
class TLabel;
class TOrviGridPrinter;
class TOrviPreviewPanel;
class TPanel;
class TQdCustomGrid;
class TQdPrintReport;
class TQdPrnPrinter;
class TStatusBar;
class TToolBar;
class TToolButton;

class TQdPreviewForm : public TForm {
  ORVI_CLASS(TQdPreviewForm)
public:
  explicit TQdPreviewForm(TComponent* AOwner = nullptr);
  ~TQdPreviewForm() override;

  // Shows the report modally and returns once the window is closed. The grid printer's
  // own renderer draws and prints, and printer set-up is offered; a report of the
  // caller's is drawn by the panel's renderer or by the one given.
  static void Show(TOrviGridPrinter* GridPrinter);
  static void Show(TQdPrintReport* Report, TQdCustomGrid* Grid);
  static void Show(TQdPrintReport* Report, TQdCustomGrid* Grid, TQdPrnPrinter* Printer);
  using TForm::Show;

  // The report into the panel, its pages built when it has none, centred, on page 1.
  void ShowReport();
  // The page edit and the status bar after a page change.
  void ShowPageNum();

  // The commands of the tool bar.
  void PriorPage();
  void NextPage();
  // The page the edit names: not a number counts as 1, out of range is clamped.
  void GoToEditedPage();
  void ToggleFitToWindow();
  void PrintReport();
  void PrinterSetup();

  TOrviPreviewPanel* GetPreviewPanel() const { return FPreviewPanel; }
  TToolBar* GetToolBar() const { return FToolBar; }
  TToolButton* GetPriorButton() const { return FPriorButton; }
  TToolButton* GetNextButton() const { return FNextButton; }
  TEdit* GetPageEdit() const { return FPageEdit; }
  TToolButton* GetZoomButton() const { return FZoomButton; }
  TToolButton* GetPrintButton() const { return FPrintButton; }
  TToolButton* GetSetupButton() const { return FSetupButton; }
  TToolButton* GetCloseButton() const { return FCloseButton; }
  TStatusBar* GetStatusBar() const { return FStatusBar; }
  TQdPrintReport* GetReport() const { return FReport; }
  TOrviGridPrinter* GetGridPrinter() const { return FGridPrinter; }

private:
  TToolBar* FToolBar;
  TToolButton* FPriorButton;
  TToolButton* FNextButton;
  TPanel* FPagePanel;
  TLabel* FPageLabel;
  TEdit* FPageEdit;
  TLabel* FPagesLabel;
  TToolButton* FZoomButton;
  TToolButton* FPrintButton;
  TToolButton* FSetupButton;
  TToolButton* FCloseButton;
  TStatusBar* FStatusBar;
  TOrviPreviewPanel* FPreviewPanel;

  TOrviGridPrinter* FGridPrinter = nullptr;
  TQdPrintReport* FReport = nullptr;
  TQdCustomGrid* FGrid = nullptr;
  // The report's resolution when the window opened: fit to window scales from it, and
  // printing and closing put it back.
  TSize FSavedResolution;

  TToolButton* AddButton(const char* Caption, void (TQdPreviewForm::*Command)());
  void BuildPageBox();
  // Opens Report with Printer drawing it (nullptr: the panel's own), runs the window
  // modally and gives the report back its resolution, also when something raises.
  void Run(TQdPrintReport* Report, TQdCustomGrid* Grid, TQdPrnPrinter* Printer);
  int32_t PageCount() const;
};

} // namespace orvi
