// The grid's copy, cut and paste, with the system clipboard or with a sheet of its own.
//
// Copy:  Open clipboard -> OnCopy -> (editing: the edit control copies)
//        | text of the range (TVkClipboard) + workbook image (hook) -> Close: one transaction.
// Cut:   OnCut -> (editing: the edit control cuts) | text only, then the cells that may be
//        edited are emptied (locked ones keep their values).
// Paste: OnPaste -> AllowEdit? -> DoPasteFromClipboard -> (editing: the edit control
//        pastes) | parse the clipboard's text -> Paste(sheet, range).
// Paste(sheet, range): destination clipped to the counts -> OnBeforePaste -> gsPasting
//        (restored on every exit) -> OnCustomPaste or (edit texts cell by cell -> the
//        caller's looks, for a formatted paste) -> select -> OnAfterPaste.
// A formatted paste (the workbook bridge's hook) reads the clipboard's workbook image
//        or table and goes through the same Paste(sheet, range).
// Drags and the fill to the right go through CopyToSheet and PasteSheet: the same events
// and permissions, and the user's clipboard is never touched.
#include "grid/control/Vkclipbrd.h"

#include "grid/control/Selection.h"
#include "grid/control/VkEditor.h"
#include "grid/control/Vkgrid.h"
#include "platform/controls/Clipbrd.h"
#include "platform/rtl/ScopeGuard.h"

#include <vector>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TVkClipboard, TInterfacedObject)

std::function<std::string(TQdCustomGrid& Grid, const TRect& Range)>
    TQdCustomGrid::ExcelClipboardImage;
std::function<bool(TQdCustomGrid& Grid, const TRect& Range)> TQdCustomGrid::ExcelClipboardPaste;

namespace {

// Range cut to the grid's cells; empty (Right < Left) when nothing is left.
TRect ClipToCounts(const TQdCustomGrid& Grid, const TRect& Range) {
  return TRect(IMax(Range.Left, 0), IMax(Range.Top, 0), IMin(Range.Right, Grid.GetColCount() - 1),
               IMin(Range.Bottom, Grid.GetRowCount() - 1));
}

bool IsEmptyRange(const TRect& R) { return R.Right < R.Left || R.Bottom < R.Top; }

// The range's edit texts into Sheet, which then spans the whole range.
void ReadRange(TQdCustomGrid& Grid, const TRect& Range, TVkSheet& Sheet) {
  Sheet.ClearValues();
  for (TQdCell* Cell : Grid.GetCellTable()->CellsIn(TCellRange::FromInclusive(Range)))
    Sheet.SetValues(Cell->GetCol() - Range.Left, Cell->GetRow() - Range.Top, Cell->GetEditText());
  Sheet.SetColCount(Range.Right - Range.Left + 1);
  Sheet.SetRowCount(Range.Bottom - Range.Top + 1);
}

// A cut's second half: values go (with the cells' events), styles stay, locked cells
// keep everything.
void ClearEditableCells(TQdCustomGrid& Grid, const TRect& Range) {
  // Only where cells exist, looked up again one by one: a cell's events may change others.
  std::vector<TPoint> Existing;
  for (TQdCell* Cell : Grid.GetCellTable()->CellsIn(TCellRange::FromInclusive(Range)))
    Existing.push_back(Cell->Coord());
  for (TPoint P : Existing) {
    TQdCell* Cell;
    if (Grid.SeekCell(P.X, P.Y, Cell) && !Cell->IsEmpty() && Cell->CanEdit())
      Cell->SetText(std::string());
  }
}

// Cell by cell as the editor would write them, each cell's events included (so no
// BeginUpdate, which silences them); the cells a merged range covers are skipped, and
// empty values create no cells.
void WriteSheet(TQdCustomGrid& Grid, const TVkSheet& Sheet, const TRect& Dest) {
  for (int32_t Row = Dest.Top; Row <= Dest.Bottom; ++Row)
    for (int32_t Col = Dest.Left; Col <= Dest.Right; ++Col) {
      TPoint P{Col, Row};
      if (Grid.ReCaclCoord(P)) continue;
      std::string Value = Sheet.GetValues(Col - Dest.Left, Row - Dest.Top);
      TQdCell* Cell;
      if (Value.empty() && !Grid.SeekCell(Col, Row, Cell)) continue;
      Grid.GetCells(Col, Row)->SetEditText(Value);
    }
}

} // namespace

// --- the adapter ---

TVkClipboard::TVkClipboard() = default;
TVkClipboard::~TVkClipboard() = default;

TVkSheet& TVkClipboard::Sheet() {
  if (!FSheet) FSheet = std::make_unique<TVkSheet>();
  return *FSheet;
}

void TVkClipboard::CopyToClipboard(TQdCustomGrid* Grid, const TRect& Range) {
  TRect R = ClipToCounts(*Grid, Range);
  if (IsEmptyRange(R)) return;
  Clipboard()->SetAsText(GetRangeText(*Grid, R, tsEditText, true));
}

