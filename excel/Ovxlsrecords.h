// The records of a BIFF8 workbook stream: cells, rows, fonts, XF styles, formats,
// sheet settings and the palette. Each record knows its own body; the stream code
// (Ovxlsreader.cpp, Ovxlswriter.cpp) frames the bodies, splits long ones into CONTINUE
// records and keeps the shared string table. Strings are UTF-8 here and become BIFF8's
// compressed or UTF-16 form only in a body.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The package keeps its records' and lists' names, some of which the grid uses for its
// own classes (TCells): its own namespace keeps the two apart in a program linking both.
namespace orvi::xls {

// A workbook stream that cannot be read, or a workbook that cannot be written as BIFF8.
class EOvXlsError : public Exception {
public:
  using Exception::Exception;
};

// What one BIFF8 sheet can address.
inline constexpr int32_t XlsMaxRows = 65536;
inline constexpr int32_t XlsMaxCols = 256;
// XF records a workbook may hold.
inline constexpr int32_t XlsMaxXFs = 4050;
// A record body longer than this goes on in CONTINUE records.
inline constexpr int32_t XlsMaxRecordBody = 8224;

// EOvXlsError unless (Row, Col) is a cell a BIFF8 sheet can address.
void CheckXlsCellAddress(int64_t Row, int64_t Col);

// Record identifiers.
namespace XlsId {
inline constexpr uint16_t Formula = 0x0006, Eof = 0x000A, CalcCount = 0x000C, DateMode = 0x0022,
                          Continue = 0x003C, Font = 0x0031, Window1 = 0x003D, Pane = 0x0041,
                          CodePage = 0x0042, DefColWidth = 0x0055, ColInfo = 0x007D,
                          BoundSheet = 0x0085, Palette = 0x0092, MulRk = 0x00BD, MulBlank = 0x00BE,
                          RString = 0x00D6, XF = 0x00E0, MergedCells = 0x00E5, Sst = 0x00FC,
                          LabelSst = 0x00FD, ExtSst = 0x00FF, Dimensions = 0x0200, Blank = 0x0201,
                          Number = 0x0203, Label = 0x0204, BoolErr = 0x0205, String = 0x0207,
                          Row = 0x0208, Window2 = 0x023E, Rk = 0x027E, Style = 0x0293,
                          Format = 0x041E, Bof = 0x0809, Protect = 0x0012;
} // namespace XlsId

class TBiffRecord {
public:
  virtual ~TBiffRecord() = default;
  uint16_t GetId() const { return FId; }
  // The record's body as it goes into the stream (without its four-byte header).
  virtual std::string SaveBody() const = 0;

protected:
  explicit TBiffRecord(uint16_t Id) : FId(Id) {}
  uint16_t FId;
};

class TBaseRowColRecord : public TBiffRecord {
public:
  uint16_t GetRow() const { return FRow; }
  uint16_t GetCol() const { return FCol; }
  uint16_t GetXF() const { return FXF; }
  void SetXF(uint16_t XF) { FXF = XF; }

protected:
  TBaseRowColRecord(uint16_t Id, uint16_t Row, uint16_t Col, uint16_t XF)
      : TBiffRecord(Id), FRow(Row), FCol(Col), FXF(XF) {}
  // Row, column and XF: the six bytes every cell body starts with.
  std::string SaveCellHeader() const;

