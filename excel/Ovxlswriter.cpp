// Writing the "Workbook" stream.
//
// SaveToStream: CheckWorkbook (everything BIFF8 cannot hold, before a byte is made)
// -> CollectStrings (the shared string table, in the order the cells come)
// -> WriteGlobals (BOUNDSHEET offsets left open, SST split over CONTINUE with EXTSST)
// -> WriteSheet for each sheet, patching its BOUNDSHEET offset
// -> the whole stream written at once, so a failure writes nothing.
// Offsets are relative to the first byte of the workbook stream.
#include "excel/Ovxlsbiff.h"
#include "excel/Ovxlsclasses.h"

#include "platform/rtl/PoolMemory.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>

namespace orvi::xls {

namespace {

// The stream being built.
class TBiffWriter {
public:
  std::string Out;

  // A record, its body split into CONTINUE records past XlsMaxRecordBody.
  void Record(uint16_t Id, std::string_view Body) {
    size_t Pos = 0;
    do {
      const size_t Size = std::min(Body.size() - Pos, size_t{XlsMaxRecordBody});
      Header(Pos == 0 ? Id : XlsId::Continue, Size);
      Out.append(Body.data() + Pos, Size);
      Pos += Size;
    } while (Pos < Body.size());
  }
  void Record(const TBiffRecord& R) { Record(R.GetId(), R.SaveBody()); }
  void Header(uint16_t Id, size_t Size) {
    PutU16(Out, Id);
    PutU16(Out, static_cast<uint16_t>(Size));
  }
  void PatchU32(size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) Out[At + I] = static_cast<char>(V >> (8 * I));
  }
};

std::string BofBody(uint16_t Kind) {
  std::string Body;
  PutU16(Body, 0x0600); // BIFF8
  PutU16(Body, Kind);
  PutU16(Body, 0x0DBB);
  PutU16(Body, 0x07CC);
  PutU32(Body, 0);
  PutU32(Body, 0x06);
  return Body;
}

// The shared strings: each distinct text once, in the order the cells reach it. One
// open-addressed table finds them; a slot keeps the string's hash beside its number, so
// that a probe touches one slot and compares texts only when the hashes agree, and
// growing never hashes a text again. A sheet's texts go in as a batch whose slots are
// fetched ahead: a table of a million strings misses the cache on nearly every probe.
struct TStringTable {
  std::vector<const std::string*> Strings;
  std::vector<uint64_t> Slots; // hash << 32 | string number + 1; 0 is free
  uint32_t References = 0;

  static uint32_t Hash(const std::string& Text) {
    const size_t Full = std::hash<std::string_view>()(Text);
    return static_cast<uint32_t>(Full ^ (Full >> 32));
  }

