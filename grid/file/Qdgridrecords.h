// The record stream of the native grid file.
//
// A file is a flat sequence of records: a 4-byte header (u16 identifier, u16 payload
// length), then exactly that many payload bytes, little-endian, no padding. Text in
// cell records is UTF-16LE with a count of code units; font names and image keys are
// ANSI (the platform's code page setting). Every record kind has a class that gives
// typed access to its payload; the reader creates the class by identifier and checks
// the payload against the kind's fixed fields before handing it out, so no accessor
// ever reads past a payload's end.
//
// The reader and the writer buffer their stream: the writer's bytes reach the stream
// at Flush, and the reader leaves the stream at its logical position at Sync.
//
// Row fields are 16 bits wide. Rows from 65,536 on are written after a row-base record
// whose base the following ROW and cell records count from; the writer emits one when
// a record's base differs from the current one, the reader gives each record the base
// in force, and a BOF record starts every substream at base 0. Grids of fewer rows
// never contain one, so their files are exactly those of the plain layout.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvi {

class TGraphic;
class TQdWriter;

// Record identifiers.
inline constexpr uint16_t rtTerminator = 0x0000;
inline constexpr uint16_t rtBOF = 0x0809;
inline constexpr uint16_t rtEOF = 0x000A;
inline constexpr uint16_t rtDimensions = 0x0200;
inline constexpr uint16_t rtBlank = 0x0201;
inline constexpr uint16_t rtNumber = 0x0203;
inline constexpr uint16_t rtLabel = 0x0204;
inline constexpr uint16_t rtRow = 0x0208;
inline constexpr uint16_t rtColInfo = 0x007D;
inline constexpr uint16_t rtDefaultRowHeight = 0x0225;
inline constexpr uint16_t rtXF = 0x00E0;
inline constexpr uint16_t rtFont = 0x0031;
inline constexpr uint16_t rtMergedCells = 0x00E5;
inline constexpr uint16_t rtImage = 0x2000;
// Rows from 65,536 on: the row fields of the ROW and cell records that follow are
// counted from this record's base row.
inline constexpr uint16_t rtRowBase = 0x2001;

// BOF types and the version word written into every BOF record.
inline constexpr uint16_t BOF_WORKBOOK_GLOBALS = 0x0005;
inline constexpr uint16_t BOF_SHEET = 0x0010;
inline constexpr uint16_t BOF_CHART = 0x0020;
inline constexpr uint16_t BOF_VERSION = 0x0600;

// Kinds of image records.
inline constexpr uint16_t IMAGE_KIND_BITMAP = 1;
inline constexpr uint16_t IMAGE_KIND_JPEG = 2;

inline constexpr int32_t MaxRecordDataSize = 0xFFFF;
inline constexpr int32_t MaxLabelLength = (MaxRecordDataSize - 8) / 2; // 32763 code units
inline constexpr int32_t MaxRowStyleIndex = 0x0FFF;
inline constexpr int32_t MaxFontNameLength = 31; // bytes of ANSI text

// Width of a text's length prefix, in bytes (1 or 2); cell labels use 2.
using TQdStrLenSize = uint8_t;

// The file form of one cell style: the 76 bytes of an XF record.
struct TQdXFData {
  uint16_t FontIndex = 0; // 0 is the grid's own font
  uint16_t FormatIndex = 0;
  TColor BorderColors[10] = {};
  uint8_t BorderStyles[10] = {};
  uint8_t HorzAlign = 0;
  uint8_t VertAlign = 0;
  uint8_t Options = 0;
  int32_t Pattern = 0;
  TColor BgColor = 0;
  TColor FontColor = 0;
  uint8_t UsedAttribs = 0;

  static constexpr int32_t Size = 76;
  void ToBytes(uint8_t* Bytes) const;
  static TQdXFData FromBytes(const uint8_t* Bytes);
};

// One merged range as stored: four words, rows and columns inclusive.
struct TCellRangeData {
  uint16_t FirstRow = 0;
  uint16_t LastRow = 0;
  uint16_t FirstCol = 0;
  uint16_t LastCol = 0;
};

