// The grid mapping of the native filer.
//
// Saving (TGridSaver): default style as XF 0, images, the grid's font as font 0, then
// the rows of the saved area top to bottom (a ROW record where height or style differ,
// then the cells worth writing, left to right), all merged ranges, then every column's
// COLINFO item. Numbers are written as NUMBER records and their format travels in the
// XF, so a value comes back as the same number with the same format.
//
// Loading (TGridLoader): the whole workbook is read and checked against the grid's
// limits before the grid is touched; then, inside one update bracket with
// AutoRowHeight off: clear (when asked), images, dimensions, rows, columns, cells,
// merged ranges.
#include "grid/file/Qdgridfiler.h"

#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SafeSave.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace orvi {

// Carries a grid to a workbook and back through two helper classes. TGridSaver fills a new
// TQdWorkbook, which TQdNativeFiler then writes to the stream. TGridLoader works on a workbook
// already read in full, and its Check has to run before Apply, because Check decodes the pictures
// that Apply adds. Both cache styles by shared style record, so a repeated style is looked up
// rather than built again. Saving to a file goes through a temporary file that is renamed over the
// target.
ORVI_IMPLEMENT_CLASS(TQdBaseGridFiler, TObject)
ORVI_IMPLEMENT_CLASS(TQdNativeFiler, TQdBaseGridFiler)

namespace {

constexpr int32_t TwipsPerInch = 1440;
constexpr int32_t MaxRowTwips = TGridStore::MaxSizeTwips(gaRow);
constexpr int32_t MaxColTwips = TGridStore::MaxSizeTwips(gaCol);
constexpr int32_t MaxFileColCount = 0xFFFF;
constexpr int32_t MaxMergedRanges = (MaxRecordDataSize - 2) / 8;

// The counts a dimensions record carries.
struct TGridCounts {
  int64_t FixedRows, Rows, FixedCols, Cols;
};

// Whether a grid can hold the counts and a file carry them. The saver refuses what the
// loader refuses, so that every file it writes loads: a grid without columns, for one,
// has no last column a file could name.
bool CountsFit(const TGridCounts& C, const TGridStore& Store) {
  int64_t MaxRows = Store.MaxCount(gaRow);
  int64_t MaxCols = std::min<int64_t>(Store.MaxCount(gaCol), MaxFileColCount);
  return C.FixedRows >= 0 && C.FixedRows <= MaxRows && C.Rows >= 0 && C.Rows <= MaxRows &&
         C.FixedCols >= 0 && C.FixedCols <= MaxCols && C.Cols >= 1 && C.Cols <= MaxCols;
}

int32_t ToTwips(int32_t Pixels) { return MulDiv(Pixels, TwipsPerInch, ScreenPixelsPerInch()); }
int32_t FromTwips(int32_t Twips) { return MulDiv(Twips, ScreenPixelsPerInch(), TwipsPerInch); }
// A size the file holds, in pixels the grid takes: the rounding of the conversion may
// pass the largest size by one.
int32_t SizeFromTwips(TGridAxis Axis, int32_t Twips) {
  return std::min(FromTwips(Twips), TGridStore::MaxSize(Axis));
}

// --- saving ---

class TGridSaver {
public:
  TGridSaver(TGridStore& Store, bool SaveFixed) : FStore(Store), FSaveFixed(SaveFixed) {}
  std::unique_ptr<TQdWorkbook> Build();

private:
  TGridStore& FStore;
  bool FSaveFixed;
  std::unique_ptr<TQdWorkbook> FBook;
  // Not owned: it points to the one sheet inside FBook.
  TQdWorkSheet* FSheet = nullptr;
  TQdGridStyle FDefault; // shares DefaultStyle's record
  // Style record, font index and font colour -> XF index: one lookup per cell, and
  // neighbouring cells often repeat the last one.
  using TXFKey = std::tuple<const TStyleEntry*, int32_t, TColor>;
  struct TXFKeyHash {
    // The font index fills the upper 32 bits and the colour the lower. The cast to uint32_t keeps
    // a negative colour from spreading its sign over the font index.
    size_t operator()(const TXFKey& K) const {
      return std::hash<const void*>()(std::get<0>(K)) ^
             (static_cast<size_t>(std::get<1>(K)) << 32 | static_cast<uint32_t>(std::get<2>(K))) *
                 0x9E3779B97F4A7C15ull;
    }
  };
  std::unordered_map<TXFKey, uint16_t, TXFKeyHash> FXFCache;
  // Font index -1 never comes out of AddFont, so the first real key can't match this one by
  // accident.
  TXFKey FLastXFKey{nullptr, -1, 0};
  uint16_t FLastXF = 0;
  std::map<std::tuple<std::string, int32_t, uint8_t, uint64_t, uint8_t>, int32_t> FFontCache;
  std::u16string FWide; // a label's text, reused from cell to cell

