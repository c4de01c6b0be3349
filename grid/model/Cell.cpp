/*
 * Implements a grid cell whose value sits in FValue and whose rarer parts (own style, font, data
 * pointer) hang off one tagged word, FStyle. That word is empty, a counted reference to a shared
 * style block, or an owned extras block. PeekStyle and DisplayFont read without allocating, while
 * Extras turns the word into an owned block before anything particular to the cell is stored.
 * Create ties the cell to its row, and the store and its host are reached through that row, so a
 * change to an unattached cell notifies nobody.
 */
#include "grid/model/Cell.h"

#include "grid/model/CellFormat.h"
#include "grid/model/GridStore.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/PoolMemory.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/Strings.h"

#include <memory>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCell, TPersistent)

// A grid holds millions of cells: keep the base cell at five words.
static_assert(sizeof(TQdCell) == 40, "TQdCell grew");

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

// The count is a plain integer, so handles must stay on one thread. A new share counts 1, two
// cells adopting it make 3, and the block goes when the share and both cells have let go.
void TCellStyleShare::Release(TBlock* Block) {
  if (Block && --Block->Count == 0) delete Block;
}

// --- the style handle ---

TQdCell::TStyleHandle& TQdCell::TStyleHandle::operator=(TStyleHandle&& Other) noexcept {
  if (this != &Other) {
    Reset();
    // Other is left at 0, so the one reference or block is not released twice.
    FBits = std::exchange(Other.FBits, 0);
  }
  return *this;
}

// Frees what the handle held, so anything needed from a shared block must be copied before the
// call.
void TQdCell::TStyleHandle::Own(std::unique_ptr<TExtras> Block) noexcept {
  static_assert(alignof(TExtras) > SharedTag, "the tag needs the low bit of the address");
  Reset();
  FBits = reinterpret_cast<uintptr_t>(Block.release());
}

void TQdCell::TStyleHandle::Share(TCellStyleShare::TBlock* Block) noexcept {
  static_assert(alignof(TCellStyleShare::TBlock) > SharedTag,
                "the tag needs the low bit of the address");
  ++Block->Count; // first: Block may be the share the handle holds
  Reset();
  // Alignment keeps the low bit of a block's address clear, so a set bit marks a share: address
  // 0x1000 is stored as 0x1001.
  FBits = reinterpret_cast<uintptr_t>(Block) | SharedTag;
}

void TQdCell::TStyleHandle::Reset() noexcept {
  if (TCellStyleShare::TBlock* Block = Shared())
    TCellStyleShare::Release(Block);
  else
    delete Extras();
  FBits = 0;
}

TQdCell::~TQdCell() {
  // The store is told while FRow is still set, since GetStore finds it through the row.
  if (TGridStore* Store = GetStore()) Store->CellDestroying(this);
  if (FRow) FRow->PutAt(FCol, nullptr);
}

// Gives the cell a block of its own. A shared style is carried over by reference, so the cell
// looks the same and no repaint is asked for.
TQdCell::TExtras& TQdCell::Extras() {
  if (TCellStyleShare::TBlock* Shared = FStyle.Shared()) {
    auto Block = std::make_unique<TExtras>();
    MakeOwnStyle(*Block, Shared->Style.Ref());
    // This drops the cell's count and may delete the shared block; Shared must not be used
    // afterwards.
    FStyle.Own(std::move(Block));
  } else if (!OwnExtras()) {
    FStyle.Own(std::make_unique<TExtras>());
  }
  return *OwnExtras();
}

void TQdCell::SetData(void* Value) {
  // Storing null in a cell without its own block allocates nothing.
  if (Value || OwnExtras()) Extras().Data = Value;
}