// A native file that cannot be read or written. The message is the filer's text; a
// program acts on the rest: the file (empty for a plain stream) and the offset of the
// record at fault (-1 when no record is, as for a grid the format cannot hold).
class EQdFileError : public Exception {
public:
  explicit EQdFileError(std::string Message, int64_t AOffset = -1)
      : Exception(std::move(Message)), FOffset(AOffset) {}
  const std::string& FileName() const { return FFileName; }
  int64_t Offset() const { return FOffset; }
  void SetFileName(std::string Name) { FFileName = std::move(Name); }
  void SetOffset(int64_t Value) { FOffset = Value; }

private:
  std::string FFileName;
  int64_t FOffset;
};

// Raises EQdFileError with Text, or with Format filled in.
[[noreturn]] void QdFilerError(const std::string& Text);
[[noreturn]] void QdFilerError(const char* Format, int64_t Arg);
// ErrWrongFileRecord for a record of kind Id that starts at Offset in its stream.
[[noreturn]] void QdRecordError(uint16_t Id, int64_t Offset);

// What a header says: the reader builds each record from it.
struct TQdRecordHeader {
  uint16_t Id = 0;
  int32_t Size = 0;
};

class TQdDataRecord : public TObject {
  ORVI_CLASS(TQdDataRecord)
public:
  // A zero-filled payload of ASize bytes (none below 1).
  TQdDataRecord(uint16_t AId, int32_t ASize);
  // The reading constructor of every kind: a zero-filled payload of the header's size.
  explicit TQdDataRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header.Id, Header.Size) {}
  ~TQdDataRecord() override;
  TQdDataRecord(const TQdDataRecord&) = delete;
  TQdDataRecord& operator=(const TQdDataRecord&) = delete;

  uint16_t GetId() const { return FId; }
  // Where the record starts in the stream it was read from (-1 for a new one).
  int64_t GetOffset() const { return FOffset; }
  void SetOffset(int64_t Value) { FOffset = Value; }
  int32_t GetDataSize() const { return FSize; }
  uint8_t* GetData() { return FData; }
  const uint8_t* GetData() const { return FData; }

  virtual void Save(TQdWriter& Writer) const;
  // Same payload length and bytes.
  virtual bool IsEqual(const TQdDataRecord& Other) const;
  // Refuses (ErrWrongFileRecord) a payload too short for the kind's fields; the reader
  // calls it once the payload is in.
  virtual void CheckData() const;

  // Payload access at a byte offset; an access past the end raises ErrWrongFileRecord.
  uint8_t ReadByte(int32_t Offset) const;
  uint16_t ReadWord(int32_t Offset) const { // inline: millions of cells read their fields
    CheckRange(Offset, 2);
    return static_cast<uint16_t>(FData[Offset] | FData[Offset + 1] << 8);
  }
  uint32_t ReadCardinal(int32_t Offset) const;
  int32_t ReadInteger(int32_t Offset) const { return static_cast<int32_t>(ReadCardinal(Offset)); }
  void Writebyte(int32_t Offset, uint8_t Value);
  void WriteWord(int32_t Offset, uint16_t Value);
  void WriteCardinal(int32_t Offset, uint32_t Value);
  void WriteInteger(int32_t Offset, int32_t Value) {
    WriteCardinal(Offset, static_cast<uint32_t>(Value));
  }
  void Read(void* Buffer, int32_t Offset, int32_t Count) const;
  void Write(const void* Buffer, int32_t Offset, int32_t Count);
  // Resizes the payload keeping its prefix; new bytes are zero.
  void SetDataSize(int32_t N);

  // A file holds millions of small records: they come from a pool of equal blocks
  // that is kept and reused (the global heap for larger classes and sanitizer builds).
  static void* operator new(size_t Size);
  static void operator delete(void* P, size_t Size);

protected:
  [[noreturn]] void Invalid() const;
  void CheckRange(int32_t Offset, int32_t Count) const {
    if (Offset < 0 || Count < 0 || Offset > FSize - Count) Invalid();
  }
  void RequireSize(int32_t MinSize) const {
    if (FSize < MinSize) Invalid();
  }

