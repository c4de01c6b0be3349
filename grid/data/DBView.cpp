// The database view on the data set's record window.
//
// Call flow: the data set's events reach the link (ActiveChanged -> LinkActive ->
// LayoutChanged; DataSetChanged -> DataChanged; DataSetScrolled -> Scroll; RecordChanged
// -> RecordChanged), which reload the buffered records into rows (LoadCellValues ->
// LoadActiveRowValues per record) and put the current row on the current record
// (UpdateActive). The grid's moves go the other way: scroll messages and the wheel move
// the data set; a new current row posts the edited record first (CurrentChanging) and
// then moves the data set by the rows moved (CurrentChanged).
// Invariants: record i of the link's window sits in row FixedRowCount + i, and the row
// lock stays at FixedRowCount, so the row shown is the row made current; while loading
// (BeginLoad/EndLoad) cell changes and current-cell moves do not reach the data set.
#include "grid/data/DBView.h"

#include "grid/control/Selection.h"
#include "grid/expr/Qdexprsgraph.h"
#include "platform/rtl/PropertyTable.h"

#include <cassert>
#include <cstdlib>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCustomDBView, TQdBaseDBGrid)
ORVI_IMPLEMENT_CLASS(TOrviDBView, TQdCustomDBView)

namespace {
const TPublished<TOrviDBView> DBViewProperties([](TPublished<TOrviDBView>& P) {
  using T = TOrviDBView;
  P.Integer("FooterRowCount", &T::GetFooterRowCount, &T::SetFooterRowCount).Default(0);
  P.Boolean("ShowHeaderMenu", &T::GetShowHeaderMenu, &T::SetShowHeaderMenu).Default(true);
  P.Object("DataSet", &T::GetDataSet, &T::SetDataSet);
  P.Boolean("Active", &T::GetActive, &T::SetActive).Default(true);
});

const bool DBViewRegistered = [] {
  RegisterClasses({TOrviDBView::StaticClass()});
  return true;
}();

// Loading for the length of a scope.
struct TLoading {
  TQdCustomDBView* View;
  explicit TLoading(TQdCustomDBView* V) : View(V) { View->BeginLoad(); }
  ~TLoading() { View->EndLoad(); }
  TLoading(const TLoading&) = delete;
  TLoading& operator=(const TLoading&) = delete;
};

struct TSuspended {
  TQdCustomGrid* Grid;
  bool Redraw;
  explicit TSuspended(TQdCustomGrid* G, bool R) : Grid(G), Redraw(R) { Grid->BeginUpdate(); }
  ~TSuspended() { Grid->EndUpdate(Redraw); }
  TSuspended(const TSuspended&) = delete;
  TSuspended& operator=(const TSuspended&) = delete;
};

bool Editing(TDataSet* DS) { return DS->State() == dsEdit || DS->State() == dsInsert; }
} // namespace

// --- the link ---

void TQdGridDataLink::ActiveChanged() {
  if (Active() && DataSet()->IsUniDirectional())
    throw EDatabaseError(DbConsts::SDataSetUnidirectional);
  FView->LinkActive(Active());
  FModified = false;
}

void TQdGridDataLink::DataSetChanged() {
  FView->DataChanged();
  FModified = false;
}

void TQdGridDataLink::DataSetScrolled(int32_t Distance) { FView->Scroll(Distance); }

void TQdGridDataLink::RecordChanged(TField*) {
  FView->RecordChanged();
  FModified = false;
}

void TQdGridDataLink::Reset() {
  if (FModified)
    RecordChanged(nullptr);
  else if (Active())
    DataSet()->Cancel();
}

void TQdGridDataLink::UpdateData() {
  if (FModified) FView->UpdateData();
  FModified = false;
}

// --- life ---

