// The print report: the device-independent result of paginating a grid.
//
// Everything with a size is kept in inches and read back in pixels at the report's
// current resolution, so one report draws unchanged on the screen, in a zoomed preview
// and on a printer: changing the report's pixels per inch is all they do to rescale it.
// Invariant: the page layout, both size lists and the report always share the same
// horizontal and the same vertical resolution; only the report's setters change them.
// Pages hold report indices, never pixel sizes, so they stay valid across resolutions.
//
// Pixel results round to the nearest integer, halves to even (Round); half of a signed
// difference truncates toward zero.
#pragma once

#include "common/Qdlists.h"
#include "grid/control/GridPrintRange.h"
#include "platform/printing/Printers.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TCanvas;
class TFont;
class TPropInfo;
class TEnumInfo;
class TStrings;
class TQdPrintPage;
class TQdPrintReport;
enum TQdGridHorzAlign : uint8_t;

// The orientation's names, for the published properties of the layout and the printer.
const TEnumInfo& PrinterOrientationInfo();

// ---- page geometry

enum TQdMarginSide : uint8_t { msLeft, msTop, msRight, msBottom, msHeader, msFooter };

// The page in inches, measured in pixels of whatever device the owner sets. From top to
// bottom: top margin, header band, client (grid) area, footer band, bottom margin; the
// left and right margins bound every band.
class TQdPageLayout : public TPersistent {
  ORVI_CLASS(TQdPageLayout)
public:
  TQdPageLayout();

  // Pixels at the side's resolution (X for msLeft and msRight, Y otherwise).
  int32_t GetMargin(TQdMarginSide Side) const;
  // EInvalidOperation when the side's resolution is 0.
  void SetMargin(TQdMarginSide Side, int32_t Pixels);
  double GetLogicMargin(TQdMarginSide Side) const { return FMargins[Side]; }
  void SetLogicMargin(TQdMarginSide Side, double Value) { FMargins[Side] = Value; }
  // The page coordinate of a margin line.
  int32_t GetMarginPos(TQdMarginSide Side) const;
  static bool IsHorz(TQdMarginSide Side) { return Side != msLeft && Side != msRight; }

  int32_t GetPageWidth() const;
  int32_t GetPageHeight() const;
  int32_t GetClientWidth() const;
  int32_t GetClientHeight() const;
  TRect GetClientRect() const;
  TRect GetHeaderRect() const;
  TRect GetFooterRect() const;

  double GetLogicPageWidth() const { return FLogicPageWidth; }
  void SetLogicPageWidth(double Value) { FLogicPageWidth = Value; }
  double GetLogicPageHeight() const { return FLogicPageHeight; }
  void SetLogicPageHeight(double Value) { FLogicPageHeight = Value; }
  // A change of orientation exchanges the page's width and height.
  TPrinterOrientation GetOrientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation Value);
  int32_t GetPixelsPerInchX() const { return FPixelsPerInchX; }
  int32_t GetPixelsPerInchY() const { return FPixelsPerInchY; }
  void SetPixedsPerInch(int32_t X, int32_t Y);
  bool GetHorzAlignCenter() const { return FHorzAlignCenter; }
  void SetHorzAlignCenter(bool Value) { FHorzAlignCenter = Value; }
  bool GetVertAlignCenter() const { return FVertAlignCenter; }
  void SetVertAlignCenter(bool Value) { FVertAlignCenter = Value; }
  // A4 portrait, whatever the orientation.
  void RefreshPageSize();

  // From another layout: margins, page size and orientation (not the resolutions, which
  // belong to the owner, nor the centring flags).
  void Assign(TPersistent* Source) override;

private:
  double FMargins[6] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
  TPrinterOrientation FOrientation = poPortrait;
  int32_t FPixelsPerInchX = 0;
  int32_t FPixelsPerInchY = 0;
  double FLogicPageHeight = 11.69;
  double FLogicPageWidth = 8.27;
  bool FVertAlignCenter = false;
  bool FHorzAlignCenter = true;

  int32_t SideResolution(TQdMarginSide Side) const;
};

// The screen's logical resolution, as fonts and the grid measure it.
void QdGetScreenPixelsPerInch(int32_t& X, int32_t& Y);
// A device's resolution: the canvas's (cx horizontal, cy vertical); the screen's
// without a canvas.
TSize WnGetPixelsPerInch(const TCanvas* Canvas);

