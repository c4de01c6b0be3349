// Building the designer window: its grid, the actions of the commands, the main menu,
// the grid's pop-up menu, three tool bars and the two pop-up panels. Every menu item and
// tool button shows an action, so a command has one state wherever it is shown.
#include "grid/design/Qdgriddsgner.h"

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/design/Qdcolorctrls.h"
#include "grid/model/Qdgridstyle.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/MenuBar.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontNames.h"

#include <string>

namespace orvi {

// Puts a cell design window together in code, with the command number as the thread through it: it
// indexes the table of captions and keys, the actions and the tool buttons. Executing an action
// calls Run with its number, and the grid's events go the other way, calling UpdateToolState when
// the current cell or the selection changes. The actions have to be built first, because menu
// items and tool buttons are linked to them. Colours and borders are picked on pop-up panels, and
// one colour box serves three drop-down buttons.
ORVI_IMPLEMENT_CLASS(TOrviGridDesigner, TForm)

namespace {

// Style matters to the tool buttons only; BuildActions takes just the caption and the key, where 0
// means no shortcut.
struct TCommandInfo {
  const char* Caption;
  TShortCut Key;
  TToolButtonStyle Style;
};

// The cast to an unsigned byte keeps a negative char from spreading its sign into the flag bits
// above the key code.
constexpr TShortCut Ctrl(char Key) { return scCtrl | static_cast<uint8_t>(Key); }

// The rows must stand in the order of TDesignCommand, since the command's value is the index. A
// surplus row fails to compile, but a missing one does not: the rows after it move up and the last
// command gets a null caption. A new command therefore needs its row at the matching place.
const TCommandInfo& CommandInfo(TDesignCommand Command) {
  static const TCommandInfo Table[DesignCommandCount] = {
      {"新建", Ctrl('N'), tbsButton},
      {"打开...", 0, tbsButton},
      {"保存", Ctrl('S'), tbsButton},
      {"另存为...", 0, tbsButton},
      {"打印", 0, tbsButton},
      {"打印预览", 0, tbsButton},
      {"剪切", Ctrl('X'), tbsButton},
      {"拷贝", Ctrl('C'), tbsButton},
      {"粘贴", Ctrl('V'), tbsButton},
      {"插入行", scCtrl | VK_INSERT, tbsButton},
      {"插入列", scCtrl | scShift | VK_INSERT, tbsButton},
      {"删除行", scCtrl | VK_DELETE, tbsButton},
      {"删除列", scCtrl | scShift | VK_DELETE, tbsButton},
      {"属性", 0, tbsButton},
      {"设置默认行高", 0, tbsButton},
      {"设置默认列宽", 0, tbsButton},
      {"粗体", 0, tbsCheck},
      {"斜体", 0, tbsCheck},
      {"下画线", 0, tbsCheck},
      {"填充颜色", 0, tbsDropDown},
      {"字体颜色", 0, tbsDropDown},
      {"左对齐", 0, tbsCheck},
      {"水平居中", 0, tbsCheck},
      {"右对齐", 0, tbsCheck},
      {"上对齐", 0, tbsCheck},
      {"垂直居中", 0, tbsCheck},
      {"下对齐", 0, tbsCheck},
      {"锁定", 0, tbsCheck},
      {"自动换行", 0, tbsCheck},
      {"合并", 0, tbsButton},
      {"取消合并", 0, tbsButton},
      {"横向合并", 0, tbsButton},
      {"纵向合并", 0, tbsButton},
      {"格式刷", 0, tbsCheck},
      {"设置边框线", 0, tbsDropDown},
      {"应用设计到表格(&A)", 0, tbsButton},
      {"应用并退出(&Q)", 0, tbsButton},
      {"不应用直接退出(&C)", 0, tbsButton},
  };
  return Table[Command];
}

constexpr int32_t FontSizes[] = {5,  6,  7,  8,  9,  10, 11, 12,  14,  16,  18,  20,  22,   24,
                                 26, 28, 30, 36, 42, 48, 72, 100, 150, 300, 500, 800, 1200, 2000};

// The border panel's buttons, in the order of the border command.
const char* const BorderCaptions[16] = {"外框", "内部", "内横", "内竖", "右",  "下", "左",  "上",
                                        "无",   "↘细",  "↘",    "↘粗",  "↗细", "↗",  "↗粗", "全部"};
constexpr int32_t BorderButtonSize = 30;

} // namespace

// The order of the Build calls matters: menus and tool bars link to actions, and the grid's mouse
// handler opens the menu that BuildMenus creates. The three updates come last, when the actions,
// buttons, grid and panels all exist.
TOrviGridDesigner::TOrviGridDesigner(TComponent* AOwner) : TForm(AOwner) {
  SetBounds(0, 0, 960, 640);
  GetFont()->SetName("宋体");
  GetFont()->SetSize(9);
  SetKeyPreview(true);
  BuildActions();
  BuildMenus();
  BuildToolBars();
  BuildGrid();
  BuildPanels();
  // With key preview on, the form sees a key before the focused control does. Setting Key to 0
  // marks a shortcut as used up, so that the grid or a combo box does not treat it as input as
  // well.
  OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) {
    if (FActionList->IsShortCut(Key, Shift)) Key = 0;
  };
  OnCloseQuery = [this](TObject*, bool& CanClose) { CloseQuery(CanClose); };
  UpdateApplyCommands();
  UpdateCaption();
  UpdateToolState();
}

