// Which cell class the grid creates at each position: per cell, per row and per column,
// with a default class for data cells and one for fixed (header) cells.
#pragma once

#include "common/Qdlists.h"
#include "grid/model/CellRange.h"
#include "platform/rtl/Object.h"

#include <functional>
#include <memory>

namespace orvi {

class TGridStore;

// A table of one value per cell, per row and per column, with a default. The values are
// class references; an empty slot means "not set".
class TCellInfos : public TListSList {
  ORVI_CLASS(TCellInfos)
public:
  TCellInfos(TGridStore* Store, TClass DefInfo);

  TClass GetItems(int32_t Col, int32_t Row) const;
  void SetItems(int32_t Col, int32_t Row, TClass Value);
  void Clear(int32_t Col, int32_t Row);
  TClass GetColData(int32_t Col) const;
  void SetColData(int32_t Col, TClass Value);
  TClass GetRowData(int32_t Row) const;
  void SetRowData(int32_t Row, TClass Value);
  TClass GetDefInfo() const { return FDefInfo; }
  void SetDefInfo(TClass Value) { FDefInfo = Value; }

  void InsertRow(int32_t Row, int32_t Count);
  void DeleteRow(int32_t Row, int32_t Count);
  void MoveRow(int32_t From, int32_t To);
  void ExchangeRow(int32_t A, int32_t B);
  void InsertCol(int32_t Col, int32_t Count);
  void DeleteCol(int32_t Col, int32_t Count);
  void MoveCol(int32_t From, int32_t To);
  void Clear() override;

  // After a per-cell, per-row (Col -1) or per-column (Row -1) value was set.
  std::function<void(TObject* Sender, int32_t Col, int32_t Row)> FOnChanged;

private:
  TGridStore* FStore;
  TClass FDefInfo;
  std::unique_ptr<TQdSparseList> FRowData;
  std::unique_ptr<TQdSparseList> FColData;
  TQdSparseList& RowData();
  TQdSparseList& ColData();
  void Notify(int32_t Col, int32_t Row) {
    if (FOnChanged) FOnChanged(this, Col, Row);
  }
};

class TCellClassManager : public TObject {
  ORVI_CLASS(TCellClassManager)
public:
  explicit TCellClassManager(TGridStore* Store);

  virtual TClass GetItem(int32_t Col, int32_t Row) const;
  virtual void SetItem(int32_t Col, int32_t Row, TClass CellClass);
  TClass GetClassForCol(int32_t Col) const { return FCellInfos.GetColData(Col); }
  TClass GetClassForRow(int32_t Row) const { return FCellInfos.GetRowData(Row); }
  void SetClassForCol(int32_t Col, TClass CellClass);
  void SetClassForRow(int32_t Row, TClass CellClass);
  TClass GetDefaultCellClass() const { return FCellInfos.GetDefInfo(); }
  void SetDefaultCellClass(TClass CellClass);
  TClass GetDefaultFixedCellClass() const { return FDefaultFixedCellClass; }
  void SetDefaultFixedCellClass(TClass CellClass);
  std::string GetClassName(int32_t Col, int32_t Row) const {
    return GetItem(Col, Row)->ClassName();
  }
  // EClassNotFound for a name no cell kind registered; nothing is stored then.
  void SetClassName(int32_t Col, int32_t Row, const std::string& Name);
  void Clear() { FCellInfos.Clear(); }
  TCellInfos& Infos() { return FCellInfos; }

  void InsertRow(int32_t Row, int32_t Count) { FCellInfos.InsertRow(Row, Count); }
  void DeleteRow(int32_t Row, int32_t Count) { FCellInfos.DeleteRow(Row, Count); }
  void InsertCol(int32_t Col, int32_t Count) { FCellInfos.InsertCol(Col, Count); }
  void DeleteCol(int32_t Col, int32_t Count) { FCellInfos.DeleteCol(Col, Count); }
  void MoveRow(int32_t From, int32_t To) { FCellInfos.MoveRow(From, To); }
  void MoveCol(int32_t From, int32_t To) { FCellInfos.MoveCol(From, To); }
  void ExchangeRow(int32_t A, int32_t B) { FCellInfos.ExchangeRow(A, B); }

  // The classes a new grid starts with.
  static TClass StandardCellClass();
  static TClass StandardFixedCellClass();
  // The cell kinds install the default data and header cells here when the library loads.
  static void SetStandardCellClass(TClass CellClass);
  static void SetStandardFixedCellClass(TClass CellClass);

protected:
  // Replaces the existing cells of R whose class no longer fits. R is inclusive: this is
  // the form descendants override.
  virtual void CheckCellClass(const TRect& R);

private:
  TGridStore* FStore;
  TClass FDefaultFixedCellClass;
  TCellInfos FCellInfos;
};

} // namespace orvi
