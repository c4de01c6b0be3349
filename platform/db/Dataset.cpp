// The data set's record window and state machine.
//
// Invariants, kept by every step below:
// - FBuffers[0 .. FRecordCount) are consecutive records of the store (after the master and
//   filter restrictions), FActiveRecord indexes the current one, FRecordCount ≤ FBufferCount;
//   FBufferCount is the largest BufferCount of the links (at least 1).
// - Each link's FFirstRecord is an index into that window. Whenever the window drops a
//   record at its front (a shift toward the end) or gains one there, every link's
//   FFirstRecord moves with it, events or not, so a link can tell how far its own window
//   must scroll.
// - FBaseRecNo is the RecNo of FBuffers[0] or -1; it is found lazily after a jump.
// - In edit and insert state FOldRecord holds the record as it was; a failed post changes
//   nothing but the exception, so the record stays edited with its values.
//
// Every move first leaves an edited record (CheckBrowseMode), then refuses before changing
// anything when the store raises.
#include "platform/db/Dataset.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace orvi {

// Holds a sliding window of records over a store that descendants reach through GetRecord and the
// Internal methods. Reads go through Fetch, which skips records outside the master and filter
// restrictions and fills calculated fields. Moves slide or rebuild the window and then send a
// DataEvent, which sources carry to the links. Edits change the window's copy of the record until
// Post hands it to the store and reads the window again around it. FStateBuffer can point field
// access at another record for a while, which is how filters, calculations and searches read
// fields without moving.
ORVI_IMPLEMENT_CLASS(TDataSet, TComponent)

// Follows the master data set: its moves and changes set the detail's restriction.
class TDataSet::TMasterLink : public TDataLink {
public:
  explicit TMasterLink(TDataSet& Detail) : FDetail(Detail) {}

protected:
  // The hooks may all fire for one move; MasterChanged returns early when the values are the same.
  // RecordChanged is not overridden, so a field being edited in the master affects the detail only
  // once the post sends deDataSetChange.
  void ActiveChanged() override { FDetail.MasterChanged(); }
  void DataSetChanged() override { FDetail.MasterChanged(); }
  void DataSetScrolled(int32_t Distance) override { FDetail.MasterChanged(); }

private:
  TDataSet& FDetail;
};

static const TPublished<TDataSet> DataSetProperties([](TPublished<TDataSet>& P) {
  P.Boolean("Active", &TDataSet::GetActive, &TDataSet::SetActive).Default(false);
  P.String("Filter", &TDataSet::GetFilter, &TDataSet::SetFilter);
  P.Boolean("Filtered", &TDataSet::GetFiltered, &TDataSet::SetFiltered).Default(false);
  P.Object("MasterSource", &TDataSet::GetMasterSource, &TDataSet::SetMasterSource);
  P.String("MasterFields", &TDataSet::GetMasterFields, &TDataSet::SetMasterFields);
});

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

TDataSet::~TDataSet() {
  Destroying();
  // Goes first, so the master can no longer call into a half-destroyed detail.
  FMasterLink.reset();
  // Sources keep pointing at a closed set until the removal notification clears them.
  FState = dsInactive;
  for (TDataSource* Source : std::vector<TDataSource*>(FDataSources)) Source->SetDataSet(nullptr);
}

// ---------------------------------------------------------------------------------------
// Opening and closing

void TDataSet::SetActive(bool Value) {
  if (Value == GetActive()) return;
  if (Value)
    DoOpen();
  else
    DoClose();
}

void TDataSet::DoOpen() {
  Notify(BeforeOpen);
  // The set stays in dsOpening until the window is filled; links are told only by
  // SetState(dsBrowse) below and then find records to show.
  FState = dsOpening;
  try {
    InternalOpen();
    BindFields();
    // Needs the slots that BindFields assigned, and must come before the first Fetch, which
    // filters by these values.
    FMasterValues = ComputeMasterValues();
    if (!FMasterValues.empty()) RestrictionChanged();
    FCachedCount = -1;
    ClearWindow();
    TRecordBuffer Buffer = NewBuffer();
    // FillWindowAround resets FBaseRecNo to -1, so the known number 1 is set after it.
    if (Fetch(Buffer, gmFirst, nullptr) == grOK)
      FillWindowAround(std::move(Buffer), 0), FBaseRecNo = 1;
  } catch (...) {
    // A failed open is undone completely. An error from InternalClose is swallowed so that the
    // caller sees the one that caused the failure.
    FState = dsInactive;
    ClearWindow();
    UnbindFields();
    try {
      InternalClose();
    } catch (...) {
    }
    throw;
  }
  FBOF = true;
  // Eof is true at once only for an empty set; otherwise a move past the last record has to set
  // it.
  FEOF = FRecordCount == 0;
  SetState(dsBrowse);
  Notify(AfterOpen);
  if (!IsEmpty()) Notify(AfterScroll);
}

void TDataSet::DoClose() {
  Notify(BeforeClose);
  // An unposted edit is dropped here, not posted.
  FModified = false;
  FInserting = false;
  // Links turn inactive while the records and fields still exist; UnbindFields, which destroys the
  // default fields, comes after that.
  SetState(dsInactive);
  ClearWindow();
  FMasterValues.clear();
  InternalClose();
  UnbindFields();
  Notify(AfterClose);
}

void TDataSet::BindFields() {
  // Store columns without a persistent field get one for the time the set is open.
  for (int32_t I = 0; I < FFieldDefs.Count(); ++I) {
    const TFieldDef& Def = FFieldDefs[I];
    if (FFields.FindField(Def.Name)) continue;
    std::unique_ptr<TField> Field = CreateField(Def.DataType, Def.Name);
    Field->FSize = Def.Size;
    Field->FRequired = Def.Required;
    // Marks the field for removal by UnbindFields, and lets AddField accept it although the set is
    // being opened.
    Field->FDefault = true;
    AddField(std::move(Field));
  }
  // Data fields use their column's position as slot, the others are numbered after the columns:
  // with 3 columns, the first two calculated fields get slots 3 and 4. FFieldNo counts columns
  // from 1, and 0 means no column.
  int32_t Extra = FFieldDefs.Count();
  for (int32_t I = 0; I < FFields.Count(); ++I) {
    TField* Field = FFields[I];
    Field->FIndex = I;
    Field->FFieldNo = 0;
    if (Field->FFieldKind == fkData) {
      int32_t Def = FFieldDefs.IndexOf(Field->FFieldName);
      if (Def < 0) throw EDatabaseError(FormatMessage(DbConsts::SFieldNotFound, Field->FFieldName));
      Field->FFieldNo = Def + 1;
      Field->FSlot = Def;
    } else {
      // An incomplete lookup definition is refused at opening, so CalculateFields can use its
      // parts unchecked.
      if (Field->FFieldKind == fkLookup &&
          (!Field->LookupDataSet || Field->KeyFields.empty() || Field->LookupKeyFields.empty() ||
           Field->LookupResultField.empty()))
        throw EDatabaseError(FormatMessage(DbConsts::SLookupInfoError, Field->FFieldName));
      Field->FSlot = Extra++;
    }
  }
}

