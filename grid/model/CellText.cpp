// Text in and out of a cell: permissions, the grid's text events, parsing typed text
// into a value, formatting a value into display and edit text, and the sort order.
#include "grid/model/Cell.h"
#include "grid/model/CellFormat.h"
#include "grid/model/GridStore.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <vector>

namespace orvi {

namespace {
// "True" or "False" in any letter case, nothing around them.
bool IsBooleanWord(const std::string& S, bool& Value) {
  if (SameText(S, "True"))
    Value = true;
  else if (SameText(S, "False"))
    Value = false;
  else
    return false;
  return true;
}

int CompareTexts(const std::string& A, const std::string& B) {
  int R = A.compare(B); // bytes as unsigned, a prefix sorts first
  return R < 0 ? -1 : R > 0 ? 1 : 0;
}
} // namespace

// --- permissions ---

bool TQdCell::CanEdit() {
  TGridStore* Store = GetStore();
  bool Allow = !GetRealStyle(uaOptions)->GetOptions().Contains(gcoLocked);
  if (!Store) return Allow;
  Allow = Allow && Store->GetAllowEdit();
  if (Allow) Store->Host().CellCanEdit(Coord(), Allow);
  if (IVkGridModel* Model = Store->GetModel()) Model->QueryCell(FCol, GetRow());
  return Allow;
}

bool TQdCell::CanModify() {
  TGridStore* Store = GetStore();
  bool Allow = true;
  if (!Store) return Allow;
  Store->Host().CellCanModify(Coord(), Allow);
  if (IVkGridModel* Model = Store->GetModel()) Model->QueryCell(FCol, GetRow());
  return Allow;
}

// --- text in ---

void TQdCell::SetText(const std::string& S) { WriteText(S, true); }

void TQdCell::SetEditText(const std::string& S) {
  if (CanEdit()) WriteText(S, false);
}

void TQdCell::WriteText(const std::string& S, bool ByCode) {
  TGridStore* Store = GetStore();
  // A cell read outside the counts stays empty: a text there would be neither shown
  // nor saved. Emptying it changes nothing and stays allowed (clearing a wide area).
  if (Store && !S.empty()) Store->CheckWritable(FCol, GetRow());
  if (!CanModify()) return;
  if (Store && Store->GetModel()) {
    // The model owns the data and reports the change back through its listener.
    Store->GetModel()->SetValue(FCol, GetRow(),
                                S.empty() ? Variant::Null() : Variant(ValidUTF8(S)));
    return;
  }
  UpdateText(S, ByCode);
}

void TQdCell::Clear() { SetEditText(std::string()); }

bool TQdCell::AcceptTextChanging(std::string& Text) {
  TGridStore* Store = GetStore();
  bool Accept = true;
  if (Store && !Store->Host().IsUpdating()) Store->Host().CellTextChanging(Coord(), Text, Accept);
  return Accept;
}

// Malformed UTF-8 becomes U+FFFD at once, by the rule the file uses, so that the events,
// the display, the file and what loads back all see one text.
void TQdCell::UpdateText(const std::string& S, bool ByCode) {
  std::string Text = ValidUTF8(S);
  if (!AcceptTextChanging(Text)) return;
  TGridStore* Store = GetStore();
  if (Store && !Store->Host().IsLoadingGrid() && !Store->Host().IsUpdating())
    Store->Host().SetCellText(FCol, GetRow(), Text, ByCode);
  // A plain scan: find_first_of costs a set lookup per character, and a large paste
  // passes here for every cell.
  if (!ByCode &&
      std::any_of(Text.begin(), Text.end(), [](char C) { return C == '\r' || C == '\n'; }))
    TakeLineBreakLayout();
  InnerSetText(Text);
  if (Store && Store->GetAutoRowHeight() && !Store->GetUnions()->TestUnion(Coord()))
    Store->Host().NeedAjustRowHeight(GetRow());
  Invalidate();
}

// Several lines typed in the editor: the cell wraps, aligned like its column unless it
// has an alignment of its own.
void TQdCell::TakeLineBreakLayout() {
  TQdGridStyle* Style = GetStyle();
  Style->SetWrapText(true);
  if (Style->GetHorzAlign() != haGeneral) return;
  TGridStore* Store = GetStore();
  TQdGridColumn* Column = Store ? Store->FindCol(FCol) : nullptr;
  Style->SetHorzAlign(Column ? Column->GetStyle()->GetHorzAlign() : haGeneral);
}

void TQdCell::InnerSetText(const std::string& S) {
  TGridStore* Store = GetStore();
  // The application keeps the data of such grids through the text events.
  if (Store && !Store->Host().CellsKeepData() && !IsFixedRowCell()) return;
  if (S.empty()) {
    if (!IsEmpty()) {
      DisposeValue();
      ValueChanged();
    }
    return;
  }
  if ((Store && Store->Host().KeepsTypedText()) || GetFormatIndex() == TextFormatIndex) {
    SetAsString(S);
    return;
  }
  double Number;
  TDateTime Stamp;
  bool Flag;
  if (TryStrToFloat(S, Number)) {
    SetAsFloat(Number);
  } else if (TryStrToTime(S, Stamp)) {
    // A time of day alone shows as a time, not as the day it happens to fall on.
    if (PeekStyle()->GetFormatIndex() == 0) GetStyle()->SetFormatIndex(TimeFormatIndex);
    SetAsDateTime(Stamp);
  } else if (TryStrToDateTime(S, Stamp)) {
    SetAsDateTime(Stamp);
  } else if (IsBooleanWord(S, Flag)) {
    SetAsBoolean(Flag);
  } else {
    SetAsString(S);
  }
}

// --- text out ---

std::string TQdCell::InnerGetText(bool ForDisplay) const {
  std::string Text;
  switch (FValue.Type()) {
  case zvtString:
    Text = FValue.Text();
    break;
  case zvtFormula:
    Text = "Formula";
    break;
  case zvtNumber: {
    uint16_t Format = GetFormatIndex();
    // The editor shows the full number, and a date or time as one that reads back.
    if (ForDisplay)
      Text = FormatNumberValue(FValue.Number(), Format);
    else if (IsDateTimeFormat(Format))
      Text = DateTimeEditText(FValue.Number());
    else
      Text = FloatToStr(FValue.Number());
    break;
  }
  default:
    break;
  }
  if (TGridStore* Store = GetStore()) Store->Host().GetCellText(FCol, GetRow(), Text, ForDisplay);
  return Text;
}

// --- sort order ---

int TQdCell::Compare(const TQdCell* Other) const {
  return CompareSortKeys(SortKey(), Other->SortKey());
}

TQdCell::TSortKey TQdCell::SortKey() const {
  return {this, FValue.Type(), IsEmpty(), FValue.Type() == zvtNumber ? FValue.Number() : 0};
}

namespace {
int CompareKeyTexts(const TQdCell::TSortKey& A, const TQdCell::TSortKey& B) {
  if (A.Type == zvtString && B.Type == zvtString) { // no copies for the common case
    int R = A.Cell->GetValueText().compare(B.Cell->GetValueText());
    return R < 0 ? -1 : R > 0 ? 1 : 0;
  }
  return CompareTexts(A.Cell->GetAsString(), B.Cell->GetAsString());
}

std::vector<TClass>& BaseOrderClasses() {
  static std::vector<TClass> Classes{TQdCell::StaticClass()};
  return Classes;
}
} // namespace

void TQdCell::RegisterBaseOrder(TClass Class) {
  if (!KeepsBaseOrder(Class)) BaseOrderClasses().push_back(Class);
}

bool TQdCell::KeepsBaseOrder(TClass Class) {
  const std::vector<TClass>& Classes = BaseOrderClasses();
  return std::find(Classes.begin(), Classes.end(), Class) != Classes.end();
}

// Two numbers are compared inline (CompareSortKeys).
int TQdCell::CompareOtherSortKeys(const TSortKey& A, const TSortKey& B) {
  switch (A.Type) {
  case zvtNull:
    return B.Empty ? 0 : -1;
  case zvtString:
    return CompareKeyTexts(A, B);
  case zvtNumber:
    if (B.Empty) return 1;
    if (B.Type == zvtString) return CompareKeyTexts(A, B);
    return 0;
  default:
    return 0;
  }
}

// --- items: list kinds override these ---

int32_t TQdCell::GetItemCount() const { throw Exception(GridConsts::SNotSupportMethod); }
std::string TQdCell::GetItems(int32_t) const { throw Exception(GridConsts::SNotSupportMethod); }
void TQdCell::SetItems(int32_t, const std::string&) {
  throw Exception(GridConsts::SNotSupportMethod);
}
void TQdCell::AddItem(const std::string&) { throw Exception(GridConsts::SNotSupportMethod); }
void TQdCell::InsertItem(int32_t, const std::string&) {
  throw Exception(GridConsts::SNotSupportMethod);
}
void TQdCell::ClearItems() { throw Exception(GridConsts::SNotSupportMethod); }

// --- the column's name lives in its header cell ---

std::string TQdCell::GetColName() const {
  TGridStore* Store = GetStore();
  if (!Store || GetRow() == 0) return std::string();
  return Store->GetCells(FCol, 0)->GetColName();
}

void TQdCell::SetColName(const std::string& Name) {
  TGridStore* Store = GetStore();
  if (Store && GetRow() != 0) Store->GetCells(FCol, 0)->SetColName(Name);
}

} // namespace orvi