  // The string numbers of Texts, added in their order.
  void AddAll(const std::vector<const std::string*>& Texts, std::vector<uint32_t>& Numbers) {
    Reserve(Strings.size() + Texts.size());
    constexpr size_t Ahead = 16;
    std::vector<uint32_t> Hashes(std::min(Texts.size(), Ahead));
    auto Fetch = [&](size_t I) {
      const uint32_t H = Hash(*Texts[I]);
      Hashes[I % Ahead] = H;
      __builtin_prefetch(&Slots[H & (Slots.size() - 1)]);
    };
    for (size_t I = 0; I < std::min(Texts.size(), Ahead); ++I) Fetch(I);
    Numbers.reserve(Numbers.size() + Texts.size());
    for (size_t I = 0; I < Texts.size(); ++I) {
      const uint32_t H = Hashes[I % Ahead];
      if (I + Ahead < Texts.size()) Fetch(I + Ahead);
      Numbers.push_back(Add(*Texts[I], H));
    }
  }

private:
  uint32_t Add(const std::string& Text, uint32_t Hash) {
    ++References;
    if ((Strings.size() + 1) * 2 > Slots.size()) Grow(Slots.size() * 2);
    const size_t Mask = Slots.size() - 1;
    for (size_t I = Hash & Mask;; I = (I + 1) & Mask) {
      const uint64_t Slot = Slots[I];
      if (Slot == 0) {
        Strings.push_back(&Text);
        Slots[I] = uint64_t{Hash} << 32 | Strings.size();
        return static_cast<uint32_t>(Strings.size() - 1);
      }
      const auto Number = static_cast<uint32_t>(Slot) - 1;
      if (Slot >> 32 == Hash && *Strings[Number] == Text) return Number;
    }
  }
  // Room for Count strings without growing (at most half the slots in use).
  void Reserve(size_t Count) {
    size_t Size = 1024;
    while (Size < Count * 2) Size *= 2;
    if (Size > Slots.size()) Grow(Size);
  }
  void Grow(size_t Size) {
    std::vector<uint64_t> Old = std::move(Slots);
    Slots.assign(std::max<size_t>(1024, Size), 0);
    const size_t Mask = Slots.size() - 1;
    for (const uint64_t Slot : Old) {
      if (Slot == 0) continue;
      size_t I = (Slot >> 32) & Mask;
      while (Slots[I] != 0) I = (I + 1) & Mask;
      Slots[I] = Slot;
    }
  }
};

// A formula cell goes out as its value's plain record; others as they are.
const TCellRecord& PlainCell(const TCellRecord& Cell, std::unique_ptr<TCellRecord>& Holder) {
  if (Cell.GetId() != XlsId::Formula) return Cell;
  Holder = static_cast<const TFormulaRecord&>(Cell).MakePlainRecord();
  return *Holder;
}

class TWorkbookWriter {
public:
  TWorkbookWriter(TWorkbookGlobals& Globals, TWorkSheetList& Sheets)
      : FGlobals(Globals), FSheets(Sheets) {}

  std::string Write() {
    CheckWorkbook();
    CollectStrings();
    ReserveOutput();
    std::vector<size_t> OffsetFields = WriteGlobals();
    for (int I = 0; I < FSheets.Count(); ++I) {
      FOut.PatchU32(OffsetFields[static_cast<size_t>(I)], static_cast<uint32_t>(FOut.Out.size()));
      WriteSheet(*FSheets.GetItem(I), I);
    }
    return std::move(FOut.Out);
  }

private:
  TWorkbookGlobals& FGlobals;
  TWorkSheetList& FSheets;
  TBiffWriter FOut;
  TStringTable FStrings;
  std::vector<std::vector<uint32_t>> FSheetLabels; // per sheet, the SST index of each label

  // Room for the whole stream at once, rather than growing it by copies: a cell record
  // is at most 18 bytes, a string its characters and 3.
  void ReserveOutput() {
    size_t Size = 1 << 16;
    for (int I = 0; I < FSheets.Count(); ++I)
      Size += static_cast<size_t>(FSheets.GetItem(I)->GetCells().Count()) * 18;
    for (const std::string* Text : FStrings.Strings) Size += Text->size() + 3;
    FOut.Out.reserve(Size);
    MakePresent(FOut.Out.data(), Size); // its pages at once, not one fault each
  }

  [[noreturn]] static void Refuse(const std::string& Why) { throw EOvXlsError(Why); }

  void CheckWorkbook() {
    if (FGlobals.GetXFs().Count() > XlsMaxXFs)
      Refuse("The workbook has " + std::to_string(FGlobals.GetXFs().Count()) +
             " cell formats, more than the 4,050 an xls file can hold.");
    std::vector<std::string> Names;
    for (int I = 0; I < FSheets.Count(); ++I) {
      TWorkSheet& Sheet = *FSheets.GetItem(I);
      CheckSheetName(Sheet.GetSheetName(), Names);
      CheckSheet(Sheet);
    }
  }

  static void CheckSheetName(const std::string& Name, std::vector<std::string>& Seen) {
    const size_t Units = UTF8ToUTF16(Name).size();
    if (Units == 0) Refuse("A sheet without a name cannot be written to an xls file.");
    if (Units > 31)
      Refuse("The sheet name \"" + Name +
             "\" is longer than the 31 characters an xls file allows.");
    if (Name.find_first_of("[]:*?/\\") != std::string::npos)
      Refuse("The sheet name \"" + Name +
             "\" holds a character an xls file does not allow ([]:*?/\\).");
    for (const std::string& Other : Seen)
      if (SameText(Other, Name)) Refuse("Two sheets are named \"" + Name + "\".");
    Seen.push_back(Name);
  }

