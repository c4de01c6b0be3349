// Reading the "Workbook" stream.
//
// LoadFromStream: the stream's bytes -> TRecordScanner (each record with the CONTINUE
// records after it) -> ReadGlobals (BOF, fonts, formats, XFs, styles, palette, date
// mode, BOUNDSHEETs, SST) -> ReadSheet at each worksheet's offset (cells, rows,
// columns, view, merges, protection, until its EOF) -> the new globals and sheets replace the
// workbook's own. Everything is read into a fresh workbook first, so a damaged stream
// (EOvXlsError) leaves the workbook as it was.
#include "excel/Ovxlsbiff.h"
#include "excel/Ovxlsclasses.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace orvi::xls {

namespace {

// Throws on every call, so a check that fails needs no return after it. Why is a clause without a
// full stop, as the message adds its own. The exception passes through LoadFromBytes before the
// new globals and sheets are moved in.
[[noreturn]] void Damaged(const std::string& Why) {
  throw EOvXlsError("The workbook stream is damaged: " + Why + ".");
}

// One record and the CONTINUE records after it.
struct TRecord {
  uint16_t Id = 0;
  size_t Offset = 0;                   // of its header in the stream
  // These are views into the scanner's data, not copies: they last as long as that buffer does and
  // are replaced when Next fills the record again.
  std::vector<std::string_view> Parts; // its body, then each CONTINUE's body
  // Needs a record that Next has filled: Next puts the body first, so there is a front part even
  // when the body has no bytes.
  std::string_view Body() const { return Parts.front(); }
  // The body with its CONTINUE bodies joined (records whose data simply goes on).
  std::string Joined() const {
    std::string Whole;
    for (std::string_view Part : Parts) Whole.append(Part);
    return Whole;
  }
};

// Between calls FPos stands at a record header, or at the end of the data. Each record taken moves
// it on by at least the 4 header bytes, so a loop over Next cannot stall on an empty record.
class TRecordScanner {
public:
  explicit TRecordScanner(std::string_view Data) : FData(Data) {}
  // Takes the offset unchecked. ReadGlobal has already refused sheet offsets at or past the end,
  // and Take checks that a whole header fits.
  void Seek(size_t Offset) { FPos = Offset; }
  bool AtEnd() const { return FPos >= FData.size(); }

  // Fills Record in place: its parts keep their room from one record to the next.
  void Next(TRecord& Record) {
    Record.Parts.clear();
    Record.Offset = FPos;
    Record.Parts.push_back(Take(Record.Id));
    // Receives the id of each CONTINUE, so that Record.Id stays that of the record they belong to.
    uint16_t Id;
    // With fewer than 4 bytes left no header can follow, so the record is complete. Such a
    // remainder raises an error only if another record is asked for.
    while (FPos + 4 <= FData.size() && PeekId() == XlsId::Continue)
      Record.Parts.push_back(Take(Id));
  }

private:
  std::string_view FData;
  size_t FPos = 0;

  // The caller must have made sure that the header fits. The bytes are low first and go through
  // uint8_t, since a negative char would set the high bits of the result: 09 08 gives 0x0809.
  uint16_t PeekId() const {
    return static_cast<uint16_t>(static_cast<uint8_t>(FData[FPos]) |
                                 (static_cast<uint8_t>(FData[FPos + 1]) << 8));
  }
  std::string_view Take(uint16_t& Id) {
    if (FPos + 4 > FData.size())
      Damaged("it ends inside a record header at offset " + std::to_string(FPos));
    Id = PeekId();
    const size_t Size =
        static_cast<uint8_t>(FData[FPos + 2]) | (static_cast<uint8_t>(FData[FPos + 3]) << 8);
    // Tested before substr, which would quietly shorten the body to what is left. A record at
    // offset 100 with size 20 has its body at 104 to 123 and the next header at 124.
    if (FPos + 4 + Size > FData.size())
      Damaged(RecordName(Id) + " at offset " + std::to_string(FPos) + " announces " +
              std::to_string(Size) + " bytes, but only " + std::to_string(FData.size() - FPos - 4) +
              " follow (the stream is truncated)");
    std::string_view Body = FData.substr(FPos + 4, Size);
    FPos += 4 + Size;
    return Body;
  }
};

// Reads across a record and its CONTINUE parts: plain data runs on from one part to
// the next, but characters of a string that go on in the next part are preceded there
// by a new flag byte (compressed or UTF-16).
class TPartsReader {
public:
  // Keeps a reference to the record. The sheet and globals loops reuse one TRecord, so a reader
  // must be finished with before the next record is fetched.
  TPartsReader(const TRecord& Record) : FRecord(Record) {}

