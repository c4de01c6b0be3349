// Data sources and data links: how a data set's notifications reach the controls, and
// each link's own part of the data set's record window.
//
// A link's window is [FFirstRecord, FFirstRecord + BufferCount) of the data set's window,
// always holding the current record. The data set moves FFirstRecord along when its own
// window drops or gains records at the front, so on a scroll the link only clamps its
// window around the current record again and reports how far that took it.
#include "platform/db/Dataset.h"

#include "platform/rtl/PropertyTable.h"

#include <algorithm>

namespace orvi {

// Passes a data set's events through a data source to its links, and lets the links size and
// follow the data set's record window. Attaching or detaching either side first recomputes the
// data set's buffer count and then calls UpdateState, which derives whether a link is active and
// editing. Hooks such as ActiveChanged and DataSetScrolled are how a control's link learns what to
// redraw. In the other direction, deUpdateRecord makes links write their controls' pending values
// into the record.
ORVI_IMPLEMENT_CLASS(TDataSource, TComponent)

static const TPublished<TDataSource> DataSourceProperties([](TPublished<TDataSource>& P) {
  P.Object("DataSet", &TDataSource::GetDataSet, &TDataSource::SetDataSet);
  P.Boolean("Enabled", &TDataSource::GetEnabled, &TDataSource::SetEnabled).Default(true);
});

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
  Destroying();
  // Done while the links still point here, so they turn inactive and run their hooks. Clearing
  // FDataSource afterwards lets a link that lives longer be destroyed without touching this
  // object.
  SetDataSet(nullptr);
  for (TDataLink* Link : FLinks) Link->FDataSource = nullptr;
}

void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  // The source leaves the old set's list before the count is recomputed, so its links no longer
  // hold that window large. A set being destroyed is spared both calls.
  if (TDataSet* Old = FDataSet) {
    auto& Sources = Old->FDataSources;
    Sources.erase(std::remove(Sources.begin(), Sources.end(), this), Sources.end());
    FDataSet = nullptr;
    if (!Old->IsDestroying()) {
      Old->RemoveFreeNotification(this);
      Old->UpdateBufferCount();
    }
  }
  FDataSet = Value;
  if (Value) {
    Value->FDataSources.push_back(this);
    Value->FreeNotification(this);
    // The window is sized before UpdateLinks, so links that become active find enough records to
    // fill their rows.
    Value->UpdateBufferCount();
  }
  UpdateLinks();
}

void TDataSource::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateLinks();
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

void TDataSource::UpdateLinks() {
  for (TDataLink* Link : std::vector<TDataLink*>(FLinks)) Link->UpdateState();
  if (OnStateChange) OnStateChange(this);
}

void TDataSource::DataEvent(TDataEvent Event, TField* Field) {
  // A disabled source drops events without queuing them; SetEnabled brings the links up to date
  // through UpdateLinks.
  if (!FEnabled) return;
  // By index: a notified control may attach or detach a link.
  for (size_t I = 0; I < FLinks.size(); ++I) FLinks[I]->DataEvent(Event, Field);
  if (Event == deUpdateState && OnStateChange) OnStateChange(this);
  if ((Event == deDataSetChange || Event == deDataSetScroll || Event == deFieldChange ||
       Event == deRecordChange) &&
      OnDataChange)
    OnDataChange(this, Event == deFieldChange ? Field : nullptr);
}

// ---------------------------------------------------------------------------------------

TDataLink::~TDataLink() {
  // The link leaves the list before the recount, so its rows no longer count. ActiveChanged is not
  // called, as the derived part of the link is already destroyed here.
  if (!FDataSource) return;
  auto& Links = FDataSource->FLinks;
  Links.erase(std::remove(Links.begin(), Links.end(), this), Links.end());
  if (TDataSet* DS = FDataSource->GetDataSet(); DS && !DS->IsDestroying()) DS->UpdateBufferCount();
}

void TDataLink::SetDataSource(TDataSource* Value) {
  if (Value == FDataSource) return;
  if (FDataSource) {
    auto& Links = FDataSource->FLinks;
    Links.erase(std::remove(Links.begin(), Links.end(), this), Links.end());
    if (TDataSet* DS = FDataSource->GetDataSet()) DS->UpdateBufferCount();
  }
  FDataSource = Value;
  if (Value) {
    Value->FLinks.push_back(this);
    if (TDataSet* DS = Value->GetDataSet()) DS->UpdateBufferCount();
  }
  UpdateState();
}