  uint16_t FRow, FCol, FXF;
};

// A cell. SetValue converts as a user expects: number cells take numbers, dates and
// Booleans as doubles and text that reads as a number (an empty value is 0); the label
// takes any value as text. A value the record cannot hold raises EOvXlsError: put a
// record of the value's kind (MakeCellRecord) in its place instead.
class TCellRecord : public TBaseRowColRecord {
public:
  virtual Variant GetValue() const = 0;
  virtual void SetValue(const Variant& Value) = 0;
  // A sheet holds its cells by the million: the records of the common sizes come from
  // the platform's block pools rather than one heap block each.
  static void* operator new(size_t Size);
  static void operator delete(void* P, size_t Size);

protected:
  using TBaseRowColRecord::TBaseRowColRecord;
};

// A record of the value's own kind: numbers and dates as TRKRecord (RK when exact),
// text as TLabelRecord, Booleans as TBoolErrRecord, empty and null as TBlankRecord.
std::unique_ptr<TCellRecord> MakeCellRecord(uint16_t Row, uint16_t Col, uint16_t XF,
                                            const Variant& Value);

class TBlankRecord : public TCellRecord {
public:
  TBlankRecord(uint16_t Row, uint16_t Col, uint16_t XF);
  Variant GetValue() const override { return Variant::Null(); }
  // A blank holds no value; anything but empty or null raises EOvXlsError.
  void SetValue(const Variant& Value) override;
  std::string SaveBody() const override;
};

class TNumberRecord : public TCellRecord {
public:
  TNumberRecord(uint16_t Row, uint16_t Col, uint16_t XF, double Value);
  Variant GetValue() const override { return Variant(FValue); }
  void SetValue(const Variant& Value) override;
  double GetNumber() const { return FValue; }
  std::string SaveBody() const override;

protected:
  TNumberRecord(uint16_t Id, uint16_t Row, uint16_t Col, uint16_t XF, double Value)
      : TCellRecord(Id, Row, Col, XF), FValue(Value) {}
  double FValue;
};

// A number kept as RK (30 bits) when that form gives it back exactly; otherwise it is
// written as NUMBER, so no digit is lost (a time of day needs all 64 bits).
class TRKRecord : public TNumberRecord {
public:
  TRKRecord(uint16_t Row, uint16_t Col, uint16_t XF, double Value);
  void SetValue(const Variant& Value) override;
  std::string SaveBody() const override;
};

// The RK form of V, when one gives V back exactly.
bool EncodeRK(double V, uint32_t& RK);
double DecodeRK(uint32_t RK);

// Text, written as LABELSST with its string in the shared string table.
class TLabelRecord : public TCellRecord {
public:
  TLabelRecord(uint16_t Row, uint16_t Col, uint16_t XF, const std::string& Text);
  TLabelRecord(uint16_t Row, uint16_t Col, uint16_t XF, std::string&& Text);
  Variant GetValue() const override { return Variant(FText); }
  void SetValue(const Variant& Value) override;
  const std::string& GetText() const { return FText; }
  // The LABELSST body pointing at string SstIndex.
  std::string SaveSstBody(uint32_t SstIndex) const;
  // The stand-alone LABEL body (the text inside the record).
  std::string SaveBody() const override;

private:
  std::string FText;
};

// BOOLERR: a Boolean, or an error code (#N/A ...), whose value is null.
class TBoolErrRecord : public TCellRecord {
public:
  TBoolErrRecord(uint16_t Row, uint16_t Col, uint16_t XF, bool Value);
  static std::unique_ptr<TBoolErrRecord> MakeError(uint16_t Row, uint16_t Col, uint16_t XF,
                                                   uint8_t ErrorCode);
  Variant GetValue() const override;
  void SetValue(const Variant& Value) override;
  bool GetIsError() const { return FIsError; }
  uint8_t GetErrorCode() const { return FIsError ? FCode : 0; }
  std::string SaveBody() const override;

private:
  uint8_t FCode = 0; // the Boolean (0, 1) or the error code
  bool FIsError = false;
};

// A formula's cached result (number, text, Boolean, or null for an error or an empty
// result). The formula itself is not kept: the cell is written back as its value's
// plain record.
class TFormulaRecord : public TCellRecord {
public:
  TFormulaRecord(uint16_t Row, uint16_t Col, uint16_t XF, const Variant& Result);
  Variant GetValue() const override { return FResult; }
  void SetValue(const Variant& Value) override { FResult = Value; }
  // The plain record of the result, with this cell's position and XF.
  std::unique_ptr<TCellRecord> MakePlainRecord() const;
  // The plain record's body (labels excepted: the writer puts them into the table).
  std::string SaveBody() const override;

private:
  Variant FResult;
};

class TRowRecord : public TBiffRecord {
public:
  // MaxCol is the last column with a cell (inclusive); Height in twips.
  TRowRecord(uint16_t Row, uint16_t MinCol, uint16_t MaxCol, uint16_t Height, uint16_t XF);
  uint16_t GetRow() const { return FRow; }
  uint16_t GetMinCol() const { return FMinCol; }
  void SetMinCol(uint16_t V) { FMinCol = V; }
  uint16_t GetMaxCol() const { return FMaxCol; }
  void SetMaxCol(uint16_t V) { FMaxCol = V; }
  uint16_t GetHeight() const { return FHeight; }
  void SetHeight(uint16_t V) { FHeight = V; }
  uint16_t GetXF() const { return FXF; }
  void SetXF(uint16_t V) { FXF = V; }
  // A height of its own, not the one its font gives.
  bool GetCustomHeight() const { return FCustomHeight; }
  void SetCustomHeight(bool V) { FCustomHeight = V; }
  bool GetHidden() const { return FHidden; }
  void SetHidden(bool V) { FHidden = V; }
  // The row's XF applies to its empty cells.
  bool GetFormatted() const { return FFormatted; }
  void SetFormatted(bool V) { FFormatted = V; }
  std::string SaveBody() const override;

private:
  uint16_t FRow, FMinCol, FMaxCol, FHeight, FXF;
  bool FCustomHeight = false, FHidden = false, FFormatted = false;
};

enum TXlsUnderline : uint8_t { ulNone, ulSingle, ulDouble, ulSingleAccounting, ulDoubleAccounting };

// Font style bits.
inline constexpr uint8_t xfsBold = 1, xfsItalic = 2, xfsStrikeOut = 4, xfsSuperscript = 8,
                         xfsSubscript = 16;

class TFontRecord : public TBiffRecord {
public:
  explicit TFontRecord(const std::string& Name);
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& V) { FName = V; }
  uint16_t GetHeight() const { return FHeight; } // twips
  void SetHeight(uint16_t V) { FHeight = V; }
  uint16_t GetColorIndex() const { return FColorIndex; }
  void SetColorIndex(uint16_t V) { FColorIndex = V; }
  uint8_t GetCharset() const { return FCharset; }
  void SetCharset(uint8_t V) { FCharset = V; }
  uint8_t GetFamily() const { return FFamily; }
  void SetFamily(uint8_t V) { FFamily = V; }
  // xfsBold | xfsItalic | xfsStrikeOut | xfsSuperscript | xfsSubscript; the bold bit
  // and the weight follow each other.
  uint8_t GetStyle() const { return FStyle; }
  void SetStyle(uint8_t V);
  TXlsUnderline GetUnderline() const { return FUnderline; }
  void SetUnderline(TXlsUnderline V) { FUnderline = V; }
  // The weight (400 normal, 700 bold); SetStyle's bold bit sets 700 or 400.
  uint16_t GetWeight() const { return FWeight; }
  void SetWeight(uint16_t V);
  std::string SaveBody() const override;
  friend bool operator==(const TFontRecord& A, const TFontRecord& B);

private:
  std::string FName;
  uint16_t FHeight = 200, FColorIndex = 0x7FFF, FWeight = 400;
  uint8_t FCharset = 0, FFamily = 0, FStyle = 0;
  TXlsUnderline FUnderline = ulNone;
};