  void CheckSheet(TWorkSheet& Sheet) {
    const int XFCount = FGlobals.GetXFs().Count();
    auto CheckCol = [&](uint32_t Col) {
      if (Col >= XlsMaxCols) CheckXlsCellAddress(0, Col);
    };
    Sheet.GetCells().Visit([&](TCellRecord& Cell) {
      CheckCol(Cell.GetCol());
      if (Cell.GetXF() >= XFCount)
        Refuse("A cell of sheet \"" + Sheet.GetSheetName() + "\" uses cell format " +
               std::to_string(Cell.GetXF()) + ", which the workbook does not have.");
    });
    for (int I = 0; I < Sheet.GetColInfo().Count(); ++I)
      CheckCol(Sheet.GetColInfo().GetItem(I)->Column);
    for (int32_t Row = 0; Row < Sheet.GetRows().Count(); ++Row)
      if (const TRowRecord* R = Sheet.GetRows().GetItem(static_cast<uint16_t>(Row))) {
        CheckCol(R->GetMaxCol());
        CheckCol(R->GetMinCol());
      }
    const TCellRangesRecord& Merged = Sheet.GetMergedCells();
    for (int I = 0; I < Merged.GetCount(); ++I) {
      const auto Range = Merged.GetItem(I);
      CheckCol(Range.LastCol);
      if (Range.FirstRow > Range.LastRow || Range.FirstCol > Range.LastCol)
        Refuse("A merged range of sheet \"" + Sheet.GetSheetName() + "\" ends before it starts.");
    }
    if (const TPaneRecord* Pane = Sheet.GetPane()) {
      CheckCol(Pane->GetFirstCol());
      CheckCol(Pane->GetVSplit());
    }
  }

  // Every text cell (a label, or a formula whose result is text) in the order the
  // sheets write them, with its SST index.
  void CollectStrings() {
    std::vector<const std::string*> Texts;
    for (int I = 0; I < FSheets.Count(); ++I) {
      Texts.clear();
      FSheets.GetItem(I)->GetCells().Visit([&](TCellRecord& Cell) {
        if (Cell.GetId() == XlsId::LabelSst)
          Texts.push_back(&static_cast<TLabelRecord&>(Cell).GetText());
        else if (Cell.GetId() == XlsId::Formula && Cell.GetValue().VarType() == varString)
          Texts.push_back(&FFormulaTexts.emplace_back(Cell.GetValue().AsString()));
      });
      FStrings.AddAll(Texts, FSheetLabels.emplace_back());
    }
  }
  std::deque<std::string> FFormulaTexts; // the table points into it

  std::vector<size_t> WriteGlobals() {
    FOut.Record(XlsId::Bof, BofBody(0x0005));
    std::string Body;
    PutU16(Body, 1200); // UTF-16
    FOut.Record(XlsId::CodePage, Body);
    Body.clear();
    for (uint16_t V : {360, 270, 14940, 9150, 0x0038, 0, 0, 1, 600}) PutU16(Body, V);
    FOut.Record(XlsId::Window1, Body);
    Body.clear();
    PutU16(Body, FGlobals.GetDate1904() ? 1 : 0);
    FOut.Record(XlsId::DateMode, Body);
    TFontList& Fonts = FGlobals.GetFonts();
    for (int I = 0; I < Fonts.Count(); ++I) FOut.Record(*Fonts.TRecordList::GetItem(I));
    for (int I = 0; I < FGlobals.GetFormats().Count(); ++I)
      FOut.Record(*FGlobals.GetFormats().GetItem(I));
    for (int I = 0; I < FGlobals.GetXFs().Count(); ++I) FOut.Record(*FGlobals.GetXFs().GetItem(I));
    for (int I = 0; I < FGlobals.GetStyles().Count(); ++I)
      FOut.Record(*FGlobals.GetStyles().GetItem(I));
    if (FGlobals.GetPalette().GetIsCustom()) FOut.Record(FGlobals.GetPalette());
    std::vector<size_t> OffsetFields;
    for (int I = 0; I < FSheets.Count(); ++I) {
      Body.clear();
      PutU32(Body, 0); // patched when the sheet is written
      PutU16(Body, 0); // a visible worksheet
      PutString(Body, FSheets.GetItem(I)->GetSheetName(), 1, "A sheet name");
      OffsetFields.push_back(FOut.Out.size() + 4);
      FOut.Record(XlsId::BoundSheet, Body);
    }
    WriteStringTable();
    FOut.Record(XlsId::Eof, {});
    return OffsetFields;
  }