  // A loop rather than a single step, as a CONTINUE may have an empty body.
  uint8_t U8() {
    while (FPos >= Part().size()) NextPart("");
    return static_cast<uint8_t>(Part()[FPos++]);
  }
  // The bytes in order (the operands of | have none of their own); inside one part at
  // once, else byte by byte across the parts.
  uint16_t U16() {
    // Built from single bytes because the position may be odd. If one part ends with 34 and the
    // next begins with 12, the slower path below gives the same 0x1234.
    if (FPos + 2 <= Part().size()) {
      const auto* P = reinterpret_cast<const uint8_t*>(Part().data() + FPos);
      FPos += 2;
      return static_cast<uint16_t>(P[0] | (P[1] << 8));
    }
    const uint8_t Low = U8();
    return static_cast<uint16_t>(Low | (U8() << 8));
  }
  uint32_t U32() {
    const uint16_t Low = U16();
    return Low | (static_cast<uint32_t>(U16()) << 16);
  }
  // Plain data has no flag byte at the start of a part, so the count simply runs on. Running out
  // of parts raises the error of NextPart.
  void Skip(uint64_t Count) {
    while (Count > 0) {
      while (FPos >= Part().size()) NextPart("");
      const size_t Take = static_cast<size_t>(std::min<uint64_t>(Count, Part().size() - FPos));
      FPos += Take;
      Count -= Take;
    }
  }
  // A string: a length of LengthBytes, flags, rich-text and phonetic sizes, characters.
  // Its UTF-16 units gather in room the reader reuses from one string to the next.
  std::string String(int LengthBytes) {
    // Counts UTF-16 units, not bytes or code points: a surrogate pair counts as two.
    const uint32_t Units = LengthBytes == 1 ? U8() : U16();
    uint8_t Flags = U8();
    // Both sizes stand before the characters while their data stands after them, so they are kept
    // until the characters are read.
    const uint16_t Runs = (Flags & 0x08) ? U16() : 0;
    const uint32_t Phonetic = (Flags & 0x04) ? U32() : 0;
    FUnits.clear();
    uint32_t Left = Units;
    while (Left > 0) {
      // Reached only while characters are still due, so a string that ends exactly with its part
      // takes no flag byte from the next. The new flags replace the old: of 10 units, 6 may be
      // compressed in one part and the other 4 follow as 8 bytes of UTF-16.
      if (FPos >= Part().size()) {
        NextPart("a string of " + std::to_string(Units) + " characters is cut off after " +
                 std::to_string(Units - Left));
        Flags = static_cast<uint8_t>(Part()[FPos++]);
        continue;
      }
      const bool Wide = Flags & 0x01;
      const size_t Available = (Part().size() - FPos) / (Wide ? 2 : 1);
      // Only possible for wide characters, as a compressed one needs a single byte and at least
      // one is left here.
      if (Available == 0) { // half a UTF-16 unit at the end of a part
        FPos = Part().size();
        continue;
      }
      const uint32_t Take = static_cast<uint32_t>(std::min<size_t>(Available, Left));
      const auto* Bytes = reinterpret_cast<const uint8_t*>(Part().data() + FPos);
      const size_t At = FUnits.size();
      // Grows by the units really present, not by the announced length, so a false length cannot
      // claim much memory. Out is taken afterwards because resizing may move the buffer.
      FUnits.resize(At + Take);
      char16_t* Out = FUnits.data() + At;
      if (Wide)
        for (uint32_t I = 0; I < Take; ++I)
          Out[I] = static_cast<char16_t>(Bytes[2 * I] | (Bytes[2 * I + 1] << 8));
      else
        std::copy(Bytes, Bytes + Take, Out);
      FPos += Take * (Wide ? 2 : 1);
      Left -= Take;
    }
    // Formatting runs (4 bytes each) and phonetic data are not kept, but must be passed over: in
    // the shared string table the next string starts right behind them.
    Skip(uint64_t{Runs} * 4);
    Skip(Phonetic);
    // Converted in reused room too: the string returned is made at its size (most cell
    // texts then fit in the string itself, with no heap block).
    UTF16ToUTF8(FUnits, FUtf8);
    return FUtf8;
  }

private:
  const TRecord& FRecord;
  // FPos may equal the size of the part. The step to the next part waits until more data is
  // wanted, so a record whose data ends exactly with its last part is no error.
  size_t FPart = 0, FPos = 0;
  std::u16string FUnits;
  std::string FUtf8;

