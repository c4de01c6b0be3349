/*
 * Turns grid records into bytes and back, as a sequence of little-endian identifier and size
 * words, each pair followed by its payload. A record owns its payload, in an inline buffer or on
 * the heap, and the record kinds place their fields at fixed offsets in it. TQdWriter gathers
 * output in a buffer, and bytes reach the stream when it is flushed. TQdReader takes a header
 * first, then creates the matching record, fills it, checks it and gives it its row base. Rows are
 * stored as 16-bit words, so writer and reader each carry a current row base that must stay in
 * step through the stream.
 */
#include "grid/file/Qdgridrecords.h"

#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PoolMemory.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdDataRecord, TObject)
ORVI_IMPLEMENT_CLASS(TQdBOFRecord, TQdDataRecord)
ORVI_IMPLEMENT_CLASS(TQdEOFRecord, TQdDataRecord)
ORVI_IMPLEMENT_CLASS(TQdRowIndexedRecord, TQdDataRecord)
ORVI_IMPLEMENT_CLASS(TQdBaseRowColRecord, TQdRowIndexedRecord)
ORVI_IMPLEMENT_CLASS(TQdCellRecord, TQdBaseRowColRecord)
ORVI_IMPLEMENT_CLASS(TQdBlankRecord, TQdCellRecord)
ORVI_IMPLEMENT_CLASS(TQdNumberRecord, TQdCellRecord)
ORVI_IMPLEMENT_CLASS(TQdLabelRecord, TQdCellRecord)
ORVI_IMPLEMENT_CLASS(TQdRowRecord, TQdRowIndexedRecord)
ORVI_IMPLEMENT_CLASS(TQdRowBaseRecord, TQdDataRecord)
ORVI_IMPLEMENT_CLASS(TQdDimensionsRecord, TQdDataRecord)
ORVI_IMPLEMENT_CLASS(TQdColInfoRecord, TQdDataRecord)
ORVI_IMPLEMENT_CLASS(TQdDefaultRowHeightRecord, TQdDataRecord)
ORVI_IMPLEMENT_CLASS(TQdXFRecord, TQdDataRecord)
ORVI_IMPLEMENT_CLASS(TQdFontRecord, TQdDataRecord)
ORVI_IMPLEMENT_CLASS(TQdCellRangesRecord, TQdDataRecord)
ORVI_IMPLEMENT_CLASS(TQdMergedCellsRecord, TQdCellRangesRecord)
ORVI_IMPLEMENT_CLASS(TQdImageRecord, TQdDataRecord)

namespace {
// The four helpers work byte by byte, so the file is little-endian on every host: 0x1234 is stored
// as 34 12.
void PutWord(uint8_t* P, uint16_t V) {
  P[0] = static_cast<uint8_t>(V);
  P[1] = static_cast<uint8_t>(V >> 8);
}
void PutCardinal(uint8_t* P, uint32_t V) {
  for (int I = 0; I < 4; ++I) P[I] = static_cast<uint8_t>(V >> (8 * I));
}
uint16_t GetWord(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }
uint32_t GetCardinal(const uint8_t* P) {
  return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) |
         (static_cast<uint32_t>(P[2]) << 16) | (static_cast<uint32_t>(P[3]) << 24);
}

// A row word spans 0 to 65535, so row bases are multiples of 65536.
constexpr int32_t RowBaseStep = 0x10000;
} // namespace

void QdFilerError(const std::string& Text) { throw EQdFileError(Text); }

void QdFilerError(const char* Pattern, int64_t Arg) { throw EQdFileError(Format(Pattern, Arg)); }

// The offset travels in the exception beside the text, so a caller can tell where the bad record
// stood.
void QdRecordError(uint16_t Id, int64_t Offset) {
  throw EQdFileError(Format(GridConsts::ErrWrongFileRecord, Id), Offset);
}

// --- TQdXFData ---

void TQdXFData::ToBytes(uint8_t* B) const {
  // Bytes 57 to 59 and 72 to 74 belong to no field. Clearing them first gives equal styles equal
  // bytes, which the bytewise IsEqual needs.
  std::memset(B, 0, Size);
  PutWord(B, FontIndex);
  PutWord(B + 2, FormatIndex);
  // Ten colors of four bytes fill 4 to 43, so the ten border style bytes start at 44. FromBytes
  // must use the same offsets.
  for (int I = 0; I < 10; ++I) PutCardinal(B + 4 + 4 * I, static_cast<uint32_t>(BorderColors[I]));
  std::memcpy(B + 44, BorderStyles, 10);
  B[54] = HorzAlign;
  B[55] = VertAlign;
  B[56] = Options;
  PutCardinal(B + 60, static_cast<uint32_t>(Pattern));
  PutCardinal(B + 64, static_cast<uint32_t>(BgColor));
  PutCardinal(B + 68, static_cast<uint32_t>(FontColor));
  B[75] = UsedAttribs;
}

