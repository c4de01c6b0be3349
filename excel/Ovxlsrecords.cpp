/*
 * Turns cells, rows, fonts, formats, sheet settings and colours into the byte strings that make up
 * BIFF8 record bodies. A cell usually starts in MakeCellRecord, which picks a class by the value's
 * type; SetValue then converts later values to that class's kind or throws, and SaveBody appends
 * the fields in file order. The id from GetId and the body have to be framed together, and for
 * labels and formulas the choice of body decides which id fits. Number records pass through
 * EncodeRK to choose the short or the full form, and XF records keep their packed body as their
 * only state. The palette remembers which slots are taken, so indexes already in use must be
 * marked before new colours are requested.
 */
#include "excel/Ovxlsrecords.h"

#include "excel/Ovxlsbiff.h"
#include "platform/rtl/PoolMemory.h"
#include "platform/rtl/Strings.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace orvi::xls {

// Row and Col are zero-based and 64 bits wide, so a caller can check an address before narrowing
// it to the records' uint16_t fields. The message counts from one as a user does: Row 65536 is
// reported as "Row 65537".
void CheckXlsCellAddress(int64_t Row, int64_t Col) {
  if (Row < 0 || Row >= XlsMaxRows)
    throw EOvXlsError("Row " + std::to_string(Row + 1) +
                      " cannot be written to an xls file: a sheet holds 65,536 rows at most.");
  if (Col < 0 || Col >= XlsMaxCols)
    throw EOvXlsError("Column " + std::to_string(Col + 1) +
                      " cannot be written to an xls file: a sheet holds 256 columns at most.");
}

// ---- Cells ----

std::string TBaseRowColRecord::SaveCellHeader() const {
  std::string Body;
  PutU16(Body, FRow);
  PutU16(Body, FCol);
  PutU16(Body, FXF);
  return Body;
}

namespace {

// A number as text the way a user reads it back: the shortest form that gives the
// same double.
std::string NumberText(double V) {
  char Buffer[64];
  auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, V);
  return Error == std::errc() ? std::string(Buffer, End) : std::string();
}

// Text that is a number as a whole (spaces around allowed), in the C form.
bool TextNumber(const std::string& Text, double& V) {
  const std::string T = Trim(Text);
  if (T.empty()) return false;
  // from_chars ignores the locale and stops at the first character it cannot use, so the end
  // pointer must be compared as well: "12abc" parses 12 but is refused. A number out of double's
  // range comes back as an error and is refused too.
  auto [End, Error] = std::from_chars(T.data(), T.data() + T.size(), V);
  return Error == std::errc() && End == T.data() + T.size();
}

// What a number cell stores for Value.
double NumberOf(const Variant& Value, const char* Kind) {
  // Shared by the SetValue methods of the number records. It throws before they assign anything,
  // so a refused text leaves the old value in place.
  switch (Value.VarType()) {
  case varEmpty:
  case varNull:
    return 0;
  case varBoolean:
    return Value.AsBoolean() ? 1 : 0;
  case varString: {
    double V;
    if (TextNumber(Value.AsString(), V)) return V;
    throw EOvXlsError(std::string("A ") + Kind + " cell cannot hold the text \"" +
                      Value.AsString() + "\"; give the cell a text record instead.");
  }
  default:
    return Value.AsDouble();
  }
}

} // namespace

// The size alone picks the pool, which works because derived classes inherit this operator:
// TRKRecord adds no field to TNumberRecord and so shares its pool. A class of any other size goes
// to the global heap.
void* TCellRecord::operator new(size_t Size) {
  if (Size == sizeof(TBlankRecord)) return PooledNew<TBlankRecord>(Size);
  if (Size == sizeof(TNumberRecord)) return PooledNew<TNumberRecord>(Size);
  if (Size == sizeof(TLabelRecord)) return PooledNew<TLabelRecord>(Size);
  return ::operator new(Size);
}

// Must test the sizes in the same order as operator new, or a block would go back to a pool it did
// not come from. The virtual destructor makes Size that of the object's real class, even when it
// is deleted through a TCellRecord pointer.
void TCellRecord::operator delete(void* P, size_t Size) {
  if (Size == sizeof(TBlankRecord))
    PooledDelete<TBlankRecord>(P, Size);
  else if (Size == sizeof(TNumberRecord))
    PooledDelete<TNumberRecord>(P, Size);
  else if (Size == sizeof(TLabelRecord))
    PooledDelete<TLabelRecord>(P, Size);
  else
    ::operator delete(P);
}

// Types without a case of their own, dates among them, are stored through AsDouble as a TRKRecord,
// which then decides itself between RK and NUMBER. The caller checks the address first, since Row
// and Col are already narrowed here.
std::unique_ptr<TCellRecord> MakeCellRecord(uint16_t Row, uint16_t Col, uint16_t XF,
                                            const Variant& Value) {
  switch (Value.VarType()) {
  case varEmpty:
  case varNull:
    return std::make_unique<TBlankRecord>(Row, Col, XF);
  case varBoolean:
    return std::make_unique<TBoolErrRecord>(Row, Col, XF, Value.AsBoolean());
  case varString:
    return std::make_unique<TLabelRecord>(Row, Col, XF, Value.AsString());
  default:
    return std::make_unique<TRKRecord>(Row, Col, XF, Value.AsDouble());
  }
}