  std::string_view Part() const { return FRecord.Parts[FPart]; }
  // An empty What gives the general message; String passes its own, which tells how many
  // characters were read.
  void NextPart(const std::string& What) {
    if (FPart + 1 >= FRecord.Parts.size())
      Damaged(RecordName(FRecord.Id) + " at offset " + std::to_string(FRecord.Offset) +
              (What.empty() ? std::string(" ends before the data it announces") : ": " + What));
    ++FPart;
    FPos = 0;
  }
};

// A row or column count that BIFF8 cannot hold.
void CheckColumn(uint32_t Col, const TRecord& Record) {
  // Col counts from 0 and the message from 1, so 256 is reported as column 257. Rows need no such
  // test in cell records: a 16-bit row number stays within 65,536 rows.
  if (Col >= XlsMaxCols)
    Damaged(RecordName(Record.Id) + " at offset " + std::to_string(Record.Offset) +
            " addresses column " + std::to_string(Col + 1) + ", past the 256 a sheet holds");
}

struct TSheetEntry {
  uint32_t Offset;
  std::string Name;
};

// Serves one Read. ReadGlobals collects the sheet entries and shared strings that ReadSheet then
// relies on, and the results go straight into the globals and sheets the caller passed.
class TWorkbookReader {
public:
  TWorkbookReader(std::string_view Data, TWorkbookGlobals& Globals, TWorkSheetList& Sheets)
      : FScanner(Data), FSize(Data.size()), FGlobals(Globals), FSheets(Sheets) {}

  void Read() {
    ReadGlobals();
    // Sheets come in the order of their BOUNDSHEET records, whatever the order of their offsets.
    for (const TSheetEntry& Entry : FEntries) {
      TWorkSheet& Sheet = *FSheets.Add(FSheets.Count());
      Sheet.SetSheetName(Entry.Name);
      ReadSheet(Sheet, Entry);
    }
  }

private:
  TRecordScanner FScanner;
  size_t FSize;
  TWorkbookGlobals& FGlobals;
  TWorkSheetList& FSheets;
  std::vector<TSheetEntry> FEntries;
  // Shared strings in table order; LABELSST cells name them by position, so none may be dropped or
  // merged.
  std::vector<std::string> FStrings;

  TRecord FRecord; // the record being read, its room reused

  // Returns the same FRecord each time, so a reference from an earlier call shows the new record.
  // Running out of bytes is an error here because a substream has to close with its EOF.
  const TRecord& NextOrEnd(const char* Where) {
    if (FScanner.AtEnd()) Damaged(std::string(Where) + " ends without its EOF record");
    FScanner.Next(FRecord);
    return FRecord;
  }

  // A BOF of a BIFF8 substream of the given kind.
  static void CheckBof(const TRecord& Record, uint16_t Kind, const char* What) {
    if (Record.Id != XlsId::Bof)
      throw EOvXlsError(std::string("The workbook stream is not an xls workbook: ") + What +
                        " does not start with a BOF record.");
    TBiffCursor C(Record.Body(), Record.Id);
    // Declarators in one declaration are evaluated from left to right, so the fields are read in
    // file order. The other multiple reads in this class depend on this too; as function arguments
    // their order would be open.
    const uint16_t Version = C.U16(), Type = C.U16();
    // Tested before the kind, so a workbook of another BIFF version gets this message and not one
    // about damage. The number is shown in decimal: 0x0500 appears as 1280.
    if (Version != 0x0600)
      throw EOvXlsError("The workbook is not in the BIFF8 format of Excel 97 and later (its "
                        "version is " +
                        std::to_string(Version) + "); only BIFF8 is read.");
    if (Type != Kind)
      throw EOvXlsError(std::string("The workbook stream is damaged: ") + What +
                        " starts with a BOF of the wrong kind.");
  }

