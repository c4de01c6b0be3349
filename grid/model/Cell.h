// TQdCell: the object behind one grid position.
//
// The value is the model (nothing, a number or a string); text is always derived from
// it. A cell keeps its memory small: the style object and the font are created only
// when the cell needs its own (until then it shows the default style and the grid's
// font), a number is stored in place and a string as one compact block.
#pragma once

#include "grid/model/Qdgridstyle.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvi {

class TQdCustomGrid;
class TVkGridRow;

enum TQdCellValueType : uint8_t { zvtNull, zvtNumber, zvtString, zvtFormula };

class TQdCell : public TPersistent {
  ORVI_CLASS(TQdCell)
public:
  TQdCell() = default;
  ~TQdCell() override;
  TQdCell(const TQdCell&) = delete;
  TQdCell& operator=(const TQdCell&) = delete;

  // Called once by the grid right after the class's factory made the cell.
  void Create(TVkGridRow* Row, int32_t Col);

  TQdCustomGrid* GetGrid() const;
  TVkGridRow* GetRowList() const { return FRow; }
  int32_t GetCol() const { return FCol; }
  int32_t GetRow() const;
  TPoint Coord() const { return {GetCol(), GetRow()}; }

  // --- value and text ---
  TQdCellValueType GetValueType() const { return FValueType; }
  virtual bool IsEmpty() const { return FValueType == zvtNull; }
  bool IsNumberValue() const { return FValueType == zvtNumber; }
  std::string GetText() const { return InnerGetText(true); }
  std::string GetEditText() const { return InnerGetText(false); }
  void SetText(const std::string& S);
  virtual void UpdateText(const std::string& S, bool ByCode);
  virtual void UpdateValue(const Variant& V) {}
  Variant GetValue() const;
  virtual void Clear();

  double GetAsFloat() const;
  virtual void SetAsFloat(double Value);
  std::string GetAsString() const;
  void SetAsString(std::string_view S);
  void DisposeValue();
  virtual void ValueChanged();

  // --- style and font ---
  // The cell's own style, created from DefaultStyle on first use.
  TQdGridStyle* GetStyle();
  // The style as it stands without creating one (DefaultStyle while the cell has none).
  const TQdGridStyle* PeekStyle() const;
  void SetStyle(TQdGridStyle* S) { GetStyle()->Assign(S); }
  // The style that decides Attrib for this cell: its own when it sets Attrib (or the
  // cell is in a fixed row), else its column's when that sets it, else the grid's.
  const TQdGridStyle* GetRealStyle(TQdStyleUsedAttrib Attrib) const;
  // The background after that resolution, offered to the grid's OnCellGetColor.
  TColor GetColor() const;
  void SetColor(TColor C) { GetStyle()->SetBgColor(C); }
  // The cell's own font, created on first use from the grid's font.
  TFont* GetFont();
  // The font the cell shows: its own, else the grid's.
  const TFont* DisplayFont() const;
  bool GetParentFont() const { return FParentFont; }
  // The grid's font changed: a cell that follows it takes it.
  void ParentFontChanged();

  void* GetData() const { return FExtras ? FExtras->Data : nullptr; }
  void SetData(void* Value);

  virtual void Invalidate();

protected:
  virtual std::string InnerGetText(bool ForDisplay) const;
  virtual void InnerSetText(const std::string& S);
  virtual void StyleChanged();

private:
  friend class TVkGridRow;
  friend class TQdCustomGrid;
  // What most cells never need, allocated on first use.
  struct TExtras {
    TQdGridStyle* Style = nullptr; // owned
    TFont* Font = nullptr;         // owned
    void* Data = nullptr;
  };
  TVkGridRow* FRow = nullptr;
  TExtras* FExtras = nullptr;
  union {
    double Number;
    char* Text;       // a longer string: 4-byte length, the bytes, a terminating zero
    char Short[8];    // a string of up to 8 bytes, stored in place
  } FValue{0.0};
  int32_t FCol = 0;
  TQdCellValueType FValueType = zvtNull;
  uint8_t FShortLength = 0; // 1 .. 8 for a string stored in place
  bool FParentFont = true;
  bool FFontUpdating = false;

  TExtras& Extras();
  std::string_view StoredText() const;
  void ReleaseValue();

public:
  // Cells of the base class come from a pool of equal-sized blocks (a grid holds
  // millions of them); other sizes and sanitizer builds use the global heap.
  static void* operator new(size_t Size);
  static void operator delete(void* P, size_t Size);
};

} // namespace orvi