// ---- sizes

// Sizes indexed by grid column or row, in inches relative to the default: an entry
// holds (pixels - DefaultValue) / (PixelsPerInch * Scale), an absent one the default.
class TQdSizeList : public TDoubleSList {
  ORVI_CLASS(TQdSizeList)
public:
  TQdSizeList() = default;

  int32_t GetItem(int32_t Index) const;
  // The size unrounded, so that edges laid out from a sum of them stay within a pixel
  // of where the inches put them, at any resolution.
  double GetExactItem(int32_t Index) const;
  // EInvalidOperation while the resolution or the scale is 0.
  void SetItem(int32_t Index, int32_t Pixels);
  int32_t GetDefaultValue() const;
  void SetDefaultValue(int32_t Pixels);
  double GetDefaultLogicValue() const { return FDefaultLogicValue; }
  void SetDefaultLogicValue(double Value);
  int32_t GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t Value);
  double GetScale() const { return FScale; }
  void SetScale(double Value);
  double GetLogicValue(int32_t Index) const { return GetDoubles(Index); }
  void SetLogicValue(int32_t Index, double Value) { SetDoubles(Index, Value); }
  int32_t SummTo(int32_t Index) const { return SummTo(0, Index); }
  // 0 when To < From.
  int32_t SummTo(int32_t From, int32_t To) const;
  // Clear empties the entries; both defaults stay.

private:
  double FDefaultLogicValue = 0;
  int32_t FDefaultValue = 0;
  int32_t FPixelsPerInch = 0;
  double FScale = 1.0;

  double Factor() const { return FPixelsPerInch * FScale; }
};

// The columns (or rows) of one page mapped to report indices, read through the
// report's size list, so a change through one page is seen by every page showing it.
class TQdPageSizeList : public TObject {
  ORVI_CLASS(TQdPageSizeList)
public:
  TQdPageSizeList(TQdPrintPage* APage, TQdSizeList* ASizeList)
      : FPage(APage), FSizeList(ASizeList) {}

  TQdPrintPage* GetPage() const { return FPage; }
  TQdSizeList* GetSizeList() const { return FSizeList; }
  int32_t Count() const { return static_cast<int32_t>(FIndices.size()); }
  // ERangeError for an index outside 0 .. Count - 1.
  int32_t GetReportSizeIndex(int32_t I) const;
  // Grows the map with report index 0 until I exists.
  void SetReportSizeIndex(int32_t I, int32_t Value);
  int32_t GetItem(int32_t I) const { return FSizeList->GetItem(GetReportSizeIndex(I)); }
  double GetExactItem(int32_t I) const { return FSizeList->GetExactItem(GetReportSizeIndex(I)); }
  void SetItem(int32_t I, int32_t Pixels) { FSizeList->SetItem(GetReportSizeIndex(I), Pixels); }
  int32_t SummTo(int32_t I) const;
  int32_t SumAll() const { return SummTo(Count() - 1); }
  void Clear() { FIndices.clear(); }

private:
  TQdPrintPage* FPage;
  std::vector<int32_t> FIndices;
  TQdSizeList* FSizeList;
};

// ---- pages

// A shape kept on a page, drawn on a canvas at the page's geometry at the report's
// current resolution (its layout's pixels). Nothing here draws shapes; the renderer may.
class TQdShape : public TPersistent {
  ORVI_CLASS(TQdShape)
public:
  virtual void Draw(TCanvas& Canvas, const TQdPrintPage& Page) const = 0;
};

// One page: rectangular pieces of the grid laid side by side, and the map from its
// columns and rows to the report's.
class TQdPrintPage : public TObject {
  ORVI_CLASS(TQdPrintPage)
public:
  // Flag has no effect.
  explicit TQdPrintPage(TQdPrintReport* AReport, bool Flag = true);
  ~TQdPrintPage() override;
  TQdPrintPage(const TQdPrintPage&) = delete;
  TQdPrintPage& operator=(const TQdPrintPage&) = delete;

  TQdPrintReport* GetReport() const { return FReport; }
  TQdPageSizeList& Rows() { return FRows; }
  const TQdPageSizeList& Rows() const { return FRows; }
  TQdPageSizeList& Cols() { return FCols; }
  const TQdPageSizeList& Cols() const { return FCols; }