void TDataLink::SetBufferCount(int32_t Value) {
  // At least one row is kept, as the window must hold the current record. The data set's window is
  // resized first, then the link's is fitted into it.
  Value = std::max(Value, 1);
  if (Value == FBufferCount) return;
  FBufferCount = Value;
  if (TDataSet* DS = DataSet()) DS->UpdateBufferCount();
  if (FActive) UpdateRange();
}

int32_t TDataLink::RecordCount() const {
  if (!FActive) return 0;
  // Rows actually filled: with 10 records in the window, FFirstRecord 7 and 5 rows, this gives 3.
  return std::clamp(DataSet()->WindowCount() - FFirstRecord, 0, FBufferCount);
}

int32_t TDataLink::GetActiveRecord() const {
  // Relative to the link's first row: record 5 of the window with FFirstRecord 3 is row 2.
  return FActive ? DataSet()->GetActiveRecord() - FFirstRecord : 0;
}

void TDataLink::SetActiveRecord(int32_t Value) {
  // Moves the current record within the window without any event; the data set ignores an index
  // outside it.
  if (FActive) DataSet()->SetActiveRecord(FFirstRecord + Value);
}

bool TDataLink::GetBOF() const { return FActive && DataSet()->Bof(); }
bool TDataLink::GetEOF() const { return FActive && DataSet()->Eof(); }

int32_t TDataLink::MoveBy(int32_t Distance) { return FActive ? DataSet()->MoveBy(Distance) : 0; }

bool TDataLink::Edit() {
  if (!FActive) return false;
  TDataSet* DS = DataSet();
  if (DS->State() != dsEdit && DS->State() != dsInsert) DS->Edit();
  // FEditing is set by UpdateState when the event sent by Edit arrives, so the answer reflects
  // what this link was told.
  return FEditing;
}

void TDataLink::UpdateRecord() {
  if (FActive) DataSet()->UpdateRecord();
}

// Keeps the window on the current record, full where the data set has the records.
void TDataLink::UpdateRange() {
  TDataSet* DS = DataSet();
  int32_t Active = DS->GetActiveRecord(), Count = DS->WindowCount();
  // The smallest shift that keeps the current record visible: with 5 rows, FFirstRecord 0 and
  // record 7 current, the range is 3 to 7, so the window starts at 3.
  int32_t First = std::clamp(FFirstRecord, Active - FBufferCount + 1, Active);
  // Pulls the window back when it would run past the end: 5 rows from record 8 of 10 become 5 rows
  // from record 5. With fewer records than rows it starts at 0.
  if (First + FBufferCount > Count) First = std::min(First, std::max(0, Count - FBufferCount));
  FFirstRecord = std::max(First, 0);
}

void TDataLink::UpdateState() {
  TDataSet* DS = DataSet();
  // All four conditions must hold; the hooks below run only when a value has changed, so repeated
  // calls are harmless.
  bool Active = FDataSource && FDataSource->GetEnabled() && DS && DS->GetActive();
  if (Active != FActive) {
    FActive = Active;
    if (Active) {
      // Starts at the current record, and UpdateRange then moves it back as far as needed to fill
      // the rows.
      FFirstRecord = DS->GetActiveRecord();
      UpdateRange();
    }
    ActiveChanged();
  }
  bool Editing = FActive && (DS->State() == dsEdit || DS->State() == dsInsert);
  if (Editing != FEditing) {
    FEditing = Editing;
    EditingChanged();
  }
}

void TDataLink::DataEvent(TDataEvent Event, TField* Field) {
  if (Event == deUpdateState) {
    UpdateState();
    return;
  }
  if (!FActive) return;
  switch (Event) {
  case deFieldChange:
  case deRecordChange:
    // While this link writes its control's value into the record, the resulting field events are
    // not sent back to the control.
    if (!FUpdating) RecordChanged(Field);
    break;
  case deDataSetChange:
    UpdateRange();
    DataSetChanged();
    break;
  case deDataSetScroll: {
    // Old already contains the data set's own shift. Stepping down from the last row of a full
    // 5-row window moves FFirstRecord from 0 to -1; UpdateRange makes it 0 again, and the link is
    // told to scroll by 1.
    int32_t Old = FFirstRecord;
    UpdateRange();
    DataSetScrolled(FFirstRecord - Old);
    break;
  }
  case deLayoutChange:
    LayoutChanged();
    break;
  case deUpdateRecord:
    // The flag also stops a nested deUpdateRecord, and it is reset on an exception so that the
    // link does not stay deaf to later changes.
    if (!FUpdating) {
      FUpdating = true;
      try {
        UpdateData();
      } catch (...) {
        FUpdating = false;
        throw;
      }
      FUpdating = false;
    }
    break;
  case deCheckBrowseMode:
    CheckBrowseMode();
    break;
  case deUpdateState:
    break;
  }
}

} // namespace orvi