  uint16_t AddStyleXF(const TQdGridStyle& Style, int32_t FontIndex, TColor FontColor);
  int32_t AddFont(const TFont& Font);
  uint16_t TwipsOf(int32_t Pixels, int32_t Limit, const char* Error, int32_t Index) const;
  bool SizeToWrite(TGridAxis Axis, int32_t Index, int32_t Size) const;
  void SaveImages();
  void SaveRows(int32_t FirstRow, int32_t FirstCol);
  void SaveCells(TVkGridRow& Row, int32_t FirstCol);
  void SaveCell(TQdCell& Cell);
  void SaveMerges();
  void SaveColumns();
};

std::unique_ptr<TQdWorkbook> TGridSaver::Build() {
  if (FStore.Count(gaCol) > MaxFileColCount)
    QdFilerError(Format(GridConsts::ErrFileTooManyCols, FStore.Count(gaCol)));
  TGridCounts Counts{FStore.FixedCount(gaRow), FStore.Count(gaRow), FStore.FixedCount(gaCol),
                     FStore.Count(gaCol)};
  if (!CountsFit(Counts, FStore))
    QdFilerError(Format(GridConsts::ErrFileCounts, Counts.Rows, Counts.Cols, Counts.FixedRows,
                        Counts.FixedCols));
  FBook = std::make_unique<TQdWorkbook>();
  FSheet = FBook->GetSheets().Add();
  int32_t FirstRow = FSaveFixed ? 0 : FStore.FixedCount(gaRow);
  int32_t FirstCol = FSaveFixed ? 0 : FStore.FixedCount(gaCol);
  FSheet->SetDimensions(
      std::make_unique<TQdDimensionsRecord>(FStore.FixedCount(gaRow), FStore.Count(gaRow) - 1,
                                            static_cast<uint16_t>(FStore.FixedCount(gaCol)),
                                            static_cast<uint16_t>(FStore.Count(gaCol) - 1)));
  AddStyleXF(FDefault, 0, clWindowText);
  SaveImages();
  AddFont(*FStore.Host().GridFont());
  SaveRows(FirstRow, FirstCol);
  SaveMerges();
  SaveColumns();
  return std::move(FBook);
}

// Tries the last key, then the cache, and only then builds a record. The key holds the address of
// the style record, so two records with equal contents miss the cache, but SmartAdd still folds
// them into one index.
uint16_t TGridSaver::AddStyleXF(const TQdGridStyle& Style, int32_t FontIndex, TColor FontColor) {
  auto Key = std::make_tuple(Style.Ref().Entry(), FontIndex, FontColor);
  if (Key == FLastXFKey) return FLastXF;
  FLastXFKey = Key;
  if (auto It = FXFCache.find(Key); It != FXFCache.end()) return FLastXF = It->second;
  const TGridStyleData& S = Style.Data();
  TQdXFData D;
  D.FontIndex = static_cast<uint16_t>(FontIndex);
  D.FormatIndex = S.FormatIndex;
  for (int I = 0; I < BorderSideCount; ++I) {
    D.BorderColors[I] = S.BorderColors[I];
    D.BorderStyles[I] = S.BorderStyles[I];
  }
  D.HorzAlign = S.HorzAlign;
  D.VertAlign = S.VertAlign;
  D.Options = S.Options;
  D.Pattern = S.Pattern;
  D.BgColor = S.BgColor;
  D.FontColor = FontColor;
  D.UsedAttribs = S.UseAttributes;
  int32_t Index = FBook->GetGlobals().GetXFList().SmartAdd(std::make_unique<TQdXFRecord>(D));
  // Cells store the index in 16 bits, so 65535 is the last one allowed.
  if (Index > 0xFFFF) QdFilerError(GridConsts::ErrFileTooManyStyles);
  return FLastXF = FXFCache[Key] = static_cast<uint16_t>(Index);
}

// The key leaves out the colour, as the font record does; the cache spares building a record for
// each cell that has a font of its own.
int32_t TGridSaver::AddFont(const TFont& Font) {
  auto Key =
      std::make_tuple(Font.GetName(), Font.GetHeight(), static_cast<uint8_t>(Font.GetPitch()),
                      Font.GetStyle().Bits(), Font.GetCharset());
  if (auto It = FFontCache.find(Key); It != FFontCache.end()) return It->second;
  int32_t Index = FBook->GetGlobals().GetFontList().AddFont(Font);
  if (Index > 0xFFFF) QdFilerError(GridConsts::ErrFileTooManyStyles);
  return FFontCache[Key] = Index;
}

// A size differing from the default is written; so is a fixed line's size that differs
// from the fixed default, since loading gives a fixed line the file says nothing of that
// size, not the default.
bool TGridSaver::SizeToWrite(TGridAxis Axis, int32_t Index, int32_t Size) const {
  return Size != FStore.Sizes(Axis).GetDefaultSize() ||
         (Index < FStore.FixedCount(Axis) && Size != FStore.GetDefaultFixedSize(Axis));
}

// Error is a format text that receives Index, the row or column at fault. Both limits in use fit
// in 16 bits, so the cast loses nothing. At 96 pixels per inch a row of 2184 pixels gives 32760
// twips and passes, while 2185 gives 32775 and is refused.
uint16_t TGridSaver::TwipsOf(int32_t Pixels, int32_t Limit, const char* Error, int32_t Index) const {
  int32_t Twips = ToTwips(Pixels);
  if (Twips < 0 || Twips > Limit) QdFilerError(Format(Error, Index));
  return static_cast<uint16_t>(Twips);
}

void TGridSaver::SaveImages() {
  // Every image keeps its position, duplicates included: image cells refer by index.
  for (int32_t I = 0; I < FStore.GetImageCount(); ++I) {
    auto Record = std::make_unique<TQdImageRecord>(FStore.Host().GetImageKey(I), FStore.GetImages(I));
    if (!Record->FitsOneRecord()) QdFilerError(Format(GridConsts::ErrFileImageTooLarge, I));
    FBook->GetGlobals().GetImageList().Add(std::move(Record));
  }
}

void TGridSaver::SaveRows(int32_t FirstRow, int32_t FirstCol) {
  TCells* Cells = FStore.GetCellTable();
  for (int32_t Row = FirstRow; Row < FStore.Count(gaRow); ++Row) {
    TVkGridRow* List = Cells->GetRow(Row);
    TQdGridRow* RowObject = List ? List->FindRowObject() : nullptr;
    TQdGridStyle* Style = RowObject ? RowObject->FindStyle() : nullptr;
    int32_t Height = FStore.GetSize(gaRow, Row);
    if (SizeToWrite(gaRow, Row, Height) || (Style && !Style->GetIsDefault())) {
      uint16_t XF = AddStyleXF(Style ? *Style : FDefault, 0, clWindowText);
      if (XF > MaxRowStyleIndex) QdFilerError(Format(GridConsts::ErrFileRowStyle, Row, XF));
      FSheet->GetRows().Add(std::make_unique<TQdRowRecord>(
          Row, static_cast<uint16_t>(FirstCol), static_cast<uint16_t>(FStore.Count(gaCol)),
          TwipsOf(Height, MaxRowTwips, GridConsts::ErrFileRowHeight, Row), XF));
    }
    if (List) SaveCells(*List, FirstCol);
  }
}

void TGridSaver::SaveCells(TVkGridRow& Row, int32_t FirstCol) {
  // Cells that were never created are empty, default-styled and in the grid's font:
  // they would write nothing, so only existing ones are visited.
  int32_t LastCol = std::min(FStore.Count(gaCol) - 1, Row.GetHighBound());
  for (int32_t Col = FirstCol; Col <= LastCol; ++Col)
    if (TQdCell* Cell = Row.GetCell(Col)) SaveCell(*Cell);
}

void TGridSaver::SaveCell(TQdCell& Cell) {
  const TFont* Font = Cell.DisplayFont();
  int32_t FontIndex = Font == FStore.Host().GridFont() ? 0 : AddFont(*Font);
  int32_t Col = Cell.GetCol(), Row = Cell.GetRow();
  bool Stored = FStore.Host().IsStoredCell(Col, Row);
  const TQdGridStyle* Style = Cell.PeekStyle();
  if (!((Stored && !Cell.IsEmpty()) || !Style->GetIsDefault() || FontIndex != 0 ||
        Font->GetColor() != clWindowText))
    return;
  uint16_t XF = AddStyleXF(*Style, FontIndex, Font->GetColor());
  auto C = static_cast<uint16_t>(Col);
  if (Stored && Cell.GetValueType() == zvtNumber) {
    FSheet->GetCells().Add(TQdNumberRecord(Row, C, XF, Cell.GetAsFloat()));
    return;
  }
  std::string Text;
  if (Stored) Text = Cell.GetValueType() == zvtString ? Cell.GetAsString() : Cell.GetText();
  if (Text.empty()) {
    FSheet->AddCell(C, Row, Text, XF);
    return;
  }
  UTF8ToUTF16(Text, FWide);
  if (FWide.size() > static_cast<size_t>(MaxLabelLength))
    QdFilerError(Format(GridConsts::ErrFileTextTooLong, Col, Row));
  FSheet->GetCells().Add(TQdLabelRecord(Row, C, XF, FWide));
}

void TGridSaver::SaveMerges() {
  if (FStore.GetUnions()->Count() > MaxMergedRanges) QdFilerError(GridConsts::ErrFileTooManyMerges);
  for (int32_t I = 0; I < FStore.GetUnions()->Count(); ++I) {
    TRect R = FStore.GetUnions()->GetItems(I)->Cells().ToInclusive(); // as the record stores it
    if (R.Left < 0 || R.Top < 0 || R.Right > 0xFFFF || R.Bottom > 0xFFFF)
      QdFilerError(Format(GridConsts::ErrFileMergeRange, R.Left, R.Top, R.Right, R.Bottom));
    FSheet->MergeCell(static_cast<uint16_t>(R.Left), static_cast<uint16_t>(R.Top),
                      static_cast<uint16_t>(R.Right), static_cast<uint16_t>(R.Bottom));
  }
}

void TGridSaver::SaveColumns() {
  for (int32_t Col = 0; Col < FStore.Count(gaCol); ++Col) {
    TQdGridColumn* Column = FStore.FindCol(Col);
    const TFont& Font = Column ? *Column->GetFont() : *FStore.Host().GridFont();
    int32_t FontIndex = AddFont(Font);
    const TQdGridStyle& Style = Column ? *Column->GetStyle() : FDefault;
    int32_t Width = FStore.GetSize(gaCol, Col);
    if (!SizeToWrite(gaCol, Col, Width) && FontIndex == 0 && Style.GetIsDefault()) continue;
    TQdColInfo* Item = FSheet->GetColInfos().Add(static_cast<uint16_t>(Col));
    Item->Width = TwipsOf(Width, MaxColTwips, GridConsts::ErrFileColWidth, Col);
    Item->XF = AddStyleXF(Style, FontIndex, Font.GetColor());
  }
}

// --- loading ---

class TGridLoader {
public:
  TGridLoader(TGridStore& Store, TQdWorkbook& Book) : FStore(Store), FBook(Book) {}
  // Refuses what the grid cannot take, before anything changes; decodes the pictures.
  void Check();
  void Apply(bool ClearGrid);

private:
  TGridStore& FStore;
  TQdWorkbook& FBook;
  const TStyleRef& FDefault = DefaultStyle()->Ref();
  // The XF records decoded once; style record before and XF index -> style record
  // after. A new style (the default record before) looks its result up by XF index.
  std::vector<TQdXFData> FXFs;
  std::vector<bool> FXFPresent; // the list may hold gaps
  // A flag of its own, because a workbook without styles leaves FXFs empty even after reading.
  bool FXFsRead = false;
  // Indexed by XF; an element whose Entry() is null hasn't been worked out yet.
  std::vector<TStyleRef> FFromDefault;
  // XF index -> the style that cells without one of their own show, shared by them all.
  std::vector<TCellStyleShare> FCellShares;
  std::map<std::pair<const TStyleEntry*, uint16_t>, TStyleRef> FStyleCache;
  // The pictures of the image records, decoded by Check (nullptr: an empty entry).
  std::vector<std::unique_ptr<TGraphic>> FImages;
  // Label text, converted in buffers that are reused from cell to cell.
  std::u16string FWide;
  std::string FText;