  // The new range's index; -1 and nothing added when ColCount < 1 or RowCount < 1.
  // ERangeError, nothing added, for a range starting before the page (negative
  // PageCol or PageRow).
  int32_t AddRange(int32_t PageCol, int32_t PageRow, int32_t ColCount, int32_t RowCount,
                   int32_t GridCol, int32_t GridRow);
  // ERangeError for an index outside 0 .. RangeCount - 1.
  const TQdPrintRange& GetRange(int32_t I) const;
  int32_t RangeCount() const { return static_cast<int32_t>(FRanges.size()); }
  void DeleteRange(int32_t I);
  void ClearRanges() { FRanges.clear(); }
  // The ranges and both index maps.
  void Clear();

  // The page takes ownership.
  void AddShape(TQdShape* Shape);
  TQdShape* GetShape(int32_t I) const;
  int32_t ShapeCount() const { return static_cast<int32_t>(FShapes.size()); }

  // Where the grid starts inside the client area when centred; negative when wider.
  int32_t GetGridOffsetX() const;
  int32_t GetGridOffsetY() const;
  bool IsGridCellInPage(int32_t ACol, int32_t ARow) const;

private:
  std::vector<TQdPrintRange> FRanges;
  std::vector<std::unique_ptr<TQdShape>> FShapes;
  TQdPrintReport* FReport;
  TQdPageSizeList FRows;
  TQdPageSizeList FCols;
};

// ---- titles and running heads

// A report title, stacked downwards from the top of the header band.
class TQdReportTitle : public TCollectionItem {
  ORVI_CLASS(TQdReportTitle)
public:
  explicit TQdReportTitle(TCollection* Collection = nullptr);
  ~TQdReportTitle() override;

  TQdGridHorzAlign GetAlign() const { return FAlign; }
  void SetAlign(TQdGridHorzAlign Value) { FAlign = Value; }
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value);
  // Pixels at the report's resolution; 0: as high as the text.
  int32_t GetHeight() const { return FHeight; }
  void SetHeight(int32_t Value) { FHeight = Value; }
  // False: on the first page only.
  bool GetPrintOnAllPages() const { return FPrintOnAllPages; }
  void SetPrintOnAllPages(bool Value) { FPrintOnAllPages = Value; }

  void Assign(TPersistent* Source) override;
  std::string GetDisplayName() const override { return FCaption; }

private:
  TQdGridHorzAlign FAlign;
  std::string FCaption;
  std::unique_ptr<TFont> FFont;
  int32_t FHeight = 0;
  bool FPrintOnAllPages = true;
};

enum TQdPageColontitleAlign : uint8_t { caLeft, caCenter, caRight, caFill };
const TEnumInfo& PageColontitleAlignInfo();

// One item of the running heads or feet: items of the same Row share a line, Col is the
// item's horizontal slot. The caption may hold page and date macros.
class TQdPageColontitle : public TCollectionItem {
  ORVI_CLASS(TQdPageColontitle)
public:
  explicit TQdPageColontitle(TCollection* Collection = nullptr);
  ~TQdPageColontitle() override;

  bool GetPrintOnAllPages() const { return FPrintOnAllPages; }
  void SetPrintOnAllPages(bool Value) { FPrintOnAllPages = Value; }
  // Pixels; 0: one and a half times the text's height.
  int32_t GetHeight() const { return FHeight; }
  void SetHeight(int32_t Value) { FHeight = Value; }
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value);
  TQdPageColontitleAlign GetAlign() const { return FAlign; }
  void SetAlign(TQdPageColontitleAlign Value) { FAlign = Value; }
  int32_t GetCol() const { return FCol; }
  void SetCol(int32_t Value) { FCol = Value; }
  int32_t GetRow() const { return FRow; }
  void SetRow(int32_t Value) { FRow = Value; }

  // Copies the look and the text, not the place (Col, Row).
  void Assign(TPersistent* Source) override;
  std::string GetDisplayName() const override { return FCaption; }

private:
  bool FPrintOnAllPages = true;
  int32_t FHeight = 0;
  std::string FCaption;
  std::unique_ptr<TFont> FFont;
  TQdPageColontitleAlign FAlign = caLeft;
  int32_t FCol = 0;
  int32_t FRow = 0;
};