// The protection and alignment flags of an XF.
struct TXFMisc {
  bool Locked, Hidden, WrapText, ShrinkToFit;
};

// An XF (cell or style format): its 20-byte BIFF8 body, read and changed in place.
// Border sides 0..5: left, top, right, bottom, diagonal down, diagonal up; the two
// diagonals share BIFF8's one diagonal style and colour, each with its own flag.
class TXFRecord : public TBiffRecord {
public:
  // A cell XF (parent style 0, locked) with no fill, no borders and format 0.
  TXFRecord(uint16_t FontIndex, uint8_t HorzAlign, uint8_t VertAlign);
  const std::array<uint8_t, 20>& GetBody() const { return FBody; }
  void SetBody(const uint8_t* Twenty);

  uint16_t GetFontIndex() const;
  void SetFontIndex(uint16_t V);
  uint16_t GetFormatIndex() const;
  void SetFormatIndex(uint16_t V);
  uint8_t GetHorzAlign() const;
  void SetHorzAlign(uint8_t V);
  uint8_t GetVertAlign() const;
  void SetVertAlign(uint8_t V);
  bool GetIsWrapText() const;
  void SetIsWrapText(bool V);
  void SetIsShrinkToFit(bool V);
  void SetIsLocked(bool V);
  void SetIsHidden(bool V);
  TXFMisc ReadMisc() const;
  // Fill pattern (0 none, 1 solid ...) and its colours.
  uint8_t GetCellPattern() const;
  void SetCellPattern(uint8_t V);
  uint16_t GetCellFgColorIndex() const;
  void SetCellFgColorIndex(uint16_t V);
  uint16_t GetCellBgColorIndex() const;
  void SetCellBgColorIndex(uint16_t V);
  uint8_t GetBorderStyle(int Side) const; // 0..13
  void SetBorderStyle(int Side, uint8_t Style);
  uint16_t GetBorderColorIndex(int Side) const;
  void SetBorderColorIndex(int Side, uint16_t Index);
  // A style XF (the globals' first records) rather than a cell's.
  bool GetIsStyle() const;