  // SST: a string's header (length, flags) never splits; its characters may, going on
  // in a CONTINUE record that starts with the flag byte again. EXTSST keeps where every
  // dsst-th string starts.
  void WriteStringTable() {
    const size_t Count = FStrings.Strings.size();
    const uint16_t PerBucket = static_cast<uint16_t>(std::max<size_t>(8, (Count + 1026) / 1027));
    std::string ExtSst;
    PutU16(ExtSst, PerBucket);

    std::string Body;
    PutU32(Body, FStrings.References);
    PutU32(Body, static_cast<uint32_t>(Count));
    uint16_t Id = XlsId::Sst;
    size_t RecordStart = FOut.Out.size();
    auto Flush = [&] {
      FOut.Header(Id, Body.size());
      FOut.Out += Body;
      Body.clear();
      Id = XlsId::Continue;
      RecordStart = FOut.Out.size();
    };
    TBiffText Text;
    std::u16string Units;
    for (size_t I = 0; I < Count; ++I) {
      EncodeText(*FStrings.Strings[I], Text, Units);
      if (Text.Units > 32767)
        Refuse("A cell's text is longer than the 32,767 characters an xls file allows.");
      const size_t UnitSize = Text.Wide ? 2 : 1;
      if (Body.size() + 3 + UnitSize > XlsMaxRecordBody) Flush();
      if (I % PerBucket == 0) {
        PutU32(ExtSst, static_cast<uint32_t>(RecordStart + 4 + Body.size()));
        PutU16(ExtSst, static_cast<uint16_t>(4 + Body.size()));
        PutU16(ExtSst, 0);
      }
      PutU16(Body, static_cast<uint16_t>(Text.Units));
      PutU8(Body, Text.Wide ? 1 : 0);
      size_t Done = 0;
      while (true) {
        const size_t Room = (XlsMaxRecordBody - Body.size()) / UnitSize * UnitSize;
        const size_t Take = std::min(Room, Text.Bytes.size() - Done);
        Body.append(Text.Bytes, Done, Take);
        Done += Take;
        if (Done == Text.Bytes.size()) break;
        Flush();
        PutU8(Body, Text.Wide ? 1 : 0);
      }
    }
    Flush();
    FOut.Record(XlsId::ExtSst, ExtSst);
  }

  void WriteSheet(TWorkSheet& Sheet, int Index) {
    FOut.Record(XlsId::Bof, BofBody(0x0010));
    if (Sheet.GetProtected()) { // the protection block comes before the sheet's columns
      std::string Body;
      PutU16(Body, 1);
      FOut.Record(XlsId::Protect, Body);
    }
    FOut.Record(Sheet.GetDefaultColWidth() ? *Sheet.GetDefaultColWidth()
                                           : TDefaultColWidthRecord());
    WriteColumns(Sheet.GetColInfo());
    WriteDimensions(Sheet);
    WriteRowsAndCells(Sheet, FSheetLabels[static_cast<size_t>(Index)]);
    TWindow2Record Window = Sheet.GetWindow2() ? *Sheet.GetWindow2() : TWindow2Record();
    Window.SetSelected(Index == 0); // one selected sheet: the one shown
    FOut.Record(Window);
    if (Sheet.GetPane() && Window.GetPanesAreFrozen()) FOut.Record(*Sheet.GetPane());
    const TCellRangesRecord& Merged = Sheet.GetMergedCells();
    for (int Part = 0; Part < Merged.RecordCount(); ++Part)
      FOut.Record(XlsId::MergedCells, Merged.SaveBody(Part));
    FOut.Record(XlsId::Eof, {});
  }

