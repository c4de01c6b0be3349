// The database view: only the records on screen, one per row below the fixed rows, taken
// from the data set's record window around the current record. Scrolling the view moves
// the data set and the data set's moves scroll the view; no step reads the whole table,
// so a million records cost what a screenful does.
#pragma once

#include "grid/data/Qddbgrids.h"

#include <cstdint>

namespace orvi {

class TQdCustomDBView;

// The view's link to its data set; Modified marks an edit of the current cell since the
// record was last loaded or saved.
class TQdGridDataLink : public TDataLink {
public:
  explicit TQdGridDataLink(TQdCustomDBView* View) : FView(View) {}
  TQdCustomDBView* View() const { return FView; }
  bool GetModified() const { return FModified; }
  // The current cell was edited.
  void Modified() { FModified = true; }
  // Drops the edit: reloads an edited row, else cancels the record.
  void Reset();
  // Writes the edited cell into the record.
  void UpdateData() override;

protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int32_t Distance) override;
  void RecordChanged(TField* Field) override;

private:
  TQdCustomDBView* FView;
  bool FModified = false;
};

class TQdCustomDBView : public TQdBaseDBGrid {
  ORVI_CLASS(TQdCustomDBView)
public:
  explicit TQdCustomDBView(TComponent* AOwner = nullptr);
  ~TQdCustomDBView() override;

  void SetDataSet(TDataSet* Value) override;
  TDataSet* GetDataSet() const override;
  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  TQdGridDataLink* GetDataLink() const { return FDataLink.get(); }
  TField* GetSelectedField();

  void Activate(bool Reload);
  void LayoutChanged();
  void BeginLoad() { ++FLoadCount; }
  void EndLoad();
  bool IsLoading() const { return FLoadCount > 0; }
  void LoadCellValues(bool Repaint);
  void LoadActiveRowValues();
  void UpdateRowCount();
  void UpdateScrollBar();
  void UpdateActive();
  void UpdateData();
  void DataChanged();
  void RecordChanged();

  virtual void LinkActive(bool Value);
  virtual void Scroll(int32_t Distance);

  void GetCellText(int32_t Col, int32_t Row, std::string& Text, bool ForDisplay) override {}
  void DoCellValueChanged(TQdCell* Cell) override;
  bool IsStoredCell(int32_t Col, int32_t Row) override;
  using TQdCustomGrid::ModifyScrollBar;
  void ModifyScrollBar(TGridAxis Axis, bool SetPos, uint32_t Pos) override;
  void Loaded() override;

protected:
  void CreateWnd() override;
  void Resize() override;
  void WndProc(TMessage& Message) override;
  void DoExit() override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  bool CurrentChanging(TPoint Cell) override;
  void CurrentChanged(TPoint Cell) override;
  void DoMoveCurrent(TPoint& Cell, TGridDir Direction) override;
  void FixedCountChanged(TGridAxis Axis, int32_t Old) override;
  void DataConfigLoaded() override { LayoutChanged(); }

private:
  std::unique_ptr<TQdGridDataLink> FDataLink;
  std::unique_ptr<TDataSource> FDataSource;
  int32_t FLoadCount = 0;
  bool FActive = true;
  TScrollInfo FBar{};

  bool LinkReady() const { return FDataLink->Active() && HandleAllocated(); }
  bool InsertingUntouched() const;
  void KeepLockRow();
  void VertScroll(TMessage& Message);
  void LoadRow(int32_t Row);
};

// The published database view.
class TOrviDBView : public TQdCustomDBView {
  ORVI_CLASS(TOrviDBView)
public:
  explicit TOrviDBView(TComponent* AOwner = nullptr);
};

} // namespace orvi