  std::string SaveBody() const override;
  friend bool operator==(const TXFRecord& A, const TXFRecord& B) { return A.FBody == B.FBody; }

private:
  std::array<uint8_t, 20> FBody{};
  uint32_t Bits(int Offset, int Size, int Shift, int Count) const;
  void SetBits(int Offset, int Size, int Shift, int Count, uint32_t Value);
};

// STYLE: kept as its body (the four bytes of a built-in style, or a named one).
class TStyleRecord : public TBiffRecord {
public:
  explicit TStyleRecord(uint32_t Body);
  explicit TStyleRecord(std::string Body);
  std::string SaveBody() const override { return FBody; }

private:
  std::string FBody;
};

class TFormatRecord : public TBiffRecord {
public:
  TFormatRecord(uint16_t Index, const std::string& Text);
  uint16_t GetIndex() const { return FIndex; }
  const std::string& GetText() const { return FText; }
  std::string SaveBody() const override;

private:
  uint16_t FIndex;
  std::string FText;
};

// The used area of a sheet. The getters and the constructor take the last row and
// column inclusive; the file stores last + 1.
class TDimensionsRecord : public TBiffRecord {
public:
  TDimensionsRecord(uint32_t FirstRow, uint32_t LastRow, uint16_t FirstCol, uint16_t LastCol);
  // A sheet without cells (the file's 0, 0, 0, 0).
  static std::unique_ptr<TDimensionsRecord> MakeEmpty();
  bool GetIsEmpty() const { return FEmpty; }
  uint32_t GetFirstRow() const { return FFirstRow; }
  uint32_t GetLastRow() const { return FLastRow; }
  uint16_t GetFirstCol() const { return FFirstCol; }
  uint16_t GetLastCol() const { return FLastCol; }
  std::string SaveBody() const override;

private:
  uint32_t FFirstRow, FLastRow;
  uint16_t FFirstCol, FLastCol;
  bool FEmpty = false;
};

class TDefaultColWidthRecord : public TBiffRecord {
public:
  explicit TDefaultColWidthRecord(uint16_t Width = 8);
  uint16_t GetWidth() const { return FWidth; } // in digit widths
  void SetWidth(uint16_t V) { FWidth = V; }
  std::string SaveBody() const override;

private:
  uint16_t FWidth;
};