TQdCustomDBView::TQdCustomDBView(TComponent* AOwner)
    : TQdBaseDBGrid(AOwner), FDataLink(std::make_unique<TQdGridDataLink>(this)),
      FDataSource(std::make_unique<TDataSource>()) {
  FDataLink->SetDataSource(FDataSource.get());
  FExprsGraph->OnGetValue = [this](int32_t AID, double& Value, int32_t, int32_t) {
    TQdDBGridColumn* Column = static_cast<TQdDBGridColumn*>(FindColumn(AID));
    Value = Column && Column->Field ? Column->Field->GetAsFloat() : 0;
  };
  FExprsGraph->OnNodeChange = [this](int32_t AID, int32_t AFlag, double AValue) {
    GetCells(AID, AFlag)->SetAsFloat(AValue);
    InvalidateCellUnlessUpdating(AID, AFlag);
  };
  KeepLockRow();
}

TQdCustomDBView::~TQdCustomDBView() {
  // The link goes first: the data set must not call back into a view being freed.
  FDataLink->SetDataSource(nullptr);
}

void TQdCustomDBView::SetDataSet(TDataSet* Value) {
  // Refused before anything changes; a set that opens later is refused by the link.
  if (Value && Value->GetActive() && Value->IsUniDirectional())
    throw EDatabaseError(DbConsts::SDataSetUnidirectional);
  FDataSource->SetDataSet(Value);
}

TDataSet* TQdCustomDBView::GetDataSet() const { return FDataSource->GetDataSet(); }

TField* TQdCustomDBView::GetSelectedField() {
  TQdDBGridColumn* Column = static_cast<TQdDBGridColumn*>(FindColumn(GetCurCol()));
  return Column ? Column->Field : nullptr;
}

void TQdCustomDBView::Activate(bool) { LoadCellValues(true); }

void TQdCustomDBView::Loaded() {
  TQdBaseDBGrid::Loaded();
  LayoutChanged();
}

void TQdCustomDBView::EndLoad() {
  assert(FLoadCount > 0 && "EndLoad without BeginLoad");
  if (FLoadCount > 0) --FLoadCount;
}

// A frozen row would put record i below row FixedRowCount + i while the current row is
// reckoned from FixedRowCount: the lock stays on the first data row.
void TQdCustomDBView::KeepLockRow() {
  if (GetViewLockRow() != GetFixedRowCount()) SetViewLockRow(GetFixedRowCount());
}

void TQdCustomDBView::FixedCountChanged(TGridAxis Axis, int32_t Old) {
  TQdBaseDBGrid::FixedCountChanged(Axis, Old);
  if (Axis == gaRow) KeepLockRow();
}

// --- layout ---

void TQdCustomDBView::LinkActive(bool Value) {
  if (!Value) SetEditing(false);
  LayoutChanged();
  UpdateScrollBar();
  if (Value && GetOptions().Contains(goAlwaysShowEditor)) SetEditing(true);
}

void TQdCustomDBView::LayoutChanged() {
  if (TComponent::IsLoading() || IsDestroying()) return;
  KeepLockRow();
  if (FDataLink->Active()) BindColumnFieldsOf(GetDataSet());
  UpdateRowCount();
  UpdateActive();
  LoadCellValues(true);
}

void TQdCustomDBView::UpdateRowCount() {
  int32_t Old = GetRowCount();
  int32_t Fixed = GetFixedRowCount();
  if (GetRowCount() <= Fixed) SetRowCount(Fixed + 1);
  if (LinkReady() && FDataLink->RecordCount() > 0) {
    // The visible rows are counted on rows that exist.
    SetRowCount(1000);
    FDataLink->SetBufferCount(std::max(1, GetVisibleRowCount()));
    SetRowCount(FDataLink->RecordCount() + Fixed);
    if (GetOptions().Contains(goRowSelect)) SetTopRow(Fixed);
    UpdateActive();
  } else {
    SetRowCount(Fixed + 1);
  }
  if (GetRowCount() != Old) Invalidate();
}

void TQdCustomDBView::UpdateActive() {
  if (!LinkReady() || TComponent::IsLoading()) return;
  int32_t R = FDataLink->GetActiveRecord() + GetFixedRowCount();
  if (R == GetCurRow()) return;
  if (!GetOptions().Contains(goAlwaysShowEditor)) SetEditing(false);
  TLoading Loading(this);
  SetCurRow(R);
}

