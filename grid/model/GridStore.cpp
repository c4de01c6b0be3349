// The store's life: its tables, sizes and styles, and the host of a store without a view.
#include "grid/model/GridStore.h"
#include "grid/model/Cell.h"
#include "grid/model/GridShapes.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphic.h"

namespace orvi {

namespace {
// The host of a store that no control shows: the entry points go straight to the
// store, and there is nothing to repaint, scroll, select or tell.
class TDetachedGridHost final : public TGridHost {
public:
  // Set by the default TGridStore constructor only after the delegated constructor has returned.
  // It is null while the store builds its tables and sizes, so nothing on that path may call an
  // entry point that goes through it.
  TGridStore* Store = nullptr;

  void EndEdit() override {}
  void FixedCountChanged(TGridAxis, int32_t) override {}
  void CountChanged(TGridAxis, int32_t) override {}
  void DoColCountChange(int32_t) override {}
  void SelectionCorrect() override {}
  void ModifyScrollBar() override {}
  void SizeChanged(TGridAxis, int32_t, int32_t) override {}
  void InvalidateRow(int32_t, int32_t) override {}
  void InvalidateCol(int32_t, int32_t) override {}
  void InvalidateGrid() override {}
  void InvalidateCellUnlessUpdating(int32_t, int32_t) override {}
  void BeginUpdate() override { ++FUpdateCount; }
  // An EndUpdate without its BeginUpdate is ignored, so the count stays at 0 or above. After two
  // begins and one end it is 1 and IsUpdating still answers true.
  void EndUpdate() override {
    if (FUpdateCount > 0) --FUpdateCount;
  }
  bool IsUpdating() const override { return FUpdateCount > 0; }
  bool IsLoadingGrid() const override { return false; }
  // InsertLines calls back only notifications that are empty in this host, not InsertCol, so the
  // path from SetFixedCount through the host into the store cannot loop.
  void InsertCol(int32_t Col, int32_t Count) override {
    Store->InsertLines(TGridAxis::Cols, Col, Count);
  }
  void DeleteCol(int32_t Col, int32_t Count) override {
    Store->DeleteLines(TGridAxis::Cols, Col, Count);
  }
  void DeleteRow(int32_t Row, int32_t Count) override {
    Store->DeleteLines(TGridAxis::Rows, Row, Count);
  }
  void InnerInsertRow(int32_t Row, int32_t Count) override {
    Store->InsertLines(TGridAxis::Rows, Row, Count);
  }
  void InnerInsertCol(int32_t Col, int32_t Count) override { InsertCol(Col, Count); }
  void InnerDeleteRow(int32_t Row, int32_t Count) override { DeleteRow(Row, Count); }
  void InnerDeleteCol(int32_t Col, int32_t Count) override { DeleteCol(Col, Count); }
  void MoveRow(int32_t From, int32_t To) override { Store->MoveLine(TGridAxis::Rows, From, To); }
  void ExchangeRow(int32_t A, int32_t B) override { Store->ExchangeRows(A, B); }
  TQdGridColumn* CreateColumn() override { return new TQdGridColumn(nullptr); }
  void ClearAll() override { Store->ClearAll(); }
  void ColWidthChanged(int32_t, int32_t) override {}
  void RowHeightChanged(int32_t, int32_t) override {}
  void CellDestroying(TQdCell*) override {}
  void DoCellValueChanged(TQdCell* Cell) override { Cell->Invalidate(); }
  // The text passed by reference is left as it came, as are the flags of CellCanEdit,
  // CellCanModify and CellTextChanging, so the caller's own value stands.
  void SetCellText(int32_t, int32_t, std::string&, bool) override {}
  void GetCellText(int32_t, int32_t, std::string&, bool) override {}
  void NeedAjustRowHeight(int32_t) override {}
  void DoCellGetColor(TPoint, TColor&) override {}
  void CellCanEdit(TPoint, bool&) override {}
  void CellCanModify(TPoint, bool&) override {}
  void CellTextChanging(TPoint, std::string&, bool&) override {}
  TFont* GridFont() const override { return &FFont; }
  bool WrapsAllText() const override { return false; }
  bool CellsKeepData() const override { return true; }
  bool KeepsTypedText() const override { return false; }
  bool IsStoredCell(int32_t, int32_t) override { return true; }
  std::string GetImageKey(int32_t) const override { return std::string(); }
  int32_t ScreenToPaper(int32_t Size) const override { return Size; }
  bool GetCellFont(int32_t, int32_t, TFont*) override { return false; }
  bool CustomDrawCellText(TCanvas*, const TRect&, TPoint, const std::string&) override {
    return true;
  }
  bool WantCellKey(TQdCell*, TMessage&) override { return false; }
  void CellHovered(TPoint, bool) override {}
  void CellButtonClicked(TQdCell*) override {}
  TWinControl* CellEditorAt(int32_t, int32_t) override { return nullptr; }
  TRect CellRangeView(const TCellRange&) const override { return TRect(); }
  void CaptureMouseFor(TQdCell*, bool) override {}
  TQdCell* GetCaptureCell() const override { return nullptr; }

private:
  int32_t FUpdateCount = 0;
  // Mutable because GridFont is const yet hands out a modifiable pointer, which is good only as
  // long as this host lives.
  mutable TFont FFont;
};
} // namespace

// The in-class initializers have run before the body, so InitSizes already finds counts of 5 and
// fixed counts of 1. Host is kept as a plain pointer and must outlive the store.
TGridStore::TGridStore(TGridHost& Host, TQdCustomGrid* OwnerGrid)
    : FHost(&Host), FOwnerGrid(OwnerGrid), FStyle(std::make_unique<TQdGridStyle>()),
      FFixedCellStyle(std::make_unique<TQdFixedCellStyle>()),
      FRowObjectClass(TQdGridRow::StaticClass()) {
  FFixedCellStyle->SetOptions(TQdCellOptions());
  CreateTables();
  InitSizes();
}

TGridStore::TGridStore() : TGridStore(*new TDetachedGridHost, nullptr) {
  // Takes ownership of the host that the delegated constructor only pointed to. FOwnHost is
  // declared before the tables and styles, so it is destroyed after them and the host is still
  // there while they go.
  FOwnHost.reset(FHost);
  static_cast<TDetachedGridHost*>(FHost)->Store = this;
}

// The size lists do not exist yet when these constructors receive the store, so none of them may
// ask it for a size or a maximum count.
void TGridStore::CreateTables() {
  FCells = std::make_unique<TCells>(this);
  FCellClassManager = std::make_unique<TCellClassManager>(this);
  FUnions = std::make_unique<TUnions>(this);
}

// The default column width 73 is what a stored form writes, though the property's
// declared default is 80.
void TGridStore::InitSizes() {
  FColWidths = std::make_unique<TSizes>(false);
  FRowHeights = std::make_unique<TSizes>(true);
  FColumns = std::make_unique<TOrviGridColList>();
  // The defaults come before any entry because a slot holds the offset from the default: a header
  // column of 40 is stored as 40 - 73 = -33, while a header row of 19 equals its default and takes
  // no slot.
  FColWidths->SetZero(73);
  FRowHeights->SetZero(19);
  FColWidths->SetCount(Count(TGridAxis::Cols));
  FRowHeights->SetCount(Count(TGridAxis::Rows));
  // The host is not ready to hear of these yet: set directly.
  for (TGridAxis Axis : {TGridAxis::Cols, TGridAxis::Rows})
    for (int32_t I = 0; I < FixedCount(Axis); ++I)
      Sizes(Axis).SetItems(I, GetDefaultFixedSize(Axis));
}

TGridStore::~TGridStore() {
  // Goes first so that the model, which outlives this call, drops its listener while the store is
  // still whole.
  SetModel(nullptr);
  FActiveCell = nullptr;
  // A unique_ptr is emptied before its object is deleted, so code reached from a dying cell gets
  // nullptr from GetUnions and GetCellTable.
  FUnions.reset();
  FCells.reset(); // frees every cell; cells still reach the store while they go
  // Kept until the cells are gone, so that a cell being freed can still reach the manager through
  // the store.
  FCellClassManager.reset();
  FColumns.reset();
}

TGridShapes& TGridStore::Shapes() {
  // Created on first use and not by readers: GetShapes may return nullptr, and the structural
  // edits test FShapes before passing an edit on.
  if (!FShapes) FShapes = std::make_unique<TGridShapes>();
  return *FShapes;
}

} // namespace orvi