// Nothing is deleted by hand because the controls, menus and actions are created with the window
// as their owner.
TOrviGridDesigner::~TOrviGridDesigner() = default;

// 20 columns and 30 rows, one header line each way without a frame, rows as high as
// their texts, "宋体" at -12, header cells centred vertically.
void TOrviGridDesigner::BuildGrid() {
  FGrid = new TOrviGrid(this);
  FGrid->SetName("Grid");
  FGrid->SetParent(this);
  FGrid->SetAlign(alClient);
  // The counts include the header line, so 20 columns and 30 rows leave 19 by 29 cells to design.
  FGrid->SetColCount(20);
  FGrid->SetRowCount(30);
  FGrid->SetFixedColCount(1);
  FGrid->SetFixedRowCount(1);
  FGrid->SetFixedCellFrame(frNone);
  FGrid->SetAutoRowHeight(true);
  FGrid->GetFont()->SetName("宋体");
  FGrid->GetFont()->SetHeight(-12);
  FGrid->GetFixedCellStyle()->SetVertAlign(vaCenter);
  FGrid->OnCurrentChanged = [this](TObject*, int32_t, int32_t) { UpdateToolState(); };
  FGrid->OnSelectionChange = [this](TObject*, const TRect&) { UpdateToolState(); };
  // The brush is applied when the left button is released, so a dragged selection is complete by
  // then; it works for as long as its action stays checked. The mouse position is relative to the
  // grid while the menu opens at a screen position, hence the conversion.
  FGrid->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
    if (Button == mbLeft && GetAction(dcFormatBrush)->GetChecked()) ApplyFormatBrush();
    if (Button == mbRight) {
      TPoint At = FGrid->ClientToScreen(TPoint(X, Y));
      FGridMenu->Popup(At.X, At.Y);
    }
  };
  SetActiveControl(FGrid);
}

void TOrviGridDesigner::BuildActions() {
  FActionList = new TActionList(this);
  for (int I = 0; I < DesignCommandCount; ++I) {
    auto Command = static_cast<TDesignCommand>(I);
    const TCommandInfo& Info = CommandInfo(Command);
    auto* Action = new TAction(this);
    Action->SetCaption(Info.Caption);
    Action->SetShortCut(Info.Key);
    // Command is captured by value, so each action keeps its own number after the loop has moved
    // on.
    Action->OnExecute = [this, Command](TObject*) { Run(Command); };
    FActions[I] = Action;
    FActionList->Add(Action);
  }
  // Printing and preview print the design itself.
}