TQdXFData TQdXFData::FromBytes(const uint8_t* B) {
  TQdXFData D;
  D.FontIndex = GetWord(B);
  D.FormatIndex = GetWord(B + 2);
  for (int I = 0; I < 10; ++I) D.BorderColors[I] = static_cast<TColor>(GetCardinal(B + 4 + 4 * I));
  std::memcpy(D.BorderStyles, B + 44, 10);
  D.HorzAlign = B[54];
  D.VertAlign = B[55];
  D.Options = B[56];
  D.Pattern = static_cast<int32_t>(GetCardinal(B + 60));
  D.BgColor = static_cast<TColor>(GetCardinal(B + 64));
  D.FontColor = static_cast<TColor>(GetCardinal(B + 68));
  D.UsedAttribs = B[75];
  return D;
}

// --- TQdDataRecord ---

TQdDataRecord::TQdDataRecord(uint16_t AId, int32_t ASize) : FId(AId) { SetDataSize(ASize); }

TQdDataRecord::~TQdDataRecord() {
  // FInline is part of the object itself; only a payload outside it came from malloc or realloc.
  if (FData != FInline) std::free(FData);
}

// Resizes the payload, keeping the common prefix and zeroing what is added: growing from 6 to 10
// bytes keeps 0 to 5 and clears 6 to 9. A negative size counts as 0, which leaves a null data
// pointer. Pointers taken from GetData before a change of size may no longer be valid.
void TQdDataRecord::SetDataSize(int32_t N) {
  N = std::max(N, 0);
  if (N == FSize) return;
  int32_t Kept = std::min(FSize, N);
  uint8_t* Old = FData;
  bool OldOnHeap = Old && Old != FInline;
  uint8_t* Target;
  if (N == 0) {
    Target = nullptr;
  } else if (N <= InlineSize) {
    Target = FInline;
  } else if (OldOnHeap) {
    Target = static_cast<uint8_t*>(std::realloc(Old, static_cast<size_t>(N)));
    // FData and FSize are still unchanged here, and a failed realloc leaves the old block alive,
    // so the record keeps its former payload.
    if (!Target) throw EOutOfMemory("Out of memory");
    Old = Target; // realloc kept the prefix and freed the old block
    OldOnHeap = false;
  } else {
    Target = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(N)));
    if (!Target) throw EOutOfMemory("Out of memory");
  }
  // Needed when the payload moves between inline and heap storage. Inline to inline has the same
  // address and skips the copy.
  if (Target && Target != Old && Kept > 0) std::memmove(Target, Old, static_cast<size_t>(Kept));
  if (N > Kept) std::memset(Target + Kept, 0, static_cast<size_t>(N - Kept));
  // The old block is released only now because the copy above still reads from it.
  if (OldOnHeap) std::free(Old);
  FData = Target;
  FSize = N;
}

void TQdDataRecord::Save(TQdWriter& Writer) const { Writer.WriteRecord(*this); }

// Compares payloads only; the identifiers are not looked at, so records of different kinds with
// the same bytes are equal.
bool TQdDataRecord::IsEqual(const TQdDataRecord& Other) const {
  return FSize == Other.FSize &&
         (FSize == 0 || std::memcmp(FData, Other.FData, static_cast<size_t>(FSize)) == 0);
}

// The base accepts any payload. Kinds with a size or count to verify override this, and ReadRecord
// calls it once the payload is in place.
void TQdDataRecord::CheckData() const {}

void TQdDataRecord::Invalid() const { QdRecordError(FId, FOffset); }

uint8_t TQdDataRecord::ReadByte(int32_t Offset) const {
  CheckRange(Offset, 1);
  return FData[Offset];
}

uint32_t TQdDataRecord::ReadCardinal(int32_t Offset) const {
  CheckRange(Offset, 4);
  return GetCardinal(FData + Offset);
}

void TQdDataRecord::Writebyte(int32_t Offset, uint8_t Value) {
  CheckRange(Offset, 1);
  FData[Offset] = Value;
}

void TQdDataRecord::WriteWord(int32_t Offset, uint16_t Value) {
  CheckRange(Offset, 2);
  PutWord(FData + Offset, Value);
}

void TQdDataRecord::WriteCardinal(int32_t Offset, uint32_t Value) {
  CheckRange(Offset, 4);
  PutCardinal(FData + Offset, Value);
}

void TQdDataRecord::Read(void* Buffer, int32_t Offset, int32_t Count) const {
  CheckRange(Offset, Count);
  // An empty record has a null FData, so a count of 0 must not reach memcpy.
  if (Count > 0) std::memcpy(Buffer, FData + Offset, static_cast<size_t>(Count));
}