private:
  // Small payloads (most cell records) live in the record itself.
  static constexpr int32_t InlineSize = 40;
  uint8_t* FData = nullptr;
  int64_t FOffset = -1;
  int32_t FSize = 0;
  uint16_t FId;
  uint8_t FInline[InlineSize];
};

class TQdBOFRecord : public TQdDataRecord {
  ORVI_CLASS(TQdBOFRecord)
public:
  explicit TQdBOFRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header) {}
  TQdBOFRecord(uint16_t ABOFType, uint16_t AVersion);
  void CheckData() const override { RequireSize(16); }
  void Save(TQdWriter& Writer) const override;
  uint16_t GetVersion() const { return ReadWord(0); }
  void SetVersion(uint16_t V) { WriteWord(0, V); }
  uint16_t GetBOFType() const { return ReadWord(2); }
  void SetBOFType(uint16_t V) { WriteWord(2, V); }
};

class TQdEOFRecord : public TQdDataRecord {
  ORVI_CLASS(TQdEOFRecord)
public:
  explicit TQdEOFRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header) {}
  TQdEOFRecord() : TQdDataRecord(rtEOF, 0) {}
};

// Records whose payload starts with a row word. RowBase is not part of the payload: it
// is the base row of the stream position the record was read at or is written at.
class TQdRowIndexedRecord : public TQdDataRecord {
  ORVI_CLASS(TQdRowIndexedRecord)
public:
  using TQdDataRecord::TQdDataRecord;
  // The row base goes ahead of the record when the writer's base differs.
  void Save(TQdWriter& Writer) const override;
  uint16_t GetRow() const { return ReadWord(0); }
  void SetRow(uint16_t V) { WriteWord(0, V); }
  int32_t GetRowBase() const { return FRowBase; }
  void SetRowBase(int32_t V) { FRowBase = V; }
  int32_t GetAbsoluteRow() const { return FRowBase + GetRow(); }
  // Sets RowBase and Row from a row index of any size.
  void SetAbsoluteRow(int32_t Row);

private:
  int32_t FRowBase = 0;
};

// Records that start with a row and a column word.
class TQdBaseRowColRecord : public TQdRowIndexedRecord {
  ORVI_CLASS(TQdBaseRowColRecord)
public:
  explicit TQdBaseRowColRecord(const TQdRecordHeader& Header) : TQdRowIndexedRecord(Header) {}
  void CheckData() const override { RequireSize(4); }
  uint16_t GetCol() const { return ReadWord(2); }
  void SetCol(uint16_t V) { WriteWord(2, V); }
};

class TQdCellRecord : public TQdBaseRowColRecord {
  ORVI_CLASS(TQdCellRecord)
public:
  explicit TQdCellRecord(const TQdRecordHeader& Header) : TQdBaseRowColRecord(Header) {}
  // Row, column and style index.
  static constexpr int32_t MinSize = 6;
  void CheckData() const override { RequireSize(MinSize); }
  uint16_t GetXF() const { return ReadWord(4); }
  void SetXF(uint16_t V) { WriteWord(4, V); }
  virtual void SetValue(const Variant& Value) {}
  // The cell's value: unassigned for a blank.
  virtual Variant GetValue() const { return Variant(); }
};

class TQdBlankRecord : public TQdCellRecord {
  ORVI_CLASS(TQdBlankRecord)
public:
  explicit TQdBlankRecord(const TQdRecordHeader& Header) : TQdCellRecord(Header) {}
  TQdBlankRecord(int32_t ARow, uint16_t ACol, uint16_t AXF);
};

// A number cell: row, column, style index, then the value as an IEEE double.
class TQdNumberRecord : public TQdCellRecord {
  ORVI_CLASS(TQdNumberRecord)
public:
  explicit TQdNumberRecord(const TQdRecordHeader& Header) : TQdCellRecord(Header) {}
  TQdNumberRecord(int32_t ARow, uint16_t ACol, uint16_t AXF, double AValue);
  static constexpr int32_t MinSize = 14;
  void CheckData() const override { RequireSize(MinSize); }
  double GetNumber() const;
  // The value in a payload of at least MinSize bytes.
  static double NumberIn(const uint8_t* Payload);
  void SetNumber(double V);
  void SetValue(const Variant& Value) override { SetNumber(Value.AsDouble()); }
  Variant GetValue() const override { return Variant(GetNumber()); }
};