void TOrviGridDesigner::BuildMenus() {
  FMainMenu = new TMainMenu(this);
  FMainMenu->SetParent(this);
  // Adds one top-level menu with its items. Commands index arrays and so are never negative, which
  // leaves -1 free to stand for a separator, an item with the caption "-" and no action.
  auto AddEntry = [this](TMenuItem* Parent, const char* Caption,
                         std::initializer_list<int> Commands) {
    auto* Entry = new TMenuItem(this);
    Entry->SetCaption(Caption);
    Parent->Add(Entry);
    for (int C : Commands) {
      auto* Item = new TMenuItem(this);
      if (C < 0)
        Item->SetCaption("-");
      else
        GetAction(static_cast<TDesignCommand>(C))->Link(Item);
      Entry->Add(Item);
    }
  };
  TMenuItem* Bar = FMainMenu->GetItems();
  AddEntry(Bar, "文件(&F)",
           {dcNew, dcOpen, dcSave, dcSaveAs, -1, dcPrint, dcPreview, -1, dcApply, dcApplyAndExit,
            dcExitWithoutApplying});
  AddEntry(Bar, "编辑(&E)",
           {dcCut, dcCopy, dcPaste, -1, dcInsertRow, dcInsertCol, dcDeleteRow, dcDeleteCol});
  AddEntry(Bar, "格式(&O)", {dcBold,
                             dcItalic,
                             dcUnderline,
                             -1,
                             dcAlignLeft,
                             dcAlignCenter,
                             dcAlignRight,
                             dcAlignTop,
                             dcAlignMiddle,
                             dcAlignBottom,
                             -1,
                             dcLock,
                             dcWrap,
                             -1,
                             dcMerge,
                             dcUnmerge,
                             dcMergeAcross,
                             dcMergeDown,
                             -1,
                             dcFormatBrush});
  AddEntry(Bar, "表格(&T)", {dcProperties, dcDefaultRowHeight, dcDefaultColWidth});

  FGridMenu = new TPopupMenu(this);
  // The casts to int are needed because a braced list in a range-based for must have a single
  // type, and -1 is not a TDesignCommand.
  for (int C : {int(dcCut), int(dcCopy), int(dcPaste), -1, int(dcInsertRow), int(dcInsertCol),
                int(dcDeleteRow), int(dcDeleteCol), -1, int(dcMerge), int(dcUnmerge), -1,
                int(dcProperties)}) {
    auto* Item = new TMenuItem(this);
    if (C < 0)
      Item->SetCaption("-");
    else
      GetAction(static_cast<TDesignCommand>(C))->Link(Item);
    FGridMenu->GetItems()->Add(Item);
  }
}

// Remembers the button under its command, so that other code can reach it through FButtons. There
// is one slot for each command: adding a second button for the same command would replace the
// first in the array. Commands that are only in menus, such as dcSaveAs, get no entry here.
TToolButton* TOrviGridDesigner::AddButton(TToolBar* Bar, TDesignCommand Command) {
  auto* Button = new TToolButton(this);
  Button->SetStyle(CommandInfo(Command).Style);
  Button->SetParent(Bar);
  GetAction(Command)->Link(Button);
  FButtons[Command] = Button;
  return Button;
}