// --- loading records into rows ---

void TQdCustomDBView::LoadCellValues(bool Repaint) {
  if (!FDataLink->Active()) return;
  int32_t Active = FDataLink->GetActiveRecord();
  {
    TSuspended Suspended(this, Repaint);
    TLoading Loading(this);
    struct TRestoreActive {
      TQdGridDataLink* Link;
      int32_t Record;
      ~TRestoreActive() { Link->SetActiveRecord(Record); }
    } Restore{FDataLink.get(), Active};
    for (int32_t I = 0, N = FDataLink->RecordCount(); I < N; ++I) {
      FDataLink->SetActiveRecord(I);
      LoadActiveRowValues();
    }
  }
}

void TQdCustomDBView::LoadActiveRowValues() {
  int32_t Row = FDataLink->GetActiveRecord() + GetFixedRowCount();
  if (Row >= GetRowCount()) return;
  LoadRow(Row);
  if (!IsUpdating()) InvalidateRow(Row);
}

void TQdCustomDBView::LoadRow(int32_t Row) {
  TLoading Loading(this);
  TDataSet* DS = GetDataSet();
  for (int32_t C = GetFixedColCount(); C < GetColCount(); ++C) {
    TQdDBGridColumn* Column = static_cast<TQdDBGridColumn*>(FindColumn(C));
    if (Column && Column->Field) GetCells(C, Row)->SetAsString(Column->Field->GetDisplayText());
  }
  if (GetFixedColCount() > 0) {
    int64_t RecNo = DS->GetRecNo();
    GetCells(GetFixedColCount() - 1, Row)->SetAsString(RecNo > 0 ? std::to_string(RecNo) : "");
  }
  // Computed columns follow each record as it is shown.
  if (FExprsGraph->Count() > 0) {
    FExprsGraph->Reset();
    FExprsGraph->Calculate(Row);
  }
}

void TQdCustomDBView::DataChanged() {
  if (!HandleAllocated()) return;
  TLoading Loading(this);
  UpdateRowCount();
  UpdateScrollBar();
  LoadCellValues(false);
  InvalidateRect(GetGridClientRect());
}

void TQdCustomDBView::RecordChanged() {
  if (HandleAllocated()) LoadActiveRowValues();
}

void TQdCustomDBView::CreateWnd() {
  {
    TSuspended Suspended(this, false);
    TQdBaseDBGrid::CreateWnd();
  }
  TLoading Loading(this);
  UpdateRowCount();
  UpdateScrollBar();
}

void TQdCustomDBView::Resize() {
  TQdBaseDBGrid::Resize();
  UpdateRowCount();
  LoadCellValues(true);
}

// --- scrolling ---

void TQdCustomDBView::Scroll(int32_t Distance) {
  if (!HandleAllocated()) return;
  int32_t Fixed = GetFixedRowCount();
  TRect OldRow;
  CalcView(TCellRange::FromInclusive(0, GetCurRow(), GetColCount() - 1, GetCurRow()), OldRow);
  if (FDataLink->GetActiveRecord() >= GetRowCount() - Fixed) UpdateRowCount();
  LoadCellValues(false);
  UpdateScrollBar();
  UpdateActive();
  InvalidateView(OldRow);
  InvlidateCell(GetCurCol(), GetCurRow());
  InvalidateRow(GetCurRow());
  if (Distance != 0) {
    bool Reopen = GetOptions().Contains(goAlwaysShowEditor);
    SetEditing(false);
    if (std::abs(Distance) > GetVisibleRowCount() || GetOptionsEx().Contains(goTransparent)) {
      InvalidateRect(GetGridClientRect());
    } else {
      TRect Client = GetClientRect();
      TRect Area(0, ViewLockPoint().Y + 1, Client.Right, Client.Bottom - GetFooterHeight());
      ScrollWindowEx(0, -GetDefaultRowHeight() * Distance, &Area, &Area, nullptr, nullptr,
                     SW_INVALIDATE | SW_ERASE);
    }
    if (Reopen) SetEditing(true);
  }
  TSuspended Suspended(this, false);
  GetSelection()->SetCurrent({GetCurCol(), FDataLink->GetActiveRecord() + Fixed});
}

