// The storage of the grid: the row table with its rows of cells, the size lists, the
// row and column accessor objects and the interface of an outside data model.
#pragma once

#include "common/Qdlists.h"
#include "grid/model/CellRange.h"
#include "grid/model/Qdgridstyle.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TQdCustomGrid;
class TGridStore;
class TQdCell;
class TCells;
class TQdGridRow;

// Row or column: geometry code is written once with the axis as a parameter.
enum class TGridAxis : uint8_t { Cols, Rows };
inline constexpr TGridAxis gaCol = TGridAxis::Cols;
inline constexpr TGridAxis gaRow = TGridAxis::Rows;

// A size per index stored relative to the default size: a size equal to the default
// costs no slot.
//
// Positions come from an index over the pages of the list: per page the sum of the
// sizes' offsets from the default and the number of hidden (size 0) entries, in two
// Fenwick trees. A lookup (SummTo, ScanIndex, the hidden and visible counts) costs
// O(log pages + page size) wherever it starts. SetItems keeps the index current; any
// other change leaves it stale (the list's stamp moved) and the next lookup rebuilds it.
// Sizes are never negative, which keeps the positions ordered for the searches.
class TSizes : public TZeroSList {
  ORVI_CLASS(TSizes)
public:
  using TZeroSList::TZeroSList;
  int32_t GetDefaultSize() const { return GetZero(); }
  // Ignored for V < 1 or an unchanged value. Hidden entries (size 0) stay hidden; every
  // other entry returns to the new default.
  void SetDefaultSize(int32_t V);
  int32_t GetItems(int32_t Index) const { return GetInt(Index); }
  void SetItems(int32_t Index, int32_t Size);
  void InsertSize(int32_t Index, int32_t Size);
  // The sum of the sizes below Index.
  int64_t SummTo(int32_t Index) const;
  // The sum of the sizes from min(A, B) to max(A, B) - 1, negated when A > B.
  int64_t SummTo(int32_t A, int32_t B) const;
  // The entry at coordinate Pos, walking from entry Index that starts at StartPos; Pos
  // becomes the start of the entry found.
  int32_t ScanIndex(int32_t Index, int64_t& Pos, int64_t StartPos) const;
  using TZeroSList::ScanIndex;
  // The number of hidden entries below Index, and of the others.
  int32_t HiddenTo(int32_t Index) const;
  int32_t VisibleTo(int32_t Index) const { return Index - HiddenTo(Index); }
  // The first entry at or after Index that is not hidden, the last at or before it (-1
  // when there is none), and the entry holding the N-th visible one counted from 0.
  int32_t NextVisible(int32_t Index) const;
  int32_t PriorVisible(int32_t Index) const;
  int32_t VisibleAt(int32_t N) const { return FirstWithVisible(static_cast<int64_t>(N) + 1) - 1; }

private:
  struct TPageIndex {
    uint32_t Stamp = 0;
    int32_t Zero = 0;
    bool Valid = false;
    int32_t Pages = 0;         // pages covered; beyond them every entry has the default
    std::vector<int64_t> Sums; // Fenwick tree (1-based) of the offsets per page
    std::vector<int32_t> Hidden;
    std::vector<int64_t> PageSums; // each page's own offsets (0-based)
    std::vector<int32_t> PageHidden;
  };
  mutable TPageIndex FIndex;

  const TPageIndex& Index() const;
  void RebuildIndex() const;
  // A forward ScanIndex that ends within two pages of Index, walking; false when it
  // does not.
  bool ScanNear(int32_t Index, int64_t& Pos, int64_t StartPos, int32_t& Found) const;
  // The sizes of Lo .. Hi - 1 one by one (a short span: cheaper than two lookups).
  int64_t SpanSum(int32_t Lo, int32_t Hi) const;
  // The greatest entry K (at most MaxIndex) with SummTo(K) <= Target, for Target >= 0;
  // Start becomes SummTo(K).
  int32_t LastStartingBy(int64_t Target, int64_t& Start) const;
  // The least K with VisibleTo(K) >= N (MaxIndex + 1 when none).
  int32_t FirstWithVisible(int64_t N) const;
  int32_t SizeOfSlot(Pointer Slot) const;
};