  void ReadGlobals() {
    // Gives an empty stream its own message; Next would report a cut-off record header.
    if (FScanner.AtEnd()) throw EOvXlsError("The workbook stream is empty.");
    FScanner.Next(FRecord);
    CheckBof(FRecord, 0x0005, "the stream");
    for (;;) {
      const TRecord& Record = NextOrEnd("the workbook's globals");
      if (Record.Id == XlsId::Eof) break;
      ReadGlobal(Record);
    }
    // Waits for the EOF because fonts, XFs and the palette must all be in, whatever order their
    // records came in.
    MarkUsedColors();
  }

  void ReadGlobal(const TRecord& Record) {
    // Covers the record's own body without its CONTINUE parts. Cases whose data may go on there
    // use Joined or TPartsReader instead.
    TBiffCursor C(Record.Body(), Record.Id);
    switch (Record.Id) {
    case XlsId::Font:
      ReadFont(Record);
      break;
    case XlsId::Format: {
      const std::string Body = Record.Joined();
      TBiffCursor F(Body, Record.Id);
      const uint16_t Index = F.U16();
      FGlobals.GetFormats().Add(std::make_unique<TFormatRecord>(Index, F.String(2)));
      break;
    }
    case XlsId::XF: {
      // The zeros are placeholders, replaced by the 20 bytes of the body. Add is used and not
      // AddIndexed: cells name an XF by its position, so merging equal records would shift the
      // ones after them.
      auto XF = std::make_unique<TXFRecord>(0, 0, 0);
      XF->SetBody(C.Bytes(20));
      FGlobals.GetXFs().Add(std::move(XF));
      break;
    }
    case XlsId::Style:
      FGlobals.GetStyles().Add(std::make_unique<TStyleRecord>(std::string(Record.Body())));
      break;
    case XlsId::Palette: {
      const uint16_t Count = C.U16();
      // Every announced colour is read, but only the first 56 are stored, in slots 8 (I = 0) to 63
      // (I = 55).
      for (uint16_t I = 0; I < Count; ++I) {
        const uint32_t Color = C.U32();
        if (I < 56) FGlobals.GetPalette().SetColor(static_cast<uint16_t>(8 + I), Color);
      }
      break;
    }
    case XlsId::DateMode:
      FGlobals.SetDate1904(C.U16() != 0);
      break;
    case XlsId::BoundSheet: {
      const uint32_t Offset = C.U32();
      C.U8(); // visibility: hidden sheets are read too
      const uint8_t Kind = C.U8();
      std::string Name = C.String(1);
      // Positions in the sheet list can therefore differ from those in the file: a worksheet, a
      // chart and a worksheet become sheets 0 and 1.
      if (Kind != 0) break; // charts and macro sheets are not worksheets
      // The Seek in ReadSheet does not test the offset, so a bad one is caught here, where the
      // sheet's name is at hand.
      if (Offset >= FSize)
        Damaged("the sheet \"" + Name + "\" starts at offset " + std::to_string(Offset) +
                ", past the end of the stream");
      FEntries.push_back({Offset, std::move(Name)});
      break;
    }
    case XlsId::Sst:
      ReadStringTable(Record);
      break;
    default:
      break;
    }
  }

  void ReadFont(const TRecord& Record) {
    TBiffCursor C(Record.Body(), Record.Id);
    const uint16_t Height = C.U16(), Options = C.U16(), Color = C.U16(), Weight = C.U16(),
                   Script = C.U16();
    const uint8_t Underline = C.U8(), Family = C.U8(), Charset = C.U8();
    // Read and dropped, so that the cursor stands at the length byte of the font's name.
    C.U8();
    auto Font = std::make_unique<TFontRecord>(C.String(1));
    Font->SetHeight(Height);
    Font->SetColorIndex(Color);
    Font->SetCharset(Charset);
    Font->SetFamily(Family);
    // Options gives italic and strikeout, so 0x0A sets both; Script gives at most one of
    // superscript and subscript. Boldness is not among these flags but comes with the weight
    // below.
    Font->SetStyle(static_cast<uint8_t>(
        ((Options & 0x02) ? xfsItalic : 0) | ((Options & 0x08) ? xfsStrikeOut : 0) |
        (Script == 1 ? xfsSuperscript : 0) | (Script == 2 ? xfsSubscript : 0)));
    Font->SetWeight(Weight);
    switch (Underline) {
    case 0x01:
      Font->SetUnderline(ulSingle);
      break;
    case 0x02:
      Font->SetUnderline(ulDouble);
      break;
    case 0x21:
      Font->SetUnderline(ulSingleAccounting);
      break;
    case 0x22:
      Font->SetUnderline(ulDoubleAccounting);
      break;
    default:
      break;
    }
    // Equal fonts are kept apart, as XFs refer to fonts by their place in the file.
    FGlobals.GetFonts().Add(std::move(Font));
  }