void TVkClipboard::CutToClipboard(TQdCustomGrid* Grid, const TRect& Range) {
  TRect R = ClipToCounts(*Grid, Range);
  if (IsEmptyRange(R)) return;
  Clipboard()->SetAsText(GetRangeText(*Grid, R, tsEditText, true));
  ClearEditableCells(*Grid, R);
}

void TVkClipboard::PasteFromClipboard(TQdCustomGrid* Grid, const TRect& Range) {
  if (TQdCustomGrid::ExcelClipboardPaste && TQdCustomGrid::ExcelClipboardPaste(*Grid, Range))
    return;
  TVkSheet& S = Sheet();
  S.ParseTexts(Clipboard()->GetAsText());
  if (S.GetColCount() > 0 && S.GetRowCount() > 0) Grid->Paste(S, Range);
}

IVkClipboard* VkClipboard() {
  static TInterfaceRef<IVkClipboard> Shared(new TVkClipboard);
  return Shared.Get();
}

// --- the grid's commands ---

bool TQdCustomGrid::QueryRange(const TVkGridQueryEvent& Event, const TRect& Range) {
  bool Allow = true;
  if (Event) Event(this, Range, Allow);
  return Allow;
}

void TQdCustomGrid::CopyToClipboard(const TRect& Range) {
  TClipboard* Board = Clipboard();
  Board->Open();
  TOnScopeExit CloseBoard([Board] { Board->Close(); });
  if (!QueryRange(OnCopy, Range)) return;
  if (FEditing) {
    FEditorHost->SendEditMessage(WM_COPY, 0, 0);
    return;
  }
  VkClipboard()->CopyToClipboard(this, Range);
  CopyExcelToClipboard(Range);
}

void TQdCustomGrid::CutToClipboard(const TRect& Range) {
  if (!QueryRange(OnCut, Range)) return;
  if (FEditing) {
    FEditorHost->SendEditMessage(WM_CUT, 0, 0);
    return;
  }
  VkClipboard()->CutToClipboard(this, Range);
}

void TQdCustomGrid::PasteFromClipboard(const TRect& Range) {
  if (QueryRange(OnPaste, Range) && GetAllowEdit()) DoPasteFromClipboard(Range);
}

void TQdCustomGrid::DoPasteFromClipboard(const TRect& Range) {
  if (FEditing) {
    FEditorHost->SendEditMessage(WM_PASTE, 0, 0);
    return;
  }
  VkClipboard()->PasteFromClipboard(this, Range);
}

void TQdCustomGrid::CopyExcelToClipboard(const TRect& Range) {
  if (!ExcelClipboardImage) return;
  TRect R = ClipToCounts(*this, Range);
  if (IsEmptyRange(R)) return;
  std::string Image = ExcelClipboardImage(*this, R);
  if (Image.empty()) return;
  TClipboard* Board = Clipboard();
  Board->Open(); // joins the copy's transaction when there is one
  TOnScopeExit CloseBoard([Board] { Board->Close(); });
  Board->SetAsBytes(Board->RegisterClipboardFormat("BIFF8"), Image);
}

void TQdCustomGrid::Paste(TVkSheet& Sheet, const TRect& Range) { Paste(Sheet, Range, nullptr); }

void TQdCustomGrid::Paste(TVkSheet& Sheet, const TRect& Range,
                          const std::function<void(const TRect& Dest)>& Decorate) {
  if (FDragFilling) {
    Sheet.SetColCount(Range.Right - Range.Left + 1);
    Sheet.SetRowCount(Range.Bottom - Range.Top + 1);
  }
  TRect Dest =
      ClipToCounts(*this, TRect(Range.Left, Range.Top, Range.Left + Sheet.GetColCount() - 1,
                                Range.Top + Sheet.GetRowCount() - 1));
  if (Range.Left < 0 || Range.Top < 0 || IsEmptyRange(Dest)) return;
  if (!BeforePaste(Dest)) return;
  TRestore<TGridState> Pasting(FGridState, gsPasting);
  if (OnCustomPaste) {
    OnCustomPaste(this, Dest, &Sheet);
  } else {
    WriteSheet(*this, Sheet, Dest);
    if (Decorate) Decorate(Dest);
  }
  if (!FDragFilling) SelectRangle(Dest);
  AfterPaste(Dest);
}

bool TQdCustomGrid::BeforePaste(const TRect& Range) { return QueryRange(OnBeforePaste, Range); }

void TQdCustomGrid::AfterPaste(const TRect& Range) {
  if (OnAfterPaste) OnAfterPaste(this, Range);
}

// --- the grid's own sheet: drags and the fill ---

bool TQdCustomGrid::CopyToSheet(const TRect& Range, TVkSheet& Sheet, bool Cut) {
  if (!QueryRange(Cut ? OnCut : OnCopy, Range)) return false;
  TRect R = ClipToCounts(*this, Range);
  if (IsEmptyRange(R)) return false;
  ReadRange(*this, R, Sheet);
  if (Cut) ClearEditableCells(*this, R);
  return true;
}

void TQdCustomGrid::PasteSheet(TVkSheet& Sheet, const TRect& Range) {
  if (QueryRange(OnPaste, Range) && GetAllowEdit()) Paste(Sheet, Range);
}

} // namespace orvi