TBlankRecord::TBlankRecord(uint16_t Row, uint16_t Col, uint16_t XF)
    : TCellRecord(XlsId::Blank, Row, Col, XF) {}

void TBlankRecord::SetValue(const Variant& Value) {
  if (!VarIsClear(Value))
    throw EOvXlsError("An empty cell record cannot hold the value \"" + VarToStr(Value) +
                      "\"; give the cell a record of the value's kind instead.");
}

std::string TBlankRecord::SaveBody() const { return SaveCellHeader(); }

TNumberRecord::TNumberRecord(uint16_t Row, uint16_t Col, uint16_t XF, double Value)
    : TCellRecord(XlsId::Number, Row, Col, XF), FValue(Value) {}

void TNumberRecord::SetValue(const Variant& Value) { FValue = NumberOf(Value, "number"); }

std::string TNumberRecord::SaveBody() const {
  std::string Body = SaveCellHeader();
  PutDouble(Body, FValue);
  return Body;
}

// Tries four forms in turn and returns the first that is exact. The two low bits of an RK are
// flags: bit 1 marks a 30-bit integer instead of the top of a double, bit 0 says the stored number
// is to be divided by 100. On false RK is left unset, so callers must test the result before using
// it.
bool EncodeRK(double V, uint32_t& RK) {
  uint64_t Bits;
  std::memcpy(&Bits, &V, 8);
  // The top 30 bits of the double, the low 34 zero.
  if ((Bits & 0x3FFFFFFFFull) == 0) {
    // Bits 32 and 33 of the double are zero here, so both flags come out 0. For example 1.0 is
    // 0x3FF0000000000000 and becomes 0x3FF00000. Negative zero is also caught here and keeps its
    // sign, which the integer form would lose.
    RK = static_cast<uint32_t>(Bits >> 32) & ~3u;
    return true;
  }
  // A 30-bit integer, then the same two forms of V * 100.
  if (V == std::floor(V) && V >= -(1 << 29) && V < (1 << 29)) {
    // Reached by integers with too many significant bits for the first form. 1234567 becomes
    // 1234567 * 4 + 2 = 4938270. The range test before it, -536870912 to 536870911, keeps the cast
    // defined and the shift from losing bits.
    RK = (static_cast<uint32_t>(static_cast<int32_t>(V)) << 2) | 2;
    return true;
  }
  // V * 100 may miss the integer by a rounding step (1234567.89 * 100): the nearest
  // integer counts when dividing it by 100 gives V back.
  const double Hundred = V * 100;
  // For 12.34 the nearest integer is 1234, giving 1234 * 4 + 3 = 4939, and DecodeRK turns that
  // into 1234 / 100 = 12.34 again.
  const double Whole = std::nearbyint(Hundred);
  // A huge V can overflow to infinity when multiplied, and NaN stays NaN; both have to be kept
  // away from the cast to int32_t.
  if (std::isfinite(Hundred) && Whole >= -(1 << 29) && Whole < (1 << 29)) {
    const uint32_t Candidate = (static_cast<uint32_t>(static_cast<int32_t>(Whole)) << 2) | 3;
    // Rounding accepts numbers that are not whole hundredths, so decoding is the real test: 0.005
    // rounds to 0 here, decodes to 0 and is passed on to the next form.
    if (DecodeRK(Candidate) == V) {
      RK = Candidate;
      return true;
    }
  }
  // The last form keeps the top 30 bits of V * 100. 0.005 * 100 is 0.5, whose bits are
  // 0x3FE0000000000000, so the candidate is 0x3FE00001 and decodes to 0.5 / 100 = 0.005.
  std::memcpy(&Bits, &Hundred, 8);
  if (std::isfinite(Hundred) && (Bits & 0x3FFFFFFFFull) == 0) {
    const uint32_t Candidate = (static_cast<uint32_t>(Bits >> 32) & ~3u) | 1;
    if (DecodeRK(Candidate) == V) {
      RK = Candidate;
      return true;
    }
  }
  return false;
}

// The inverse of EncodeRK, which also calls it to verify its candidates; a change in the
// arithmetic here changes which numbers are stored as RK.
double DecodeRK(uint32_t RK) {
  double V;
  if (RK & 2) {
    // The shift is done on a signed value so that the sign bit is carried down and negative
    // integers survive.
    V = static_cast<double>(static_cast<int32_t>(RK) >> 2);
  } else {
    const uint64_t Bits = static_cast<uint64_t>(RK & ~3u) << 32;
    std::memcpy(&V, &Bits, 8);
  }
  // Divides by 100 and does not multiply by 0.01: 0.01 has no exact double, so a product could
  // miss the double nearest to the decimal number.
  return (RK & 1) ? V / 100 : V;
}

// The id depends on the value, not on the class: a number without an exact RK form makes this a
// NUMBER record. It has to be settled here because GetId may be read before SaveBody is called.
TRKRecord::TRKRecord(uint16_t Row, uint16_t Col, uint16_t XF, double Value)
    : TNumberRecord(XlsId::Rk, Row, Col, XF, Value) {
  uint32_t RK;
  FId = EncodeRK(FValue, RK) ? XlsId::Rk : XlsId::Number;
}

