// The commands that act on the selected cells: merging, clearing, deleting rows, fonts,
// alignment and colour. Setters change every cell of the range; getters read the
// current cell.
#include "grid/control/Selection.h"

#include "grid/control/Vkgrid.h"
#include "platform/rtl/ScopeGuard.h"

namespace orvi {

void TSelection::Merge() { FGrid->Merge(FRange); }

void TSelection::Split() { FGrid->Split(FRange); }

// Joins the selection row by row, so each row keeps its own merged cell. With columns 2 to 4 and
// rows 3 to 5 selected it makes three merges, each from column 2 to column 4 of one row.
void TSelection::HorzMerge() {
  TRect R = GetRange();
  // The range is inclusive, so Right equal to Left means a single column, with nothing to join
  // across.
  if (R.Right <= R.Left) return;
  {
    FGrid->BeginUpdate();
    // The guard lives in its own block so that EndUpdate runs before CorrectRange, and also when a
    // merge throws.
    TOnScopeExit UpdateEnd([this] { FGrid->EndUpdate(); });
    for (int32_t Row = R.Top; Row <= R.Bottom; ++Row) FGrid->Merge(R.Left, Row, R.Right, Row);
  }
  CorrectRange();
}

// The counterpart by column: columns 2 to 4 over rows 3 to 5 become three merged cells, each three
// rows tall.
void TSelection::VertMerge() {
  TRect R = GetRange();
  if (R.Bottom <= R.Top) return;
  {
    FGrid->BeginUpdate();
    TOnScopeExit UpdateEnd([this] { FGrid->EndUpdate(); });
    for (int32_t Col = R.Left; Col <= R.Right; ++Col) FGrid->Merge(Col, R.Top, Col, R.Bottom);
  }
  CorrectRange();
}

bool TSelection::GetMerged() const { return FGrid->GetUnions()->HasUnion(FRange); }

void TSelection::SetMerged(bool Value) {
  if (Value)
    Merge();
  else
    Split();
}

void TSelection::Copy() { FGrid->CopyToClipboard(GetRange()); }
void TSelection::Cut() { FGrid->CutToClipboard(GetRange()); }
void TSelection::Paste() { FGrid->PasteFromClipboard(GetRange()); }

// Takes half-open bounds, unlike the clipboard commands above: a selection ending at column 4 is
// passed here with Right 5.
void TSelection::Clear() { FGrid->Clear(FRange.ToHalfOpen()); }

// Only the range's rows count; its columns do not limit what is deleted.
void TSelection::DeleteRow() { FGrid->DeleteRow(FRange.Top, GetRowCount()); }

void TSelection::SetFont(TFont* Font) {
  ForAll([&](TQdCell* Cell) { Cell->GetFont()->Assign(Font); });
}

void TSelection::SetFontColor(TColor Value) {
  ForAll([&](TQdCell* Cell) { Cell->GetFont()->SetColor(Value); });
}

void TSelection::SetFontName(const std::string& Value) {
  ForAll([&](TQdCell* Cell) { Cell->GetFont()->SetName(Value); });
}

void TSelection::SetFontSize(int32_t Value) {
  ForAll([&](TQdCell* Cell) { Cell->GetFont()->SetSize(Value); });
}

void TSelection::SetFontStyle(TFontStyles Value) {
  ForAll([&](TQdCell* Cell) { Cell->GetFont()->SetStyle(Value); });
}

void TSelection::SetHorzAlign(TQdGridHorzAlign Value) {
  ForAll([&](TQdCell* Cell) { Cell->GetStyle()->SetHorzAlign(Value); });
}

void TSelection::SetVertAlign(TQdGridVertAlign Value) {
  ForAll([&](TQdCell* Cell) { Cell->GetStyle()->SetVertAlign(Value); });
}

// Value packs both alignments as vertical * 3 + horizontal and must lie in 0 to 8, since it
// indexes the tables unchecked. For example, 5 gives 5 % 3 = 2, haRight, and 5 / 3 = 1, vaCenter.
void TSelection::SetTextAlign(TGridTextAlign Value) {
  static constexpr TQdGridHorzAlign Horz[] = {haLeft, haCenter, haRight};
  static constexpr TQdGridVertAlign Vert[] = {vaTop, vaCenter, vaBottom};
  TQdGridHorzAlign H = Horz[Value % 3];
  TQdGridVertAlign V = Vert[Value / 3];
  ForAll([&](TQdCell* Cell) {
    Cell->GetStyle()->SetHorzAlign(H);
    Cell->GetStyle()->SetVertAlign(V);
  });
}

void TSelection::SetColor(TColor Value) {
  ForAll([&](TQdCell* Cell) { Cell->SetColor(Value); });
}

TQdCell* TSelection::CurrentCell() const { return FGrid->GetCells(FCurrent.X, FCurrent.Y); }

// Reads the display font, whereas the setters write to the font from each cell's GetFont.
const TFont* TSelection::GetFont() const { return CurrentCell()->DisplayFont(); }
TColor TSelection::GetFontColor() const { return GetFont()->GetColor(); }
std::string TSelection::GetFontName() const { return GetFont()->GetName(); }
int32_t TSelection::GetFontSize() const { return GetFont()->GetSize(); }
TFontStyles TSelection::GetFontStyle() const { return GetFont()->GetStyle(); }

TQdGridHorzAlign TSelection::GetHorzAlign() const {
  // Asks for the style that GetRealStyle resolves for uaAlignment, not the GetStyle object that
  // SetHorzAlign changes.
  return CurrentCell()->GetRealStyle(uaAlignment)->GetHorzAlign();
}

TQdGridVertAlign TSelection::GetVertAlign() const {
  return CurrentCell()->GetRealStyle(uaAlignment)->GetVertAlign();
}

TColor TSelection::GetColor() const { return CurrentCell()->GetColor(); }

} // namespace orvi