void TDataSet::UnbindFields() {
  auto& Items = FFields.FItems;
  for (auto It = Items.begin(); It != Items.end();) {
    if ((*It)->FDefault) {
      // The name goes before the item, because erasing the item destroys the field that holds the
      // name.
      FFields.FByName.erase(UpperCase((*It)->FFieldName));
      It = Items.erase(It);
    } else {
      ++It;
    }
  }
}

// Takes ownership; FByName keeps a plain pointer under the upper-case name, so names differing
// only in case count as duplicates. Persistent fields can be added only while the set is closed,
// because slots are assigned at opening.
TField* TDataSet::AddField(std::unique_ptr<TField> Field) {
  if (GetActive() && !Field->FDefault) throw EDatabaseError(DbConsts::SDataSetOpen);
  std::string Key = UpperCase(Field->FFieldName);
  if (FFields.FByName.count(Key))
    throw EDatabaseError(FormatMessage(DbConsts::SDuplicateFieldName, Field->FFieldName));
  Field->FDataSet = this;
  Field->FIndex = FFields.Count();
  TField* Raw = Field.get();
  FFields.FByName.emplace(std::move(Key), Raw);
  FFields.FItems.push_back(std::move(Field));
  return Raw;
}

void TDataSet::GetFieldNames(TStrings& List) const {
  List.Clear();
  for (int32_t I = 0; I < FFields.Count(); ++I) List.Add(FFields[I]->FFieldName);
}

void TDataSet::SetState(TDataSetState Value) {
  if (FState == Value) return;
  FState = Value;
  // A real change of state starts unmodified, so FModified tells about the present edit alone. The
  // event goes out last because links read the state when it arrives.
  FModified = false;
  DataEvent(deUpdateState);
}

void TDataSet::CheckActive() const {
  if (!GetActive()) throw EDatabaseError(DbConsts::SDataSetClosed);
}

void TDataSet::CheckCanModify() const {
  if (!CanModify()) throw EDatabaseError(DbConsts::SDataSetReadOnly);
}

// ---------------------------------------------------------------------------------------
// The window

TRecordBuffer TDataSet::NewBuffer() const {
  TRecordBuffer B;
  B.Values.assign(FFields.Count() > FFieldDefs.Count() ? FFields.Count() : FFieldDefs.Count(),
                  Variant());
  return B;
}

// A buffer of the record's size to read into; it then trades places with a window slot.
TRecordBuffer& TDataSet::Spare() {
  // One shared buffer, so a caller must have swapped it into the window before the next use. What
  // comes back in the swap is the storage of the dropped record, which saves an allocation per
  // read.
  size_t Size = std::max(FFields.Count(), FFieldDefs.Count());
  if (FSpare.Values.size() != Size) FSpare.Values.assign(Size, Variant());
  FSpare.Key = Variant();
  FSpare.Hint = -1;
  return FSpare;
}

// FStateBuffer takes precedence while it is set; otherwise this is the current record, or null in
// an empty window.
TRecordBuffer* TDataSet::ActiveBuffer() {
  if (FStateBuffer) return FStateBuffer;
  return FRecordCount > 0 ? &FBuffers[FActiveRecord] : nullptr;
}

const TRecordBuffer* TDataSet::ActiveBuffer() const {
  if (FStateBuffer) return FStateBuffer;
  return FRecordCount > 0 ? &FBuffers[FActiveRecord] : nullptr;
}

// A store read with the restrictions applied and the calculated fields filled.
TDataSet::TGetResult TDataSet::Fetch(TRecordBuffer& Buffer, TGetMode Mode,
                                     const TRecordBuffer* From) {
  for (;;) {
    // A rejected record becomes the starting point for the next try: if only record 3 onward
    // passes, gmFirst reads 1, then gmNext reads 2 and 3. Buffer and From may therefore be the
    // same object, which GetRecord has to allow.
    TGetResult R = GetRecord(Buffer, Mode, From);
    if (R != grOK) return R;
    if (Accepted(Buffer)) break;
    // The caller asked for this very record, so a neighbour must not be returned in its place.
    if (Mode == gmCurrent) return grError;
    if (Mode == gmFirst) Mode = gmNext;
    if (Mode == gmLast) Mode = gmPrior;
    From = &Buffer;
  }
  // Runs after acceptance, so a filter handler cannot count on calculated fields of the record it
  // judges.
  CalculateFields(Buffer);
  return grOK;
}

bool TDataSet::Accepted(TRecordBuffer& Buffer) {
  // Checked here only when the store does not apply the master values itself; the index is the
  // slot in the buffer.
  if (!AppliesMasterValues())
    for (const auto& [Index, Value] : FMasterValues)
      if (!(Buffer.Values[Index] == Value)) return false;
  if (!FFiltered || !OnFilterRecord) return true;
  // The handler reads fields as usual but sees the candidate record, in state dsFilter; both
  // settings are put back when the function ends.
  TRestore<TRecordBuffer*> Use(FStateBuffer, &Buffer);
  TRestore<TDataSetState> State(FState, dsFilter);
  bool Accept = true;
  OnFilterRecord(this, Accept);
  return Accept;
}