// One row's cells: a sparse list by column that owns its cells.
class TVkGridRow : public TObjectSList {
  ORVI_CLASS(TVkGridRow)
public:
  TVkGridRow();
  ~TVkGridRow() override;
  TCells* GetCells() const { return FCells; }
  int32_t GetRow() const { return FRow; }
  TQdCell* GetCell(int32_t Col) const;
  // The row accessor, created on first request.
  TQdGridRow* GetRowObject();
  TQdGridRow* FindRowObject() const { return FRowObject.get(); }
  void FreeRowObject();
  void Renumerate(int32_t From, int32_t To) override;
  void Clear() override;
  bool CanFree() const { return true; }
  // A grid has a row object per row with cells: pooled like the cells.
  static void* operator new(size_t Size);
  static void operator delete(void* P, size_t Size);

private:
  friend class TCells;
  TCells* FCells = nullptr;
  int32_t FRow = 0;
  std::unique_ptr<TQdGridRow> FRowObject;
};

// The row table: rows created on demand, kept in a sparse list so that rows never
// touched cost nothing.
class TCells : public TListSList {
  ORVI_CLASS(TCells)
public:
  TCells();
  explicit TCells(TGridStore* Store);
  ~TCells() override;
  // The control showing the cells, if any.
  TQdCustomGrid* GetGrid() const;
  TGridStore* GetStore() const { return FStore; }
  TVkGridRow* GetRow(int32_t Row) const { return static_cast<TVkGridRow*>(GetList(Row)); }
  // Visits every existing row in ascending order.
  template <class F> void ForEachRow(F&& Visit) const {
    ForAll([&](int32_t, Pointer Item) {
      Visit(static_cast<TVkGridRow*>(static_cast<TObject*>(Item)));
      return 0;
    });
  }
  TVkGridRow* EnsureRow(int32_t Row) { return static_cast<TVkGridRow*>(Ensure(Row)); }
  TQdSparseList* Ensure(int32_t Row) override;
  void Prepare(TQdSparseList* List, int32_t Index) override;
  void Renumerate(int32_t From, int32_t To) override;
  // Finds a cell without creating anything.
  bool SeekCell(int32_t Col, int32_t Row, TQdCell*& Cell) const;
  // The existing cells of R, row by row; only rows and cells that exist are visited,
  // so a huge R with few cells costs little.
  std::vector<TQdCell*> CellsIn(const TCellRange& R) const;
  std::vector<TQdCell*> CellsIn(const TRect& HalfOpen) const {
    return CellsIn(TCellRange::FromHalfOpen(HalfOpen));
  }

  void InsertRow(int32_t Row, int32_t Count) { Insert(Row, Count); }
  void DeleteRow(int32_t Row, int32_t Count) { Delete(Row, Count); }
  void InsertCol(int32_t Col, int32_t Count);
  void DeleteCol(int32_t Col, int32_t Count);
  void MoveRow(int32_t From, int32_t To) { Move(From, To); }
  void MoveCol(int32_t From, int32_t To);
  void ExchangeRow(int32_t A, int32_t B) { Exchange(A, B); }

private:
  TGridStore* FStore = nullptr;
};

enum TQdGridRowOption : uint8_t { roCustomHeight, roPageBreak };
using TQdGridRowOptions = TSet<TQdGridRowOption>;

// The row accessor returned by Rows[Row].
class TQdGridRow : public TPersistent {
  ORVI_CLASS(TQdGridRow)
public:
  TQdGridRow() = default;
  ~TQdGridRow() override;
  void Attach(TVkGridRow* Row) { FRow = Row; }
  TQdCustomGrid* Grid() const;
  TGridStore* Store() const { return FRow ? FRow->GetCells()->GetStore() : nullptr; }
  int32_t RowIndex() const { return FRow ? FRow->GetRow() : -1; }

  int32_t GetHeight() const;
  void SetHeight(int32_t Value);
  bool GetVisible() const;
  void SetVisible(bool Value);
  bool GetCustomHeight() const { return FOptions.Contains(roCustomHeight); }
  void SetCustomHeight(bool Value);
  bool GetPageBreak() const { return FOptions.Contains(roPageBreak); }
  void SetPageBreak(bool Value);
  TQdGridRowOptions GetOptions() const { return FOptions; }
  // The row style, created on first use; assigning copies into it.
  TQdGridStyle* GetStyle();
  TQdGridStyle* FindStyle() const { return FStyle.get(); }
  void SetStyle(TQdGridStyle* Value) { GetStyle()->Assign(Value); }
  TQdCell* GetCells(int32_t Col) const;

