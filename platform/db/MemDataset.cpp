// The in-memory store: a vector of records with stable ids (the keys). A buffer remembers
// where it saw its record, so stepping costs nothing; after a change elsewhere the id map
// finds it again without a scan.
#include "platform/db/MemDataset.h"

namespace orvi {

// Serves TDataSet's record requests from FRecords, whose order is the record order. Methods that
// start from a buffer go through PositionOf, which tries the buffer's Hint and falls back on
// PositionOfKey and its lazily built map. Ids only count up, so a key from a removed record never
// matches a later one. Code that shifts positions in FRecords must clear FPositionsValid, or the
// map would lead to the wrong record.
ORVI_IMPLEMENT_CLASS(TMemDataset, TDataSet)

TMemDataset::TMemDataset(TComponent* AOwner) : TDataSet(AOwner) {}

// Close runs here, while virtual calls still reach this class's overrides.
TMemDataset::~TMemDataset() {
  Destroying();
  Close();
}

void TMemDataset::InternalOpen() {
  // Records outlive a close, so they are fitted to the present column count; added columns start
  // as empty Variants and surplus ones are cut off.
  for (TRecord& R : FRecords) R.Values.resize(DataFieldCount());
}

void TMemDataset::AppendRecord(const std::vector<Variant>& Values) {
  Append();
  try {
    // Surplus values are ignored, and fields without a value are left as Append set them.
    for (size_t I = 0; I < Values.size() && I < static_cast<size_t>(FieldDefs().Count()); ++I)
      FieldByName(FieldDefs()[static_cast<int32_t>(I)].Name)->SetValue(Values[I]);
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

void TMemDataset::EmptyDataSet() {
  if (GetActive()) CheckBrowseMode();
  FRecords.clear();
  FPositions.clear();
  // An empty map is correct for an empty vector, so no rebuild is due. FNextId keeps counting.
  FPositionsValid = true;
  if (GetActive()) First();
}

int64_t TMemDataset::PositionOfKey(int64_t Id) const {
  if (!FPositionsValid) {
    FPositions.clear();
    for (size_t I = 0; I < FRecords.size(); ++I) FPositions.emplace(FRecords[I].Id, I);
    FPositionsValid = true;
  }
  auto It = FPositions.find(Id);
  return It == FPositions.end() ? -1 : It->second;
}

int64_t TMemDataset::PositionOf(const TRecordBuffer& Buffer) const {
  if (Buffer.Key.IsEmpty()) return -1;
  int64_t Id = Buffer.Key.AsInt64();
  int64_t Hint = Buffer.Hint;
  // The range test must precede the lookup, since deletes may have shortened the vector. With id 7
  // last seen at 3, deleting position 1 moves it to 2; the id at 3 then differs and the map
  // answers.
  if (Hint >= 0 && Hint < static_cast<int64_t>(FRecords.size()) && FRecords[Hint].Id == Id)
    return Hint;
  return PositionOfKey(Id);
}

void TMemDataset::Load(int64_t Position, TRecordBuffer& Buffer) const {
  const TRecord& R = FRecords[Position];
  std::copy(R.Values.begin(), R.Values.end(), Buffer.Values.begin());
  Buffer.Key = Variant(R.Id);
  Buffer.Hint = Position;
}

TDataSet::TGetResult TMemDataset::GetRecord(TRecordBuffer& Buffer, TGetMode Mode,
                                            const TRecordBuffer* From) {
  int64_t Count = static_cast<int64_t>(FRecords.size()), P = -1;
  switch (Mode) {
  case gmFirst:
    P = 0;
    break;
  case gmLast:
    P = Count - 1;
    break;
  case gmNext:
  case gmPrior:
  case gmCurrent:
    P = PositionOf(*From);
    if (P < 0) return grError;
    P += Mode == gmNext ? 1 : Mode == gmPrior ? -1 : 0;
    break;
  }
  // In an empty store gmLast gives P = -1 and gmFirst gives P = 0 = Count, so both answer grEOF.
  if (P < 0) return Mode == gmLast ? grEOF : grBOF;
  if (P >= Count) return grEOF;
  Load(P, Buffer);
  return grOK;
}

void TMemDataset::InternalPost(TRecordBuffer& Buffer, bool Inserting, const Variant& Before) {
  std::vector<Variant> Values(Buffer.Values.begin(), Buffer.Values.begin() + DataFieldCount());
  if (!Inserting) {
    int64_t P = PositionOf(Buffer);
    if (P < 0) throw EDatabaseError(DbConsts::SRecordNotFound);
    FRecords[P].Values = std::move(Values);
    return;
  }
  // If the Before record is gone, the new one goes to the end.
  int64_t P = Before.IsEmpty() ? -1 : PositionOfKey(Before.AsInt64());
  int64_t Id = FNextId++;
  if (P < 0) {
    P = static_cast<int64_t>(FRecords.size());
    FRecords.push_back({Id, std::move(Values)});
    // Adding at the end moves no other record, so a valid map needs just one more entry; the
    // insert below shifts all later positions.
    if (FPositionsValid) FPositions.emplace(Id, P);
  } else {
    FRecords.insert(FRecords.begin() + P, {Id, std::move(Values)});
    FPositionsValid = false;
  }
  Buffer.Key = Variant(Id);
  Buffer.Hint = P;
}

void TMemDataset::InternalDelete(const TRecordBuffer& Buffer) {
  int64_t P = PositionOf(Buffer);
  if (P < 0) throw EDatabaseError(DbConsts::SRecordNotFound);
  FRecords.erase(FRecords.begin() + P);
  FPositionsValid = false;
}

int64_t TMemDataset::InternalRecNo(const TRecordBuffer& Buffer) {
  int64_t P = PositionOf(Buffer);
  return P < 0 ? -1 : P + 1;
}

bool TMemDataset::InternalGotoRecNo(int64_t RecNo, TRecordBuffer& Buffer) {
  if (RecNo < 1 || RecNo > static_cast<int64_t>(FRecords.size())) return false;
  Load(RecNo - 1, Buffer);
  return true;
}

} // namespace orvi