// The id is chosen again with every value; left stale, the header would announce RK's four-byte
// number over an eight-byte one, or the reverse.
void TRKRecord::SetValue(const Variant& Value) {
  FValue = NumberOf(Value, "number");
  uint32_t RK;
  FId = EncodeRK(FValue, RK) ? XlsId::Rk : XlsId::Number;
}

std::string TRKRecord::SaveBody() const {
  uint32_t RK;
  // Repeats the test that set FId instead of reading FId, so the body and the id agree as long as
  // both go through EncodeRK.
  if (!EncodeRK(FValue, RK)) return TNumberRecord::SaveBody();
  std::string Body = SaveCellHeader();
  PutU32(Body, RK);
  return Body;
}

TLabelRecord::TLabelRecord(uint16_t Row, uint16_t Col, uint16_t XF, const std::string& Text)
    : TCellRecord(XlsId::LabelSst, Row, Col, XF), FText(Text) {}
TLabelRecord::TLabelRecord(uint16_t Row, uint16_t Col, uint16_t XF, std::string&& Text)
    : TCellRecord(XlsId::LabelSst, Row, Col, XF), FText(std::move(Text)) {}

// Unlike the other plain cell records, a label refuses nothing itself: each type has a text form.
// An empty or null value leaves an empty text, not a blank record.
void TLabelRecord::SetValue(const Variant& Value) {
  switch (Value.VarType()) {
  case varEmpty:
  case varNull:
    FText.clear();
    break;
  case varBoolean:
    FText = Value.AsBoolean() ? "TRUE" : "FALSE";
    break;
  case varDouble:
  case varDate:
    // A date takes this path as well and becomes the text of its serial number, not a formatted
    // date.
    FText = NumberText(Value.AsDouble());
    break;
  default:
    FText = Value.AsString();
  }
}

// Fits the id this record reports, LabelSst. The index must be that of FText in the shared string
// table, which the caller keeps.
std::string TLabelRecord::SaveSstBody(uint32_t SstIndex) const {
  std::string Body = SaveCellHeader();
  PutU32(Body, SstIndex);
  return Body;
}

// This layout belongs under XlsId::Label, while GetId still says LabelSst, so a caller using this
// body has to write the other id in the header.
std::string TLabelRecord::SaveBody() const {
  std::string Body = SaveCellHeader();
  PutString(Body, FText, 2, "A cell's text");
  return Body;
}

TBoolErrRecord::TBoolErrRecord(uint16_t Row, uint16_t Col, uint16_t XF, bool Value)
    : TCellRecord(XlsId::BoolErr, Row, Col, XF), FCode(Value ? 1 : 0) {}

// The constructor only takes a Boolean, so the code and the error flag are put in afterwards. The
// same byte holds either one, and FIsError tells how to read it.
std::unique_ptr<TBoolErrRecord> TBoolErrRecord::MakeError(uint16_t Row, uint16_t Col, uint16_t XF,
                                                          uint8_t ErrorCode) {
  auto Record = std::make_unique<TBoolErrRecord>(Row, Col, XF, false);
  Record->FCode = ErrorCode;
  Record->FIsError = true;
  return Record;
}

// An error and a blank cell both give null here; GetIsError tells them apart.
Variant TBoolErrRecord::GetValue() const {
  return FIsError ? Variant::Null() : Variant(FCode != 0);
}

// Text is matched without regard to case or surrounding spaces, so " true " is accepted but "1" is
// not. Empty and null count as false. Any value accepted also ends an error state, while a refused
// text throws before either field changes.
void TBoolErrRecord::SetValue(const Variant& Value) {
  bool V;
  if (Value.VarType() == varString) {
    const std::string T = UpperCase(Trim(Value.AsString()));
    if (T != "TRUE" && T != "FALSE")
      throw EOvXlsError("A Boolean cell cannot hold the text \"" + Value.AsString() +
                        "\"; give the cell a text record instead.");
    V = T == "TRUE";
  } else {
    V = VarIsClear(Value) ? false : Value.AsBoolean();
  }
  FCode = V ? 1 : 0;
  FIsError = false;
}

std::string TBoolErrRecord::SaveBody() const {
  std::string Body = SaveCellHeader();
  PutU8(Body, FCode);
  PutU8(Body, FIsError ? 1 : 0);
  return Body;
}

TFormulaRecord::TFormulaRecord(uint16_t Row, uint16_t Col, uint16_t XF, const Variant& Result)
    : TCellRecord(XlsId::Formula, Row, Col, XF), FResult(Result) {}

// Builds a new record on each call and leaves this one alone. A null result, which is also what an
// error gives, becomes a blank, so the error code is not carried over.
std::unique_ptr<TCellRecord> TFormulaRecord::MakePlainRecord() const {
  return MakeCellRecord(FRow, FCol, FXF, FResult);
}

// The body is that of the plain record, yet GetId on this object still answers Formula. To frame
// the cell, take both id and body from one MakePlainRecord result.
std::string TFormulaRecord::SaveBody() const { return MakePlainRecord()->SaveBody(); }

// ---- Rows ----