  void ReadStringTable(const TRecord& Record) {
    TPartsReader R(Record);
    R.U32(); // references
    const uint32_t Count = R.U32();
    size_t Bytes = 0;
    for (std::string_view Part : Record.Parts) Bytes += Part.size();
    // A string takes at least 3 bytes (length and flags), which bounds the room reserved whatever
    // Count claims: 8,224 bytes allow for 2,742 strings. If Count is too high, String fails when
    // the parts run out.
    FStrings.reserve(std::min<size_t>(Count, Bytes / 3 + 1));
    for (uint32_t I = 0; I < Count; ++I) FStrings.push_back(R.String(2));
  }

  // Colours the file uses keep their slots when new colours are added.
  void MarkUsedColors() {
    TPaletteRecord& Palette = FGlobals.GetPalette();
    TFontList& Fonts = FGlobals.GetFonts();
    // Goes by position through the base class's GetItem. The one in TFontList takes the index
    // cells use, which skips 4, so counting with it would hit the gap and not reach the last font.
    for (int I = 0; I < Fonts.Count(); ++I)
      Palette.MarkUsed(Fonts.TRecordList::GetItem(I)->GetColorIndex());
    TXFList& XFs = FGlobals.GetXFs();
    for (int I = 0; I < XFs.Count(); ++I) {
      const TXFRecord& XF = *XFs.GetItem(I);
      Palette.MarkUsed(XF.GetCellFgColorIndex());
      Palette.MarkUsed(XF.GetCellBgColorIndex());
      for (int Side = 0; Side < 6; ++Side) Palette.MarkUsed(XF.GetBorderColorIndex(Side));
    }
  }

  // ---- Sheets ----

  void ReadSheet(TWorkSheet& Sheet, const TSheetEntry& Entry) {
    // Each sheet is found by its own offset, so it does not matter where the previous one stopped.
    FScanner.Seek(Entry.Offset);
    FScanner.Next(FRecord);
    CheckBof(FRecord, 0x0010, ("the sheet \"" + Entry.Name + "\"").c_str());
    // A named string, since the loop hands its c_str() to NextOrEnd again and again.
    const std::string Where = "the sheet \"" + Entry.Name + "\"";
    // A formula whose text comes in the STRING record after it, found by its position
    // (a later record may have replaced it).
    std::optional<std::pair<uint16_t, uint16_t>> PendingString;
    int Nested = 0; // substreams inside the sheet (charts)
    for (;;) {
      const TRecord& Record = NextOrEnd(Where.c_str());
      if (Record.Id == XlsId::Bof) {
        ++Nested;
        continue;
      }
      if (Record.Id == XlsId::Eof) {
        // Tests the count before lowering it. At 0 this EOF closes the sheet; at 1 it closes a
        // chart, the count returns to 0 and the sheet's records go on.
        if (Nested-- == 0) break;
        continue;
      }
      // Keeps the records of a nested chart from being stored as cells or settings of this sheet.
      if (Nested > 0) continue;
      // Other records may stand between the formula and its text: only another formula or the text
      // itself ends the wait. A STRING that no formula waits for is ignored.
      if (Record.Id == XlsId::String && PendingString) {
        TPartsReader R(Record);
        std::string Text = R.String(2);
        TCellRecord* Cell = Sheet.GetCells().GetCell(PendingString->second, PendingString->first);
        if (Cell && Cell->GetId() == XlsId::Formula) Cell->SetValue(Variant(std::move(Text)));
        PendingString.reset();
        continue;
      }
      ReadSheetRecord(Sheet, Record, PendingString);
    }
  }