void TQdDataRecord::Write(const void* Buffer, int32_t Offset, int32_t Count) {
  CheckRange(Offset, Count);
  if (Count > 0) std::memcpy(FData + Offset, Buffer, static_cast<size_t>(Count));
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PoolRecords = false; // let the sanitizer see every record's life
#else
constexpr bool PoolRecords = true;
#endif

// Blocks of one size, carved from chunks that live as long as the process. Each thread
// keeps its own free list, so no lock is taken; a block freed on another thread simply
// joins that thread's list.
class TRecordPool {
public:
  // A record class whose objects exceed 80 bytes bypasses the pool and uses the global operator
  // new.
  static constexpr size_t BlockSize = 80;
  // One refill takes 80 * 8192 = 655360 bytes.
  static constexpr size_t BlocksPerChunk = 8192;

  void* Allocate() {
    if (!FFree) Refill();
    void* Block = FFree;
    // A free block holds the pointer to the next free one in its own first bytes, so the list
    // needs no extra memory.
    FFree = *static_cast<void**>(FFree);
    return Block;
  }
  void Free(void* Block) {
    *static_cast<void**>(Block) = FFree;
    FFree = Block;
  }

private:
  void* FFree = nullptr;
  void Refill() {
    auto* Chunk = static_cast<char*>(AllocatePresentChunk(BlockSize * BlocksPerChunk));
    // Pushing from the last block down leaves the first on top, so a new chunk is handed out in
    // ascending address order.
    for (size_t I = BlocksPerChunk; I-- > 0;) Free(Chunk + I * BlockSize);
  }
};

TRecordPool& RecordPool() {
  thread_local TRecordPool Pool;
  return Pool;
}
} // namespace

void* TQdDataRecord::operator new(size_t Size) {
  if (PoolRecords && Size <= TRecordPool::BlockSize) return RecordPool().Allocate();
  return ::operator new(Size);
}

// The size test must match the one in operator new, or a block would go back to an allocator it
// did not come from.
void TQdDataRecord::operator delete(void* P, size_t Size) {
  if (!P) return;
  if (PoolRecords && Size <= TRecordPool::BlockSize)
    RecordPool().Free(P);
  else
    ::operator delete(P);
}

// --- the record kinds ---

TQdBOFRecord::TQdBOFRecord(uint16_t ABOFType, uint16_t AVersion) : TQdDataRecord(rtBOF, 16) {
  SetVersion(AVersion);
  SetBOFType(ABOFType);
}

// The reader sets its row base to 0 at every BOF record, so the writer must drop its own
// remembered base at the same point. Otherwise a needed row base record could be left out and the
// rows that follow would be read at the wrong place.
void TQdBOFRecord::Save(TQdWriter& Writer) const {
  Writer.ResetRowBase();
  TQdDataRecord::Save(Writer);
}

void TQdRowIndexedRecord::Save(TQdWriter& Writer) const {
  // The base has to precede the record, since the record's payload holds only the low 16 bits of
  // the row.
  Writer.WriteRowBase(FRowBase);
  TQdDataRecord::Save(Writer);
}

void TQdRowIndexedRecord::SetAbsoluteRow(int32_t Row) {
  // Splits the row into base and remainder: row 70000 gives base 65536 and row word 4464.
  FRowBase = Row & ~(RowBaseStep - 1);
  SetRow(static_cast<uint16_t>(Row - FRowBase));
}

TQdBlankRecord::TQdBlankRecord(int32_t ARow, uint16_t ACol, uint16_t AXF)
    : TQdCellRecord(TQdRecordHeader{rtBlank, 6}) {
  // Three words make up the 6 bytes: row, column and style. The number and label kinds put their
  // own data after them.
  SetAbsoluteRow(ARow);
  SetCol(ACol);
  SetXF(AXF);
}

TQdNumberRecord::TQdNumberRecord(int32_t ARow, uint16_t ACol, uint16_t AXF, double AValue)
    : TQdCellRecord(TQdRecordHeader{rtNumber, 14}) {
  SetAbsoluteRow(ARow);
  SetCol(ACol);
  SetXF(AXF);
  SetNumber(AValue);
}

double TQdNumberRecord::GetNumber() const {
  // NumberIn reads bytes 6 to 13 without checking, so the range is verified first.
  CheckRange(6, 8);
  return NumberIn(GetData());
}

double TQdNumberRecord::NumberIn(const uint8_t* Payload) {
  // The low half comes first: 1.0, with bits 0x3FF0000000000000, is stored as cardinal 0 at offset
  // 6 and 0x3FF00000 at offset 10. Copying the bits through memcpy avoids an aliasing violation.
  uint64_t Bits = GetCardinal(Payload + 6) | (static_cast<uint64_t>(GetCardinal(Payload + 10)) << 32);
  double V;
  std::memcpy(&V, &Bits, sizeof V);
  return V;
}