void TDataSet::CalculateFields(TRecordBuffer& Buffer) {
  // Equal counts are taken to mean that no field lies beyond the store's columns.
  if (FFields.Count() == FFieldDefs.Count()) return;
  if (static_cast<int32_t>(Buffer.Values.size()) < FFields.Count())
    Buffer.Values.resize(FFields.Count());
  TRestore<TRecordBuffer*> Use(FStateBuffer, &Buffer);
  TRestore<TDataSetState> State(FState, dsCalcFields);
  for (int32_t I = 0; I < FFields.Count(); ++I) {
    TField* F = FFields[I];
    if (F->FFieldKind == fkData) continue;
    Variant& V = Buffer.Values[F->FSlot];
    // Cleared first, because a reused buffer still holds the values of another record. A
    // calculated field stays null unless OnCalcFields sets it.
    V = Variant::Null();
    if (F->FFieldKind != fkLookup) continue;
    std::vector<Variant> Keys;
    for (TField* K : FieldList(F->KeyFields)) Keys.push_back(K->GetValue());
    V = F->LookupDataSet->Lookup(F->LookupKeyFields, Keys, F->LookupResultField);
  }
  // Called once the lookup fields are filled, so the handler can use them.
  if (OnCalcFields) OnCalcFields(this);
}

// Negative when records leave at the front, positive when they arrive there. It covers links of
// disabled sources too, as no event will correct them.
void TDataSet::ShiftLinks(int32_t Shift) {
  for (TDataSource* Source : FDataSources)
    for (TDataLink* Link : Source->FLinks) Link->FFirstRecord += Shift;
}

// Reads the record after the window's last one; a full window drops its first.
bool TDataSet::FetchNextIntoWindow() {
  // Needs at least one record, since it reads on from the last one. FActiveRecord is left to the
  // caller: after a full window has moved, the same index names the following record.
  TRecordBuffer& Buffer = Spare();
  if (Fetch(Buffer, gmNext, &FBuffers[FRecordCount - 1]) != grOK) return false;
  if (FRecordCount < FBufferCount) {
    std::swap(FBuffers[FRecordCount++], Buffer);
  } else {
    // Dropping the first of [A, B, C] gives [B, C, A]; the new record is then swapped into A's
    // slot.
    std::rotate(FBuffers.begin(), FBuffers.begin() + 1, FBuffers.begin() + FRecordCount);
    std::swap(FBuffers[FRecordCount - 1], Buffer);
    if (FBaseRecNo > 0) ++FBaseRecNo;
    ShiftLinks(-1);
  }
  return true;
}

// Reads the record before the window's first one; a full window drops its last.
bool TDataSet::FetchPriorIntoWindow() {
  TRecordBuffer Buffer = NewBuffer();
  if (Fetch(Buffer, gmPrior, &FBuffers[0]) != grOK) return false;
  if (FRecordCount < FBufferCount) ++FRecordCount;
  // The window's last slot, free or about to be dropped, turns to the front and is overwritten:
  // [A, B, C, free] becomes [new, A, B, C]. To stay on the same record the caller has to increase
  // FActiveRecord.
  std::rotate(FBuffers.begin(), FBuffers.begin() + FRecordCount - 1,
              FBuffers.begin() + FRecordCount);
  FBuffers[0] = std::move(Buffer);
  if (FBaseRecNo > 0) --FBaseRecNo;
  ShiftLinks(1);
  return true;
}

void TDataSet::ClearWindow() {
  FBuffers.clear();
  FBuffers.resize(FBufferCount);
  FRecordCount = 0;
  FActiveRecord = 0;
  FBaseRecNo = -1;
}

// Makes Current the current record at window index Index (or as near as the records
// before it allow), then fills the rest of the window after it and, if still short,
// before it. Links keep the current record where they showed the old one.
void TDataSet::FillWindowAround(TRecordBuffer Current, int32_t Index) {
  // Remembers on which row each link showed the current record. Current is passed by value, so it
  // survives the clearing of the buffers even when it was copied from one of them.
  std::vector<int32_t> LinkRows;
  for (TDataSource* Source : FDataSources)
    for (TDataLink* Link : Source->FLinks) LinkRows.push_back(FActiveRecord - Link->FFirstRecord);
  FBuffers.clear();
  FBuffers.resize(FBufferCount);
  FBuffers[0] = std::move(Current);
  FRecordCount = 1;
  FActiveRecord = 0;
  FBaseRecNo = -1;
  // With 5 slots and Index 2, two earlier records are read first, then following ones until 5 are
  // held. Near the end of the store the second backward loop makes up for missing ones.
  Index = std::clamp(Index, 0, FBufferCount - 1);
  while (FActiveRecord < Index && FetchPriorIntoWindow()) ++FActiveRecord;
  while (FRecordCount < FBufferCount && FetchNextIntoWindow()) {
  }
  while (FRecordCount < FBufferCount && FetchPriorIntoWindow()) ++FActiveRecord;
  // Goes through the links in the same order as above. A link on row 2 gets first record 1 when
  // the current index is now 3; a result outside the window is corrected by the link's
  // UpdateRange.
  size_t I = 0;
  for (TDataSource* Source : FDataSources)
    for (TDataLink* Link : Source->FLinks) Link->FFirstRecord = FActiveRecord - LinkRows[I++];
}

// The window around the record keyed Key, at the current window position; an empty
// window when the key names no record and nothing follows.
void TDataSet::ResyncTo(const Variant& Key) {
  TRecordBuffer Buffer = NewBuffer();
  Buffer.Key = Key;
  // A record that is gone, or that the restrictions now reject, falls through to Refill and the
  // set returns to its first record.
  if (!Key.IsEmpty() && Fetch(Buffer, gmCurrent, &Buffer) == grOK) {
    FillWindowAround(std::move(Buffer), FActiveRecord);
    return;
  }
  Refill();
}

// The window from the store's first record.
void TDataSet::Refill() {
  TRecordBuffer Buffer = NewBuffer();
  ClearWindow();
  if (Fetch(Buffer, gmFirst, nullptr) == grOK)
    FillWindowAround(std::move(Buffer), 0), FBaseRecNo = 1;
  FBOF = true;
  FEOF = FRecordCount == 0;
}