TRowRecord::TRowRecord(uint16_t Row, uint16_t MinCol, uint16_t MaxCol, uint16_t Height, uint16_t XF)
    : TBiffRecord(XlsId::Row), FRow(Row), FMinCol(MinCol), FMaxCol(MaxCol), FHeight(Height),
      FXF(XF) {}

// FMaxCol is inclusive in memory, so a row reaching column 255 is written with 256.
std::string TRowRecord::SaveBody() const {
  std::string Body;
  PutU16(Body, FRow);
  PutU16(Body, FMinCol);
  PutU16(Body, static_cast<uint16_t>(FMaxCol + 1)); // the file's column past the last
  PutU16(Body, FHeight & 0x7FFF);
  PutU16(Body, 0);
  PutU16(Body, 0);
  // Bit 0x0100 is set for every row; the other three bits come from the row's own flags.
  PutU16(Body, static_cast<uint16_t>(0x0100 | (FHidden ? 0x20 : 0) | (FCustomHeight ? 0x40 : 0) |
                                     (FFormatted ? 0x80 : 0)));
  // The XF index has 12 bits here, room for 0 to 4095, which covers the XlsMaxXFs limit of 4050.
  PutU16(Body, FXF & 0x0FFF);
  return Body;
}

// ---- Fonts ----

TFontRecord::TFontRecord(const std::string& Name) : TBiffRecord(XlsId::Font), FName(Name) {}

// Keeps the bold bit in step with the weight, with 700 as the threshold: a weight of 600 is stored
// as given but clears xfsBold.
void TFontRecord::SetWeight(uint16_t V) {
  FWeight = V;
  FStyle = static_cast<uint8_t>(V >= 700 ? (FStyle | xfsBold) : (FStyle & ~xfsBold));
}

// Changes the weight only when it contradicts the new bold bit. Bold on a weight of 400 raises it
// to 700, but a weight of 900 stays 900; removing bold turns 900 into 400 and leaves 300 alone.
void TFontRecord::SetStyle(uint8_t V) {
  FStyle = V;
  if ((V & xfsBold) && FWeight < 700) FWeight = 700;
  if (!(V & xfsBold) && FWeight >= 700) FWeight = 400;
}

std::string TFontRecord::SaveBody() const {
  // Indexed by TXlsUnderline, so the order of the entries must follow the enum. The accounting
  // forms are not consecutive with the plain ones in the file.
  static constexpr uint8_t UnderlineCodes[] = {0x00, 0x01, 0x02, 0x21, 0x22};
  std::string Body;
  PutU16(Body, FHeight);
  // Bit 0 repeats the weight's boldness for readers of the older layouts.
  PutU16(Body,
         static_cast<uint16_t>(((FStyle & xfsBold) ? 0x01 : 0) | ((FStyle & xfsItalic) ? 0x02 : 0) |
                               ((FStyle & xfsStrikeOut) ? 0x08 : 0)));
  PutU16(Body, FColorIndex);
  PutU16(Body, FWeight);
  // The file has one field for both positions, so superscript wins when both bits are set.
  PutU16(Body, (FStyle & xfsSuperscript) ? 1 : (FStyle & xfsSubscript) ? 2 : 0);
  // A value beyond the enum, possible through a cast, is written as no underline and does not read
  // past the table.
  PutU8(Body, UnderlineCodes[FUnderline <= ulDoubleAccounting ? FUnderline : 0]);
  PutU8(Body, FFamily);
  PutU8(Body, FCharset);
  PutU8(Body, 0);
  PutString(Body, FName, 1, "A font name");
  return Body;
}

bool operator==(const TFontRecord& A, const TFontRecord& B) {
  return A.FName == B.FName && A.FHeight == B.FHeight && A.FColorIndex == B.FColorIndex &&
         A.FWeight == B.FWeight && A.FCharset == B.FCharset && A.FFamily == B.FFamily &&
         A.FStyle == B.FStyle && A.FUnderline == B.FUnderline;
}

// ---- XF ----
// The body: font (0), format (2), protection and parent (4), alignment and wrap (6),
// rotation (7), indent and shrink (8), used attributes (9), borders: u32 at 10 (left,
// right, top, bottom styles; left and right colours; diagonal flags) and u32 at 14 (top,
// bottom, diagonal colours; diagonal style; fill pattern), fill colours: u16 at 18.

TXFRecord::TXFRecord(uint16_t FontIndex, uint8_t HorzAlign, uint8_t VertAlign)
    : TBiffRecord(XlsId::XF) {
  // FBody starts zeroed, so whatever is not set here, such as format, pattern and borders, is
  // already 0. The setters change only their own bits, so they can follow the direct byte writes
  // in any order.
  SetFontIndex(FontIndex);
  FBody[4] = 0x01; // locked, parent style 0
  SetHorzAlign(HorzAlign);
  SetVertAlign(VertAlign);
  FBody[9] = 0xFC; // every attribute its own
  SetCellFgColorIndex(64);
  SetCellBgColorIndex(65);
}

// The caller must supply at least 20 readable bytes. This replaces the whole body, including bits
// for which the class has no setter.
void TXFRecord::SetBody(const uint8_t* Twenty) { std::memcpy(FBody.data(), Twenty, 20); }

