// The designer's commands. Run dispatches an action to its command; each command works
// on the designer grid's selection or on the design as a whole, and the tool state is
// brought up to date afterwards.
#include "grid/design/Qdgriddsgner.h"

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/design/Qdcolorctrls.h"
#include "grid/design/Qdgridpropertyfrm.h"
#include "grid/model/Qdgridstyle.h"
#include "grid/print/Qdgridprints.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/system/Dialogs.h"
#include "platform/system/StdDialogs.h"

#include <memory>

namespace orvi {

namespace {
// Carries out the designer's commands on FGrid, a working copy of a region of the source grid.
// SetGrid copies the region in and RefreshToGrid copies the design back; between the two, edits
// stay in the copy. Run is the dispatcher, and it ends by having UpdateToolState show the current
// cell's format on the buttons and font boxes. FApplied and FDecided record that the question of
// applying is settled, so closing doesn't ask again. File commands report success as a bool, which
// lets AskSave stop a command that would lose the design.
constexpr const char* Caption = "OrviGrid设计器";
constexpr const char* FileFilter = "OrviGrid表格文件(*.orvi)|*.orvi|所有文件|*.*";
constexpr const char* FileExt = ".orvi";

// Cuts after the last '/': "a/b.orvi" gives "b.orvi", and a path without one comes back whole.
std::string BaseName(const std::string& Path) {
  size_t Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// One border button's effect: the sides to set, and whether the vertical and horizontal lines
// between the selected cells are set too.
struct TBorderButton {
  TQdGridBorderSides Sides;
  bool InnerVert;
  bool InnerHorz;
};
// Indexed by the button's number, so the order must match FBorderButtons. Entry 8 names every side
// and diagonal because SetBorder uses it to erase.
const TBorderButton BorderButtons[16] = {
    {{gbLeft, gbTop, gbRight, gbBottom}, false, false},
    {{}, true, true},
    {{}, false, true},
    {{}, true, false},
    {{gbRight}, false, false},
    {{gbBottom}, false, false},
    {{gbLeft}, false, false},
    {{gbTop}, false, false},
    {{gbLeft, gbTop, gbRight, gbBottom, gbDiagonalDown, gbDiagonalUp, gbDiagonalDown1,
      gbDiagonalDown2, gbDiagonalUp1, gbDiagonalUp2},
     true,
     true},
    {{gbDiagonalDown1}, false, false},
    {{gbDiagonalDown}, false, false},
    {{gbDiagonalDown2}, false, false},
    {{gbDiagonalUp1}, false, false},
    {{gbDiagonalUp}, false, false},
    {{gbDiagonalUp2}, false, false},
    {{gbLeft, gbTop, gbRight, gbBottom}, true, true},
};
// Indexed by the line-width box's item, so it has to keep that box's order of thin, medium, thick.
constexpr TQdGridBorderStyle WidthStyles[TQdLineWidthBox::ItemCount] = {gbsThin, gbsMedium,
                                                                        gbsThick};
} // namespace

// --- showing ---

void TOrviGridDesigner::Show(TQdCustomGrid* Grid, const TRect& Rect) {
  auto Designer = std::make_unique<TOrviGridDesigner>();
  Designer->SetGrid(Grid, Rect);
  // ApplyAndExit also ends with mrOk but has copied the design already; the check on GetApplied
  // avoids copying it a second time.
  if (Designer->ShowModal() == mrOk && !Designer->GetApplied()) Designer->RefreshToGrid();
}

void TOrviGridDesigner::Show(TQdCustomGrid* Grid) { Show(Grid, Grid->GetClientRange()); }

void TOrviGridDesigner::SetGrid(TQdCustomGrid* Grid, const TRect& Rect) {
  FSource = Grid;
  FSourceRect = Rect;
  if (Grid) {
    // Lines the source leaves at its defaults stay at the designer's without a size of
    // their own: a region of a million rows costs no size per row.
    FGrid->SetDefaultColWidth(Grid->GetDefaultColWidth());
    FGrid->SetDefaultRowHeight(Grid->GetDefaultRowHeight());
    // The region's top left cell lands at (1, 1), past the designer's fixed row and column.
    // RefreshToGrid reverses this with FSourceRect, so source cell (Left, Top) gets its own
    // content back.
    CopyGrid(Grid, Rect, FGrid, 1, 1);
  }
  FApplied = false;
  UpdateApplyCommands();
  UpdateToolState();
}

// A design opened without a source grid has nowhere to go, so both commands are disabled then.
void TOrviGridDesigner::UpdateApplyCommands() {
  for (TDesignCommand C : {dcApply, dcApplyAndExit}) GetAction(C)->SetEnabled(FSource != nullptr);
}

void TOrviGridDesigner::UpdateCaption() {
  SetCaption((FFileName.empty() ? std::string("未命名") : BaseName(FFileName)) + " - " + Caption);
}

// Commands that leave the designer open end in UpdateToolState, since they may have moved the
// current cell or changed its format. The two exit commands return directly.
void TOrviGridDesigner::Run(TDesignCommand Command) {
  TSelection* Sel = FGrid->GetSelection();
  switch (Command) {
  case dcNew:
    New();
    break;
  case dcOpen:
    Open();
    break;
  case dcSave:
    Save();
    break;
  case dcSaveAs:
    SaveAs();
    break;
  case dcPrint:
    Print();
    break;
  case dcPreview:
    PrintPreview();
    break;
  case dcCut:
    Sel->Cut();
    break;
  case dcCopy:
    Sel->Copy();
    break;
  case dcPaste:
    Sel->Paste();
    break;
  case dcInsertRow:
    FGrid->InsertRow(FGrid->GetCurRow(), 1);
    break;
  case dcInsertCol:
    FGrid->InsertCol(FGrid->GetCurCol(), 1);
    break;
  case dcDeleteRow:
    FGrid->DeleteRow(FGrid->GetCurRow(), 1);
    break;
  case dcDeleteCol:
    FGrid->DeleteCol(FGrid->GetCurCol(), 1);
    break;
  case dcProperties:
    ShowProperties();
    break;
  case dcDefaultRowHeight:
    SetDefaultRowHeight();
    break;
  case dcDefaultColWidth:
    SetDefaultColWidth();
    break;
  case dcBold:
  case dcItalic:
  case dcUnderline:
    ToggleFontStyle(Command);
    break;
  case dcFillColor:
    // The button itself applies the colour it shows, without opening the colour box. The font
    // colour below works likewise, and dcBorders repeats the border used last.
    ColorPicked(FButtons[dcFillColor]->GetIndicatorColor());
    break;
  case dcFontColor:
    Sel->SetFontColor(FButtons[dcFontColor]->GetIndicatorColor());
    break;
  case dcAlignLeft:
    Sel->SetHorzAlign(haLeft);
    break;
  case dcAlignCenter:
    Sel->SetHorzAlign(haCenter);
    break;
  case dcAlignRight:
    Sel->SetHorzAlign(haRight);
    break;
  case dcAlignTop:
    Sel->SetVertAlign(vaTop);
    break;
  case dcAlignMiddle:
    Sel->SetVertAlign(vaCenter);
    break;
  case dcAlignBottom:
    Sel->SetVertAlign(vaBottom);
    break;
  case dcLock:
  case dcWrap:
    ToggleCellOption(Command);
    break;
  case dcMerge:
    Sel->Merge();
    break;
  case dcUnmerge:
    Sel->Split();
    break;
  case dcMergeAcross:
    Sel->HorzMerge();
    break;
  case dcMergeDown:
    Sel->VertMerge();
    break;
  case dcFormatBrush:
    ToggleFormatBrush();
    break;
  case dcBorders:
    SetBorder(FLastBorder);
    break;
  case dcApply:
    RefreshToGrid();
    break;
  case dcApplyAndExit:
    ApplyAndExit();
    return;
  case dcExitWithoutApplying:
    ExitWithoutApplying();
    return;
  }
  UpdateToolState();
}

// --- the design and its file ---

bool TOrviGridDesigner::AskSave() {
  // The result says whether the calling command may go on: after a successful save or a No, but
  // not after Cancel.
  switch (MessageBox("是否保存当前设计?", Caption, MB_YESNOCANCEL | MB_ICONQUESTION, this)) {
  case IDYES:
    // A save that did not happen stops the command: the design would be lost.
    return Save();
  case IDNO:
    return true;
  default:
    return false;
  }
}

void TOrviGridDesigner::New() {
  if (!AskSave()) return;
  // Without a name the next Save asks for one, so the new design can't overwrite the previous
  // file.
  FFileName.clear();
  FGrid->ClearAll();
  UpdateCaption();
}

bool TOrviGridDesigner::Open() {
  if (!AskSave()) return false;
  TOpenDialog Dialog;
  Dialog.Filter = FileFilter;
  Dialog.DefaultExt = FileExt;
  Dialog.FileName = FFileName;
  if (!Dialog.Execute(this)) return false;
  try {
    // A load that fails is shown as a message and returned as false; LoadDesign itself lets the
    // exception through to its caller.
    LoadDesign(Dialog.FileName);
  } catch (const Exception& E) {
    MessageBox(E.what(), Caption, MB_OK | MB_ICONERROR, this);
    return false;
  }
  return true;
}

void TOrviGridDesigner::LoadDesign(const std::string& FileName) {
  FGrid->LoadFromFile(FileName); // a file that does not load leaves the grid as it was
  // Taken over only after the load succeeded, so a failed load keeps the design tied to its old
  // file.
  FFileName = FileName;
  UpdateCaption();
  UpdateToolState();
}

// Turns a failed write into a message and false, which travels through Save to AskSave and stops
// New or Open. The name and caption change only once the file is written.
bool TOrviGridDesigner::SaveTo(const std::string& FileName) {
  try {
    FGrid->SaveToFile(FileName, false);
  } catch (const Exception& E) {
    MessageBox(E.what(), Caption, MB_OK | MB_ICONERROR, this);
    return false;
  }
  FFileName = FileName;
  UpdateCaption();
  return true;
}

bool TOrviGridDesigner::Save() {
  // A design that has no file yet goes through the dialog; cancelling that counts as not saved.
  if (FFileName.empty()) return SaveAs();
  return SaveTo(FFileName);
}

bool TOrviGridDesigner::SaveAs() {
  TSaveDialog Dialog;
  Dialog.Filter = FileFilter;
  Dialog.DefaultExt = FileExt;
  Dialog.FileName = FFileName;
  if (!Dialog.Execute(this)) return false;
  return SaveTo(Dialog.FileName);
}

void TOrviGridDesigner::Print() {
  TOrviGridPrinter Printer;
  Printer.SetGrid(FGrid);
  Printer.PrintWithDialog();
}

void TOrviGridDesigner::PrintPreview() {
  TOrviGridPrinter Printer;
  Printer.SetGrid(FGrid);
  Printer.Preview();
}

// --- applying and closing ---

void TOrviGridDesigner::RefreshToGrid() {
  if (!FSource) return;
  // Copies the design's present client range, which inserted or deleted lines may have made larger
  // or smaller than the region first taken. FApplied isn't set here, so closing after a plain
  // Apply still asks, which covers edits made since.
  CopyGrid(FGrid, FGrid->GetClientRange(), FSource, FSourceRect.Left, FSourceRect.Top);
  FSource->Invalidate();
}

void TOrviGridDesigner::ApplyAndExit() {
  if (!FSource) return;
  RefreshToGrid();
  // Set before the form closes, so that neither CloseQuery nor Show handles the design again.
  FApplied = true;
  SetModalResult(mrOk);
}

void TOrviGridDesigner::ExitWithoutApplying() {
  FDecided = true;
  SetModalResult(mrCancel);
  // The modal result ends only a modal form; otherwise the form has to be closed explicitly.
  // FDecided is already set, so CloseQuery lets it pass.
  if (!IsModal()) Close();
}

void TOrviGridDesigner::CloseQuery(bool& CanClose) {
  // Returning without touching CanClose lets the form close. Only Cancel below keeps it open; Yes
  // and No each record the answer.
  if (FApplied || FDecided || !FSource) return;
  switch (MessageBox("是否将设计的结果应用到表格控件中", "应用设计到表格",
                     MB_YESNOCANCEL | MB_ICONQUESTION, this)) {
  case IDYES:
    RefreshToGrid();
    FApplied = true;
    break;
  case IDNO:
    FDecided = true;
    break;
  default:
    CanClose = false;
    break;
  }
}

// --- grid settings ---

void TOrviGridDesigner::SetDefaultRowHeight() {
  std::string Value = std::to_string(FGrid->GetDefaultRowHeight());
  if (!InputQuery("设置默认行高", "请输入行高", Value, this)) return;
  // StrToInt raises on text that is not a number, before the setter is called, so the old height
  // stays. Cancelling the query changes nothing either.
  FGrid->SetDefaultRowHeight(StrToInt(Value));
}

void TOrviGridDesigner::SetDefaultColWidth() {
  std::string Value = std::to_string(FGrid->GetDefaultColWidth());
  if (!InputQuery("设置默认列宽", "请输入列宽", Value, this)) return;
  FGrid->SetDefaultColWidth(StrToInt(Value));
}

void TOrviGridDesigner::ShowProperties() { TQdGridPropertyDialog::Execute(FGrid); }

// --- formatting ---

void TOrviGridDesigner::ToggleFontStyle(TDesignCommand Command) {
  TFontStyle Bit = Command == dcBold ? fsBold : Command == dcItalic ? fsItalic : fsUnderline;
  TSelection* Sel = FGrid->GetSelection();
  TFontStyles Style = Sel->GetFontStyle();
  // The selection's whole style set is written back with one bit flipped, so bold text that gets
  // italic stays bold.
  Sel->SetFontStyle(Style.Contains(Bit) ? Style.Exclude(Bit) : Style.Include(Bit));
}

void TOrviGridDesigner::ToggleCellOption(TDesignCommand Command) {
  TSelection* Sel = FGrid->GetSelection();
  const TQdGridStyle* Current = nullptr;
  TQdCell* Cell;
  TPoint At = Sel->GetCurrent();
  if (FGrid->SeekCell(At.X, At.Y, Cell)) Current = Cell->PeekStyle();
  TQdCellOption Option = Command == dcLock ? gcoLocked : gcoWrapText;
  // The current cell alone decides the direction, and the whole selection follows: if it is
  // locked, every selected cell is unlocked, including mixed ones. A position without a cell
  // counts as off, so the command turns the option on.
  bool On = !(Current && Current->GetOptions().Contains(Option));
  FGrid->BeginUpdate();
  Sel->ForAll([&](TQdCell* C) {
    TQdGridStyle* Style = C->GetStyle();
    TQdCellOptions Options = Style->GetOptions();
    Style->SetOptions(On ? Options.Include(Option) : Options.Exclude(Option));
  });
  FGrid->EndUpdate();
  // Wrapping changes the height the text needs, so each selected row is fitted again. Locking has
  // no effect on size.
  if (Option == gcoWrapText)
    for (int32_t Row = Sel->GetTop(); Row <= Sel->GetBottom(); ++Row)
      FGrid->AdjustRowHeightAuto(Row);
}

void TOrviGridDesigner::SetBorder(int32_t Button) {
  // The limit is the number of entries in BorderButtons; other numbers are ignored and leave the
  // last border as it was.
  if (Button < 0 || Button >= 16) return;
  FLastBorder = Button;
  FButtons[dcBorders]->SetHint(FBorderButtons[Button]->GetCaption());
  const TBorderButton& B = BorderButtons[Button];
  TQdGridBorderStyle Style = WidthStyles[FLineWidth->GetItemIndex()];
  TColor Color = FBorderColor;
  // The erasing button ignores the chosen width and colour: style none on all sides removes the
  // lines.
  if (Button == 8) {
    Style = gbsNone;
    Color = clNone;
  }
  FGrid->GetSelection()->SetBorder(B.Sides, Style, Color, B.InnerVert, B.InnerHorz);
  FGrid->GetSelection()->Invalidate();
}

void TOrviGridDesigner::SetBorderColor(TColor Value) {
  FBorderColor = Value;
  FBorderColorButton->SetIndicatorColor(Value);
}

void TOrviGridDesigner::DropColorBox(TToolButton* Button) {
  FColorTarget = Button;
  // The bar has to be shown before SelectColor, which matches AutoColor only then. SelectColor
  // raises no OnSelect, so opening the box doesn't count as a pick.
  FColorBox->SetShowAuto(true);
  FColorBox->SelectColor(Button->GetIndicatorColor());
  // The panel is a top-level window, so the point below the button is converted to screen
  // coordinates.
  FColorPanel->Popup(Button->ClientToScreen(TPoint(0, Button->GetHeight())));
  FColorTarget = Button; // Popup may have closed an earlier drop-down
}

// The colour goes to the button and to what the button colours. No colour for the fill
// empties the cells' colour and shows the default style's background on the button.
void TOrviGridDesigner::ColorPicked(TColor Color) {
  // Read before CloseUp, whose handler may change FColorTarget. No target means the fill button.
  TToolButton* Target = FColorTarget ? FColorTarget : FButtons[dcFillColor];
  FColorPanel->CloseUp();
  TSelection* Sel = FGrid->GetSelection();
  if (Target == FButtons[dcFillColor]) {
    // The cells get clNone, meaning no colour of their own, while the button needs a real colour
    // to show and takes the default background.
    Sel->SetColor(Color == TQdColorBox::AutoColor ? clNone : Color);
    Target->SetIndicatorColor(Color == TQdColorBox::AutoColor ? DefaultStyle()->GetBgColor()
                                                              : Color);
  } else if (Target == FButtons[dcFontColor]) {
    // No colour for text is the window's text colour.
    TColor Ink = Color == TQdColorBox::AutoColor ? clBlack : Color;
    Sel->SetFontColor(Ink);
    Target->SetIndicatorColor(Ink);
  } else if (Target == FBorderColorButton) {
    SetBorderColor(Color == TQdColorBox::AutoColor ? clBlack : Color);
  }
  FGrid->Invalidate();
}

void TOrviGridDesigner::DropBorderPanel() {
  TToolButton* Button = FButtons[dcBorders];
  FBorderPanel->Popup(Button->ClientToScreen(TPoint(0, Button->GetHeight())));
}

void TOrviGridDesigner::FontBoxChanged(bool Name) {
  // UpdateToolState writes into these boxes. Without this check its own changes would come back as
  // user input and give the current cell's font to the whole selection.
  if (FUpdatingTools) return;
  TSelection* Sel = FGrid->GetSelection();
  if (Name) {
    if (!FFontName->GetText().empty()) Sel->SetFontName(FFontName->GetText());
  } else {
    int32_t Size;
    // Text that is empty, half typed or not a positive number is ignored, and the selection keeps
    // its size.
    if (TryStrToInt(FFontSize->GetText(), Size) && Size > 0) Sel->SetFontSize(Size);
  }
  FGrid->Invalidate();
}

// --- format brush ---

void TOrviGridDesigner::ToggleFormatBrush() {
  TAction* Brush = GetAction(dcFormatBrush);
  // A second click switches the brush off without applying it. Switching on takes the current
  // cell's format below.
  Brush->SetChecked(!Brush->GetChecked());
  if (!Brush->GetChecked()) return;
  TPoint At = FGrid->GetSelection()->GetCurrent();
  TQdCell* Cell = nullptr;
  FGrid->SeekCell(At.X, At.Y, Cell);
  FBrushStyle = std::make_unique<TQdGridStyle>();
  // A copy, so later changes to that cell don't alter the brush. An empty position gives the
  // default style and the grid's font.
  FBrushStyle->Assign(Cell ? const_cast<TQdGridStyle*>(Cell->PeekStyle()) : DefaultStyle());
  FBrushFont = std::make_unique<TFont>();
  FBrushFont->Assign(const_cast<TFont*>(Cell ? Cell->DisplayFont() : FGrid->GetFont()));
}

void TOrviGridDesigner::ApplyFormatBrush() {
  TAction* Brush = GetAction(dcFormatBrush);
  if (!Brush->GetChecked() || !FBrushStyle) return;
  FGrid->BeginUpdate();
  FGrid->GetSelection()->ForAll([this](TQdCell* Cell) {
    Cell->SetStyle(FBrushStyle.get());
    Cell->SetFont(FBrushFont.get());
  });
  FGrid->EndUpdate();
  // The brush works once: after one selection it is off again, and the next use has to pick up a
  // format anew.
  Brush->SetChecked(false);
  UpdateToolState();
}

// --- tool state ---

// Read without creating the current cell: looking at an empty position leaves it empty.
void TOrviGridDesigner::UpdateToolState() {
  // Stays set while the font boxes are filled, so that FontBoxChanged ignores those changes. It
  // must be cleared again at the end, or the boxes would stop responding.
  FUpdatingTools = true;
  TPoint At = FGrid->GetSelection()->GetCurrent();
  TQdCell* Cell = nullptr;
  FGrid->SeekCell(At.X, At.Y, Cell);
  // An empty position shows what the grid itself would give: its font and its alignment.
  const TFont* Font = Cell ? Cell->DisplayFont() : FGrid->GetFont();
  const TQdGridStyle* Align = Cell ? Cell->GetRealStyle(uaAlignment) : FGrid->GetStyle();
  TFontStyles Styles = Font->GetStyle();
  GetAction(dcBold)->SetChecked(Styles.Contains(fsBold));
  GetAction(dcItalic)->SetChecked(Styles.Contains(fsItalic));
  GetAction(dcUnderline)->SetChecked(Styles.Contains(fsUnderline));
  TQdGridHorzAlign Horz = Align->GetHorzAlign();
  GetAction(dcAlignLeft)->SetChecked(Horz == haLeft);
  GetAction(dcAlignCenter)->SetChecked(Horz == haCenter);
  GetAction(dcAlignRight)->SetChecked(Horz == haRight);
  TQdGridVertAlign Vert = Align->GetVertAlign();
  GetAction(dcAlignTop)->SetChecked(Vert == vaTop);
  GetAction(dcAlignMiddle)->SetChecked(Vert == vaCenter);
  GetAction(dcAlignBottom)->SetChecked(Vert == vaBottom);
  // Options come from the cell's stored style, as in ToggleCellOption. Without a cell the set is
  // empty and both buttons are off, which agrees with that command turning the option on.
  TQdCellOptions Options = Cell ? Cell->PeekStyle()->GetOptions() : TQdCellOptions();
  GetAction(dcLock)->SetChecked(Options.Contains(gcoLocked));
  GetAction(dcWrap)->SetChecked(Options.Contains(gcoWrapText));
  FFontName->SetText(Font->GetName());
  FFontSize->SetText(std::to_string(Font->GetSize()));
  FUpdatingTools = false;
}

} // namespace orvi