void TDataSet::SetBufferCount(int32_t Value) {
  Value = std::max(Value, 1);
  if (Value == FBufferCount) return;
  // Without a record to read on from, or with a new one that has no place in the store yet, just
  // the capacity changes. It does not go below FRecordCount, so no held record is cut off.
  if (!GetActive() || FRecordCount == 0 || FInserting) {
    FBufferCount = std::max(Value, FRecordCount);
    FBuffers.resize(FBufferCount);
    return;
  }
  if (Value > FBufferCount) {
    FBufferCount = Value;
    FBuffers.resize(FBufferCount);
    // Takes following records first and earlier ones only if those run out; each earlier one moves
    // the current index up by one.
    while (FRecordCount < FBufferCount && FetchNextIntoWindow()) {
    }
    while (FRecordCount < FBufferCount && FetchPriorIntoWindow()) ++FActiveRecord;
    return;
  }
  // Shrinking keeps the current record and, from the front, what the links still show.
  int32_t MinFirst = FActiveRecord;
  for (TDataSource* Source : FDataSources)
    for (TDataLink* Link : Source->FLinks)
      MinFirst = std::min(MinFirst, std::max(0, Link->FFirstRecord));
  // Say 10 records are held, record 6 is current, a link starts at 4 and 5 are wanted. Drop is 4,
  // so 6 records remain, the current index is 2 and the link starts at 0; the cut below then
  // removes the last one.
  int32_t Drop = std::min(MinFirst, std::max(0, FRecordCount - Value));
  if (Drop > 0) {
    std::rotate(FBuffers.begin(), FBuffers.begin() + Drop, FBuffers.begin() + FRecordCount);
    FRecordCount -= Drop;
    FActiveRecord -= Drop;
    if (FBaseRecNo > 0) FBaseRecNo += Drop;
    ShiftLinks(-Drop);
  }
  FRecordCount = std::min(FRecordCount, Value);
  FBufferCount = Value;
  FBuffers.resize(FBufferCount);
}

void TDataSet::UpdateBufferCount() {
  // Starts at 1, so a set without links can still hold its current record.
  int32_t Count = 1;
  for (TDataSource* Source : FDataSources)
    for (TDataLink* Link : Source->FLinks) Count = std::max(Count, Link->FBufferCount);
  SetBufferCount(Count);
}

void TDataSet::SetActiveRecord(int32_t Value) {
  if (Value >= 0 && Value < FRecordCount) FActiveRecord = Value;
}

// ---------------------------------------------------------------------------------------
// Moves

void TDataSet::First() {
  // Comes before BeforeScroll, so an edit that cannot be posted stops the move before anything is
  // announced.
  CheckBrowseMode();
  Notify(BeforeScroll);
  Refill();
  DataEvent(deDataSetChange);
  Notify(AfterScroll);
}

void TDataSet::Last() {
  CheckBrowseMode();
  Notify(BeforeScroll);
  TRecordBuffer Buffer = NewBuffer();
  ClearWindow();
  // Aims for the bottom slot, so the window fills with the records leading up to the last one.
  if (Fetch(Buffer, gmLast, nullptr) == grOK) FillWindowAround(std::move(Buffer), FBufferCount - 1);
  // The last record's number is the count: no need to count the records before it.
  if (FRecordCount > 0 && IsSequenced() && (FMasterValues.empty() || AppliesMasterValues()))
    FBaseRecNo = RecordCount() - FActiveRecord;
  FBOF = FRecordCount == 0;
  FEOF = true;
  DataEvent(deDataSetChange);
  Notify(AfterScroll);
}

int32_t TDataSet::MoveBy(int32_t Distance) {
  CheckBrowseMode();
  if (Distance == 0 || FRecordCount == 0) return 0;
  Notify(BeforeScroll);
  int32_t Moved = 0;
  // Both flags are cleared and set again only when a step fails. Landing on the last record does
  // not set Eof; trying to go beyond it does: from the first of 3 records, MoveBy(5) returns 2
  // with Eof true.
  FBOF = FEOF = false;
  if (JumpBy(Distance, Moved)) {
    if (Moved != 0) {
      DataEvent(deDataSetScroll);
      Notify(AfterScroll);
    }
    return Moved;
  }
  while (Distance > 0) {
    if (FActiveRecord < FRecordCount - 1)
      ++FActiveRecord;
    else if (FetchNextIntoWindow())
      FActiveRecord = FRecordCount - 1;
    else {
      FEOF = true;
      break;
    }
    --Distance, ++Moved;
  }
  while (Distance < 0) {
    // Within the window just the index moves. After a successful fetch index 0 already names the
    // earlier record, so it is not changed.
    if (FActiveRecord > 0)
      --FActiveRecord;
    else if (!FetchPriorIntoWindow()) {
      FBOF = true;
      break;
    }
    ++Distance, --Moved;
  }
  // If no step succeeded, the links get no scroll event and AfterScroll is not called.
  if (Moved != 0) {
    DataEvent(deDataSetScroll);
    Notify(AfterScroll);
  }
  return Moved;
}

// A move beyond the window on a numbered store goes straight to the target's position
// instead of reading every record between; the window then stands as a walk would leave
// it: the target at the edge it was moving toward, the links shifted by the records that
// passed. False when the move is short or the store cannot number its records.
bool TDataSet::JumpBy(int32_t Distance, int32_t& Moved) {
  // The distance is widened before abs, because the smallest 32-bit value has no positive
  // counterpart.
  if (std::abs(int64_t(Distance)) <= FBufferCount || FInserting || !IsSequenced() ||
      !(FMasterValues.empty() || AppliesMasterValues()))
    return false;
  int64_t Current = GetRecNo();
  if (Current < 1) return false;
  int64_t Count = RecordCount();
  // Kept within the store: from record 10 of 50, a move by 100 aims at 50, Moved becomes 40, and
  // since 40 is less than 100 FEOF is set below.
  int64_t Target = std::clamp<int64_t>(Current + Distance, 1, std::max<int64_t>(Count, 1));
  TRecordBuffer Buffer = NewBuffer();
  // Nothing has been changed up to this point, so MoveBy can still walk record by record.
  if (Target == Current || !InternalGotoRecNo(Target, Buffer)) return false;
  CalculateFields(Buffer);
  bool Forward = Target > Current;
  int32_t OldActive = FActiveRecord, OldCount = FRecordCount;
  // Saved because FillWindowAround sets the links by row, whereas a scroll must show how many
  // records went by.
  std::vector<int32_t> Firsts;
  for (TDataSource* Source : FDataSources)
    for (TDataLink* Link : Source->FLinks) Firsts.push_back(Link->FFirstRecord);
  FillWindowAround(std::move(Buffer), Forward ? FBufferCount - 1 : 0);
  FBaseRecNo = Target - FActiveRecord;
  // Records that left the window on the walk: the moves beyond its old edge.
  int64_t Passed =
      Forward ? (Target - Current) - (OldCount - 1 - OldActive) : (Current - Target) - OldActive;
  // Going 40 forward from index 3 of a 10-record window, 6 moves stay inside it, so 34 records
  // pass and the links shift by -34. The cap leaves room for adding the shift to FFirstRecord
  // without overflow.
  int32_t Shift = static_cast<int32_t>(std::min<int64_t>(Passed, INT32_MAX / 2));
  size_t I = 0;
  for (TDataSource* Source : FDataSources)
    for (TDataLink* Link : Source->FLinks)
      Link->FFirstRecord = Firsts[I++] + (Forward ? -Shift : Shift);
  Moved = static_cast<int32_t>(Target - Current);
  FEOF = Forward && Target - Current < Distance;
  FBOF = !Forward && Target - Current > Distance;
  return true;
}