void TQdCustomDBView::UpdateScrollBar() {
  if (!LinkReady()) return;
  TDataSet* DS = GetDataSet();
  TScrollInfo Info;
  Info.fMask = SIF_ALL & ~SIF_TRACKPOS;
  if (DS->IsSequenced()) {
    Info.nMin = 1;
    Info.nPage = static_cast<uint32_t>(std::max(0, GetVisibleRowCount()));
    int64_t Max = DS->RecordCount() + Info.nPage - 1;
    Info.nMax = static_cast<int32_t>(std::min<int64_t>(Max, INT32_MAX));
    Info.nPos = FBar.nPos;
    if (DS->State() != dsInsert)
      Info.nPos = static_cast<int32_t>(std::min<int64_t>(DS->GetRecNo(), INT32_MAX));
  } else {
    Info.nMin = 0;
    Info.nPage = 0;
    Info.nMax = 4;
    Info.nPos = DS->Bof() ? 0 : DS->Eof() ? 4 : 2;
  }
  if (Info.nMin == FBar.nMin && Info.nMax == FBar.nMax && Info.nPage == FBar.nPage &&
      Info.nPos == FBar.nPos && FBar.fMask)
    return;
  FBar = Info;
  SetScrollInfo(SB_VERT, Info, true);
}

void TQdCustomDBView::ModifyScrollBar(TGridAxis Axis, bool SetPos, uint32_t Pos) {
  if (Axis == gaRow)
    UpdateScrollBar();
  else
    TQdBaseDBGrid::ModifyScrollBar(Axis, SetPos, Pos);
}

void TQdCustomDBView::WndProc(TMessage& Message) {
  if (Message.Msg == WM_VSCROLL && FDataLink->Active()) {
    VertScroll(Message);
    return;
  }
  TQdBaseDBGrid::WndProc(Message);
}

// The scroll bar moves the data set, never the grid's own rows. The thumb's position is
// the whole 32-bit record number.
void TQdCustomDBView::VertScroll(TMessage& Message) {
  Message.Result = 0;
  TDataSet* DS = GetDataSet();
  switch (Message.WParam) {
  case SB_LINEUP:
    FDataLink->MoveBy(-FDataLink->GetActiveRecord() - 1);
    break;
  case SB_LINEDOWN:
    FDataLink->MoveBy(FDataLink->RecordCount() - FDataLink->GetActiveRecord());
    break;
  case SB_PAGEUP:
    FDataLink->MoveBy(-GetVisibleRowCount());
    break;
  case SB_PAGEDOWN:
    FDataLink->MoveBy(GetVisibleRowCount());
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: {
    if (!DS->IsSequenced()) break;
    int64_t P = static_cast<int32_t>(Message.LParam);
    if (P <= 1)
      DS->First();
    else if (P < DS->RecordCount())
      DS->MoveBy(static_cast<int32_t>(P - DS->GetRecNo()));
    else
      DS->Last();
    break;
  }
  case SB_TOP:
    DS->First();
    break;
  case SB_BOTTOM:
    DS->Last();
    break;
  default:
    break;
  }
}

// A notch moves as many records as the grid's wheel scrolls rows.
bool TQdCustomDBView::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  if (!FDataLink->Active() || Shift.Contains(ssCtrl) || GetOptionsEx().Contains(goIgnoreMouseWheel))
    return TQdBaseDBGrid::DoMouseWheel(Shift, WheelDelta, MousePos);
  int32_t Lines = GetWheelScrollLines();
  FDataLink->MoveBy(WheelDelta > 0 ? -Lines : Lines);
  return true;
}

// --- editing and moving ---