  const TQdXFData* XFData(uint16_t Index);
  const TStyleRef& StyleFor(const TStyleRef& Before, uint16_t Index);
  const TCellStyleShare& CellShareFor(uint16_t Index);
  const std::string& LabelText(const TQdCellData& Record);

  TQdWorkSheet* Sheet() const {
    return FBook.GetSheets().Count() ? FBook.GetSheets().Items(0) : nullptr;
  }
  void CheckStyles() const;
  void CheckSheet(TQdWorkSheet& Sheet) const;
  void DecodeImages();
  void ApplyXF(TQdGridStyle& Style, TFont* Font, uint16_t Index);
  void ApplyXFToCell(TQdCell& Cell, uint16_t Index);
  void ApplyFont(TFont& Font, const TQdXFData& D);
  void ApplyImages();
  void ApplyDimensions(TQdWorkSheet& Sheet);
  void MakeRoomForFixed(TGridAxis Axis, int32_t Fixed);
  void ApplyRows(TQdWorkSheet& Sheet);
  void ApplyColumns(TQdWorkSheet& Sheet);
  void ApplyCells(TQdWorkSheet& Sheet);
  void ApplyMerges(TQdWorkSheet& Sheet);
};

void TGridLoader::Check() {
  CheckStyles();
  if (TQdWorkSheet* S = Sheet()) CheckSheet(*S);
  DecodeImages();
}

// A picture that decodes to more than an image record holds could be loaded but never
// saved again: such a record is refused like any other the grid cannot take.
void TGridLoader::DecodeImages() {
  TQdImageRecordList& Images = FBook.GetGlobals().GetImageList();
  FImages.clear();
  for (int32_t I = 0; I < Images.Count(); ++I) {
    TQdImageRecord* Record = Images.Items(I);
    std::unique_ptr<TGraphic> Graphic = Record ? Record->CreateGraph() : nullptr;
    if (Graphic && !TQdImageRecord(Record->GetKey(), Graphic.get()).FitsOneRecord())
      QdRecordError(rtImage, Record->GetOffset());
    FImages.push_back(std::move(Graphic));
  }
}

void TGridLoader::CheckStyles() const {
  TQdXFList& XFs = FBook.GetGlobals().GetXFList();
  for (int32_t I = 0; I < XFs.Count(); ++I) {
    TQdXFData D = XFs.Items(I)->GetXFData();
    bool Valid = D.HorzAlign <= haCenter_across_selection && D.VertAlign <= vaJustify;
    for (uint8_t Border : D.BorderStyles) Valid = Valid && Border <= gbsSlanted_dash_dot;
    if (!Valid) QdRecordError(rtXF, XFs.Items(I)->GetOffset());
  }
  TQdFontList& Fonts = FBook.GetGlobals().GetFontList();
  for (int32_t I = 0; I < Fonts.Count(); ++I)
    if (Fonts.Items(I)->GetPitch() > fpFixed) QdRecordError(rtFont, Fonts.Items(I)->GetOffset());
}

// Nothing the sheet holds may lie outside the counts the grid has once it is applied:
// the saver writes nothing there, and the grid keeps no text there.
void TGridLoader::CheckSheet(TQdWorkSheet& Sheet) const {
  int64_t RowCount = FStore.Count(gaRow), ColCount = FStore.Count(gaCol);
  // Fixed counts above the counts are what the grid holds after shrinking it.
  if (TQdDimensionsRecord* D = Sheet.GetDimensions()) {
    TGridCounts Counts{D->GetFirstRow(), int64_t(D->GetLastRow()) + 1, D->GetFirstCol(),
                       int64_t(D->GetLastCol()) + 1};
    if (!CountsFit(Counts, FStore)) QdRecordError(rtDimensions, D->GetOffset());
    RowCount = Counts.Rows;
    ColCount = Counts.Cols;
  }
  TQdRowRecordList& Rows = Sheet.GetRows();
  for (int32_t I = 0; I < Rows.Count(); ++I)
    if (Rows.Items(I)->GetAbsoluteRow() >= RowCount)
      QdRecordError(rtRow, Rows.Items(I)->GetOffset());
  TQdColInfoList& Infos = Sheet.GetColInfos();
  for (int32_t I = 0; I < Infos.Count(); ++I)
    if (Infos.Items(I)->Column >= ColCount) QdRecordError(rtColInfo, Infos.Items(I)->Offset);
  TQdSheetCells& Cells = Sheet.GetCells();
  Cells.ForEach([&](const TQdCellData& Cell) {
    if (Cell.GetAbsoluteRow() >= RowCount || Cell.GetCol() >= ColCount)
      QdRecordError(Cell.Id, Cell.Offset);
  });
  TQdMergedCellsRecord* Merged = Cells.GetMergedCells();
  for (int32_t I = 0; I < Merged->GetCount(); ++I) {
    TCellRangeData R = Merged->GetItems(I);
    if (R.FirstRow > R.LastRow || R.FirstCol > R.LastCol || R.LastRow >= RowCount ||
        R.LastCol >= ColCount)
      QdRecordError(rtMergedCells, Merged->GetOffset());
  }
}

void TGridLoader::Apply(bool ClearGrid) {
  FStore.Host().BeginUpdate();
  bool AutoRowHeight = FStore.GetAutoRowHeight();
  FStore.SetAutoRowHeight(false);
  TOnScopeExit Restore([this, AutoRowHeight] {
    FStore.Host().EndUpdate();
    FStore.SetAutoRowHeight(AutoRowHeight);
  });
  if (ClearGrid) FStore.Host().ClearAll();
  ApplyImages();
  if (TQdWorkSheet* S = Sheet()) {
    ApplyDimensions(*S);
    ApplyRows(*S);
    ApplyColumns(*S);
    // Ranges before cells: merging empties the cells a range covers, and the loader
    // never drops a cell the file holds.
    ApplyMerges(*S);
    ApplyCells(*S);
  }
}

// Decodes the whole list on the first call. nullptr means that nothing is to be applied, and is
// given for index 0, an index past the end and a gap alike. FXFs doesn't change afterwards, so the
// pointers stay valid.
const TQdXFData* TGridLoader::XFData(uint16_t Index) {
  if (!FXFsRead) {
    TQdXFList& List = FBook.GetGlobals().GetXFList();
    for (int32_t I = 0; I < List.Count(); ++I) {
      TQdXFRecord* Record = List.Items(I);
      FXFs.push_back(Record ? Record->GetXFData() : TQdXFData());
      FXFPresent.push_back(Record != nullptr);
    }
    FXFsRead = true;
  }
  return Index && Index < FXFs.size() && FXFPresent[Index] ? &FXFs[Index] : nullptr;
}

// The style record that XF Index makes of a style holding Before.
const TStyleRef& TGridLoader::StyleFor(const TStyleRef& Before, uint16_t Index) {
  // Index must already have passed XFData, since FXFs is read here without a check. Results for
  // the default style sit in a vector indexed by XF, which spares a map search in the common case;
  // other styles use the map.
  const TStyleEntry* Entry = Before.Entry();
  bool FromDefault = Before == FDefault;
  if (FromDefault && FFromDefault.size() > Index && FFromDefault[Index].Entry())
    return FFromDefault[Index];
  auto Key = std::make_pair(Entry, Index);
  if (!FromDefault)
    if (auto It = FStyleCache.find(Key); It != FStyleCache.end()) return It->second;
  const TQdXFData& D = FXFs[Index];
  // Starts as a copy, so fields not set below keep the values they had in Before.
  TGridStyleData S = Before.Data();
  // clNone in the file stands for the background of the default style.
  S.BgColor = D.BgColor == clNone ? DefaultStyle()->GetBgColor() : D.BgColor;
  for (int I = 0; I < BorderSideCount; ++I) {
    S.BorderColors[I] = D.BorderColors[I];
    S.BorderStyles[I] = static_cast<TQdGridBorderStyle>(D.BorderStyles[I]);
  }
  S.HorzAlign = static_cast<TQdGridHorzAlign>(D.HorzAlign);
  S.VertAlign = static_cast<TQdGridVertAlign>(D.VertAlign);
  // Only the low 5 bits are taken over, so 0x25 becomes 0x05; UseAttributes likewise keeps 7.
  S.Options = D.Options & 0x1F;
  S.Pattern = D.Pattern;
  S.FormatIndex = D.FormatIndex;
  S.UseAttributes = D.UsedAttribs & 0x7F;
  if (!FromDefault) return FStyleCache.emplace(Key, TStyleRef(S)).first->second;
  // Sized once for every XF, so references returned earlier aren't invalidated by later growth.
  // References into the map stay valid in any case.
  if (FFromDefault.size() <= Index) FFromDefault.resize(FXFs.size());
  return FFromDefault[Index] = TStyleRef(S);
}

// Builds the share the first time an XF is asked for; later cells with the same XF get the same
// one. As with StyleFor, Index must have passed XFData.
const TCellStyleShare& TGridLoader::CellShareFor(uint16_t Index) {
  if (FCellShares.size() <= Index) FCellShares.resize(FXFs.size());
  TCellStyleShare& Share = FCellShares[Index];
  if (!Share.Style()) Share = TCellStyleShare(StyleFor(FDefault, Index));
  return Share;
}

// Rows pass no font and take only the style. An index that XFData rejects leaves both style and
// font as they were.
void TGridLoader::ApplyXF(TQdGridStyle& Style, TFont* Font, uint16_t Index) {
  const TQdXFData* Found = XFData(Index);
  if (!Found) return;
  Style.ShareRef(StyleFor(Style.Ref(), Index));
  if (Font) ApplyFont(*Font, *Found);
}

void TGridLoader::ApplyFont(TFont& Font, const TQdXFData& D) {
  // Set before the early return because the colour comes from the XF: with font index 0 it changes
  // alone, while name, height, pitch, charset and style stay.
  Font.SetColor(D.FontColor);
  TQdFontRecord* Record =
      D.FontIndex ? FBook.GetGlobals().GetFontList().Items(D.FontIndex) : nullptr;
  if (!Record) return;
  Font.SetHeight(Record->GetHeight());
  Font.SetPitch(static_cast<TFontPitch>(Record->GetPitch()));
  Font.SetCharset(Record->GetCharset());
  Font.SetStyle(TFontStyles::FromBits(Record->GetStyle() & 0x0F));
  Font.SetName(Record->GetName());
}

// A cell gets a font of its own only when the stored one differs from what it shows.
void TGridLoader::ApplyXFToCell(TQdCell& Cell, uint16_t Index) {
  const TQdXFData* Found = XFData(Index);
  if (!Found) return;
  const TStyleRef& Before = Cell.PeekStyle()->Ref();
  // Cells that still show the default style share one object for each XF; the others need a result
  // built on their own style.
  if (Before == FDefault)
    Cell.ShareStyle(CellShareFor(Index));
  else
    Cell.ShareStyle(StyleFor(Before, Index));
  const TQdXFData& D = *Found;
  const TFont* Shown = Cell.DisplayFont();
  bool OwnFont = D.FontIndex != 0 && FBook.GetGlobals().GetFontList().Items(D.FontIndex);
  // With font index 0 and a matching colour, GetFont is never called and the cell goes on showing
  // the font it had.
  if (OwnFont || !Shown || Shown->GetColor() != D.FontColor) ApplyFont(*Cell.GetFont(), D);
}

void TGridLoader::ApplyImages() {
  for (const std::unique_ptr<TGraphic>& Graphic : FImages) FStore.AddImage(Graphic.get());
}

void TGridLoader::ApplyDimensions(TQdWorkSheet& Sheet) {
  TQdDimensionsRecord* D = Sheet.GetDimensions();
  if (!D) return;
  MakeRoomForFixed(gaRow, D->GetFirstRow());
  MakeRoomForFixed(gaCol, D->GetFirstCol());
  FStore.SetFixedCount(gaRow, D->GetFirstRow());
  FStore.SetFixedCount(gaCol, D->GetFirstCol());
  FStore.SetCount(gaRow, D->GetLastRow() + 1);
  FStore.SetCount(gaCol, D->GetLastCol() + 1);
}

// Growing the fixed count inserts lines before the others. The lines that would be
// pushed past the grid's limit are cut first (the count set after cuts them anyway), so
// that every fixed count the check let through is reached.
void TGridLoader::MakeRoomForFixed(TGridAxis Axis, int32_t Fixed) {
  int64_t Room = int64_t(FStore.MaxCount(Axis)) - (int64_t(Fixed) - FStore.FixedCount(Axis));
  if (FStore.Count(Axis) > Room) FStore.SetCount(Axis, static_cast<int32_t>(Room));
}

void TGridLoader::ApplyRows(TQdWorkSheet& Sheet) {
  TQdRowRecordList& Rows = Sheet.GetRows();
  for (int32_t I = 0; I < Rows.Count(); ++I) {
    TQdRowRecord* Record = Rows.Items(I);
    int32_t Row = Record->GetAbsoluteRow();
    FStore.SetSize(gaRow, Row, SizeFromTwips(gaRow, Record->GetHeight()));
    if (Record->GetXF()) ApplyXF(*FStore.GetRows(Row)->GetStyle(), nullptr, Record->GetXF());
  }
}

void TGridLoader::ApplyColumns(TQdWorkSheet& Sheet) {
  TQdColInfoList& Infos = Sheet.GetColInfos();
  for (int32_t I = 0; I < Infos.Count(); ++I) {
    TQdColInfo* Item = Infos.Items(I);
    TQdGridColumn* Column = FStore.GetCols(Item->Column);
    if (Item->XF) ApplyXF(*Column->GetStyle(), Column->GetFont(), Item->XF);
    Column->SetWidth(SizeFromTwips(gaCol, Item->Width));
  }
}

void TGridLoader::ApplyCells(TQdWorkSheet& Sheet) {
  Sheet.GetCells().ForEach([&](const TQdCellData& Record) {
    TQdCell* Cell = FStore.GetCells(Record.GetCol(), Record.GetAbsoluteRow());
    switch (Record.Id) {
    case rtNumber:
      Cell->SetAsFloat(Record.GetNumber());
      break;
    case rtLabel:
      Cell->SetAsString(LabelText(Record));
      break;
    default:
      if (Cell->GetValueType() != zvtNull) Cell->SetAsString(std::string());
    }
    ApplyXFToCell(*Cell, Record.GetXF());
  });
}

// The result refers to FText and is overwritten by the next call, so it must be used at once.
const std::string& TGridLoader::LabelText(const TQdCellData& Record) {
  Record.GetLabel(FWide);
  UTF16ToUTF8(FWide, FText);
  return FText;
}

void TGridLoader::ApplyMerges(TQdWorkSheet& Sheet) {
  TQdMergedCellsRecord* Merged = Sheet.GetCells().GetMergedCells();
  for (int32_t I = 0; I < Merged->GetCount(); ++I) {
    TCellRangeData R = Merged->GetItems(I);
    FStore.Merge(TCellRange::FromInclusive(R.FirstCol, R.FirstRow, R.LastCol, R.LastRow));
  }
}

} // namespace