// Reads Size bytes at Offset as a little-endian number and cuts out Count bits from Shift upwards.
// With the default fill colours 64 and 65, bytes 18 and 19 are C0 20, that is 0x20C0; Bits(18, 2,
// 7, 7) shifts it to 65 and masks it to seven bits.
uint32_t TXFRecord::Bits(int Offset, int Size, int Shift, int Count) const {
  uint32_t V = 0;
  for (int I = Size - 1; I >= 0; --I) V = (V << 8) | FBody[static_cast<size_t>(Offset + I)];
  // Shifting a 32-bit number by 32 is undefined, so a Count of 32 takes 0 - 1, which is all ones.
  return (V >> Shift) & ((Count == 32 ? 0 : (1u << Count)) - 1);
}

// Reads, changes and writes back the same bytes, so neighbouring fields keep their values. Value
// is cut to Count bits and cannot spill over. Count must stay below 32, as there is no special
// case for a full word; the widest field set here has 16 bits.
void TXFRecord::SetBits(int Offset, int Size, int Shift, int Count, uint32_t Value) {
  uint32_t V = 0;
  for (int I = Size - 1; I >= 0; --I) V = (V << 8) | FBody[static_cast<size_t>(Offset + I)];
  const uint32_t Mask = ((1u << Count) - 1) << Shift;
  V = (V & ~Mask) | ((Value << Shift) & Mask);
  for (int I = 0; I < Size; ++I)
    FBody[static_cast<size_t>(Offset + I)] = static_cast<uint8_t>(V >> (8 * I));
}

uint16_t TXFRecord::GetFontIndex() const { return static_cast<uint16_t>(Bits(0, 2, 0, 16)); }
void TXFRecord::SetFontIndex(uint16_t V) { SetBits(0, 2, 0, 16, V); }
uint16_t TXFRecord::GetFormatIndex() const { return static_cast<uint16_t>(Bits(2, 2, 0, 16)); }
void TXFRecord::SetFormatIndex(uint16_t V) { SetBits(2, 2, 0, 16, V); }
// Byte 6 is shared: horizontal alignment in bits 0 to 2, wrap in bit 3, vertical alignment in bits
// 4 to 6.
uint8_t TXFRecord::GetHorzAlign() const { return static_cast<uint8_t>(Bits(6, 1, 0, 3)); }
void TXFRecord::SetHorzAlign(uint8_t V) { SetBits(6, 1, 0, 3, V); }
uint8_t TXFRecord::GetVertAlign() const { return static_cast<uint8_t>(Bits(6, 1, 4, 3)); }
void TXFRecord::SetVertAlign(uint8_t V) { SetBits(6, 1, 4, 3, V); }
bool TXFRecord::GetIsWrapText() const { return Bits(6, 1, 3, 1); }
void TXFRecord::SetIsWrapText(bool V) { SetBits(6, 1, 3, 1, V); }
void TXFRecord::SetIsShrinkToFit(bool V) { SetBits(8, 1, 4, 1, V); }
void TXFRecord::SetIsLocked(bool V) { SetBits(4, 2, 0, 1, V); }
void TXFRecord::SetIsHidden(bool V) { SetBits(4, 2, 1, 1, V); }
// No setter touches this bit and the constructor leaves it 0, so an XF becomes a style only
// through SetBody.
bool TXFRecord::GetIsStyle() const { return Bits(4, 2, 2, 1); }

TXFMisc TXFRecord::ReadMisc() const {
  return {Bits(4, 2, 0, 1) != 0, Bits(4, 2, 1, 1) != 0, GetIsWrapText(), Bits(8, 1, 4, 1) != 0};
}

// The pattern fills the top six bits of the word at 14, above the top, bottom and diagonal colours
// and the diagonal style, which is why it goes through the bit helpers.
uint8_t TXFRecord::GetCellPattern() const { return static_cast<uint8_t>(Bits(14, 4, 26, 6)); }
void TXFRecord::SetCellPattern(uint8_t V) { SetBits(14, 4, 26, 6, V); }
uint16_t TXFRecord::GetCellFgColorIndex() const { return static_cast<uint16_t>(Bits(18, 2, 0, 7)); }
void TXFRecord::SetCellFgColorIndex(uint16_t V) { SetBits(18, 2, 0, 7, V); }
uint16_t TXFRecord::GetCellBgColorIndex() const { return static_cast<uint16_t>(Bits(18, 2, 7, 7)); }
void TXFRecord::SetCellBgColorIndex(uint16_t V) { SetBits(18, 2, 7, 7, V); }

namespace {
// Where each side keeps its style and colour: (offset, shift) in the u32 at 10 or 14.
struct TSideBits {
  int StyleOffset, StyleShift, ColorOffset, ColorShift;
};
// Indexed by side number, whose order (left, top, right, bottom) differs from the file's style
// order (left, right, top, bottom); hence top has shift 8 and right has 4. The colours are split
// over both words.
constexpr TSideBits SideBits[4] = {
    {10, 0, 10, 16}, // left
    {10, 8, 14, 0},  // top
    {10, 4, 10, 23}, // right
    {10, 12, 14, 7}, // bottom
};
constexpr int DiagonalFlagShift[2] = {30, 31}; // down, up in the u32 at 10
} // namespace