bool TQdCustomDBView::InsertingUntouched() const {
  TDataSet* DS = GetDataSet();
  return DS->State() == dsInsert && !DS->Modified() && !FDataLink->GetModified();
}

bool TQdCustomDBView::CurrentChanging(TPoint Cell) {
  if (!TQdBaseDBGrid::CurrentChanging(Cell)) return false;
  if (!FDataLink->Active() || IsLoading()) return true;
  TDataSet* DS = GetDataSet();
  if (Cell.Y == GetCurRow()) {
    FDataLink->UpdateData();
  } else if (InsertingUntouched() && FDataLink->GetEOF()) {
    DS->Cancel();
  } else if (Editing(DS)) {
    // The edited cell is still current: save it and post here, so a refused post keeps
    // the row where it is.
    FDataLink->UpdateData();
    DS->CheckBrowseMode();
  }
  return true;
}

void TQdCustomDBView::CurrentChanged(TPoint Cell) {
  TQdBaseDBGrid::CurrentChanged(Cell);
  if (IsLoading() || !FDataLink->Active()) return;
  int32_t Distance = Cell.Y - (FDataLink->GetActiveRecord() + GetFixedRowCount());
  if (Distance != 0) FDataLink->MoveBy(Distance);
}

void TQdCustomDBView::DoMoveCurrent(TPoint& Cell, TGridDir Direction) {
  TQdBaseDBGrid::DoMoveCurrent(Cell, Direction);
  if (!FDataLink->Active()) return;
  TDataSet* DS = GetDataSet();
  // Up from the first row shown: the record before it comes into view.
  if (Direction == gdUp && GetCurRow() == GetFixedRowCount()) {
    FDataLink->MoveBy(-1);
    return;
  }
  if (Direction != gdDown) return;
  if (DS->State() != dsInsert) {
    FDataLink->UpdateData();
  } else if (InsertingUntouched()) {
    if (FDataLink->GetEOF()) return;
    DS->Cancel();
  } else {
    FDataLink->UpdateData();
  }
  // The last record: a new one below it.
  if (GetCurRow() == GetRowCount() - 1 && DS->State() != dsInsert && DS->CanModify() &&
      GetAllowEdit()) {
    DS->MoveBy(1);
    if (DS->Eof()) DS->Append();
  }
}

void TQdCustomDBView::DoCellValueChanged(TQdCell* Cell) {
  TQdBaseDBGrid::DoCellValueChanged(Cell);
  if (IsLoading() || TComponent::IsLoading() || !FDataLink->Active() ||
      !CoordInClientRegion(Cell->Coord()))
    return;
  // Typing into a browsed record begins its edit.
  if (GetAllowEdit() && !Editing(GetDataSet())) FDataLink->Edit();
  FDataLink->Modified();
}

void TQdCustomDBView::UpdateData() {
  TPoint Cur = GetSelection()->GetCurrent();
  TQdDBGridColumn* Column = static_cast<TQdDBGridColumn*>(FindColumn(Cur.X));
  if (Column && Column->Field) TQdCustomDBGrid::SaveCell(GetCells(Cur.X, Cur.Y), Column);
}

void TQdCustomDBView::DoExit() {
  TQdBaseDBGrid::DoExit();
  if (!FDataLink->Active()) return;
  if (InsertingUntouched())
    GetDataSet()->Cancel();
  else
    FDataLink->UpdateData();
}

void TQdCustomDBView::KeyDown(uint16_t& Key, TShiftState Shift) {
  bool Drop = Key == VK_ESCAPE && !GetEditing() && FDataLink->Active();
  TQdBaseDBGrid::KeyDown(Key, Shift);
  if (Drop) FDataLink->Reset();
}

bool TQdCustomDBView::IsStoredCell(int32_t Col, int32_t Row) {
  return Col >= GetFixedColCount() && Row >= GetFixedRowCount();
}

TOrviDBView::TOrviDBView(TComponent* AOwner) : TQdCustomDBView(AOwner) {}

} // namespace orvi