// --- the filers ---

TQdCustomGrid* TQdBaseGridFiler::GetGrid() const { return FStore->OwnerGrid(); }

void TQdBaseGridFiler::SaveToFile(const std::string& FileName) {
  try {
    SaveFileSafely(FileName, [this](TStream& Stream) { SaveToStream(Stream); });
  } catch (EQdFileError& E) {
    E.SetFileName(FileName);
    throw;
  }
}

void TQdBaseGridFiler::LoadFromFile(const std::string& FileName) {
  TFileStream Stream(FileName, fmOpenRead);
  try {
    LoadFromStream(Stream);
  } catch (EQdFileError& E) {
    E.SetFileName(FileName);
    throw;
  }
}

std::unique_ptr<TQdWorkbook> TQdNativeFiler::BuildWorkbook() {
  return TGridSaver(*FStore, FSaveFixed).Build();
}

void TQdNativeFiler::SaveToStream(TStream& Stream) {
  // The workbook is complete before the first byte is written, so a grid that exceeds a file limit
  // leaves Stream untouched.
  std::unique_ptr<TQdWorkbook> Book = BuildWorkbook();
  Book->SaveToStream(Stream);
}

void TQdNativeFiler::CheckWorkbook(TQdWorkbook& Workbook) const {
  TGridLoader(*FStore, Workbook).Check();
}

void TQdNativeFiler::ApplyWorkbook(TQdWorkbook& Workbook) {
  TGridLoader Loader(*FStore, Workbook);
  Loader.Check();
  Loader.Apply(FClearGrid);
}

void TQdNativeFiler::LoadFromStream(TStream& Stream) {
  TQdWorkbook Book;
  Book.LoadFromStream(Stream);
  TGridLoader Loader(*FStore, Book);
  Loader.Check();
  Loader.Apply(FClearGrid);
}

} // namespace orvi