  void ReadSheetRecord(TWorkSheet& Sheet, const TRecord& Record,
                       std::optional<std::pair<uint16_t, uint16_t>>& PendingString) {
    TBiffCursor C(Record.Body(), Record.Id);
    TCells& Cells = Sheet.GetCells();
    // Reads the three fields that start these cell records, leaving the cursor at the value for
    // Make. The column is checked before a record is made, and a later cell at the same position
    // replaces the earlier one.
    auto Cell = [&](auto Make) {
      const uint16_t Row = C.U16(), Col = C.U16(), XF = C.U16();
      CheckColumn(Col, Record);
      Cells.Add(Make(Row, Col, XF));
    };
    switch (Record.Id) {
    case XlsId::Number:
      Cell([&](uint16_t R, uint16_t Col, uint16_t XF) {
        return std::make_unique<TNumberRecord>(R, Col, XF, C.Double());
      });
      break;
    case XlsId::Rk:
      Cell([&](uint16_t R, uint16_t Col, uint16_t XF) {
        return std::make_unique<TRKRecord>(R, Col, XF, DecodeRK(C.U32()));
      });
      break;
    case XlsId::Blank:
      Cell([&](uint16_t R, uint16_t Col, uint16_t XF) {
        return std::make_unique<TBlankRecord>(R, Col, XF);
      });
      break;
    case XlsId::LabelSst:
      Cell([&](uint16_t R, uint16_t Col, uint16_t XF) {
        const uint32_t Index = C.U32();
        // A table of 3 strings allows 0 to 2, and with no table every index is refused.
        if (Index >= FStrings.size())
          Damaged("a cell at row " + std::to_string(R + 1) + ", column " + std::to_string(Col + 1) +
                  " uses shared string " + std::to_string(Index) + ", past the table's " +
                  std::to_string(FStrings.size()));
        return std::make_unique<TLabelRecord>(R, Col, XF, FStrings[Index]);
      });
      break;
    case XlsId::Label:
    case XlsId::RString: {
      // Starts afresh from the record's first byte, without C, because the text may go on in
      // CONTINUE parts. The formatting runs after an RSTRING's text are not read.
      TPartsReader R(Record);
      const uint16_t Row = R.U16(), Col = R.U16(), XF = R.U16();
      CheckColumn(Col, Record);
      Cells.Add(std::make_unique<TLabelRecord>(Row, Col, XF, R.String(2)));
      break;
    }
    case XlsId::BoolErr:
      // The return type is spelled out so that both branches give the same pointer type.
      Cell([&](uint16_t R, uint16_t Col, uint16_t XF) -> std::unique_ptr<TCellRecord> {
        const uint8_t Value = C.U8(), IsError = C.U8();
        if (IsError) return TBoolErrRecord::MakeError(R, Col, XF, Value);
        return std::make_unique<TBoolErrRecord>(R, Col, XF, Value != 0);
      });
      break;
    case XlsId::Formula: {
      bool TextFollows = false;
      std::pair<uint16_t, uint16_t> Position;
      // Position and TextFollows are filled while Cell runs, so they can be used only after it.
      // Just the cached result is taken; the formula's expression is not read.
      Cell([&](uint16_t R, uint16_t Col, uint16_t XF) {
        Position = {R, Col};
        return std::make_unique<TFormulaRecord>(R, Col, XF, FormulaResult(C, TextFollows));
      });
      // A formula without text also clears the wait, so a later STRING cannot land in an older
      // formula.
      if (TextFollows)
        PendingString = Position;
      else
        PendingString.reset();
      break;
    }
    case XlsId::MulRk:
    case XlsId::MulBlank:
      ReadMulCells(Sheet, Record);
      break;
    case XlsId::Row:
      ReadRow(Sheet, C, Record);
      break;
    case XlsId::ColInfo:
      ReadColInfo(Sheet, C, Record);
      break;
    case XlsId::DefColWidth:
      Sheet.SetDefaultColWidth(std::make_unique<TDefaultColWidthRecord>(C.U16()));
      break;
    case XlsId::Dimensions:
      ReadDimensions(Sheet, C, Record);
      break;
    case XlsId::Window2: {
      auto Window = std::make_unique<TWindow2Record>();
      Window->SetOptions(C.U16());
      Window->SetTopRow(C.U16());
      Window->SetLeftCol(C.U16());
      Sheet.SetWindow2(std::move(Window));
      break;
    }
    case XlsId::Pane: {
      const uint16_t X = C.U16(), Y = C.U16(), Top = C.U16(), Left = C.U16();
      Sheet.SetPane(std::make_unique<TPaneRecord>(X, Y, Top, Left));
      break;
    }
    case XlsId::MergedCells:
      ReadMerged(Sheet, C, Record);
      break;
    case XlsId::Protect:
      Sheet.SetProtected(C.U16() != 0);
      break;
    default:
      break;
    }
  }