void TOrviGridDesigner::BuildToolBars() {
  auto NewBar = [this] {
    auto* Bar = new TToolBar(this);
    Bar->SetParent(this);
    Bar->SetShowCaptions(true);
    Bar->SetButtonWidth(58);
    Bar->SetButtonHeight(22);
    return Bar;
  };
  FFileBar = NewBar();
  for (TDesignCommand C : {dcNew, dcOpen, dcSave, dcPrint, dcPreview, dcCut, dcCopy, dcPaste,
                           dcFormatBrush, dcInsertRow, dcInsertCol, dcDeleteRow, dcDeleteCol})
    AddButton(FFileBar, C);
  auto* Apply = AddButton(FFileBar, dcApply);
  // Set after AddButton has linked the action, so this short text is the last one written; the
  // action's own caption carries a menu access key.
  Apply->SetCaption("应用");
  auto* ApplyExit = AddButton(FFileBar, dcApplyAndExit);
  ApplyExit->SetCaption("应用并退出");

  FFormatBar = NewBar();
  FFontName = new TComboBox(this);
  FFontName->SetParent(FFormatBar);
  FFontName->SetBounds(0, 0, 140, 20);
  for (const std::string& Name : ScreenFontNames()) FFontName->GetItems()->Add(Name);
  // The flag tells FontBoxChanged which box changed: true for the name, false for the size.
  FFontName->OnChange = [this](TObject*) { FontBoxChanged(true); };
  FFontSize = new TComboBox(this);
  FFontSize->SetParent(FFormatBar);
  FFontSize->SetBounds(0, 0, 56, 20);
  for (int32_t Size : FontSizes) FFontSize->GetItems()->Add(std::to_string(Size));
  FFontSize->SetText("10");
  // Attached after the starting text "10" is set, so that filling the box cannot run
  // FontBoxChanged while the window is still being built.
  FFontSize->OnChange = [this](TObject*) { FontBoxChanged(false); };
  for (TDesignCommand C : {dcBold, dcItalic, dcUnderline, dcAlignLeft, dcAlignCenter, dcAlignRight,
                           dcAlignTop, dcAlignMiddle, dcAlignBottom})
    AddButton(FFormatBar, C);

  FCellBar = NewBar();
  // dcBorders opens the border panel, the two colour commands the shared colour box. The button is
  // looked up in FButtons when it drops down, by which time AddButton has stored it.
  for (TDesignCommand C : {dcFillColor, dcFontColor, dcBorders})
    AddButton(FCellBar, C)->OnDropDown = [this, C](TObject*) {
      if (C == dcBorders)
        DropBorderPanel();
      else
        DropColorBox(FButtons[C]);
    };
  FButtons[dcFillColor]->SetIndicatorColor(DefaultStyle()->GetBgColor());
  FButtons[dcFontColor]->SetIndicatorColor(clBlack);
  // The border colour has no command of its own, so this button is made without AddButton and kept
  // in its own field. Its indicator starts with the colour held in FBorderColor.
  FBorderColorButton = new TToolButton(this);
  FBorderColorButton->SetCaption("边框颜色");
  FBorderColorButton->SetStyle(tbsDropDown);
  FBorderColorButton->SetParent(FCellBar);
  FBorderColorButton->SetIndicatorColor(FBorderColor);
  FBorderColorButton->OnDropDown = [this](TObject*) { DropColorBox(FBorderColorButton); };
  for (TDesignCommand C :
       {dcMerge, dcUnmerge, dcMergeAcross, dcMergeDown, dcLock, dcWrap, dcProperties})
    AddButton(FCellBar, C);
  // Printing waits for a printer in the program: the grid printer prints the design.
}

// The colour box on its panel, and the border panel: sixteen buttons over the line
// width box.
void TOrviGridDesigner::BuildPanels() {
  FColorPanel = new TQdPopupPanel(this);
  FColorBox = new TQdColorBox(this);
  // Four pixels more than the box each way leave a margin of 2 on every side.
  FColorPanel->SetBounds(0, 0, FColorBox->GetWidth() + 4, FColorBox->GetHeight() + 4);
  FColorBox->SetParent(FColorPanel);
  FColorBox->SetLeft(2);
  FColorBox->SetTop(2);
  FColorBox->OnSelect = [this](TObject*) { ColorPicked(FColorBox->GetColor()); };
  // FColorTarget is cleared when the panel closes, so no button stays the target after the box is
  // gone.
  FColorPanel->OnCloseUp = [this](TObject*) { FColorTarget = nullptr; };

  FBorderPanel = new TQdPopupPanel(this);
  FLineWidth = new TQdLineWidthBox(this);
  // Four buttons of 30 plus a margin of 2 at both ends make 124. The line width box starts at that
  // height, 2 below the last row of buttons, which ends at 122.
  int32_t Side = 4 * BorderButtonSize + 4;
  FBorderPanel->SetBounds(0, 0, Side, Side + FLineWidth->GetHeight() + 4);
  for (int32_t I = 0; I < 16; ++I) {
    auto* Button = new TToolButton(this);
    Button->SetCaption(BorderCaptions[I]);
    Button->SetParent(FBorderPanel);
    // Fills the panel row by row, four to a row: button 6 is in column 2 of row 1, so its corner
    // is at 62, 32.
    Button->SetBounds(2 + (I % 4) * BorderButtonSize, 2 + (I / 4) * BorderButtonSize,
                      BorderButtonSize, BorderButtonSize);
    // The index is the border command itself, so the captions must keep that order. The panel
    // closes before SetBorder changes the cells.
    Button->OnClick = [this, I](TObject*) {
      FBorderPanel->CloseUp();
      SetBorder(I);
    };
    FBorderButtons[I] = Button;
  }
  FLineWidth->SetParent(FBorderPanel);
  FLineWidth->SetBounds(2, Side, Side - 4, FLineWidth->GetHeight());
}

} // namespace orvi