void TQdNumberRecord::SetNumber(double V) {
  uint64_t Bits;
  std::memcpy(&Bits, &V, sizeof Bits);
  WriteCardinal(6, static_cast<uint32_t>(Bits));
  WriteCardinal(10, static_cast<uint32_t>(Bits >> 32));
}

TQdLabelRecord::TQdLabelRecord(int32_t ARow, uint16_t ACol, uint16_t AXF, std::u16string_view AText)
    : TQdCellRecord(TQdRecordHeader{rtLabel, 8}) {
  SetAbsoluteRow(ARow);
  SetCol(ACol);
  SetXF(AXF);
  SetLabel(AText);
}

void TQdLabelRecord::CheckData() const {
  if (!Fits(GetData(), GetDataSize())) Invalid();
}

bool TQdLabelRecord::Fits(const uint8_t* Payload, int32_t Size) {
  // The size test comes first so that the length word at 6 can be read at all. A length of 3 needs
  // 8 + 2 * 3 = 14 bytes; a longer payload is accepted and its tail ignored.
  return Size >= 8 && 8 + 2 * static_cast<int32_t>(GetWord(Payload + 6)) <= Size;
}

std::u16string TQdLabelRecord::GetLabel() const {
  std::u16string Text;
  GetLabel(Text);
  return Text;
}

void TQdLabelRecord::GetLabel(std::u16string& Text) const {
  // LabelIn relies on the length word, so the text it announces must be known to lie within the
  // payload.
  CheckRange(8, 2 * static_cast<int32_t>(GetLength()));
  LabelIn(GetData(), Text);
}

void TQdLabelRecord::LabelIn(const uint8_t* Payload, std::u16string& Text) {
  int32_t N = GetWord(Payload + 6);
  // Resizing the caller's string lets one string serve many cells without allocating each time.
  Text.resize(static_cast<size_t>(N));
  const uint8_t* P = Payload + 8;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(Text.data(), P, 2 * static_cast<size_t>(N)); // the file's order already
  } else {
    for (int32_t I = 0; I < N; ++I)
      Text[static_cast<size_t>(I)] = static_cast<char16_t>(GetWord(P + 2 * I));
  }
}

void TQdLabelRecord::SetLabel(std::u16string_view Text) {
  // The limit counts UTF-16 units, so a character outside the basic plane counts as two. The test
  // precedes the resize, so a refused text leaves the old label in place.
  if (Text.size() > static_cast<size_t>(MaxLabelLength))
    QdFilerError(GridConsts::ErrRecordTooLarge, GetId());
  int32_t N = static_cast<int32_t>(Text.size());
  // The resize keeps the first bytes, so row, column and style survive a change of text.
  SetDataSize(8 + 2 * N);
  WriteWord(6, static_cast<uint16_t>(N));
  uint8_t* P = GetData() + 8;
  for (int32_t I = 0; I < N; ++I)
    PutWord(P + 2 * I, static_cast<uint16_t>(Text[static_cast<size_t>(I)]));
}

// The variant carries UTF-8 while the record stores UTF-16, so both directions convert.
void TQdLabelRecord::SetValue(const Variant& Value) { SetLabel(UTF8ToUTF16(Value.AsString())); }

Variant TQdLabelRecord::GetValue() const { return Variant(UTF16ToUTF8(GetLabel())); }

TQdRowRecord::TQdRowRecord(int32_t ARow, uint16_t AMinCol, uint16_t AMaxCol, uint16_t AHeight,
                           uint16_t AXF)
    : TQdRowIndexedRecord(rtRow, 16) {
  SetAbsoluteRow(ARow);
  SetMinCol(AMinCol);
  SetMaxCol(AMaxCol);
  SetHeight(AHeight);
  SetXF(AXF);
}

// The style word counts only when bit 0x0080 of word 12 is set; without it the row reports style
// 0. Only the low 12 bits are returned, so indexes up to 4095 read back unchanged.
uint16_t TQdRowRecord::GetXF() const { return (ReadWord(12) & 0x0080) ? ReadWord(14) & 0x0FFF : 0; }

void TQdRowRecord::SetXF(uint16_t V) {
  // The bits are merged in, so options already held in word 12 stay as they are.
  WriteWord(12, static_cast<uint16_t>(ReadWord(12) | 0x0180));
  WriteWord(14, V);
}

void TQdRowBaseRecord::CheckData() const {
  RequireSize(4);
  int32_t Base = GetBase();
  // A base is added to a 16-bit row word, so it must be a multiple of 65536: 131072 passes, 70000
  // does not. The sign needs its own test because -65536 also leaves no remainder.
  if (Base < 0 || Base % RowBaseStep != 0) Invalid();
}

