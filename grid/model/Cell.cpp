#include "grid/model/Cell.h"

#include "grid/control/Vkgrid.h"
#include "platform/rtl/NumberFormat.h"

#include <cstdlib>
#include <cstring>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCell, TPersistent)

TQdCell::~TQdCell() {
  if (TQdCustomGrid* Grid = GetGrid()) Grid->CellDestroying(this);
  if (FRow) FRow->PutAt(FCol, nullptr);
  ReleaseValue();
  delete FStyle;
  delete FFont;
}

void TQdCell::Create(TVkGridRow* Row, int32_t Col) {
  FRow = Row;
  FCol = Col;
}

TQdCustomGrid* TQdCell::GetGrid() const {
  return FRow && FRow->GetCells() ? FRow->GetCells()->GetGrid() : nullptr;
}

int32_t TQdCell::GetRow() const { return FRow ? FRow->GetRow() : -1; }

// --- value storage ---

std::string_view TQdCell::StoredText() const {
  if (FValueType != zvtString) return {};
  uint32_t Length;
  std::memcpy(&Length, FValue.Text, sizeof Length);
  return {FValue.Text + sizeof Length, Length};
}

void TQdCell::ReleaseValue() {
  if (FValueType == zvtString) std::free(FValue.Text);
  FValue.Number = 0.0;
  FValueType = zvtNull;
}

void TQdCell::DisposeValue() { ReleaseValue(); }

void TQdCell::SetAsFloat(double Value) {
  if (FValueType != zvtNumber) ReleaseValue();
  FValueType = zvtNumber;
  FValue.Number = Value;
  ValueChanged();
}

void TQdCell::SetAsString(std::string_view S) {
  if (S.empty()) {
    ReleaseValue();
  } else {
    uint32_t Length = static_cast<uint32_t>(S.size());
    char* Block = static_cast<char*>(std::malloc(sizeof Length + S.size() + 1));
    if (!Block) throw EOutOfMemory("Out of memory");
    std::memcpy(Block, &Length, sizeof Length);
    std::memcpy(Block + sizeof Length, S.data(), S.size());
    Block[sizeof Length + S.size()] = '\0';
    ReleaseValue();
    FValue.Text = Block;
    FValueType = zvtString;
  }
  ValueChanged();
}

double TQdCell::GetAsFloat() const {
  switch (FValueType) {
  case zvtNumber: return FValue.Number;
  case zvtString: return StrToFloat(StoredText());
  default: return 0.0;
  }
}

std::string TQdCell::GetAsString() const {
  switch (FValueType) {
  case zvtNumber: return FloatToStr(FValue.Number);
  case zvtString: return std::string(StoredText());
  case zvtFormula: return "Formula";
  default: return std::string();
  }
}

Variant TQdCell::GetValue() const {
  switch (FValueType) {
  case zvtNumber: return Variant(FValue.Number);
  case zvtString: return Variant(std::string(StoredText()));
  default: return Variant::Null();
  }
}

void TQdCell::ValueChanged() {
  if (TQdCustomGrid* Grid = GetGrid()) Grid->DoCellValueChanged(this);
}

// --- text in and out ---

void TQdCell::SetText(const std::string& S) {
  TQdCustomGrid* Grid = GetGrid();
  if (Grid && Grid->GetModel()) {
    Grid->GetModel()->SetValue(FCol, GetRow(), S.empty() ? Variant::Null() : Variant(S));
    return;
  }
  UpdateText(S, true);
}

void TQdCell::UpdateText(const std::string& S, bool ByCode) {
  InnerSetText(S);
  Invalidate();
}

void TQdCell::InnerSetText(const std::string& S) {
  if (S.empty()) {
    if (!IsEmpty()) {
      DisposeValue();
      ValueChanged();
    }
    return;
  }
  double Number;
  if (TryStrToFloat(S, Number)) SetAsFloat(Number);
  else SetAsString(S);
}

std::string TQdCell::InnerGetText(bool ForDisplay) const { return GetAsString(); }

void TQdCell::Clear() { UpdateText(std::string(), false); }

// --- style and font ---

TQdGridStyle* TQdCell::GetStyle() {
  if (!FStyle) {
    FStyle = new TQdGridStyle(DefaultStyle());
    FStyle->FOnChange = [this](TObject*) { StyleChanged(); };
  }
  return FStyle;
}

const TQdGridStyle* TQdCell::PeekStyle() const { return FStyle ? FStyle : DefaultStyle(); }

void TQdCell::StyleChanged() { Invalidate(); }

TFont* TQdCell::GetFont() {
  if (!FFont) {
    FFont = new TFont;
    if (TQdCustomGrid* Grid = GetGrid()) FFont->Assign(Grid->GetFont());
    FFont->OnChange = [this](TObject*) {
      if (FFontUpdating) return;
      FParentFont = false;
      Invalidate();
    };
  }
  return FFont;
}

const TFont* TQdCell::DisplayFont() const {
  if (FFont) return FFont;
  TQdCustomGrid* Grid = GetGrid();
  return Grid ? Grid->GetFont() : nullptr;
}

void TQdCell::ParentFontChanged() {
  TQdCustomGrid* Grid = GetGrid();
  if (!FParentFont || !FFont || !Grid) return; // without an own font the grid's is shown
  FFontUpdating = true;
  FFont->Assign(Grid->GetFont());
  FFontUpdating = false;
}

void TQdCell::Invalidate() {
  if (TQdCustomGrid* Grid = GetGrid()) Grid->InvalidateCell(FCol, GetRow());
}

} // namespace orvi