class TQdLabelRecord : public TQdCellRecord {
  ORVI_CLASS(TQdLabelRecord)
public:
  explicit TQdLabelRecord(const TQdRecordHeader& Header) : TQdCellRecord(Header) {}
  TQdLabelRecord(int32_t ARow, uint16_t ACol, uint16_t AXF, std::u16string_view AText);
  // Also refuses a length word that claims more code units than the payload holds.
  void CheckData() const override;
  // The test of CheckData on a payload of Size bytes.
  static bool Fits(const uint8_t* Payload, int32_t Size);
  uint16_t GetLength() const { return ReadWord(6); }
  std::u16string GetLabel() const;
  // The same into Text, reusing its storage.
  void GetLabel(std::u16string& Text) const;
  // The text of a payload that Fits.
  static void LabelIn(const uint8_t* Payload, std::u16string& Text);
  // Resizes the payload to 8 + 2n and stores the length and the text; ErrRecordTooLarge
  // beyond MaxLabelLength code units.
  void SetLabel(std::u16string_view Text);
  // The text as UTF-8.
  void SetValue(const Variant& Value) override;
  Variant GetValue() const override;
};

class TQdRowRecord : public TQdRowIndexedRecord {
  ORVI_CLASS(TQdRowRecord)
public:
  explicit TQdRowRecord(const TQdRecordHeader& Header) : TQdRowIndexedRecord(Header) {}
  TQdRowRecord(int32_t ARow, uint16_t AMinCol, uint16_t AMaxCol, uint16_t AHeight, uint16_t AXF);
  void CheckData() const override { RequireSize(16); }
  uint16_t GetMinCol() const { return ReadWord(2); }
  void SetMinCol(uint16_t V) { WriteWord(2, V); }
  uint16_t GetMaxCol() const { return ReadWord(4); }
  void SetMaxCol(uint16_t V) { WriteWord(4, V); }
  uint16_t GetHeight() const { return ReadWord(6) & 0x7FFF; }
  void SetHeight(uint16_t V) { WriteWord(6, V & 0x7FFF); }
  // 0 unless the option flags say the row has a style.
  uint16_t GetXF() const;
  void SetXF(uint16_t V);
};

class TQdRowBaseRecord : public TQdDataRecord {
  ORVI_CLASS(TQdRowBaseRecord)
public:
  explicit TQdRowBaseRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header) {}
  explicit TQdRowBaseRecord(int32_t ABase) : TQdDataRecord(rtRowBase, 4) { WriteInteger(0, ABase); }
  // A base is a non-negative multiple of 65,536.
  void CheckData() const override;
  int32_t GetBase() const { return ReadInteger(0); }
};

class TQdDimensionsRecord : public TQdDataRecord {
  ORVI_CLASS(TQdDimensionsRecord)
public:
  explicit TQdDimensionsRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header) {}
  TQdDimensionsRecord(int32_t AFirstRow, int32_t ALastRow, uint16_t AFirstCol, uint16_t ALastCol);
  void CheckData() const override { RequireSize(14); }
  int32_t GetFirstRow() const { return ReadInteger(0); }
  int32_t GetLastRow() const { return ReadInteger(4); }
  uint16_t GetFirstCol() const { return ReadWord(8); }
  uint16_t GetLastCol() const { return ReadWord(10); }
};

