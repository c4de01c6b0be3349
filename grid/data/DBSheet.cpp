// The database sheet: bound cells read their field as they are drawn and write typed
// text back to it.
//
// Call flow: typing -> the cell's text hook SetCellText -> (design time) the "[%name%]"
// binding, or (run time) WriteField and the post; drawing -> GetCellText -> the field's
// text. The link's notifications repaint the bound cells.
// Invariant: a write the field refuses, or a refused post, leaves the data set as the
// application had it: an edit the sheet began is cancelled, one the application began
// stays open, and nothing is posted.
#include "grid/data/DBSheet.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Strings.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCustomDBSheet, TQdCustomDataGrid)
ORVI_IMPLEMENT_CLASS(TOrviDBSheet, TQdCustomDBSheet)

namespace {
const TPublished<TOrviDBSheet> DBSheetProperties([](TPublished<TOrviDBSheet>& P) {
  using T = TOrviDBSheet;
  P.Object("DataSet", &T::GetDataSet, &T::SetDataSet);
});

const bool DBSheetRegistered = [] {
  RegisterClasses({TOrviDBSheet::StaticClass()});
  return true;
}();

bool Editing(TDataSet* DS) { return DS->State() == dsEdit || DS->State() == dsInsert; }
} // namespace

TQdCustomDBSheet::TQdCustomDBSheet(TComponent* AOwner)
    : TQdCustomDataGrid(AOwner), FDataLink(std::make_unique<TQdDBSheetDataLink>(this)),
      FDataSource(std::make_unique<TDataSource>()),
      FSheetFields(std::make_unique<TQdDBSheetFields>(this)) {
  FDataLink->SetDataSource(FDataSource.get());
}

TQdCustomDBSheet::~TQdCustomDBSheet() { FDataLink->SetDataSource(nullptr); }

TDataSet* TQdCustomDBSheet::GetDataSet() const { return FDataSource->GetDataSet(); }

void TQdCustomDBSheet::SetDataSet(TDataSet* Value) { FDataSource->SetDataSet(Value); }

std::string TQdCustomDBSheet::GetFieldNames(int32_t ACol, int32_t ARow) const {
  return FSheetFields->GetFieldName(ACol, ARow);
}

void TQdCustomDBSheet::SetFieldNames(int32_t ACol, int32_t ARow, const std::string& Name) {
  FSheetFields->SetFieldName(ACol, ARow, Name);
  InvlidateCell(ACol, ARow);
}

TField* TQdCustomDBSheet::DataLinkFieldByName(const std::string& Name) {
  return FDataLink->Active() ? FDataLink->DataSet()->FieldByName(Name) : nullptr;
}

void TQdCustomDBSheet::RepaintBoundCells() {
  for (int32_t I = 0; I < FSheetFields->Count(); ++I) {
    int32_t Col, Row;
    FSheetFields->GetCellCoord(I, Col, Row);
    InvalidateCellUnlessUpdating(Col, Row);
  }
}

void TQdCustomDBSheet::DataLinkActiveChanged() {
  if (!FDataLink->Active()) {
    FSheetFields->ClearFields();
    InvalidateGrid();
    return;
  }
  FSheetFields->AssignFields(GetDataSet());
  LayoutChanged();
  DataLinkDataSetChanged();
}

void TQdCustomDBSheet::DataLinkDataSetChanged() { RepaintBoundCells(); }

void TQdCustomDBSheet::DataLinkRecordChanged(TField* Field) {
  int32_t Col, Row;
  if (!Field)
    RepaintBoundCells();
  else if (FSheetFields->CellCoordByField(Col, Row, Field))
    InvalidateCellUnlessUpdating(Col, Row);
}

void TQdCustomDBSheet::LayoutChanged() {
  for (int32_t I = 0; I < FSheetFields->Count(); ++I) {
    TSheetFieldInfo& Info = FSheetFields->Items(I);
    if (!Info.Field) continue;
    if (Info.Field->FieldKind() == fkLookup && Info.Field->CanModify())
      SetCellType(Info.Col, Info.Row, cellComboBox);
    else if (Info.Field->DataType() == ftBoolean)
      SetCellType(Info.Col, Info.Row, cellCheckBox);
  }
}