// A collection that knows its owner; descendants fix the item class.
class TQdPrintCollectin : public TOwnedCollection {
  ORVI_CLASS(TQdPrintCollectin)
public:
  virtual TClass GetItemClass() const { return ItemClass(); }

protected:
  TQdPrintCollectin(TPersistent* AOwner, TClass AItemClass)
      : TOwnedCollection(AOwner, AItemClass) {}
};

class TQdReprotTitles : public TQdPrintCollectin {
  ORVI_CLASS(TQdReprotTitles)
public:
  explicit TQdReprotTitles(TPersistent* AOwner = nullptr);
  TClass GetItemClass() const override;
  TQdReportTitle* Add() { return static_cast<TQdReportTitle*>(TCollection::Add()); }
  TQdReportTitle* GetTitleItem(int32_t Index) const;
  void SetTitleItem(int32_t Index, TQdReportTitle* Value) { SetItem(Index, Value); }
};

class TQdPageColontitles : public TQdPrintCollectin {
  ORVI_CLASS(TQdPageColontitles)
public:
  explicit TQdPageColontitles(TPersistent* AOwner = nullptr);
  TClass GetItemClass() const override;
  TQdPageColontitle* Add() { return static_cast<TQdPageColontitle*>(TCollection::Add()); }
  TQdPageColontitle* GetTitleItem(int32_t Index) const;
  void SetTitleItem(int32_t Index, TQdPageColontitle* Value) { SetItem(Index, Value); }
};

enum TWnPageColontitleLineType : uint8_t { pcltNon, pcltSingleLine, pcltDoubleLine };

// A three-part running head value (left, centre, right texts).
class TWnPageColontitle : public TPersistent {
  ORVI_CLASS(TWnPageColontitle)
public:
  TWnPageColontitle();
  ~TWnPageColontitle() override;

  TStrings* GetCenterText() const { return FCenterText.get(); }
  TFont* GetFont() const { return FFont.get(); }
  TStrings* GetLeftText() const { return FLeftText.get(); }
  TWnPageColontitleLineType GetLineType() const { return FLineType; }
  void SetLineType(TWnPageColontitleLineType Value) { FLineType = Value; }
  TStrings* GetRightText() const { return FRightText.get(); }

  void Assign(TPersistent* Source) override;
  // Empties the three texts.
  void Clear();

private:
  std::unique_ptr<TStrings> FCenterText;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TStrings> FLeftText;
  TWnPageColontitleLineType FLineType = pcltNon;
  std::unique_ptr<TStrings> FRightText;
};

// ---- the report

using TQdPrintPageEvent = std::function<void(TQdPrintReport* AReport, int32_t APageIndex)>;
using TQdReportNeedBuildEvent =
    std::function<void(TQdPrintReport* AReport, int32_t AFromPage, int32_t& CurrentPage)>;

class TQdPrintReport : public TObject {
  ORVI_CLASS(TQdPrintReport)
public:
  // At the screen's resolution.
  TQdPrintReport();
  ~TQdPrintReport() override;
  TQdPrintReport(const TQdPrintReport&) = delete;
  TQdPrintReport& operator=(const TQdPrintReport&) = delete;

  TQdSizeList& ColWidths() { return FColWidths; }
  const TQdSizeList& ColWidths() const { return FColWidths; }
  TQdSizeList& RowHeights() { return FRowHeights; }
  const TQdSizeList& RowHeights() const { return FRowHeights; }
  TQdPageLayout* GetPageLayout() const { return FPageLayout.get(); }
  TQdPageColontitles* GetPageFooter() const { return FPageFooter.get(); }
  TQdPageColontitles* GetPageHeader() const { return FPageHeader.get(); }
  TQdReprotTitles* GetTitles() const { return FTitles.get(); }
  // Copy the given object's contents into the owned one.
  void SetPageLayout(TQdPageLayout* Layout);
  void SetPageHeader(TQdPageColontitles* Items);
  void SetPageFooter(TQdPageColontitles* Items);
  void SetTitles(TQdReprotTitles* Items);

