// The card grid: the records of a data set as cards, one per non-fixed cell, filled row
// by row from the left. A cell keeps the values of a list of card fields; the card
// itself is a control the application designs, filled for each cell's record
// (OnUpdateCard) and painted into the cell.
#pragma once

#include "grid/control/Vkgrid.h"
#include "grid/model/Cell.h"
#include "grid/model/Qdgridclasses.h"
#include "platform/db/Dataset.h"
#include "platform/rtl/Collection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TOrviDBCardGrid;

class TDBCardFieldItem : public TQdCollectionItem {
  ORVI_CLASS(TDBCardFieldItem)
public:
  using TQdCollectionItem::TQdCollectionItem;
  TField* Field = nullptr; // not stored
  const std::string& GetFieldName() const { return FFieldName; }
  void SetFieldName(const std::string& Value);
  void Assign(TPersistent* Source) override;

private:
  std::string FFieldName;
};

class TDBCardFields : public TCollection {
  ORVI_CLASS(TDBCardFields)
public:
  explicit TDBCardFields(TOrviDBCardGrid* Grid = nullptr);
  TDBCardFieldItem* Add() { return static_cast<TDBCardFieldItem*>(TCollection::Add()); }
  TDBCardFieldItem* Items(int32_t Index) const {
    return static_cast<TDBCardFieldItem*>(GetItem(Index));
  }
  // The first item of that name, in any letter case; -1 when none.
  int32_t IndexByName(const std::string& Name) const;
  // With an open data set each item takes the field of its name (nil when there is none).
  void AssignFields();
  void ClearFields();
  TPersistent* GetOwner() override;
  TDataSet* DataSet = nullptr;

protected:
  void Update(TCollectionItem* Item) override;

private:
  TOrviDBCardGrid* FGrid;
};

// One card: a value per card field, in the fields' order.
class TOrviDBCardCell : public TQdCell {
  ORVI_CLASS(TOrviDBCardCell)
public:
  std::vector<Variant> Values;
};

using TVkCellNotifyEvent = std::function<void(TObject* Sender, int32_t Col, int32_t Row)>;

class TOrviDBCardGrid : public TOrviGrid {
  ORVI_CLASS(TOrviDBCardGrid)
public:
  explicit TOrviDBCardGrid(TComponent* AOwner = nullptr);
  ~TOrviDBCardGrid() override;

  TDataSet* GetDataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  bool GetActive() const { return FActive; }
  void SetActive(bool Value);
  bool GetDesignActive() const { return FDesignActive; }
  void SetDesignActive(bool Value) { FDesignActive = Value; }
  // The published name is spelled so.
  TDBCardFields* GetCardFileds() const { return FCardFileds.get(); }
  TWinControl* GetCard() const { return FCard; }
  void SetCard(TWinControl* Value);
  bool GetNumKeySelect() const { return FNumKeySelect; }
  void SetNumKeySelect(bool Value) { FNumKeySelect = Value; }
  // The current card's number (from 1); writing selects card k, or nothing beyond the
  // last record.
  int32_t GetSelectIndex() const;
  void SetSelectIndex(int32_t Value);

  void Activate(bool Reload);
  void Deactivate();
  void ReloadAll();
  void LoadCell(int32_t ACol, int32_t ARow);
  // The card field's value in that cell; Null without the cell, the name or the value.
  Variant GetCellValues(int32_t ACol, int32_t ARow, const std::string& FieldName) const;
  // Card arithmetic: the card number of a cell and the cell of a card number.
  int64_t RecordOfCell(TPoint Cell) const;
  TPoint CellOfRecord(int64_t RecNo) const;

  TVkCellNotifyEvent OnUpdateCard;
  void Loaded() override;

protected:
  virtual void SetDataSetEvents();
  virtual void RestoreEvents();
  virtual void DataSetAfterCancel(TDataSet* DataSet);
  virtual void DataSetAfterClose(TDataSet* DataSet);
  virtual void DataSetAfterEdit(TDataSet* DataSet);
  virtual void DataSetAfterInsert(TDataSet* DataSet);
  virtual void DataSetAfterOpen(TDataSet* DataSet);
  virtual void DataSetAfterPost(TDataSet* DataSet);
  virtual void DataSetAfterScroll(TDataSet* DataSet);
  virtual void DataSetBeforeDelete(TDataSet* DataSet);
  virtual void MasterDataSetAfterScroll(TDataSet* DataSet);
  // Once the record is gone: the cards after it move up.
  virtual void DataSetAfterDelete(TDataSet* DataSet);

  bool CurrentChanging(TPoint Cell) override;
  void CurrentChanged(TPoint Cell) override;
  bool CustomDrawCell(TCanvas* Canvas, const TRect& Rect, TPoint Coord,
                      TVkCustomDrawStage Stage) override;
  void KeyPress(char32_t& Key) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Milliseconds of a steady clock, for the typed-number buffer.
  virtual int64_t NowMs() const;

private:
  std::unique_ptr<TDBCardFields> FCardFileds;
  TDataSet* FDataSet = nullptr;
  TDataSet* FDetailMaster = nullptr;
  TWinControl* FCard = nullptr;
  // AfterCancel, AfterClose, AfterEdit, AfterInsert, AfterOpen, AfterPost, AfterScroll,
  // BeforeDelete, the master's AfterScroll, AfterDelete.
  std::array<TDataSetNotifyEvent, 10> FSaved;
  std::string FLastFilter;
  std::string FTyped;
  int64_t FTypedAt = 0;
  bool FActive = true;
  bool FLoading = false;
  bool FEventsHooked = false;
  bool FDesignActive = false;
  bool FLastFiltered = false;
  bool FInserting = false;
  bool FNumKeySelect = true;

  bool Inactive() const { return TComponent::IsLoading() || (IsDesigning() && !FDesignActive); }
  int32_t CardColumns() const { return std::max(1, GetColCount() - GetFixedColCount()); }
  void SelectRecordCell();
};

} // namespace orvi