  // The cached result; a text result arrives in the STRING record that follows.
  static Variant FormulaResult(TBiffCursor& C, bool& TextFollows) {
    const uint8_t* Bytes = C.Bytes(8);
    // Two FF bytes at the top mark a result that is not a number. Read as a double they would be a
    // NaN, so no ordinary value is mistaken for the mark.
    if (Bytes[6] != 0xFF || Bytes[7] != 0xFF) {
      double V;
      std::memcpy(&V, Bytes, 8);
      return Variant(V);
    }
    // Byte 0 gives the kind. Kinds 0 and 3 both return an empty string, but only 0 announces a
    // STRING record; 3 is a result that really is empty. A boolean has its value in byte 2.
    switch (Bytes[0]) {
    case 0:
      TextFollows = true;
      return Variant(std::string());
    case 1:
      return Variant(Bytes[2] != 0);
    case 3:
      return Variant(std::string());
    default:
      return Variant::Null(); // an error
    }
  }

  void ReadMulCells(TWorkSheet& Sheet, const TRecord& Record) {
    TBiffCursor C(Record.Body(), Record.Id);
    const bool Rk = Record.Id == XlsId::MulRk;
    // An item is a 2-byte XF, followed in MULRK by a 4-byte RK number.
    const size_t Each = Rk ? 6 : 2;
    const uint16_t Row = C.U16(), First = C.U16();
    // The last column stands behind the items, so its 2 bytes are set aside before dividing. With
    // 20 bytes left after row and first column, MULRK holds (20 - 2) / 6 = 3 cells.
    if (C.Remaining() < 2 || (C.Remaining() - 2) % Each != 0)
      C.Fail("has a length that does not fit its cells");
    const size_t Count = (C.Remaining() - 2) / Each;
    const uint8_t* Items = C.Bytes(Count * Each);
    const uint16_t Last = C.U16();
    // Three cells from column 2 must end at column 4. Count is tested by itself because no cells,
    // with First 5 and Last 4, would satisfy the sum.
    if (Count == 0 || size_t{First} + Count - 1 != Last)
      C.Fail("names columns " + std::to_string(First) + " to " + std::to_string(Last) +
             " but holds " + std::to_string(Count) + " cells");
    // Checking the last column is enough, as the columns rise to it from First.
    CheckColumn(Last, Record);
    for (size_t I = 0; I < Count; ++I) {
      const uint8_t* P = Items + I * Each;
      const uint16_t XF = static_cast<uint16_t>(P[0] | (P[1] << 8));
      const auto Col = static_cast<uint16_t>(First + I);
      // The top byte of the RK number is widened to unsigned before its shift, as shifting it into
      // the sign of an int is to be avoided.
      if (Rk)
        Sheet.GetCells().Add(std::make_unique<TRKRecord>(
            Row, Col, XF,
            DecodeRK(P[2] | (P[3] << 8) | (P[4] << 16) | (static_cast<uint32_t>(P[5]) << 24))));
      else
        Sheet.GetCells().Add(std::make_unique<TBlankRecord>(Row, Col, XF));
    }
  }

  static void ReadRow(TWorkSheet& Sheet, TBiffCursor& C, const TRecord& Record) {
    const uint16_t Row = C.U16(), First = C.U16(), End = C.U16(), Height = C.U16();
    // This word and the next are not used, but must be read to reach the options.
    C.U16();
    C.U16();
    const uint16_t Options = C.U16(), XF = C.U16();
    // End is one past the last column, so 256 is allowed. The row record takes an inclusive end: 2
    // and 5 become columns 2 to 4, and a row without cells gets First for both.
    if (End > XlsMaxCols) CheckColumn(End - 1u, Record);
    auto R = std::make_unique<TRowRecord>(Row, First,
                                          static_cast<uint16_t>(End > First ? End - 1 : First),
                                          Height & 0x7FFF, XF & 0x0FFF);
    // The options are single bits: 0x60, for example, means hidden with a custom height.
    R->SetHidden(Options & 0x20);
    R->SetCustomHeight(Options & 0x40);
    R->SetFormatted(Options & 0x80);
    Sheet.GetRows().Add(std::move(R));
  }

