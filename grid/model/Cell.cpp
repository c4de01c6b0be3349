#include "grid/model/Cell.h"

#include "grid/model/GridStore.h"
#include "grid/model/CellFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/PoolMemory.h"
#include "platform/rtl/Rounding.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCell, TPersistent)

// A grid holds millions of cells: keep the base cell at five words.
static_assert(sizeof(TQdCell) == 40, "TQdCell grew");

// --- the block pools of cells, their extras and their texts ---

namespace {

// A longer string's block: 4-byte length, the bytes, a terminating zero. Most texts of a
// grid are short, so blocks of up to TextBlockSize bytes come from a pool too.
constexpr size_t TextBlockSize = 32;

char* NewTextBlock(std::string_view S) {
  uint32_t Length = static_cast<uint32_t>(S.size());
  size_t Size = sizeof Length + S.size() + 1;
  void* Block = PoolBlocks && Size <= TextBlockSize ? TBlockPool<TextBlockSize>::Instance().Allocate()
                                                    : std::malloc(Size);
  if (!Block) throw EOutOfMemory("Out of memory");
  auto* Text = static_cast<char*>(Block);
  std::memcpy(Text, &Length, sizeof Length);
  std::memcpy(Text + sizeof Length, S.data(), S.size());
  Text[sizeof Length + S.size()] = '\0';
  return Text;
}

void FreeTextBlock(char* Text) {
  uint32_t Length;
  std::memcpy(&Length, Text, sizeof Length);
  if (PoolBlocks && sizeof Length + Length + 1 <= TextBlockSize)
    TBlockPool<TextBlockSize>::Instance().Free(Text);
  else
    std::free(Text);
}

} // namespace

// --- shared styles ---

struct TCellStyleShare::TBlock {
  explicit TBlock(const TStyleRef& Ref) : Style(Ref) {}
  TQdGridStyle Style; // no change handler: nothing changes a shared style
  uint32_t Count = 1; // counted on the cells' thread, as cells are used
};

TCellStyleShare::TCellStyleShare(const TStyleRef& Ref) : FBlock(new TBlock(Ref)) {}

TCellStyleShare::TCellStyleShare(const TCellStyleShare& Other) : FBlock(Other.FBlock) {
  if (FBlock) ++FBlock->Count;
}

TCellStyleShare::~TCellStyleShare() { Release(FBlock); }

const TQdGridStyle* TCellStyleShare::Style() const { return FBlock ? &FBlock->Style : nullptr; }

void TCellStyleShare::Release(TBlock* Block) {
  if (Block && --Block->Count == 0) delete Block;
}

TQdCell::~TQdCell() {
  if (TGridStore* Store = GetStore()) Store->CellDestroying(this);
  if (FRow) FRow->PutAt(FCol, nullptr);
  ReleaseValue();
  if (FStyleShared) {
    TCellStyleShare::Release(FShared);
  } else if (FExtras) {
    delete FExtras->Font;
    delete FExtras;
  }
}

TQdCell::TExtras& TQdCell::Extras() {
  if (FStyleShared) {
    auto Block = std::make_unique<TExtras>();
    MakeOwnStyle(*Block, FShared->Style.Ref());
    TCellStyleShare::Release(FShared);
    FStyleShared = false;
    FExtras = Block.release();
  } else if (!FExtras) {
    FExtras = new TExtras;
  }
  return *FExtras;
}

void TQdCell::SetData(void* Value) {
  if (Value || OwnExtras()) Extras().Data = Value;
}

void TQdCell::Create(TVkGridRow* Row, int32_t Col) {
  FRow = Row;
  FCol = Col;
  Initialize();
}

TGridStore* TQdCell::GetStore() const {
  return FRow && FRow->GetCells() ? FRow->GetCells()->GetStore() : nullptr;
}

TQdCustomGrid* TQdCell::GetGrid() const {
  TGridStore* Store = GetStore();
  return Store ? Store->OwnerGrid() : nullptr;
}

int32_t TQdCell::GetRow() const { return FRow ? FRow->GetRow() : -1; }

bool TQdCell::IsFixedColCell() const {
  TGridStore* Store = GetStore();
  return Store && FCol < Store->FixedCount(gaCol);
}

bool TQdCell::IsFixedRowCell() const {
  TGridStore* Store = GetStore();
  return Store && GetRow() < Store->FixedCount(gaRow);
}

// --- value storage ---

std::string_view TQdCell::StoredText() const {
  if (FValueType != zvtString) return {};
  if (FShortLength) return {FValue.Short, FShortLength};
  uint32_t Length;
  std::memcpy(&Length, FValue.Text, sizeof Length);
  return {FValue.Text + sizeof Length, Length};
}