void TQdCell::Create(TVkGridRow* Row, int32_t Col) {
  FRow = Row;
  FCol = Col;
  // Row and column are already set here, so Initialize can reach the store.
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

void TQdCell::DisposeValue() { FValue.Clear(); }

void TQdCell::SetAsFloat(double Value) {
  FValue.SetNumber(Value);
  ValueChanged();
}

void TQdCell::SetAsString(std::string_view S) {
  // The text setters repair malformed UTF-8 already; this keeps the other ways in honest.
  if (IsValidUTF8(S))
    FValue.SetText(S);
  else
    FValue.SetText(ValidUTF8(S));
  ValueChanged();
}

// A formula or an empty value reads as 0.
double TQdCell::GetAsFloat() const {
  switch (FValue.Type()) {
  case zvtNumber: return FValue.Number();
  case zvtString: return StrToFloat(FValue.Text());
  default: return 0.0;
  }
}

int64_t TQdCell::GetAsInteger() const { return Round(GetAsFloat()); }

std::string TQdCell::GetAsString() const {
  switch (FValue.Type()) {
  case zvtNumber: return FloatToStr(FValue.Number());
  case zvtString: return std::string(FValue.Text());
  case zvtFormula: return "Formula";
  default: return std::string();
  }
}

TDateTime TQdCell::GetAsDateTime() const {
  switch (FValue.Type()) {
  case zvtNumber: return FValue.Number();
  case zvtString: return StrToDateTime(FValue.Text());
  default: return 0.0;
  }
}

void TQdCell::SetAsDateTime(TDateTime Value) {
  // Only a cell still at format 0 gets the date format; a format already chosen stays. Peeking
  // first spares other cells an own style.
  if (PeekStyle()->GetFormatIndex() == 0) GetStyle()->SetFormatIndex(DateFormatIndex);
  SetAsFloat(Value);
}

Variant TQdCell::GetValue() const {
  switch (FValue.Type()) {
  case zvtNumber: return Variant(FValue.Number());
  case zvtString: return Variant(std::string(FValue.Text()));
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
  // Style points into the block itself, so the extras must stay at one address; the handler
  // likewise captures the cell's address.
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
  // Without a style the cell was showing the default one, so only a different reference needs a
  // repaint.
  if (!(Ref == DefaultStyle()->Ref())) StyleChanged();
}

void TQdCell::ShareStyle(const TCellStyleShare& Share) {
  TCellStyleShare::TBlock* Block = Share.FBlock;
  if (!Block) return;
  // The word cannot hold a share and extras together, so a cell with its own block keeps its font
  // and data and takes just the style reference.
  if (OwnExtras()) {
    ShareStyle(Block->Style.Ref());
    return;
  }
  if (FStyle.Shared() == Block) return;
  // Compared before Share, which may free the block that PeekStyle points into.
  bool Differs = !(Block->Style.Ref() == PeekStyle()->Ref());
  FStyle.Share(Block);
  if (Differs) StyleChanged();
}

const TQdGridStyle* TQdCell::PeekStyle() const {
  if (TCellStyleShare::TBlock* Shared = FStyle.Shared()) return &Shared->Style;
  TExtras* X = OwnExtras();
  return X && X->Style ? X->Style : DefaultStyle();
}

void TQdCell::StyleChanged() { Invalidate(); }

// Finds the style that supplies one attribute: the cell's own, then the column's, then the grid's.
// Cells in fixed rows stop at their own. If only the column sets a background, uaBackground
// returns the column's style while another attribute may come from elsewhere, so read just the
// attribute asked for.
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
  // The host gets the last word and may replace the colour.
  if (TGridStore* Store = GetStore()) Store->Host().DoCellGetColor(Coord(), Color);
  return Color;
}

TFont* TQdCell::GetFont() {
  TExtras& X = Extras();
  if (!X.Font) {
    X.Font = std::make_unique<TFont>();
    if (TGridStore* Store = GetStore()) X.Font->Assign(Store->Host().GridFont());
    // Attached after Assign, so copying the grid's font does not count as a change; a later edit
    // ends the tie to the grid's font.
    X.Font->OnChange = [this](TObject*) {
      if (FFontUpdating) return;
      FParentFont = false;
      Invalidate();
    };
  }
  return X.Font.get();
}

const TFont* TQdCell::DisplayFont() const {
  if (TExtras* X = OwnExtras(); X && X->Font) return X->Font.get();
  TGridStore* Store = GetStore();
  return Store ? Store->Host().GridFont() : nullptr;
}

void TQdCell::ParentFontChanged() {
  // Without an own font the grid's font is shown anyway (every new cell asks).
  if (!FParentFont || !OwnExtras() || !OwnExtras()->Font) return;
  TGridStore* Store = GetStore();
  if (!Store) return;
  // Assign fires the font's OnChange; without this flag the handler would clear FParentFont and
  // the cell would ignore the next grid font change.
  FFontUpdating = true;
  OwnExtras()->Font->Assign(Store->Host().GridFont());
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