  void Exchange(int32_t Index);
  void MoveTo(int32_t Index);
  void Delete();

private:
  TVkGridRow* FRow = nullptr;
  std::unique_ptr<TQdGridStyle> FStyle;
  TQdGridRowOptions FOptions;
};

// The column accessor returned by Cols[Col].
class TQdGridColumn : public TPersistent {
  ORVI_CLASS(TQdGridColumn)
public:
  // The column takes its grid's font once the grid places it.
  explicit TQdGridColumn(TQdCustomGrid* Grid);
  ~TQdGridColumn() override;
  TQdCustomGrid* Grid() const { return FGrid; }
  // Placed at Col of Store (by the store, when Cols[Col] is first asked for).
  void Attach(TGridStore* Store, int32_t Col);
  int32_t Index() const { return FIndex; }

  int32_t GetWidth() const;
  void SetWidth(int32_t Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TQdGridStyle* GetStyle() const { return FStyle.get(); }
  void SetStyle(TQdGridStyle* Value) { FStyle->Assign(Value); }
  void* GetData() const { return FData; }
  void SetData(void* Value) { FData = Value; }

private:
  friend class TOrviGridColList;
  friend class TGridStore;
  TQdCustomGrid* FGrid;
  TGridStore* FStore = nullptr;
  int32_t FIndex = 0;
  void* FData = nullptr;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TQdGridStyle> FStyle;
  bool FVisible = true;
};

// The column objects by index.
class TOrviGridColList : public TObjectSList {
  ORVI_CLASS(TOrviGridColList)
public:
  TOrviGridColList() = default;
  ~TOrviGridColList() override { Clear(); }
  TQdGridColumn* GetColumn(int32_t Col) const { return static_cast<TQdGridColumn*>(GetObject(Col)); }
  void Renumerate(int32_t From, int32_t To) override;
};

class IVkGridModel;

class IVkGridModelListener : public virtual IInterface {
public:
  virtual void ValueChanged(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, IVkGridModel* Model) = 0;
  virtual void RowChanged(int32_t Row, int32_t Count, bool Inserted, IVkGridModel* Model) = 0;
  virtual void ColChanged(int32_t Col, int32_t Count, bool Inserted, IVkGridModel* Model) = 0;

protected:
  ~IVkGridModelListener() = default;
};

// A data model supplied by the application; the grid forwards structural edits and text
// writes to it and follows it through its listener.
class IVkGridModel : public virtual IInterface {
public:
  virtual void InsertRow(int32_t Row, int32_t Count) = 0;
  virtual void InsertCol(int32_t Col, int32_t Count) = 0;
  virtual void DeleteRow(int32_t Row, int32_t Count) = 0;
  virtual void DeleteCol(int32_t Col, int32_t Count) = 0;
  virtual void SetValue(int32_t Col, int32_t Row, const Variant& Value) = 0;
  virtual Variant GetValue(int32_t Col, int32_t Row) = 0;
  virtual std::string GetText(int32_t Col, int32_t Row) = 0;
  virtual int32_t GetRowCount() = 0;
  virtual int32_t GetColCount() = 0;
  // Asked whenever a cell checks whether it may be edited or modified; the answer is
  // not used (the permission comes from the cell's style and the grid's events).
  virtual void QueryCell(int32_t Col, int32_t Row) = 0;
  virtual void AddListener(IVkGridModelListener* Listener) = 0;
  virtual void RemoveListener(IVkGridModelListener* Listener) = 0;

protected:
  ~IVkGridModel() = default;
};

// The grid's listener while a model is attached.
class TVkGridModelListener : public TInterfacedObject, public IVkGridModelListener {
  ORVI_CLASS(TVkGridModelListener)
public:
  explicit TVkGridModelListener(TGridStore* Store) : FStore(Store) {}
  void ValueChanged(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, IVkGridModel* Model) override;
  void RowChanged(int32_t Row, int32_t Count, bool Inserted, IVkGridModel* Model) override;
  void ColChanged(int32_t Col, int32_t Count, bool Inserted, IVkGridModel* Model) override;
  void Detach() { FStore = nullptr; }

private:
  TGridStore* FStore;
};

} // namespace orvi