  // One COLINFO for each run of neighbouring columns that look the same.
  void WriteColumns(const TColInfoList& Columns) {
    for (int I = 0; I < Columns.Count();) {
      const TColInfo& First = *Columns.GetItem(I);
      int Last = I;
      while (Last + 1 < Columns.Count()) {
        const TColInfo& Next = *Columns.GetItem(Last + 1);
        if (Next.Column != Columns.GetItem(Last)->Column + 1 || Next.Width != First.Width ||
            Next.Hidden != First.Hidden || Next.XF != First.XF)
          break;
        ++Last;
      }
      std::string Body;
      PutU16(Body, First.Column);
      PutU16(Body, Columns.GetItem(Last)->Column);
      PutU16(Body, First.Width);
      PutU16(Body, First.XF);
      PutU16(Body, static_cast<uint16_t>((First.Hidden ? 0x01 : 0) | 0x02));
      PutU16(Body, 0);
      FOut.Record(XlsId::ColInfo, Body);
      I = Last + 1;
    }
  }

  // The cells' extent, whatever a DIMENSIONS record read from a file said.
  void WriteDimensions(TWorkSheet& Sheet) {
    const TCells& Cells = Sheet.GetCells();
    int32_t FirstRow = -1, LastRow = -1, FirstCol = XlsMaxCols, LastCol = -1;
    for (int32_t Row = 0; Row < Cells.RowCount(); ++Row) {
      const TCells::TRow* Cols = Cells.GetRow(static_cast<uint16_t>(Row));
      if (!Cols || Cols->empty()) continue;
      if (FirstRow < 0) FirstRow = Row;
      LastRow = Row;
      FirstCol = std::min<int32_t>(FirstCol, Cols->front()->GetCol());
      LastCol = std::max<int32_t>(LastCol, Cols->back()->GetCol());
    }
    if (FirstRow < 0)
      FOut.Record(*TDimensionsRecord::MakeEmpty());
    else
      FOut.Record(TDimensionsRecord(static_cast<uint32_t>(FirstRow), static_cast<uint32_t>(LastRow),
                                    static_cast<uint16_t>(FirstCol),
                                    static_cast<uint16_t>(LastCol)));
  }

  // Blocks of 32 rows: their ROW records, then their cells.
  void WriteRowsAndCells(TWorkSheet& Sheet, const std::vector<uint32_t>& Labels) {
    size_t NextLabel = 0;
    const TCells& Cells = Sheet.GetCells();
    const TRowRecordList& Rows = Sheet.GetRows();
    const int32_t End = std::max(Cells.RowCount(), Rows.Count());
    for (int32_t Block = 0; Block < End; Block += 32) {
      const int32_t BlockEnd = std::min(End, Block + 32);
      for (int32_t Row = Block; Row < BlockEnd; ++Row)
        if (const TRowRecord* R = Rows.GetItem(static_cast<uint16_t>(Row))) FOut.Record(*R);
      for (int32_t Row = Block; Row < BlockEnd; ++Row) {
        const TCells::TRow* Cols = Cells.GetRow(static_cast<uint16_t>(Row));
        if (!Cols) continue;
        for (const auto& Cell : *Cols) {
          std::unique_ptr<TCellRecord> Holder;
          const TCellRecord& Plain = PlainCell(*Cell, Holder);
          if (Plain.GetId() != XlsId::LabelSst) {
            FOut.Record(Plain);
          } else {
            FOut.Record(XlsId::LabelSst,
                        static_cast<const TLabelRecord&>(Plain).SaveSstBody(Labels[NextLabel++]));
          }
        }
      }
    }
  }
};

} // namespace

void TWorkbook::SaveToStream(TStream& S) {
  const std::string Bytes = SaveToBytes();
  S.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

std::string TWorkbook::SaveToBytes() { return TWorkbookWriter(*FGlobals, *FSheets).Write(); }

} // namespace orvi::xls