int64_t TDataSet::RecordCount() {
  CheckActive();
  // The count is kept until a post, a delete or a changed restriction sets it back to -1.
  if (FCachedCount >= 0) return FCachedCount;
  if ((FMasterValues.empty() || AppliesMasterValues()) && !(FFiltered && OnFilterRecord))
    return FCachedCount = InternalRecordCount();
  // A restriction is counted by reading the accepted records, window untouched.
  int64_t Count = 0;
  // Two buffers take turns as the record read and the one to read on from; the window and the
  // current record stay as they are.
  TRecordBuffer A = NewBuffer(), B = NewBuffer();
  for (TGetResult R = Fetch(A, gmFirst, nullptr); R == grOK;
       R = Fetch(B, gmNext, &A), std::swap(A, B))
    ++Count;
  return FCachedCount = Count;
}

int64_t TDataSet::GetRecNo() {
  CheckActive();
  if (FRecordCount == 0 || !IsSequenced() || !(FMasterValues.empty() || AppliesMasterValues()))
    return -1;
  // A new record without a key has no number yet.
  if (FInserting && FState == dsInsert) {
    if (FActiveRecord >= 0 && FBuffers[FActiveRecord].Key.IsEmpty()) return -1;
  }
  if (FBaseRecNo < 0) {
    // The store is asked once; the number of the window's first record is derived from it, and
    // later calls just add the current index.
    int64_t R = InternalRecNo(FBuffers[FActiveRecord]);
    if (R < 0) return -1;
    FBaseRecNo = R - FActiveRecord;
  }
  return FBaseRecNo + FActiveRecord;
}

void TDataSet::SetRecNo(int64_t Value) {
  CheckActive();
  if (!IsSequenced() || !(FMasterValues.empty() || AppliesMasterValues()) || Value < 1) return;
  int64_t Current = GetRecNo();
  if (Current == Value) return;
  // Short distances go through MoveBy, so the links get a scroll event and not a full change.
  if (Current > 0 && std::abs(Value - Current) <= FBufferCount) {
    MoveBy(static_cast<int32_t>(Value - Current));
    return;
  }
  CheckBrowseMode();
  TRecordBuffer Buffer = NewBuffer();
  // An unknown number leaves the window where it is and sends no event, though a pending edit has
  // already been posted or cancelled.
  if (!InternalGotoRecNo(Value, Buffer)) return;
  Notify(BeforeScroll);
  CalculateFields(Buffer);
  FillWindowAround(std::move(Buffer), FActiveRecord);
  FBaseRecNo = -1;
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
  Notify(AfterScroll);
}

// ---------------------------------------------------------------------------------------
// Editing

void TDataSet::Edit() {
  if (FState == dsEdit || FState == dsInsert) return;
  CheckActive();
  CheckCanModify();
  // There is nothing to edit in an empty set, so a new record is started.
  if (FRecordCount == 0) {
    Append();
    return;
  }
  Notify(BeforeEdit);
  // Copied before the state changes; Cancel puts this copy back.
  FOldRecord = FBuffers[FActiveRecord];
  SetState(dsEdit);
  Notify(AfterEdit);
}

void TDataSet::Insert() {
  CheckActive();
  CheckBrowseMode();
  CheckCanModify();
  Notify(BeforeInsert);
  Notify(BeforeScroll);
  // The record Cancel returns to; an empty key makes it go to the first record.
  FInsertOrigin = FRecordCount > 0 ? FBuffers[FActiveRecord].Key : Variant();
  if (FRecordCount == 0) {
    FRecordCount = 1;
    FActiveRecord = 0;
  } else if (FRecordCount < FBufferCount) {
    // Opens a slot before the current record, and the resize removes the surplus slot at the end.
    FBuffers.insert(FBuffers.begin() + FActiveRecord, TRecordBuffer());
    FBuffers.resize(FBufferCount);
    ++FRecordCount;
  } else if (FRecordCount == 1) {
    // A window of one record: the new record takes the current one's place in it.
  } else if (FActiveRecord < FRecordCount - 1) {
    // Full window: [A, B, C, D] with B current becomes [A, D, B, C], and the new record then
    // replaces D, which leaves the window.
    std::rotate(FBuffers.begin() + FActiveRecord, FBuffers.begin() + FRecordCount - 1,
                FBuffers.begin() + FRecordCount);
  } else {
    // The current record is the window's last: the first one leaves to make room.
    std::rotate(FBuffers.begin(), FBuffers.begin() + 1, FBuffers.begin() + FRecordCount);
    // With D current, the rotation gives [B, C, D, A]; D is copied over A and the new record takes
    // index 2, giving [B, C, new, D]. The new record thus still stands before D.
    FBuffers[FRecordCount - 1] = FBuffers[FRecordCount - 2];
    --FActiveRecord;
    if (FBaseRecNo > 0) ++FBaseRecNo;
    ShiftLinks(-1);
  }
  FBuffers[FActiveRecord] = NewBuffer();
  FInserting = true;
  FOldRecord = FBuffers[FActiveRecord];
  FBOF = FEOF = false;
  SetState(dsInsert);
  CalculateFields(FBuffers[FActiveRecord]);
  if (OnNewRecord) OnNewRecord(this);
  // Values set by OnNewRecord do not count as changes, so CheckBrowseMode cancels a new record the
  // user has not touched.
  FModified = false;
  DataEvent(deDataSetChange);
  Notify(AfterInsert);
  Notify(AfterScroll);
}