class TQdColInfoRecord : public TQdDataRecord {
  ORVI_CLASS(TQdColInfoRecord)
public:
  explicit TQdColInfoRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header) {}
  TQdColInfoRecord(uint16_t AFirstCol, uint16_t ALastCol, uint16_t AXF, uint16_t AWidth,
                   uint16_t AOption);
  void CheckData() const override { RequireSize(12); }
  uint16_t GetFirstCol() const { return ReadWord(0); }
  uint16_t GetLastCol() const { return ReadWord(2); }
  uint16_t GetWidth() const { return ReadWord(4); }
  uint16_t GetXF() const { return ReadWord(6); }
  uint16_t GetOption() const { return ReadWord(8); }
  uint8_t GetOutlineLevel() const { return static_cast<uint8_t>((GetOption() >> 8) & 0x07); }
};

class TQdDefaultRowHeightRecord : public TQdDataRecord {
  ORVI_CLASS(TQdDefaultRowHeightRecord)
public:
  explicit TQdDefaultRowHeightRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header) {}
  TQdDefaultRowHeightRecord(uint16_t AOption, uint16_t AHeight);
  void CheckData() const override { RequireSize(4); }
  uint16_t GetOption() const { return ReadWord(0); }
  uint16_t GetHeight() const { return ReadWord(2); }
};

class TQdXFRecord : public TQdDataRecord {
  ORVI_CLASS(TQdXFRecord)
public:
  explicit TQdXFRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header) {}
  explicit TQdXFRecord(const TQdXFData& Data);
  void CheckData() const override { RequireSize(TQdXFData::Size); }
  TQdXFData GetXFData() const { return TQdXFData::FromBytes(GetData()); }
};

class TQdFontRecord : public TQdDataRecord {
  ORVI_CLASS(TQdFontRecord)
public:
  explicit TQdFontRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header) {}
  TQdFontRecord() : TQdDataRecord(rtFont, 40) {}
  void CheckData() const override { RequireSize(40); }
  int32_t GetHeight() const { return ReadInteger(0); }
  void SetHeight(int32_t V) { WriteInteger(0, V); }
  uint8_t GetPitch() const { return ReadByte(4); }
  void SetPitch(uint8_t V) { Writebyte(4, V); }
  uint8_t GetStyle() const { return ReadByte(5); }
  void SetStyle(uint8_t V) { Writebyte(5, V); }
  uint8_t GetCharset() const { return ReadByte(6); }
  void SetCharset(uint8_t V) { Writebyte(6, V); }
  // UTF-8; stored as at most 31 bytes of ANSI text, cut between characters.
  std::string GetName() const;
  void SetName(const std::string& Name);
};

class TQdCellRangesRecord : public TQdDataRecord {
  ORVI_CLASS(TQdCellRangesRecord)
public:
  explicit TQdCellRangesRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header) {}
  // Also refuses a count that claims more ranges than the payload holds.
  void CheckData() const override;
  uint16_t GetCount() const { return ReadWord(0); }
  TCellRangeData GetItems(int32_t Index) const;
  void SetRange(int32_t Index, uint16_t FirstRow, uint16_t LastRow, uint16_t FirstCol,
                uint16_t LastCol);
  void AddRange(uint16_t FirstRow, uint16_t LastRow, uint16_t FirstCol, uint16_t LastCol);
};

class TQdMergedCellsRecord : public TQdCellRangesRecord {
  ORVI_CLASS(TQdMergedCellsRecord)
public:
  explicit TQdMergedCellsRecord(const TQdRecordHeader& Header) : TQdCellRangesRecord(Header) {}
  explicit TQdMergedCellsRecord(uint16_t ACount);
};

class TQdImageRecord : public TQdDataRecord {
  ORVI_CLASS(TQdImageRecord)
public:
  explicit TQdImageRecord(const TQdRecordHeader& Header) : TQdDataRecord(Header) {}
  // A bitmap or a JPEG image; no payload for nullptr or another class of picture.
  TQdImageRecord(const std::string& AKey, TGraphic* Graphic);
  uint16_t GetKind() const { return GetDataSize() >= 2 ? ReadWord(0) : 0; }
  // UTF-8; empty when the key's length runs past the payload.
  std::string GetKey() const;
  // Whether the payload fits the 16-bit length of one record.
  bool FitsOneRecord() const { return GetDataSize() <= MaxRecordDataSize; }
  // A new picture owned by the caller, or nullptr when the record holds none (no
  // payload, an unknown kind, no picture data after the key, or data that does not
  // decode).
  std::unique_ptr<TGraphic> CreateGraph() const;
};