void TQdCell::ReleaseValue() {
  if (FValueType == zvtString && !FShortLength) FreeTextBlock(FValue.Text);
  FValue.Number = 0.0;
  FShortLength = 0;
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
  } else if (S.size() <= sizeof FValue.Short) {
    ReleaseValue();
    std::memcpy(FValue.Short, S.data(), S.size());
    FShortLength = static_cast<uint8_t>(S.size());
    FValueType = zvtString;
  } else {
    char* Block = NewTextBlock(S);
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

int64_t TQdCell::GetAsInteger() const { return Round(GetAsFloat()); }

std::string TQdCell::GetAsString() const {
  switch (FValueType) {
  case zvtNumber: return FloatToStr(FValue.Number);
  case zvtString: return std::string(StoredText());
  case zvtFormula: return "Formula";
  default: return std::string();
  }
}

TDateTime TQdCell::GetAsDateTime() const {
  switch (FValueType) {
  case zvtNumber: return FValue.Number;
  case zvtString: return StrToDateTime(StoredText());
  default: return 0.0;
  }
}

void TQdCell::SetAsDateTime(TDateTime Value) {
  if (PeekStyle()->GetFormatIndex() == 0) GetStyle()->SetFormatIndex(DateFormatIndex);
  SetAsFloat(Value);
}

Variant TQdCell::GetValue() const {
  switch (FValueType) {
  case zvtNumber: return Variant(FValue.Number);
  case zvtString: return Variant(std::string(StoredText()));
  default: return Variant::Null();
  }
}

Variant TQdCell::GetValueByType(TQdCellValueType Type) const {
  switch (Type) {
  case zvtNumber: return Variant(GetAsFloat());
  case zvtString: return Variant(GetAsString());
  default: return GetValue();
  }
}

void TQdCell::SetValue(const Variant& V) { SetText(V.IsNull() || V.IsEmpty() ? std::string() : V.AsString()); }

void TQdCell::ValueChanged() {
  if (TGridStore* Store = GetStore()) Store->Host().DoCellValueChanged(this);
}

// --- style and font ---

TQdGridStyle* TQdCell::GetStyle() {
  TExtras& X = Extras();
  if (!X.Style) ShareStyle(DefaultStyle()->Ref());
  return X.Style;
}

TQdGridStyle& TQdCell::MakeOwnStyle(TExtras& X, const TStyleRef& Ref) {
  X.Style = &X.OwnStyle.emplace(Ref);
  X.Style->FOnChange = [this](TObject*) { StyleChanged(); };
  return *X.Style;
}

void TQdCell::ShareStyle(const TStyleRef& Ref) {
  TExtras& X = Extras();
  if (X.Style) {
    X.Style->ShareRef(Ref);
    return;
  }
  MakeOwnStyle(X, Ref);
  if (!(Ref == DefaultStyle()->Ref())) StyleChanged();
}

void TQdCell::ShareStyle(const TCellStyleShare& Share) {
  TCellStyleShare::TBlock* Block = Share.FBlock;
  if (!Block) return;
  if (OwnExtras()) {
    ShareStyle(Block->Style.Ref());
    return;
  }
  if (FStyleShared && FShared == Block) return;
  bool Differs = !(Block->Style.Ref() == PeekStyle()->Ref());
  ++Block->Count;
  if (FStyleShared) TCellStyleShare::Release(FShared);
  FShared = Block;
  FStyleShared = true;
  if (Differs) StyleChanged();
}

const TQdGridStyle* TQdCell::PeekStyle() const {
  if (FStyleShared) return &FShared->Style;
  return FExtras && FExtras->Style ? FExtras->Style : DefaultStyle();
}

void TQdCell::StyleChanged() { Invalidate(); }

const TQdGridStyle* TQdCell::GetRealStyle(TQdStyleUsedAttrib Attrib) const {
  const TQdGridStyle* Own = PeekStyle();
  TGridStore* Store = GetStore();
  if (Own->Uses(Attrib) || !Store || GetRow() < Store->FixedCount(gaRow)) return Own;
  if (TQdGridColumn* Column = Store->FindCol(FCol); Column && Column->GetStyle()->Uses(Attrib))
    return Column->GetStyle();
  return Store->GetStyle();
}

bool TQdCell::IsWrapText(const TQdGridStyle* Style) const {
  TGridStore* Store = GetStore();
  if (Store && Store->Host().WrapsAllText()) return true;
  return (Style ? Style : GetRealStyle(uaAlignment))->GetWrapText();
}

TColor TQdCell::GetColor() const {
  TColor Color = GetRealStyle(uaBackground)->GetBgColor();
  if (TGridStore* Store = GetStore()) Store->Host().DoCellGetColor(Coord(), Color);
  return Color;
}

TFont* TQdCell::GetFont() {
  TExtras& X = Extras();
  if (!X.Font) {
    X.Font = new TFont;
    if (TGridStore* Store = GetStore()) X.Font->Assign(Store->Host().GridFont());
    X.Font->OnChange = [this](TObject*) {
      if (FFontUpdating) return;
      FParentFont = false;
      Invalidate();
    };
  }
  return X.Font;
}

const TFont* TQdCell::DisplayFont() const {
  if (TExtras* X = OwnExtras(); X && X->Font) return X->Font;
  TGridStore* Store = GetStore();
  return Store ? Store->Host().GridFont() : nullptr;
}

void TQdCell::ParentFontChanged() {
  // Without an own font the grid's font is shown anyway (every new cell asks).
  if (!FParentFont || !OwnExtras() || !FExtras->Font) return;
  TGridStore* Store = GetStore();
  if (!Store) return;
  FFontUpdating = true;
  FExtras->Font->Assign(Store->Host().GridFont());
  FFontUpdating = false;
}



void* TQdCell::operator new(size_t Size) { return PooledNew<TQdCell>(Size); }
void TQdCell::operator delete(void* P, size_t Size) { PooledDelete<TQdCell>(P, Size); }
void* TQdCell::TExtras::operator new(size_t Size) { return PooledNew<TExtras>(Size); }
void TQdCell::TExtras::operator delete(void* P, size_t Size) { PooledDelete<TExtras>(P, Size); }

void TQdCell::Invalidate() {
  if (TGridStore* Store = GetStore()) Store->Host().InvalidateCellUnlessUpdating(FCol, GetRow());
}

} // namespace orvi
