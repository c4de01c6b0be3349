// Copying cells and storing them as name/value pairs; the cell's published properties.
#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"
#include "platform/rtl/Filer.h"

#include <utility>
#include <vector>

namespace orvi {

namespace {
const TPublished<TQdCell> CellProperties([](TPublished<TQdCell>& P) {
  P.Integer("Width", &TQdCell::GetWidth, &TQdCell::SetWidth).StoredWhen([](const TObject& Cell) {
    return static_cast<const TQdCell&>(Cell).WidthStored();
  });
  P.Integer("Height", &TQdCell::GetHeight, &TQdCell::SetHeight).StoredWhen([](const TObject& Cell) {
    return static_cast<const TQdCell&>(Cell).HeightStored();
  });
  P.String("Text", &TQdCell::GetText, &TQdCell::SetText).StoredWhen([](const TObject& Cell) {
    return static_cast<const TQdCell&>(Cell).TextStored();
  });
});

// Cell kinds are found by name (class settings, stored forms).
const bool CellClassRegistered = (RegisterClass(TQdCell::StaticClass()), true);

// The value a property of Kind takes, converted before anything is assigned.
Variant PropertyValue(const TPropInfo& Info, const Variant& Value) {
  switch (Info.Kind()) {
  case TTypeKind::tkInteger:
    return Variant(Value.AsInteger());
  case TTypeKind::tkString:
    return Variant(Value.AsString());
  default:
    return Value;
  }
}
} // namespace

void TQdCell::CopyStyle(TQdCell* Source) {
  if (!Source || Source == this) return;
  if (Source->OwnExtras() && Source->OwnExtras()->Font) {
    GetFont()->Assign(Source->OwnExtras()->Font.get());
    FParentFont = Source->FParentFont;
  } else if (OwnExtras() && OwnExtras()->Font) {
    OwnExtras()->Font.reset(); // show the grid's font, as Source does
    FParentFont = true;
  }
  SetWidth(Source->GetWidth());
  SetHeight(Source->GetHeight());
  if (Source->HasStyle())
    GetStyle()->ShareRef(Source->PeekStyle()->Ref());
  else if (HasStyle())
    SetStyle(DefaultStyle());
}

void TQdCell::AssignValue(const TQdCell& Source) {
  TGridStore* Store = GetStore();
  bool Direct = !Store || (!Store->GetModel() && Store->Host().CellsKeepData());
  if (!Direct || Source.FValue.Type() == zvtFormula) {
    SetText(Source.GetEditText());
    return;
  }
  if (Store && !Source.IsEmpty()) Store->CheckWritable(FCol, GetRow());
  if (!CanModify()) return;
  switch (Source.FValue.Type()) {
  case zvtNumber:
    SetAsFloat(Source.FValue.Number());
    break;
  case zvtString:
    FValue.SetText(Source.FValue.Text()); // valid UTF-8 already: it is a cell's
    ValueChanged();
    break;
  default:
    if (IsEmpty()) return;
    DisposeValue();
    ValueChanged();
    break;
  }
  Invalidate();
}

// The value travels as the edit text, which reads back as the same value under the
// copied format (the display text of "￥1,235 " would read back as a string).
void TQdCell::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TQdCell*>(Source);
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  if (Other == this) return;
  CopyStyle(Other);
  SetText(Other->GetEditText());
}

void TQdCell::SaveProperty(TWriter& Writer) {
  if (WidthStored()) {
    Writer.WriteStr("Width");
    Writer.WriteInteger(GetWidth());
  }
  if (HeightStored()) {
    Writer.WriteStr("Height");
    Writer.WriteInteger(GetHeight());
  }
  if (!IsEmpty()) {
    Writer.WriteStr("Text");
    Writer.WriteString(GetEditText());
  }
  // Always closed, so that a reader of an empty cell stays in step.
  Writer.WriteListEnd();
}

void TQdCell::LoadProperty(TReader& Reader) {
  std::vector<std::pair<const TPropInfo*, Variant>> Values;
  while (!Reader.EndOfList()) {
    std::string Name = Reader.ReadStr();
    const TPropInfo* Info = GetPropInfo(this, Name);
    if (!Info || Info->IsReadOnly()) {
      Reader.SkipValue(); // a property this cell class does not have
      continue;
    }
    Variant Value = Reader.ReadVariant();
    try {
      Values.emplace_back(Info, PropertyValue(*Info, Value));
    } catch (const Exception& E) {
      throw EReadError(FormatMessage(RtlConsts::SReadingProperty, Name, E.Message()));
    }
  }
  Reader.ReadListEnd();
  for (const auto& [Info, Value] : Values) Info->Set(*this, Value);
}

} // namespace orvi