class TQdWriter {
public:
  explicit TQdWriter(TStream& Stream);
  ~TQdWriter() = default;
  TQdWriter(const TQdWriter&) = delete;
  TQdWriter& operator=(const TQdWriter&) = delete;

  // Header and payload; ErrRecordTooLarge, before anything is written, for a payload
  // that a 16-bit length cannot frame.
  void WriteRecord(const TQdDataRecord& Record);
  void WriteHeader(uint16_t Id, uint16_t Size);
  void WriteByte(uint8_t Value) { WriteBuffer(&Value, 1); }
  void WriteWord(uint16_t Value);
  void WriteCardinal(uint32_t Value);
  // Patches 4 bytes at Position and returns to where the writer was.
  void WriteCardinal(int64_t Position, uint32_t Value);
  void WriteBuffer(const void* Buffer, int64_t Count);
  int64_t GetPosition() const {
    return FStream.GetPosition() + static_cast<int64_t>(FBuffer.size());
  }
  void SetPosition(int64_t Position);
  // Hands the buffered bytes to the stream.
  void Flush();
  // Writes a row-base record unless Base is already in force.
  void WriteRowBase(int32_t Base);
  // A new substream starts at base 0.
  void ResetRowBase() { FRowBase = 0; }

private:
  TStream& FStream;
  std::vector<uint8_t> FBuffer;
  int32_t FRowBase = 0;
};

class TQdReader {
public:
  explicit TQdReader(TStream& Stream);
  TQdReader(const TQdReader&) = delete;
  TQdReader& operator=(const TQdReader&) = delete;

  // Skips a pending payload, then reads a header. False at the end of the stream when
  // ErrorText is empty; otherwise the end raises ErrorText.
  bool ReadHeader(std::string_view ErrorText);
  // The next record, owned by the caller; nullptr at the end when ErrorText is empty.
  // A payload cut short by the end of the stream raises ErrorText (when empty, the
  // missing bytes stay zero); a payload too short for its kind raises
  // ErrWrongFileRecord. Records with a row get the row base in force.
  std::unique_ptr<TQdDataRecord> ReadRecord(std::string_view ErrorText);
  void SkipRecord(std::string_view ErrorText);
  // The pending record's payload (GetSize bytes) into Buffer without making a record; a
  // payload cut short as in ReadRecord.
  void ReadPayload(uint8_t* Buffer, std::string_view ErrorText);
  // The row base in force: the base of a row or cell record read now.
  int32_t GetRowBase() const { return FRowBase; }
  // Where the record being read starts (or the header that could not be read would).
  int64_t GetRecordOffset() const { return FRecordOffset; }
  // The object for the pending header's identifier, with a zero-filled payload.
  std::unique_ptr<TQdDataRecord> CreateRecord() const;
  uint16_t GetId() const { return FId; }
  uint16_t GetSize() const { return FSize; }
  bool GetPending() const { return FPending; }
  int64_t GetPosition() const;
  void SetPosition(int64_t Position);
  // The bytes from the reader's position to the end of the stream.
  int64_t GetRemaining() const { return FStream.GetSize() - GetPosition(); }
  // Leaves the stream at the reader's position (the reader reads ahead).
  void Sync();

private:
  TStream& FStream;
  std::vector<uint8_t> FBuffer;
  size_t FNext = 0;          // first unread byte of FBuffer
  int64_t FBufferStart = 0;  // stream position of FBuffer's first byte
  int64_t FRecordOffset = 0;
  int32_t FRowBase = 0;
  uint16_t FId = 0;
  uint16_t FSize = 0;
  bool FPending = false;

  // A header that lies wholly in the buffer, read without the general path; false when
  // it does not (or one is pending).
  bool ReadBufferedHeader();
  int64_t ReadBytes(void* Buffer, int64_t Count);
  void Skip(int64_t Count);
  void TrackRowBase(TQdDataRecord& Record);
};

} // namespace orvi