TQdDimensionsRecord::TQdDimensionsRecord(int32_t AFirstRow, int32_t ALastRow, uint16_t AFirstCol,
                                         uint16_t ALastCol)
    : TQdDataRecord(rtDimensions, 14) {
  // The fields end at byte 11; the last two of the 14 bytes keep the zeros from allocation.
  WriteInteger(0, AFirstRow);
  WriteInteger(4, ALastRow);
  WriteWord(8, AFirstCol);
  WriteWord(10, ALastCol);
}

TQdColInfoRecord::TQdColInfoRecord(uint16_t AFirstCol, uint16_t ALastCol, uint16_t AXF,
                                   uint16_t AWidth, uint16_t AOption)
    : TQdDataRecord(rtColInfo, 12) {
  WriteWord(0, AFirstCol);
  WriteWord(2, ALastCol);
  // The payload holds width before style, the reverse of the constructor's parameter order.
  WriteWord(4, AWidth);
  WriteWord(6, AXF);
  WriteWord(8, AOption);
}

TQdDefaultRowHeightRecord::TQdDefaultRowHeightRecord(uint16_t AOption, uint16_t AHeight)
    : TQdDataRecord(rtDefaultRowHeight, 4) {
  WriteWord(0, AOption);
  WriteWord(2, AHeight);
}

TQdXFRecord::TQdXFRecord(const TQdXFData& Data) : TQdDataRecord(rtXF, TQdXFData::Size) {
  Data.ToBytes(GetData());
}

std::string TQdFontRecord::GetName() const {
  // The length byte may come from a file, so it is capped at the size of the name field.
  int32_t Length = std::min<int32_t>(ReadByte(7), MaxFontNameLength);
  return AnsiToUTF8(
      std::string_view(reinterpret_cast<const char*>(GetData() + 8), static_cast<size_t>(Length)));
}

void TQdFontRecord::SetName(const std::string& Name) {
  // Whole characters only, so that a double-byte character is never split.
  std::string Ansi;
  // Walks the UTF-8 text one character at a time: bytes of the form 10xxxxxx continue the
  // character begun at I.
  for (size_t I = 0; I < Name.size();) {
    size_t Next = I + 1;
    while (Next < Name.size() && (static_cast<uint8_t>(Name[Next]) & 0xC0) == 0x80) ++Next;
    std::string Char = UTF8ToAnsi(std::string_view(Name).substr(I, Next - I));
    // Stops at the first character that does not fit, so the stored name is always a prefix of the
    // full one.
    if (Ansi.size() + Char.size() > static_cast<size_t>(MaxFontNameLength)) break;
    Ansi += Char;
    I = Next;
  }
  // Clears the whole field, so the remains of a longer earlier name cannot make two equal fonts
  // differ byte for byte.
  std::memset(GetData() + 8, 0, static_cast<size_t>(MaxFontNameLength));
  Writebyte(7, static_cast<uint8_t>(Ansi.size()));
  Write(Ansi.data(), 8, static_cast<int32_t>(Ansi.size()));
}

void TQdCellRangesRecord::CheckData() const {
  RequireSize(2);
  // Each range takes four words after the count, so 3 ranges need 2 + 24 = 26 bytes. Extra bytes
  // are allowed.
  if (2 + 8 * static_cast<int32_t>(GetCount()) > GetDataSize()) Invalid();
}

TCellRangeData TQdCellRangesRecord::GetItems(int32_t Index) const {
  int32_t At = 2 + 8 * Index;
  CheckRange(At, 8);
  return {ReadWord(At), ReadWord(At + 2), ReadWord(At + 4), ReadWord(At + 6)};
}

// Both rows come before both columns here and in the payload, unlike MergeCell of the sheet, which
// takes a column and row pair for each corner.
void TQdCellRangesRecord::SetRange(int32_t Index, uint16_t FirstRow, uint16_t LastRow,
                                   uint16_t FirstCol, uint16_t LastCol) {
  int32_t At = 2 + 8 * Index;
  CheckRange(At, 8);
  WriteWord(At, FirstRow);
  WriteWord(At + 2, LastRow);
  WriteWord(At + 4, FirstCol);
  WriteWord(At + 6, LastCol);
}

void TQdCellRangesRecord::AddRange(uint16_t FirstRow, uint16_t LastRow, uint16_t FirstCol,
                                   uint16_t LastCol) {
  uint16_t Count = GetCount();
  // The payload must grow before SetRange, which checks the new slot against its size. With one
  // range present the second lands at offset 10.
  SetDataSize(2 + 8 * (Count + 1));
  WriteWord(0, static_cast<uint16_t>(Count + 1));
  SetRange(Count, FirstRow, LastRow, FirstCol, LastCol);
}