void TDataSet::Append() {
  CheckActive();
  CheckBrowseMode();
  CheckCanModify();
  Notify(BeforeInsert);
  Notify(BeforeScroll);
  TRecordBuffer Last = NewBuffer();
  bool HasLast = Fetch(Last, gmLast, nullptr) == grOK;
  FInsertOrigin = HasLast ? Last.Key : Variant();
  ClearWindow();
  if (HasLast) {
    FillWindowAround(std::move(Last), FBufferCount - 1);
    // A full window gives up its first record: [A, B, C, D] becomes [B, C, D, free], and the new
    // record takes the free slot at index 3.
    if (FRecordCount == FBufferCount) {
      std::rotate(FBuffers.begin(), FBuffers.begin() + 1, FBuffers.end());
      --FRecordCount;
      ShiftLinks(-1);
    }
    FActiveRecord = FRecordCount;
  }
  ++FRecordCount;
  FBuffers[FActiveRecord] = NewBuffer();
  FInserting = true;
  FOldRecord = FBuffers[FActiveRecord];
  FBaseRecNo = -1;
  FBOF = false;
  // Post relies on this: with Eof set it passes no following record, so the new one is not placed
  // before another.
  FEOF = true;
  SetState(dsInsert);
  CalculateFields(FBuffers[FActiveRecord]);
  if (OnNewRecord) OnNewRecord(this);
  FModified = false;
  DataEvent(deDataSetChange);
  Notify(AfterInsert);
  Notify(AfterScroll);
}

void TDataSet::UpdateRecord() {
  if (FState != dsEdit && FState != dsInsert) throw EDatabaseError(DbConsts::SNotEditing);
  // The links write their controls' pending values into the record now, before it is checked or
  // posted.
  DataEvent(deUpdateRecord);
}

void TDataSet::Post() {
  CheckActive();
  // Must come first, so that BeforePost and the check for required fields see what the user has
  // just entered.
  UpdateRecord();
  Notify(BeforePost);
  TRecordBuffer& Buffer = FBuffers[FActiveRecord];
  for (int32_t I = 0; I < FFields.Count(); ++I) {
    TField* F = FFields[I];
    if (F->FFieldKind == fkData && F->FRequired && F->IsNull())
      throw EDatabaseError(FormatMessage(DbConsts::SFieldRequired, F->FFieldName));
  }
  bool Inserting = FState == dsInsert;
  // The record the new one goes before: the one that followed it in the window.
  Variant Before;
  if (Inserting && FActiveRecord + 1 < FRecordCount && !FEOF)
    Before = FBuffers[FActiveRecord + 1].Key;
  // May throw; state, buffers and FInserting are still unchanged then, so the user can correct the
  // record and post again.
  InternalPost(Buffer, Inserting, Before);
  // Copied because Buffer refers to a window slot, which ResyncTo clears.
  Variant Key = Buffer.Key;
  FInserting = false;
  FCachedCount = -1;
  SetState(dsBrowse);
  ResyncTo(Key);
  DataEvent(deDataSetChange);
  Notify(AfterPost);
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  Notify(BeforeCancel);
  bool WasInserting = FState == dsInsert;
  FInserting = false;
  SetState(dsBrowse);
  // A cancelled insert has displaced records in the window, so it is read again around the former
  // record. An edit changed one slot, and its copy is enough.
  if (WasInserting)
    ResyncTo(FInsertOrigin);
  else
    FBuffers[FActiveRecord] = FOldRecord;
  DataEvent(deDataSetChange);
  Notify(AfterCancel);
}

void TDataSet::Delete() {
  CheckActive();
  // A record not yet posted is not in the store, so deleting it means cancelling the insert.
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (FRecordCount == 0) throw EDatabaseError(DbConsts::SDataSetEmpty);
  CheckCanModify();
  // Just the event is sent, not the whole of CheckBrowseMode, which would post an edit to a record
  // about to be deleted.
  DataEvent(deCheckBrowseMode);
  Notify(BeforeDelete);
  Notify(BeforeScroll);
  // The record that becomes current: the next one, else the one before.
  TRecordBuffer& Deleted = FBuffers[FActiveRecord];
  TRecordBuffer Neighbour = NewBuffer();
  // Read before the deletion, while the record can still serve as the starting point.
  bool Found = Fetch(Neighbour, gmNext, &Deleted) == grOK;
  if (!Found) Found = Fetch(Neighbour, gmPrior, &Deleted) == grOK;
  InternalDelete(Deleted);
  FCachedCount = -1;
  SetState(dsBrowse);
  if (Found)
    FillWindowAround(std::move(Neighbour), FActiveRecord);
  else
    ClearWindow();
  FBOF = FRecordCount == 0;
  FEOF = FRecordCount == 0;
  DataEvent(deDataSetChange);
  Notify(AfterDelete);
  Notify(AfterScroll);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  // Links get their CheckBrowseMode hook even when nothing is being edited.
  DataEvent(deCheckBrowseMode);
  if (FState != dsEdit && FState != dsInsert) return;
  // Collecting the controls' values can set FModified, so it has to happen before the choice
  // between Post and Cancel.
  UpdateRecord();
  if (FModified)
    Post();
  else
    Cancel();
}

// ---------------------------------------------------------------------------------------
// Bookmarks, searches

Variant TDataSet::BookmarkToKey(const std::string& Bookmark) const {
  int64_t Key;
  // Text that is not a 64-bit integer gives an empty key, which the callers treat as no record.
  if (!TryStrToInt64(Bookmark, Key)) return Variant();
  return Variant(Key);
}