void TQdCustomDBSheet::Loaded() {
  TQdCustomDataGrid::Loaded();
  FSheetFields->AssignFields(GetDataSet());
  LayoutChanged();
}

void TQdCustomDBSheet::DefineProperties(TFiler* Filer) {
  TQdCustomDataGrid::DefineProperties(Filer);
  Filer->DefineProperty(
      "SheetFields", [this](TReader& R) { FSheetFields->ReadData(R); },
      [this](TWriter& W) { FSheetFields->WriteData(W); }, FSheetFields->Count() > 0);
}

// --- text in and out ---

void TQdCustomDBSheet::GetCellText(int32_t Col, int32_t Row, std::string& Text, bool ForDisplay) {
  TSheetFieldInfo* Info = FSheetFields->FindItem(Col, Row);
  if (Info && IsDesigning() && !ForDisplay)
    Text = "[%" + FSheetFields->GetFullFieldName(Col, Row) + "%]";
  else if (Info && Info->Field)
    // The field's value is the record's, not the sheet's: a stored form keeps none.
    Text = ComponentState().Contains(csWriting) ? std::string() : Info->Field->GetAsString();
  TQdCustomDataGrid::GetCellText(Col, Row, Text, ForDisplay);
}

// At design time "[% Name : Data %]" binds the cell and an empty text unbinds it.
void TQdCustomDBSheet::DesignText(int32_t Col, int32_t Row, std::string& Text) {
  if (Text.empty()) {
    FSheetFields->Delete(Col, Row);
    return;
  }
  size_t Open = Text.find("[%");
  size_t Close = Open == std::string::npos ? Open : Text.find("%]", Open + 2);
  if (Close == std::string::npos) return;
  FSheetFields->SetFullFieldName(Col, Row, Text.substr(Open + 2, Close - Open - 2));
  Text.clear();
}

void TQdCustomDBSheet::WriteField(TField* Field, const std::string& Text) {
  if (Field->IsBlob())
    Field->SetValue(Variant(Text));
  else if (Text.empty())
    Field->Clear();
  else
    Field->SetEditText(Text);
}

void TQdCustomDBSheet::SetCellText(int32_t Col, int32_t Row, std::string& Text, bool ByCode) {
  if (IsDesigning()) {
    DesignText(Col, Row, Text);
    return;
  }
  TQdCustomDataGrid::SetCellText(Col, Row, Text, ByCode);
  TField* Field = FSheetFields->GetFields(Col, Row);
  if (!Field || !FDataLink->Active()) return;
  TDataSet* DS = GetDataSet();
  bool Began = false;
  if (GetAllowEdit() && !Editing(DS)) {
    DS->Edit();
    Began = true;
  }
  if (!Editing(DS)) return;
  try {
    WriteField(Field, Text);
    if (GetAllowEdit()) DS->Post();
  } catch (...) {
    // Only the edit the sheet began is dropped; the application's own stays open.
    if (Began) DS->Cancel();
    throw;
  }
}

// The values a lookup cell offers: its lookup data set's result field, in that set's
// order, the set left on its record.
void TQdCustomDBSheet::DoGetCellItems(int32_t ACol, int32_t ARow, TStrings* AItems) {
  TField* Field = FSheetFields->GetFields(ACol, ARow);
  TDataSet* Lookup = Field && Field->FieldKind() == fkLookup ? Field->LookupDataSet : nullptr;
  if (Lookup && Lookup->GetActive()) {
    if (TField* Result = Lookup->FindField(Field->LookupResultField)) {
      std::string Place = Lookup->GetBookmark();
      Lookup->DisableControls();
      try {
        for (Lookup->First(); !Lookup->Eof(); Lookup->Next()) AItems->Add(Result->GetAsString());
      } catch (...) {
        Lookup->EnableControls();
        throw;
      }
      if (!Place.empty() && Lookup->BookmarkValid(Place)) Lookup->SetBookmark(Place);
      Lookup->EnableControls();
    }
  }
  TQdCustomDataGrid::DoGetCellItems(ACol, ARow, AItems);
}

TOrviDBSheet::TOrviDBSheet(TComponent* AOwner) : TQdCustomDBSheet(AOwner) {}

} // namespace orvi
