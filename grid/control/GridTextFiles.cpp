// Tab-separated text files of the grid's cells.
//
// LoadFromTextFile: read and decode the whole file -> parse it into a sheet -> work out
// both axes and refuse what the grid cannot take -> only then, inside one update: header
// counts, counts, every position of the sheet written as display text.
// SaveToTextFile: close the editor -> the range's texts quoted as a copy quotes them, CR
// LF between rows and none after the last -> marked UTF-8, saved safely.
#include "grid/control/Vkclipbrd.h"
#include "grid/control/Vkgrid.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TextFiles.h"

#include <algorithm>

namespace orvi {

namespace {

// Where a loaded axis puts the sheet: the header count, the count, and the index of the
// sheet's first line.
struct TLoadedAxis {
  int32_t Fixed;
  int32_t Count;
  int32_t Start;
};

// Without header lines in the file the grid keeps one header line of its own before the
// data; with them the file's first lines are the headers, and the grid keeps them all.
TLoadedAxis PlanAxis(const TGridStore& Store, TGridAxis Axis, int32_t FileHeaders,
                     int32_t SheetCount) {
  if (FileHeaders < 0) throw ERangeError(RtlConsts::SRangeError);
  TLoadedAxis Plan = FileHeaders == 0
                         ? TLoadedAxis{1, SheetCount + 1, 1}
                         : TLoadedAxis{FileHeaders, std::max(SheetCount, FileHeaders), 0};
  if (Plan.Count > Store.MaxCount(Axis)) throw ERangeError(RtlConsts::SRangeError);
  return Plan;
}

void ApplyAxis(TGridStore& Store, TGridAxis Axis, const TLoadedAxis& Plan) {
  // New header lines are inserted before the data: a full grid first gives up its data
  // lines, which the load replaces anyway.
  int32_t Grow = Plan.Fixed - Store.FixedCount(Axis);
  if (Grow > 0 && int64_t{Store.Count(Axis)} + Grow > Store.MaxCount(Axis))
    Store.SetCount(Axis, Store.FixedCount(Axis));
  Store.SetFixedCount(Axis, Plan.Fixed);
  Store.SetCount(Axis, Plan.Count);
}

// Every position of the sheet, so that what the grid held there goes; an empty value
// creates no cell.
void WriteSheet(TQdCustomGrid& Grid, const TVkSheet& Sheet, TPoint Origin) {
  for (int32_t Row = 0; Row < Sheet.GetRowCount(); ++Row)
    for (int32_t Col = 0; Col < Sheet.GetColCount(); ++Col) {
      const std::string& Value = Sheet.PeekValues(Col, Row);
      TQdCell* Cell = nullptr;
      if (Value.empty() && !Grid.SeekCell(Origin.X + Col, Origin.Y + Row, Cell)) continue;
      Grid.GetCells(Origin.X + Col, Origin.Y + Row)->SetText(Value);
    }
}

} // namespace

void TQdCustomGrid::LoadFromTextFile(const std::string& FileName, int32_t FixedRows,
                                     int32_t FixedCols) {
  TVkSheet Sheet;
  Sheet.ParseTexts(LoadTextFile(FileName));
  const TLoadedAxis Cols = PlanAxis(Store(), gaCol, FixedCols, Sheet.GetColCount());
  const TLoadedAxis Rows = PlanAxis(Store(), gaRow, FixedRows, Sheet.GetRowCount());

  EndEdit();
  BeginUpdate();
  TOnScopeExit UpdateEnd([this] { EndUpdate(); });
  ApplyAxis(Store(), gaCol, Cols);
  ApplyAxis(Store(), gaRow, Rows);
  WriteSheet(*this, Sheet, TPoint(Cols.Start, Rows.Start));
}

void TQdCustomGrid::SaveToTextFile(const std::string& FileName, bool WithFixedRows,
                                   bool WithFixedCols, TVkTextSource Source) {
  EndEdit();
  const TRect Range(WithFixedCols ? 0 : GetFixedColCount(), WithFixedRows ? 0 : GetFixedRowCount(),
                    GetColCount() - 1, GetRowCount() - 1);
  const bool Empty = Range.Left > Range.Right || Range.Top > Range.Bottom;
  SaveTextFile(FileName, Empty ? std::string() : GetRangeText(*this, Range, Source, false));
}

} // namespace orvi