std::string TDataSet::GetBookmark() const {
  const TRecordBuffer* B = GetActive() && FRecordCount > 0 ? &FBuffers[FActiveRecord] : nullptr;
  // The empty string means there is no current record or that it has no key yet.
  return B && !B->Key.IsEmpty() ? KeyToBookmark(B->Key) : std::string();
}

bool TDataSet::BookmarkValid(const std::string& Value) {
  if (!GetActive() || Value.empty()) return false;
  // Reads into a buffer of its own, so testing a bookmark does not move the set.
  TRecordBuffer Buffer = NewBuffer();
  Buffer.Key = BookmarkToKey(Value);
  return !Buffer.Key.IsEmpty() && Fetch(Buffer, gmCurrent, &Buffer) == grOK;
}

void TDataSet::SetBookmark(const std::string& Value) {
  CheckBrowseMode();
  TRecordBuffer Buffer = NewBuffer();
  Buffer.Key = BookmarkToKey(Value);
  // The record is read before the window is touched, so an unknown bookmark throws with the
  // position unchanged.
  if (Buffer.Key.IsEmpty() || Fetch(Buffer, gmCurrent, &Buffer) != grOK)
    throw EDatabaseError(DbConsts::SRecordNotFound);
  Notify(BeforeScroll);
  // A record already in the window only moves the current record.
  for (int32_t I = 0; I < FRecordCount; ++I)
    if (FBuffers[I].Key == Buffer.Key) {
      FActiveRecord = I;
      FBOF = FEOF = false;
      // The window is the same, so a scroll event is enough; the rebuilt window below needs
      // deDataSetChange.
      DataEvent(deDataSetScroll);
      Notify(AfterScroll);
      return;
    }
  FillWindowAround(std::move(Buffer), FActiveRecord);
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
  Notify(AfterScroll);
}

// The names of a ';'-separated list, trimmed, empty ones left out.
static std::vector<std::string> SplitNames(const std::string& Names) {
  std::vector<std::string> List;
  size_t Start = 0;
  // "A; B;;C" gives A, B and C. Start passes the end of the text after the last name, which ends
  // the loop.
  while (Start <= Names.size()) {
    size_t End = Names.find(';', Start);
    if (End == std::string::npos) End = Names.size();
    std::string Name = Trim(std::string_view(Names).substr(Start, End - Start));
    if (!Name.empty()) List.push_back(std::move(Name));
    Start = End + 1;
  }
  return List;
}

std::vector<TField*> TDataSet::FieldList(const std::string& Names) const {
  std::vector<TField*> List;
  for (const std::string& Name : SplitNames(Names)) List.push_back(FieldByName(Name));
  return List;
}

bool TDataSet::Matches(TRecordBuffer& Buffer, const std::vector<TField*>& Fields,
                       const std::vector<Variant>& Values, TLocateOptions Options) {
  TRestore<TRecordBuffer*> Use(FStateBuffer, &Buffer);
  for (size_t I = 0; I < Fields.size(); ++I) {
    // Fields without a matching value are compared with null.
    const Variant& Want = I < Values.size() ? Values[I] : Variant::Null();
    if (VarIsClear(Want) || Fields[I]->IsNull()) {
      // Null matches null and nothing else, so no text comparison is made with a missing value.
      if (VarIsClear(Want) != Fields[I]->IsNull()) return false;
      continue;
    }
    if ((Options & (loCaseInsensitive | loPartialKey)) || Want.VarType() == varString) {
      std::string Have = Fields[I]->GetAsString(), W = VarToStr(Want);
      if (Options & loCaseInsensitive) Have = UpperCase(Have), W = UpperCase(W);
      // A partial key has to match from the start: with both options, "smi" finds "Smith" because
      // "SMITH" begins with "SMI".
      if (Options & loPartialKey ? Have.compare(0, W.size(), W) != 0 : Have != W) return false;
    } else if (!(Fields[I]->GetValue() == Want)) {
      return false;
    }
  }
  return true;
}

bool TDataSet::Locate(const std::string& KeyFields, const std::vector<Variant>& Values,
                      TLocateOptions Options) {
  CheckBrowseMode();
  std::vector<TField*> Fields = FieldList(KeyFields);
  // The scan reads from the first record in buffers of its own; the current record moves only
  // through SetBookmark on a hit. On a miss the position stays.
  TRecordBuffer A = NewBuffer(), B = NewBuffer();
  for (TGetResult R = Fetch(A, gmFirst, nullptr); R == grOK;
       R = Fetch(B, gmNext, &A), std::swap(A, B))
    if (Matches(A, Fields, Values, Options)) {
      SetBookmark(KeyToBookmark(A.Key));
      return true;
    }
  return false;
}

Variant TDataSet::Lookup(const std::string& KeyFields, const std::vector<Variant>& Values,
                         const std::string& ResultField) {
  if (!GetActive()) return Variant::Null();
  std::vector<TField*> Fields = FieldList(KeyFields);
  TField* Result = FieldByName(ResultField);
  // Unlike Locate, this neither ends an edit nor moves the current record, so CalculateFields can
  // call it on a lookup data set at any time.
  TRecordBuffer A = NewBuffer(), B = NewBuffer();
  for (TGetResult R = Fetch(A, gmFirst, nullptr); R == grOK;
       R = Fetch(B, gmNext, &A), std::swap(A, B))
    if (Matches(A, Fields, Values, 0)) {
      // Makes the result field read from the record found and not from the current one.
      TRestore<TRecordBuffer*> Use(FStateBuffer, &A);
      return Result->GetValue();
    }
  return Variant::Null();
}

// ---------------------------------------------------------------------------------------
// Restrictions

void TDataSet::SetFilter(const std::string& Value) {
  if (FFilter == Value) return;
  FFilter = Value;
  if (FFiltered && GetActive()) {
    FCachedCount = -1;
    RestrictionChanged();
    First();
  }
}

void TDataSet::SetFiltered(bool Value) {
  if (FFiltered == Value) return;
  // A pending edit is settled under the old setting, before the restriction changes.
  if (GetActive()) CheckBrowseMode();
  FFiltered = Value;
  if (GetActive()) {
    FCachedCount = -1;
    RestrictionChanged();
    First();
  }
}

TDataSource* TDataSet::GetMasterSource() const {
  return FMasterLink ? FMasterLink->GetDataSource() : nullptr;
}