  // COLINFO ranges become one item per column; a range's end past the last column
  // (some writers close the sheet with column 256) stops at the last.
  static void ReadColInfo(TWorkSheet& Sheet, TBiffCursor& C, const TRecord& Record) {
    const uint16_t First = C.U16(), Last = C.U16(), Width = C.U16(), XF = C.U16(),
                   Options = C.U16();
    if (Last < First) C.Fail("ends before it starts");
    CheckColumn(First, Record);
    // Only the start was checked, since the end is cut here: 3 to 256 gives columns 3 to 255. Add
    // returns the item a column already has, so a later range overwrites an earlier one.
    for (uint32_t Col = First; Col <= std::min<uint32_t>(Last, XlsMaxCols - 1); ++Col) {
      TColInfo* Info = Sheet.GetColInfo().Add(static_cast<uint16_t>(Col));
      Info->Width = Width;
      Info->XF = XF;
      Info->Hidden = Options & 0x01;
    }
  }

  static void ReadDimensions(TWorkSheet& Sheet, TBiffCursor& C, const TRecord& Record) {
    const uint32_t FirstRow = C.U32(), EndRow = C.U32();
    const uint16_t FirstCol = C.U16(), EndCol = C.U16();
    if (EndRow > XlsMaxRows)
      Damaged("the sheet claims " + std::to_string(EndRow) +
              " rows, more than the 65,536 a sheet holds");
    if (EndCol > XlsMaxCols)
      Damaged("the sheet claims " + std::to_string(EndCol) +
              " columns, more than the 256 a sheet holds");
    // Ends are exclusive in the file and inclusive in the record: rows 0 and 10 become 0 to 9.
    // Empty ranges are split off first, as an end of 0 would wrap when 1 is taken off.
    if (EndRow <= FirstRow || EndCol <= FirstCol)
      Sheet.SetDimensions(TDimensionsRecord::MakeEmpty());
    else
      Sheet.SetDimensions(std::make_unique<TDimensionsRecord>(FirstRow, EndRow - 1, FirstCol,
                                                              static_cast<uint16_t>(EndCol - 1)));
    (void)Record;
  }

  static void ReadMerged(TWorkSheet& Sheet, TBiffCursor& C, const TRecord& Record) {
    const uint16_t Count = C.U16();
    // A range takes 8 bytes. The whole list is checked before any range is added; bytes beyond it
    // are ignored.
    if (C.Remaining() < size_t{Count} * 8)
      C.Fail("announces " + std::to_string(Count) + " ranges it does not hold");
    for (uint16_t I = 0; I < Count; ++I) {
      const uint16_t FirstRow = C.U16(), LastRow = C.U16(), FirstCol = C.U16(), LastCol = C.U16();
      if (FirstRow > LastRow || FirstCol > LastCol)
        C.Fail("holds a range that ends before it starts");
      // The first column is not above the last, so one check covers both.
      CheckColumn(LastCol, Record);
      Sheet.GetMergedCells().AddRange(FirstRow, LastRow, FirstCol, LastCol);
    }
  }
};

} // namespace

void TWorkbook::LoadFromStream(TStream& S) {
  // A negative remainder is taken as 0, since the cast to size_t would turn it into a huge size.
  // Data must live until LoadFromBytes returns, because the scanner reads it through views.
  std::string Data(static_cast<size_t>(std::max<int64_t>(0, S.Remaining())), '\0');
  S.ReadBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  LoadFromBytes(Data);
}

void TWorkbook::LoadFromBytes(std::string_view Data) {
  auto Globals = std::make_unique<TWorkbookGlobals>();
  auto Sheets = std::make_unique<TWorkSheetList>();
  TWorkbookReader(Data, *Globals, *Sheets).Read();
  // Reached only when Read has not thrown, and moving the pointers cannot throw, so globals and
  // sheets change together. References and pointers taken from the old globals or sheets are
  // dangling from here on.
  FGlobals = std::move(Globals);
  FSheets = std::move(Sheets);
}

} // namespace orvi::xls