// The ACount ranges start out as zeros to be filled by SetRange; AddRange appends after them.
TQdMergedCellsRecord::TQdMergedCellsRecord(uint16_t ACount)
    : TQdCellRangesRecord(TQdRecordHeader{rtMergedCells, 2 + 8 * ACount}) {
  WriteWord(0, ACount);
}

// --- images ---

TQdImageRecord::TQdImageRecord(const std::string& AKey, TGraphic* Graphic)
    : TQdDataRecord(rtImage, 0) {
  uint16_t Kind = dynamic_cast<TBitmap*>(Graphic)      ? IMAGE_KIND_BITMAP
                  : dynamic_cast<TJPEGImage*>(Graphic) ? IMAGE_KIND_JPEG
                                                       : 0;
  // A null graphic, or one that is neither bitmap nor JPEG, leaves an empty record, for which
  // GetKey returns an empty string.
  if (!Kind) return;
  std::string Key = UTF8ToAnsi(AKey);
  TMemoryStream Picture;
  Graphic->SaveToStream(Picture);
  // Kind word, key length word, key, picture: a 5-byte key and a 100-byte picture make 109 bytes,
  // with the picture at offset 9. The sum is 64-bit so that it cannot wrap before the limit test.
  int64_t Size = 4 + static_cast<int64_t>(Key.size()) + Picture.GetSize();
  // Sized by the real picture so that the writer can refuse what a header cannot frame.
  if (Size > INT32_MAX || Key.size() > 0xFFFF) QdFilerError(GridConsts::ErrRecordTooLarge, rtImage);
  SetDataSize(static_cast<int32_t>(Size));
  WriteWord(0, Kind);
  WriteWord(2, static_cast<uint16_t>(Key.size()));
  Write(Key.data(), 4, static_cast<int32_t>(Key.size()));
  Write(Picture.Memory(), 4 + static_cast<int32_t>(Key.size()),
        static_cast<int32_t>(Picture.GetSize()));
}

std::string TQdImageRecord::GetKey() const {
  if (GetDataSize() < 4) return {};
  int32_t Length = ReadWord(2);
  // A key length that runs past the payload yields an empty key, not an error.
  if (4 + Length > GetDataSize()) return {};
  return AnsiToUTF8(
      std::string_view(reinterpret_cast<const char*>(GetData() + 4), static_cast<size_t>(Length)));
}

// Returns null for an unknown kind, for a record with no bytes after the key and for a picture the
// graphic class rejects with EInvalidGraphic. Other exceptions pass to the caller.
std::unique_ptr<TGraphic> TQdImageRecord::CreateGraph() const {
  uint16_t Kind = GetKind();
  if ((Kind != IMAGE_KIND_BITMAP && Kind != IMAGE_KIND_JPEG) || GetDataSize() < 4) return nullptr;
  int32_t Start = 4 + ReadWord(2);
  if (GetDataSize() <= Start) return nullptr;
  TMemoryStream Data;
  Data.WriteBuffer(GetData() + Start, GetDataSize() - Start);
  // Writing left the position at the end; loading has to start from the first byte.
  Data.SetPosition(0);
  std::unique_ptr<TGraphic> Graphic;
  if (Kind == IMAGE_KIND_BITMAP)
    Graphic = std::make_unique<TBitmap>();
  else
    Graphic = std::make_unique<TJPEGImage>();
  try {
    Graphic->LoadFromStream(Data);
  } catch (const EInvalidGraphic&) {
    return nullptr;
  }
  return Graphic;
}

// --- TQdWriter ---

namespace {
constexpr size_t StreamBufferSize = 64 * 1024;
}

TQdWriter::TQdWriter(TStream& Stream) : FStream(Stream) { FBuffer.reserve(StreamBufferSize); }

void TQdWriter::WriteRecord(const TQdDataRecord& Record) {
  // The header has a 16-bit size, so the check comes before the cast and before any byte of the
  // record is written.
  if (Record.GetDataSize() > MaxRecordDataSize)
    QdFilerError(GridConsts::ErrRecordTooLarge, Record.GetId());
  uint8_t Header[4];
  PutWord(Header, Record.GetId());
  PutWord(Header + 2, static_cast<uint16_t>(Record.GetDataSize()));
  WriteBuffer(Header, 4);
  if (Record.GetDataSize() > 0) WriteBuffer(Record.GetData(), Record.GetDataSize());
}

// For a caller that writes the payload itself: exactly Size bytes must follow, or the reader will
// take payload for a header.
void TQdWriter::WriteHeader(uint16_t Id, uint16_t Size) {
  WriteWord(Id);
  WriteWord(Size);
}

void TQdWriter::WriteWord(uint16_t Value) {
  uint8_t B[2];
  PutWord(B, Value);
  WriteBuffer(B, 2);
}

void TQdWriter::WriteCardinal(uint32_t Value) {
  uint8_t B[4];
  PutCardinal(B, Value);
  WriteBuffer(B, 4);
}

