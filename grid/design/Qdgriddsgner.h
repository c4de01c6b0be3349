// The grid designer: a window with a grid of its own into which one region of a
// component's grid is copied, edited with a spreadsheet tool set, and copied back.
//
// Show(Grid, Rect) -> SetGrid (CopyGrid into the designer at its cell (1, 1)) -> the
// window modal -> closed by a command or by the window. A design reaches the source
// once per decision to apply: the apply command, apply and exit, or Yes to the close
// question. Without a source grid (a design file alone) the apply commands are greyed
// and nothing is asked on closing.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvi {

class TAction;
class TActionList;
class TComboBox;
class TFont;
class TMainMenu;
class TOrviGrid;
class TPopupMenu;
class TQdColorBox;
class TQdCustomGrid;
class TQdGridStyle;
class TQdLineWidthBox;
class TQdPopupPanel;
class TToolBar;
class TToolButton;

// The commands of the window, each an action shown by its menu item and tool button.
enum TDesignCommand : uint8_t {
  dcNew,
  dcOpen,
  dcSave,
  dcSaveAs,
  dcPrint,
  dcPreview,
  dcCut,
  dcCopy,
  dcPaste,
  dcInsertRow,
  dcInsertCol,
  dcDeleteRow,
  dcDeleteCol,
  dcProperties,
  dcDefaultRowHeight,
  dcDefaultColWidth,
  dcBold,
  dcItalic,
  dcUnderline,
  dcFillColor,
  dcFontColor,
  dcAlignLeft,
  dcAlignCenter,
  dcAlignRight,
  dcAlignTop,
  dcAlignMiddle,
  dcAlignBottom,
  dcLock,
  dcWrap,
  dcMerge,
  dcUnmerge,
  dcMergeAcross,
  dcMergeDown,
  dcFormatBrush,
  dcBorders,
  dcApply,
  dcApplyAndExit,
  dcExitWithoutApplying,
};
inline constexpr int DesignCommandCount = dcExitWithoutApplying + 1;

class TOrviGridDesigner : public TForm {
  ORVI_CLASS(TOrviGridDesigner)
public:
  explicit TOrviGridDesigner(TComponent* AOwner = nullptr);
  ~TOrviGridDesigner() override;

  // Designs Rect (inclusive) of Grid modally; closed with OK and not yet applied, the
  // design is copied back.
  static void Show(TQdCustomGrid* Grid, const TRect& Rect);
  // The data area.
  static void Show(TQdCustomGrid* Grid);
  using TForm::Show;

  void SetGrid(TQdCustomGrid* Grid, const TRect& Rect);
  TQdCustomGrid* GetSourceGrid() const { return FSource; }
  const TRect& GetSourceRect() const { return FSourceRect; }
  // Rect (inclusive) of Source into Dest from cell (ColOffset, RowOffset): counts,
  // sizes, line styles, and every cell that exists with its value, format, style, font
  // and merged extent; positions without a source cell end up empty.
  static void CopyGrid(TQdCustomGrid* Source, const TRect& Rect, TQdCustomGrid* Dest,
                       int32_t ColOffset, int32_t RowOffset);

  TOrviGrid* GetGrid() const { return FGrid; }
  const std::string& GetFileName() const { return FFileName; }
  bool GetApplied() const { return FApplied; }

  // --- commands (also reached through GetAction(...)->Execute()) ---
  // New and Open ask the save question first and stop on Cancel or on a save that did
  // not happen.
  void New();
  bool Open();
  // Opens FileName without asking (a design file given to the program).
  void LoadDesign(const std::string& FileName);
  // False when no file was written (a cancelled dialog, a failed save).
  bool Save();
  bool SaveAs();
  void Print();
  void PrintPreview();
  void RefreshToGrid();
  void ApplyAndExit();
  void ExitWithoutApplying();
  void SetDefaultRowHeight();
  void SetDefaultColWidth();
  void ShowProperties();
  // Border button 0 .. 15 with the line width box's style and the border colour.
  void SetBorder(int32_t Button);
  // The remembered style (and font) to every cell of the selection; the brush goes off.
  void ApplyFormatBrush();
  // The tool state (check marks, font boxes) from the current cell and selection.
  void UpdateToolState();

  TAction* GetAction(TDesignCommand Command) const { return FActions[Command]; }
  TToolButton* GetButton(TDesignCommand Command) const { return FButtons[Command]; }
  TMainMenu* GetMainMenu() const { return FMainMenu; }
  TPopupMenu* GetGridMenu() const { return FGridMenu; }
  TComboBox* GetFontNameBox() const { return FFontName; }
  TComboBox* GetFontSizeBox() const { return FFontSize; }
  // The shared drop-down colour box and the border panel.
  TQdPopupPanel* GetColorPanel() const { return FColorPanel; }
  TQdColorBox* GetColorBox() const { return FColorBox; }
  TQdPopupPanel* GetBorderPanel() const { return FBorderPanel; }
  TToolButton* GetBorderButton(int32_t Index) const { return FBorderButtons[Index]; }
  TQdLineWidthBox* GetLineWidthBox() const { return FLineWidth; }
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  TToolButton* GetBorderColorButton() const { return FBorderColorButton; }
  // The button whose colour the colour box now picks (nullptr while it is closed).
  TToolButton* GetColorTarget() const { return FColorTarget; }

private:
  TOrviGrid* FGrid;
  TMainMenu* FMainMenu;
  TToolBar* FFileBar;
  TToolBar* FFormatBar;
  TToolBar* FCellBar;
  TComboBox* FFontName;
  TComboBox* FFontSize;
  TPopupMenu* FGridMenu;
  TActionList* FActionList;
  TAction* FActions[DesignCommandCount] = {};
  TToolButton* FButtons[DesignCommandCount] = {};
  TQdPopupPanel* FColorPanel;
  TQdColorBox* FColorBox;
  TQdPopupPanel* FBorderPanel;
  TToolButton* FBorderButtons[16] = {};
  TQdLineWidthBox* FLineWidth;
  TToolButton* FBorderColorButton;
  TToolButton* FColorTarget = nullptr;
  TColor FBorderColor = clBlack;
  int32_t FLastBorder = 0;

  TQdCustomGrid* FSource = nullptr;
  TRect FSourceRect;
  std::string FFileName;
  // The remembered style of the format brush.
  std::unique_ptr<TQdGridStyle> FBrushStyle;
  std::unique_ptr<TFont> FBrushFont;
  bool FApplied = false;
  // Exit without applying was chosen: the window closes without the question.
  bool FDecided = false;
  bool FUpdatingTools = false;

  // Building the window (grid/design/DesignerWindow.cpp).
  void BuildGrid();
  void BuildActions();
  void BuildMenus();
  void BuildToolBars();
  void BuildPanels();
  TToolButton* AddButton(TToolBar* Bar, TDesignCommand Command);
  void Run(TDesignCommand Command);
  // The commands that need a source grid follow whether there is one.
  void UpdateApplyCommands();
  void UpdateCaption();
  // The save question: false when the command must stop.
  bool AskSave();
  bool SaveTo(const std::string& FileName);
  void CloseQuery(bool& CanClose);
  void ToggleFontStyle(TDesignCommand Command);
  void ToggleCellOption(TDesignCommand Command);
  void DropColorBox(TToolButton* Button);
  void ColorPicked(TColor Color);
  void DropBorderPanel();
  void ToggleFormatBrush();
  void FontBoxChanged(bool Name);
};

} // namespace orvi