class TWindow2Record : public TBiffRecord {
public:
  // Grid lines, headers, zeros shown; the sheet selected; panes not frozen.
  TWindow2Record();
  uint16_t GetOptions() const { return FOptions; }
  void SetOptions(uint16_t V) { FOptions = V; }
  bool GetPanesAreFrozen() const;
  void SetPanesAreFrozen(bool V);
  bool GetShowGridLines() const;
  void SetShowGridLines(bool V);
  bool GetSelected() const;
  void SetSelected(bool V);
  uint16_t GetTopRow() const { return FTopRow; }
  void SetTopRow(uint16_t V) { FTopRow = V; }
  uint16_t GetLeftCol() const { return FLeftCol; }
  void SetLeftCol(uint16_t V) { FLeftCol = V; }
  std::string SaveBody() const override;

private:
  uint16_t FOptions, FTopRow = 0, FLeftCol = 0;
};

// The split of frozen panes: VSplit columns left of it, HSplit rows above it; the
// first row and column shown in the scrolling pane.
class TPaneRecord : public TBiffRecord {
public:
  TPaneRecord(uint16_t VSplit = 0, uint16_t HSplit = 0, uint16_t FirstRow = 0,
              uint16_t FirstCol = 0);
  uint16_t GetVSplit() const { return FVSplit; }
  void SetVSplit(uint16_t V) { FVSplit = V; }
  uint16_t GetHSplit() const { return FHSplit; }
  void SetHSplit(uint16_t V) { FHSplit = V; }
  uint16_t GetFirstRow() const { return FFirstRow; }
  void SetFirstRow(uint16_t V) { FFirstRow = V; }
  uint16_t GetFirstCol() const { return FFirstCol; }
  void SetFirstCol(uint16_t V) { FFirstCol = V; }
  // The active pane BIFF8 names for this split (0 lower right ... 3 upper left).
  uint16_t GetActivePane() const;
  std::string SaveBody() const override;

private:
  uint16_t FVSplit, FHSplit, FFirstRow, FFirstCol;
};

// A sheet's merged ranges (bounds inclusive), read from every MERGEDCELLS record and
// written as records of at most 1,027 ranges.
class TCellRangesRecord : public TBiffRecord {
public:
  struct TCellRange {
    uint16_t FirstRow, LastRow, FirstCol, LastCol;
    friend bool operator==(const TCellRange&, const TCellRange&) = default;
  };
  static constexpr int MaxRangesPerRecord = 1027;

  TCellRangesRecord();
  void AddRange(uint16_t FirstRow, uint16_t LastRow, uint16_t FirstCol, uint16_t LastCol);
  int GetCount() const { return static_cast<int>(FRanges.size()); }
  TCellRange GetItem(int Index) const; // ERangeError out of range
  void Clear() { FRanges.clear(); }
  // Record Part (of RecordCount()) of the ranges.
  int RecordCount() const;
  std::string SaveBody(int Part) const;
  std::string SaveBody() const override { return SaveBody(0); }

private:
  std::vector<TCellRange> FRanges;
};

// The 56 colours of BIFF8 (indexes 8..63; 0..7 are the eight fixed ones, 64 the
// system's window text, 65 its window background, 0x7FFF the automatic font colour).
// Colours are RGB in TColor's layout, 0x00BBGGRR.
class TPaletteRecord : public TBiffRecord {
public:
  TPaletteRecord(); // the default palette
  // The index of RGB: an exact match, else a free slot (one no call has returned and
  // no file used) takes the colour and the palette becomes custom, else the nearest.
  uint16_t GetColorIndex(uint32_t RGB);
  uint32_t GetColor(uint16_t Index) const;
  void SetColor(uint16_t Index, uint32_t RGB); // 8..63; makes the palette custom
  // Marks an index as used by the workbook, so that no new colour takes it.
  void MarkUsed(uint16_t Index);
  // A colour differs from the default palette: PALETTE is written.
  bool GetIsCustom() const { return FCustom; }
  std::string SaveBody() const override;

private:
  std::array<uint32_t, 56> FColors;
  std::array<bool, 56> FUsed{};
  bool FCustom = false;
};

} // namespace orvi::xls