// A diagonal shows the shared style only when its own flag is set, so a style left for the other
// diagonal is not reported for this one. Side numbers outside 0 to 5 give 0.
uint8_t TXFRecord::GetBorderStyle(int Side) const {
  if (Side >= 0 && Side < 4)
    return static_cast<uint8_t>(Bits(SideBits[Side].StyleOffset, 4, SideBits[Side].StyleShift, 4));
  if (Side == 4 || Side == 5)
    return Bits(10, 4, DiagonalFlagShift[Side - 4], 1) ? static_cast<uint8_t>(Bits(14, 4, 21, 4))
                                                       : 0;
  return 0;
}

// Setting a style on one diagonal also changes the style of the other if that one is shown, since
// the file holds a single style for both.
void TXFRecord::SetBorderStyle(int Side, uint8_t Style) {
  if (Side >= 0 && Side < 4) {
    SetBits(SideBits[Side].StyleOffset, 4, SideBits[Side].StyleShift, 4, Style);
  } else if (Side == 4 || Side == 5) {
    // The flag is updated first because the test below reads both flags at once. With both
    // diagonals drawn, clearing side 4 leaves bit 31 set, so the shared style stays for side 5;
    // clearing side 5 as well resets it to 0.
    SetBits(10, 4, DiagonalFlagShift[Side - 4], 1, Style != 0);
    if (Style != 0)
      SetBits(14, 4, 21, 4, Style);
    else if (Bits(10, 4, 30, 2) == 0)
      SetBits(14, 4, 21, 4, 0);
  }
}

// Unlike GetBorderStyle, this ignores the diagonal flags and returns the shared colour even when
// neither diagonal is drawn.
uint16_t TXFRecord::GetBorderColorIndex(int Side) const {
  if (Side >= 0 && Side < 4)
    return static_cast<uint16_t>(Bits(SideBits[Side].ColorOffset, 4, SideBits[Side].ColorShift, 7));
  if (Side == 4 || Side == 5) return static_cast<uint16_t>(Bits(14, 4, 14, 7));
  return 0;
}

void TXFRecord::SetBorderColorIndex(int Side, uint16_t Index) {
  if (Side >= 0 && Side < 4)
    SetBits(SideBits[Side].ColorOffset, 4, SideBits[Side].ColorShift, 7, Index);
  else if (Side == 4 || Side == 5)
    SetBits(14, 4, 14, 7, Index);
}

std::string TXFRecord::SaveBody() const {
  // The length is passed because the body contains zero bytes, at which a plain C string would
  // end.
  return std::string(reinterpret_cast<const char*>(FBody.data()), FBody.size());
}

// ---- Styles, formats ----

TStyleRecord::TStyleRecord(uint32_t Body) : TBiffRecord(XlsId::Style) { PutU32(FBody, Body); }
TStyleRecord::TStyleRecord(std::string Body) : TBiffRecord(XlsId::Style), FBody(std::move(Body)) {}

TFormatRecord::TFormatRecord(uint16_t Index, const std::string& Text)
    : TBiffRecord(XlsId::Format), FIndex(Index), FText(Text) {}

std::string TFormatRecord::SaveBody() const {
  std::string Body;
  PutU16(Body, FIndex);
  PutString(Body, FText, 2, "A number format");
  return Body;
}

// ---- Sheet settings ----

TDimensionsRecord::TDimensionsRecord(uint32_t FirstRow, uint32_t LastRow, uint16_t FirstCol,
                                     uint16_t LastCol)
    : TBiffRecord(XlsId::Dimensions), FFirstRow(FirstRow), FLastRow(LastRow), FFirstCol(FirstCol),
      FLastCol(LastCol) {}

// The flag is needed because the bounds 0, 0, 0, 0 alone mean a sheet whose only used cell is the
// first one, saved as 0, 1, 0, 1.
std::unique_ptr<TDimensionsRecord> TDimensionsRecord::MakeEmpty() {
  auto Record = std::make_unique<TDimensionsRecord>(0, 0, 0, 0);
  Record->FEmpty = true;
  return Record;
}

std::string TDimensionsRecord::SaveBody() const {
  std::string Body;
  PutU32(Body, FEmpty ? 0 : FFirstRow);
  // Rows are 32 bits wide in this record because the last row plus one can be 65536, which a
  // 16-bit field cannot hold.
  PutU32(Body, FEmpty ? 0 : FLastRow + 1);
  PutU16(Body, FEmpty ? 0 : FFirstCol);
  PutU16(Body, FEmpty ? 0 : static_cast<uint16_t>(FLastCol + 1));
  PutU16(Body, 0);
  return Body;
}

TDefaultColWidthRecord::TDefaultColWidthRecord(uint16_t Width)
    : TBiffRecord(XlsId::DefColWidth), FWidth(Width) {}

std::string TDefaultColWidthRecord::SaveBody() const {
  std::string Body;
  PutU16(Body, FWidth);
  return Body;
}

namespace {
constexpr uint16_t w2ShowGrid = 0x0002, w2Frozen = 0x0008, w2FrozenNoSplit = 0x0100,
                   w2Selected = 0x0200, w2Active = 0x0400;
}