void TDataSet::SetMasterSource(TDataSource* Value) {
  // Follows the chain of masters upward: if B already has this set as its master, choosing B's
  // source here would meet this set again and is refused.
  for (TDataSource* S = Value; S && S->GetDataSet(); S = S->GetDataSet()->GetMasterSource())
    if (S->GetDataSet() == this) throw EDatabaseError(DbConsts::SCircularDataLink);
  if (!FMasterLink) FMasterLink = std::make_unique<TMasterLink>(*this);
  if (TDataSource* Old = FMasterLink->GetDataSource()) Old->RemoveFreeNotification(this);
  FMasterLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
  // Attaching the link may already have called this through its hooks; the second call then finds
  // equal values and returns.
  MasterChanged();
}

void TDataSet::SetMasterFields(const std::string& Value) {
  FMasterFields = Value;
  MasterChanged();
}

// The detail's restriction from the master's current record; the window rereads from
// the first matching record when the values changed.
std::vector<std::pair<int32_t, Variant>> TDataSet::ComputeMasterValues() const {
  std::vector<std::pair<int32_t, Variant>> Values;
  TDataSet* Master = FMasterLink ? FMasterLink->DataSet() : nullptr;
  // An empty list means no restriction, so without an active master or field names the detail
  // shows its records unrestricted.
  if (!Master || !Master->GetActive() || FMasterFields.empty()) return Values;
  for (const std::string& Pair : SplitNames(FMasterFields)) {
    // "CustNo=Id;Region" compares the detail's CustNo with the master's Id, and Region with the
    // field of the same name in the master.
    size_t Eq = Pair.find('=');
    std::string Detail = Trim(Pair.substr(0, Eq));
    std::string MasterName = Eq == std::string::npos ? Detail : Trim(Pair.substr(Eq + 1));
    TField* D = FieldByName(Detail);
    if (D->FFieldKind != fkData)
      throw EDatabaseError(FormatMessage(DbConsts::SFieldNotFound, Detail));
    // Converted to the detail field's type, because Accepted compares the stored value with this
    // one directly.
    Values.emplace_back(D->FSlot, D->Convert(Master->FieldByName(MasterName)->GetValue()));
  }
  return Values;
}

void TDataSet::MasterChanged() {
  if (!GetActive()) return;
  std::vector<std::pair<int32_t, Variant>> Values = ComputeMasterValues();
  if (Values == FMasterValues) return;
  // A pending edit belongs to the former master record, so it is cancelled, not posted. This
  // happens before the new values are stored, as Cancel still reads the window under the old
  // restriction.
  if (FState == dsEdit || FState == dsInsert) Cancel();
  FMasterValues = std::move(Values);
  FCachedCount = -1;
  RestrictionChanged();
  Notify(BeforeScroll);
  Refill();
  DataEvent(deDataSetChange);
  Notify(AfterScroll);
}

// ---------------------------------------------------------------------------------------
// Notifications

void TDataSet::EnableControls() {
  // Calls can nest and only the last one sends events; a surplus call is ignored. The events
  // missed meanwhile are made up for by at most one state event and one change event.
  if (FDisableCount == 0) return;
  if (--FDisableCount > 0) return;
  if (FDisableState != FState) DataEvent(deUpdateState);
  if (GetActive()) DataEvent(deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent Event, TField* Field) {
  if (FDisableCount > 0) return;
  // A copy is walked, because a handler may attach or detach a source.
  for (TDataSource* Source : std::vector<TDataSource*>(FDataSources))
    Source->DataEvent(Event, Field);
}

// Needs a current record, as the buffer is used unchecked; ReadSlot returns null for a closed or
// empty set or an unbound field.
Variant& TDataSet::Slot(const TField& Field) { return ActiveBuffer()->Values[Field.FSlot]; }

const Variant* TDataSet::ReadSlot(const TField& Field) const {
  if (!GetActive() || Field.FSlot < 0) return nullptr;
  const TRecordBuffer* B = ActiveBuffer();
  if (!B || Field.FSlot >= static_cast<int32_t>(B->Values.size())) return nullptr;
  return &B->Values[Field.FSlot];
}

void TDataSet::SetFieldData(TField& Field, Variant Value) {
  // Inside OnCalcFields the value is written straight to the slot: no validation, no event, and
  // the record does not count as modified.
  if (FState == dsCalcFields) {
    if (Field.FFieldKind == fkData)
      throw EDatabaseError(FormatMessage(DbConsts::SFieldReadOnly, Field.FFieldName));
    Slot(Field) = std::move(Value);
    return;
  }
  if (FState != dsEdit && FState != dsInsert) throw EDatabaseError(DbConsts::SNotEditing);
  if (!Field.CanModify())
    throw EDatabaseError(FormatMessage(DbConsts::SFieldReadOnly, Field.FFieldName));
  if (Field.FFieldKind == fkLookup) {
    // Choosing a shown value writes the key fields of the record that has it.
    std::vector<TField*> Keys = FieldList(Field.KeyFields);
    std::vector<TField*> LookupKeys = Field.LookupDataSet->FieldList(Field.LookupKeyFields);
    // The lookup runs backward, from the shown value to the key fields of the record holding it.
    // If no record has the value, the keys are given null.
    for (size_t I = 0; I < Keys.size() && I < LookupKeys.size(); ++I)
      Keys[I]->SetValue(
          Field.LookupDataSet->Lookup(Field.LookupResultField, {Value}, LookupKeys[I]->FFieldName));
    return;
  }
  if (Field.OnValidate) {
    // The new value is stored before validation so that the handler can read it through the field;
    // if the handler throws, the old one returns and FModified is not set here.
    Variant Old = Slot(Field);
    Slot(Field) = Value;
    try {
      Field.OnValidate(&Field);
    } catch (...) {
      Slot(Field) = std::move(Old);
      throw;
    }
  } else {
    Slot(Field) = std::move(Value);
  }
  FModified = true;
  // Dependent fields are recalculated before the event, so controls that redraw on it read current
  // values.
  CalculateFields(*ActiveBuffer());
  DataEvent(deFieldChange, &Field);
  if (Field.OnChange) Field.OnChange(&Field);
}

} // namespace orvi