// Overwrites a value at an earlier position and returns to the end. The flush comes first so that
// the target bytes are in the stream and GetPosition gives the true end. The stream must be able
// to seek.
void TQdWriter::WriteCardinal(int64_t Position, uint32_t Value) {
  Flush();
  int64_t Here = FStream.GetPosition();
  FStream.SetPosition(Position);
  uint8_t B[4];
  PutCardinal(B, Value);
  FStream.WriteBuffer(B, 4);
  FStream.SetPosition(Here);
}

void TQdWriter::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count <= 0) return;
  // With 65000 bytes waiting, 1000 more would exceed 65536, so the buffer is flushed and then
  // takes them. A block of 65536 or more goes straight to the stream, after the flush so that the
  // order holds.
  if (FBuffer.size() + static_cast<size_t>(Count) > StreamBufferSize) {
    Flush();
    if (static_cast<size_t>(Count) >= StreamBufferSize) {
      FStream.WriteBuffer(Buffer, Count);
      return;
    }
  }
  const auto* P = static_cast<const uint8_t*>(Buffer);
  FBuffer.insert(FBuffer.end(), P, P + Count);
}

void TQdWriter::WriteRowBase(int32_t Base) {
  // A base record is written only on a change: going from row 65535 to row 65536 produces one, and
  // the next 65535 rows need none.
  if (Base == FRowBase) return;
  WriteRecord(TQdRowBaseRecord(Base));
  FRowBase = Base;
}

void TQdWriter::SetPosition(int64_t Position) {
  // Buffered bytes belong to the old position and must be written before the seek.
  Flush();
  FStream.SetPosition(Position);
}