// The start value contains the bits for grid lines, selected and active, and neither of the two
// frozen bits.
TWindow2Record::TWindow2Record() : TBiffRecord(XlsId::Window2), FOptions(0x06B6) {}

bool TWindow2Record::GetPanesAreFrozen() const { return FOptions & w2Frozen; }
// Sets or clears both frozen bits together, while GetPanesAreFrozen looks only at w2Frozen.
// Options taken in through SetOptions may hold one without the other.
void TWindow2Record::SetPanesAreFrozen(bool V) {
  FOptions =
      V ? (FOptions | w2Frozen | w2FrozenNoSplit) : (FOptions & ~(w2Frozen | w2FrozenNoSplit));
}
bool TWindow2Record::GetShowGridLines() const { return FOptions & w2ShowGrid; }
void TWindow2Record::SetShowGridLines(bool V) {
  FOptions = V ? (FOptions | w2ShowGrid) : (FOptions & ~w2ShowGrid);
}
bool TWindow2Record::GetSelected() const { return FOptions & w2Selected; }
// Selected and active change as a pair, so deselecting a sheet also stops it from being the active
// one.
void TWindow2Record::SetSelected(bool V) {
  FOptions = V ? (FOptions | w2Selected | w2Active) : (FOptions & ~(w2Selected | w2Active));
}

std::string TWindow2Record::SaveBody() const {
  std::string Body;
  PutU16(Body, FOptions);
  PutU16(Body, FTopRow);
  PutU16(Body, FLeftCol);
  PutU32(Body, 64); // header colour: automatic
  PutU16(Body, 0);
  PutU16(Body, 0);
  PutU32(Body, 0);
  return Body;
}

TPaneRecord::TPaneRecord(uint16_t VSplit, uint16_t HSplit, uint16_t FirstRow, uint16_t FirstCol)
    : TBiffRecord(XlsId::Pane), FVSplit(VSplit), FHSplit(HSplit), FFirstRow(FirstRow),
      FFirstCol(FirstCol) {}

// Picks the pane that scrolls. With only rows frozen (HSplit 1, VSplit 0) that is the lower left,
// 2; with only columns, the upper right, 1; with both, the lower right, 0. Without a split the
// single pane is 3.
uint16_t TPaneRecord::GetActivePane() const {
  if (FVSplit && FHSplit) return 0;
  if (FHSplit) return 2;
  if (FVSplit) return 1;
  return 3;
}

std::string TPaneRecord::SaveBody() const {
  std::string Body;
  PutU16(Body, FVSplit);
  PutU16(Body, FHSplit);
  PutU16(Body, FFirstRow);
  PutU16(Body, FFirstCol);
  PutU16(Body, GetActivePane());
  return Body;
}

TCellRangesRecord::TCellRangesRecord() : TBiffRecord(XlsId::MergedCells) {}

void TCellRangesRecord::AddRange(uint16_t FirstRow, uint16_t LastRow, uint16_t FirstCol,
                                 uint16_t LastCol) {
  FRanges.push_back({FirstRow, LastRow, FirstCol, LastCol});
}

TCellRangesRecord::TCellRange TCellRangesRecord::GetItem(int Index) const {
  if (Index < 0 || Index >= GetCount())
    throw ERangeError(FormatMessage(RtlConsts::SListIndexError, Index));
  return FRanges[static_cast<size_t>(Index)];
}

// Rounds up: 1,027 ranges need one record and 1,028 need two. Without ranges the result is 0, so a
// writer looping over the parts writes nothing.
int TCellRangesRecord::RecordCount() const {
  return (GetCount() + MaxRangesPerRecord - 1) / MaxRangesPerRecord;
}

// Part counts from zero. A full part takes 2 + 1027 * 8 = 8218 bytes, within the 8,224 of
// XlsMaxRecordBody; one more range would exceed it.
std::string TCellRangesRecord::SaveBody(int Part) const {
  const int First = Part * MaxRangesPerRecord;
  const int Last = std::min(GetCount(), First + MaxRangesPerRecord);
  std::string Body;
  // For a Part past the end Last is smaller than First, so the count is held at 0 and the loop
  // does not run.
  PutU16(Body, static_cast<uint16_t>(std::max(0, Last - First)));
  for (int I = First; I < Last; ++I) {
    const TCellRange& R = FRanges[static_cast<size_t>(I)];
    PutU16(Body, R.FirstRow);
    PutU16(Body, R.LastRow);
    PutU16(Body, R.FirstCol);
    PutU16(Body, R.LastCol);
  }
  return Body;
}

// ---- Palette ----