  // The report's resolution, shared with the layout and the size lists.
  int32_t GetPixelsPerInchX() const { return FPixelsPerInchX; }
  void SetPixelsPerInchX(int32_t Value);
  int32_t GetPixelsPerInchY() const { return FPixelsPerInchY; }
  void SetPixelsPerInchY(int32_t Value);
  TSize GetPixelsPerInch() const { return {FPixelsPerInchX, FPixelsPerInchY}; }
  void SetPixelsPerInch(TSize Size);

  int32_t Count() const { return static_cast<int32_t>(FPages.size()); }
  // ERangeError for an index outside 0 .. Count - 1.
  TQdPrintPage* GetPage(int32_t I) const;
  int32_t IndexOf(const TQdPrintPage* Page) const;
  TQdPrintPage* NewPage();
  // ERangeError for an index outside 0 .. Count.
  TQdPrintPage* NewPage(int32_t Index);
  // Frees every page; sizes, layout, titles and heads stay.
  void Clear();
  // Asks OnNeedBuild, when assigned, for a rebuild from the first page.
  void ReBuildPages();

  // The frame round the grid part of each page, in 1/1152 inch; 0: none.
  int32_t GetGridBorderWidth() const { return FGridBorderWidth; }
  void SetGridBorderWidth(int32_t Value) { FGridBorderWidth = Value; }
  bool GetPrintGridBorder() const { return FGridBorderWidth != 0; }
  void SetPrintGridBorder(bool Value) { FGridBorderWidth = Value ? 16 : 0; }
  TColor GetGridBorderColor() const { return FGridBorderColor; }
  void SetGridBorderColor(TColor Value) { FGridBorderColor = Value; }
  bool GetFitGridToPageWidth() const { return FFitGridToPageWidth; }
  void SetFitGridToPageWidth(bool Value) { FFitGridToPageWidth = Value; }
  bool GetExtendGridToPageHeidht() const { return FExtendGridToPageHeidht; }
  void SetExtendGridToPageHeidht(bool Value) { FExtendGridToPageHeidht = Value; }
  bool GetPrintGridLines() const { return FPrintGridLines; }
  void SetPrintGridLines(bool Value) { FPrintGridLines = Value; }
  const std::string& GetDocumentName() const { return FDocumentName; }
  void SetDocumentName(const std::string& Value) { FDocumentName = Value; }
  bool GetMonochrome() const { return FMonochrome; }
  void SetMonochrome(bool Value) { FMonochrome = Value; }
  void SetOnNeedBuild(TQdReportNeedBuildEvent Value) { OnNeedBuild = std::move(Value); }

  TQdPrintPageEvent OnPrintBeginPage;
  TQdPrintPageEvent OnPrintEndPage;
  TQdReportNeedBuildEvent OnNeedBuild;

private:
  // Declared before the pages, which read through them, so that they outlive them.
  TQdSizeList FColWidths;
  TQdSizeList FRowHeights;
  std::vector<std::unique_ptr<TQdPrintPage>> FPages;
  std::unique_ptr<TQdPageLayout> FPageLayout;
  int32_t FPixelsPerInchX = 0;
  int32_t FPixelsPerInchY = 0;
  int32_t FGridBorderWidth = 16;
  TColor FGridBorderColor = 0;
  std::unique_ptr<TQdPageColontitles> FPageFooter;
  std::unique_ptr<TQdPageColontitles> FPageHeader;
  bool FFitGridToPageWidth = false;
  bool FExtendGridToPageHeidht = false;
  bool FPrintGridLines = false;
  std::unique_ptr<TQdReprotTitles> FTitles;
  std::string FDocumentName;
  bool FMonochrome = false;
};

// ---- property access by name

// Returns the object a stored reference names, or nullptr.
using TWnFindObject = std::function<TObject*(const std::string& AName)>;

// Sets a published property from a variant; a null value changes nothing. Raises
// "Property not find: <name>" for a property Instance does not publish and, for an
// object property, "Object not find: <text>" when FindObject knows no such object
// (without FindObject object properties are left alone).
void WnSetInstaceProp(TPersistent* Instance, const std::string& PropName, const Variant& Value,
                      const TWnFindObject& FindObject = nullptr);
// The property's value, or null when it is empty or at its declared default: writing
// back only the non-null values writes what differs from a fresh object.
Variant WnGetInstanceProp(const TPersistent* Instance, const TPropInfo& PropInfo);
// The list's text without its final line break.
std::string GetStingListText(const TStrings& Strings);

} // namespace orvi