void TQdWriter::Flush() {
  if (FBuffer.empty()) return;
  FStream.WriteBuffer(FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
  FBuffer.clear();
}

// --- TQdReader ---

TQdReader::TQdReader(TStream& Stream) : FStream(Stream) {}

// Returns fewer than Count bytes only when the stream yields no more; a short read from the stream
// just leads to another round.
int64_t TQdReader::ReadBytes(void* Buffer, int64_t Count) {
  auto* Out = static_cast<uint8_t*>(Buffer);
  int64_t Done = 0;
  while (Done < Count) {
    if (FNext == FBuffer.size()) {
      // Taken before the read moves the stream, so that a header found in the buffer can be given
      // its file offset.
      FBufferStart = FStream.GetPosition();
      FBuffer.resize(StreamBufferSize);
      int64_t Got = FStream.Read(FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
      FBuffer.resize(static_cast<size_t>(std::max<int64_t>(Got, 0)));
      FNext = 0;
      if (FBuffer.empty()) break;
    }
    size_t Take = std::min(FBuffer.size() - FNext, static_cast<size_t>(Count - Done));
    std::memcpy(Out + Done, FBuffer.data() + FNext, Take);
    FNext += Take;
    Done += static_cast<int64_t>(Take);
  }
  return Done;
}

void TQdReader::Skip(int64_t Count) {
  size_t Buffered = FBuffer.size() - FNext;
  // Within the buffer a skip only moves the index; a longer one seeks and discards the buffer.
  if (static_cast<size_t>(Count) <= Buffered) {
    FNext += static_cast<size_t>(Count);
    return;
  }
  int64_t Target = GetPosition() + Count;
  SetPosition(Target);
}

int64_t TQdReader::GetPosition() const {
  // The stream stands at the end of the buffered block, so unread bytes are subtracted: stream at
  // 65536 with 100 unread means position 65436.
  return FStream.GetPosition() - static_cast<int64_t>(FBuffer.size() - FNext);
}

void TQdReader::SetPosition(int64_t Position) {
  FStream.SetPosition(Position);
  FBuffer.clear();
  FNext = 0;
}

// Moves the stream itself to the reader's logical position, for code that goes on reading from it
// directly. With nothing unread the two already agree.
void TQdReader::Sync() {
  if (FNext != FBuffer.size()) SetPosition(GetPosition());
}

// The fast path: takes a header that lies wholly in the buffer. It returns false when fewer than
// four bytes are left, and also when a header is still pending.
bool TQdReader::ReadBufferedHeader() {
  if (FPending || FBuffer.size() - FNext < 4) return false;
  FRecordOffset = FBufferStart + static_cast<int64_t>(FNext);
  FId = GetWord(FBuffer.data() + FNext);
  FSize = GetWord(FBuffer.data() + FNext + 2);
  FNext += 4;
  FPending = true;
  return true;
}

bool TQdReader::ReadHeader(std::string_view ErrorText) {
  // A header whose payload was never taken is passed over here, so a caller may look at the
  // identifier and simply ask for the next one.
  if (FPending) {
    FPending = false;
    Skip(FSize);
  }
  if (ReadBufferedHeader()) return true;
  FRecordOffset = GetPosition();
  uint8_t Header[4];
  // One to three stray bytes count as the end of the stream, like none at all. A non-empty
  // ErrorText turns the end into an exception, an empty one into false.
  if (ReadBytes(Header, 4) != 4) {
    if (!ErrorText.empty()) QdFilerError(std::string(ErrorText));
    return false;
  }
  FId = GetWord(Header);
  FSize = GetWord(Header + 2);
  FPending = true;
  return true;
}

std::unique_ptr<TQdDataRecord> TQdReader::ReadRecord(std::string_view ErrorText) {
  // Uses a header already read by ReadHeader, else fetches the next. Null means the stream ended
  // and ErrorText was empty.
  if (!FPending && !ReadBufferedHeader() && !ReadHeader(ErrorText)) return nullptr;
  std::unique_ptr<TQdDataRecord> Record = CreateRecord();
  // Set before the checks, so that an error from CheckData names the right place in the file.
  Record->SetOffset(FRecordOffset);
  ReadPayload(Record->GetData(), ErrorText);
  // Must precede TrackRowBase, which would otherwise take over a row base that was never verified.
  Record->CheckData();
  TrackRowBase(*Record);
  return Record;
}

// Buffer must have room for the FSize bytes of the pending header. An empty payload takes the
// first branch, where Buffer may be null.
void TQdReader::ReadPayload(uint8_t* Buffer, std::string_view ErrorText) {
  FPending = false;
  if (FBuffer.size() - FNext >= FSize) { // the common case: the payload is buffered
    if (FSize) std::memcpy(Buffer, FBuffer.data() + FNext, FSize);
    FNext += FSize;
  } else if (int64_t Got = std::max<int64_t>(ReadBytes(Buffer, FSize), 0); Got != FSize) {
    if (!ErrorText.empty()) QdFilerError(std::string(ErrorText));
    std::memset(Buffer + Got, 0, static_cast<size_t>(FSize - Got)); // the missing bytes are zero
  }
}

// Keeps the reader's base in step with the records passing by and stamps it on row and cell
// records. The casts rely on CreateRecord having built the matching class for each identifier.
void TQdReader::TrackRowBase(TQdDataRecord& Record) {
  switch (Record.GetId()) {
  case rtBOF:
    FRowBase = 0;
    break;
  case rtRowBase:
    FRowBase = static_cast<TQdRowBaseRecord&>(Record).GetBase();
    break;
  case rtRow:
  case rtBlank:
  case rtNumber:
  case rtLabel:
    static_cast<TQdRowIndexedRecord&>(Record).SetRowBase(FRowBase);
    break;
  default:
    break;
  }
}

// Passes over the pending record or, if none is pending, the next one. The payload is neither
// checked nor shown to TrackRowBase, so the current row base stays as it was.
void TQdReader::SkipRecord(std::string_view ErrorText) {
  if (!FPending && !ReadHeader(ErrorText)) return;
  FPending = false;
  Skip(FSize);
}

// Each record is made with the size from the file, not the usual size of its kind, because
// ReadPayload fills exactly that many bytes. A new kind needs a case here, and one in TrackRowBase
// too if it stores a row.
std::unique_ptr<TQdDataRecord> TQdReader::CreateRecord() const {
  const TQdRecordHeader Header{FId, FSize};
  switch (FId) {
  case rtBOF:
    return std::make_unique<TQdBOFRecord>(Header);
  case rtEOF:
    return std::make_unique<TQdEOFRecord>(Header);
  case rtDimensions:
    return std::make_unique<TQdDimensionsRecord>(Header);
  case rtRow:
    return std::make_unique<TQdRowRecord>(Header);
  case rtBlank:
    return std::make_unique<TQdBlankRecord>(Header);
  case rtNumber:
    return std::make_unique<TQdNumberRecord>(Header);
  case rtLabel:
    return std::make_unique<TQdLabelRecord>(Header);
  case rtColInfo:
    return std::make_unique<TQdColInfoRecord>(Header);
  case rtDefaultRowHeight:
    return std::make_unique<TQdDefaultRowHeightRecord>(Header);
  case rtXF:
    return std::make_unique<TQdXFRecord>(Header);
  case rtFont:
    return std::make_unique<TQdFontRecord>(Header);
  case rtMergedCells:
    return std::make_unique<TQdMergedCellsRecord>(Header);
  case rtImage:
    return std::make_unique<TQdImageRecord>(Header);
  case rtRowBase:
    return std::make_unique<TQdRowBaseRecord>(Header);
  default:
    // An unfamiliar identifier becomes a plain record with its raw bytes, so reading can go on
    // past it.
    return std::make_unique<TQdDataRecord>(Header);
  }
}

} // namespace orvi