namespace {
// Lets the table below be written in the usual red-green-blue order: 0xFF8080 becomes 0x8080FF,
// with red in the low byte.
constexpr uint32_t Rgb(uint32_t RRGGBB) {
  return ((RRGGBB >> 16) & 0xFF) | (RRGGBB & 0xFF00) | ((RRGGBB & 0xFF) << 16);
}
constexpr std::array<uint32_t, 56> DefaultPalette = {
    Rgb(0x000000), Rgb(0xFFFFFF), Rgb(0xFF0000), Rgb(0x00FF00), Rgb(0x0000FF), Rgb(0xFFFF00),
    Rgb(0xFF00FF), Rgb(0x00FFFF), Rgb(0x800000), Rgb(0x008000), Rgb(0x000080), Rgb(0x808000),
    Rgb(0x800080), Rgb(0x008080), Rgb(0xC0C0C0), Rgb(0x808080), Rgb(0x9999FF), Rgb(0x993366),
    Rgb(0xFFFFCC), Rgb(0xCCFFFF), Rgb(0x660066), Rgb(0xFF8080), Rgb(0x0066CC), Rgb(0xCCCCFF),
    Rgb(0x000080), Rgb(0xFF00FF), Rgb(0xFFFF00), Rgb(0x00FFFF), Rgb(0x800080), Rgb(0x800000),
    Rgb(0x008080), Rgb(0x0000FF), Rgb(0x00CCFF), Rgb(0xCCFFFF), Rgb(0xCCFFCC), Rgb(0xFFFF99),
    Rgb(0x99CCFF), Rgb(0xFF99CC), Rgb(0xCC99FF), Rgb(0xFFCC99), Rgb(0x3366FF), Rgb(0x33CCCC),
    Rgb(0x99CC00), Rgb(0xFFCC00), Rgb(0xFF9900), Rgb(0xFF6600), Rgb(0x666699), Rgb(0x969696),
    Rgb(0x003366), Rgb(0x339966), Rgb(0x003300), Rgb(0x333300), Rgb(0x993300), Rgb(0x993366),
    Rgb(0x333399), Rgb(0x333333)};
// Slots a new colour takes, first the ones repeating a colour of an earlier slot (32..39
// repeat 8..15, 41 repeats 27, 61 repeats 25), then from the top down; the basic colours
// 8..15 are never given away.
constexpr uint16_t FreeSlotOrder[] = {
    32, 33, 34, 35, 36, 37, 38, 39, 41, 61, 63, 62, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49,
    48, 47, 46, 45, 44, 43, 42, 40, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16};

// Sum of the squared differences of the three channels, at most 3 * 255 * 255 = 195075. The casts
// to int come before the subtraction, which would wrap around on unsigned values.
int Distance(uint32_t A, uint32_t B) {
  int Sum = 0;
  for (int Shift = 0; Shift < 24; Shift += 8) {
    const int D = static_cast<int>((A >> Shift) & 0xFF) - static_cast<int>((B >> Shift) & 0xFF);
    Sum += D * D;
  }
  return Sum;
}
} // namespace

TPaletteRecord::TPaletteRecord() : TBiffRecord(XlsId::Palette), FColors(DefaultPalette) {}

// Not a plain lookup: it marks the slot it returns for an exact match or a new colour and may
// rewrite a slot. Call MarkUsed for the indexes a loaded workbook refers to beforehand, or a new
// colour could replace one its cells point at.
uint16_t TPaletteRecord::GetColorIndex(uint32_t RGB) {
  RGB &= 0xFFFFFF;
  // Searching upwards gives a repeated colour its lowest index: default blue stands in slots 12
  // and 39, and 12 is returned. That leaves the repeats free for new colours.
  for (size_t I = 0; I < FColors.size(); ++I)
    if (FColors[I] == RGB) {
      FUsed[I] = true;
      return static_cast<uint16_t>(I + 8);
    }
  for (uint16_t Slot : FreeSlotOrder)
    if (!FUsed[Slot - 8u]) {
      SetColor(Slot, RGB);
      FUsed[Slot - 8u] = true;
      return Slot;
    }
  // Reached only when every slot in FreeSlotOrder is used, so the nearest colour needs no mark.
  // The strict comparison lets the lowest index win a tie.
  size_t Best = 0;
  for (size_t I = 1; I < FColors.size(); ++I)
    if (Distance(FColors[I], RGB) < Distance(FColors[Best], RGB)) Best = I;
  return static_cast<uint16_t>(Best + 8);
}

uint32_t TPaletteRecord::GetColor(uint16_t Index) const {
  // The fixed colours equal the first eight defaults and are read from the constant table, so
  // changing slot 8 does not alter index 0.
  if (Index < 8) return DefaultPalette[Index];
  if (Index < 64) return FColors[Index - 8u];
  if (Index == 65) return 0xFFFFFF; // the window background
  return 0;                         // window text, automatic: black
}

// Indexes outside 8 to 63 are ignored without an error. The slot is not marked as used here; that
// is left to GetColorIndex and MarkUsed.
void TPaletteRecord::SetColor(uint16_t Index, uint32_t RGB) {
  if (Index < 8 || Index >= 64) return;
  FColors[Index - 8u] = RGB & 0xFFFFFF;
  // Once set, the flag stays: putting a default colour back does not make the palette a default
  // one again.
  FCustom = FCustom || FColors[Index - 8u] != DefaultPalette[Index - 8u];
}

void TPaletteRecord::MarkUsed(uint16_t Index) {
  if (Index >= 8 && Index < 64) FUsed[Index - 8u] = true;
}

// Writes all 56 colours, changed or not, after their count. Each takes four bytes, with red first
// because PutU32 gets 0x00BBGGRR.
std::string TPaletteRecord::SaveBody() const {
  std::string Body;
  PutU16(Body, static_cast<uint16_t>(FColors.size()));
  for (uint32_t C : FColors) PutU32(Body, C);
  return Body;
}

} // namespace orvi::xls
