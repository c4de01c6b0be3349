// TQdCell: the object behind one grid position.
//
// The value is the model (nothing, a number or a string); text is always derived from
// it. A cell keeps its memory small: the style object and the font are created only
// when the cell needs its own (until then it shows the default style and the grid's
// font), a number is stored in place and a string as one compact block.
//
// Text in:  SetText / SetEditText -> permission -> (outside model | UpdateText)
//           UpdateText: OnCellTextChanging (veto) -> OnSetCellText -> line-break wrap
//           -> InnerSetText (parse into a number, date, Boolean or string) -> row height.
// Text out: InnerGetText: the value through the applying format index -> OnGetCellText.
// Every value change runs ValueChanged -> the grid's DoCellValueChanged.
#pragma once

#include "grid/model/CellRange.h"
#include "grid/model/CellValue.h"
#include "grid/model/Qdgridstyle.h"
#include "platform/controls/Messages.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvi {

class TCanvas;
class TQdCustomGrid;
class TGridStore;
class TVkGridRow;
class TWinControl;
class TReader;
class TWriter;

// One style shown by many cells that have no style object of their own. Cells loaded
// from a file share a few records by the million, and a style object per cell would be
// most of their memory. A cell takes a style of its own (and lets go of the share) the
// moment it needs one: GetStyle, a font or data. Like the cells, a share and the cells
// that show it are used from one thread at a time (it is counted without atomics).
class TCellStyleShare {
public:
  TCellStyleShare() = default;
  explicit TCellStyleShare(const TStyleRef& Ref);
  TCellStyleShare(const TCellStyleShare& Other);
  TCellStyleShare& operator=(TCellStyleShare Other) noexcept {
    std::swap(FBlock, Other.FBlock);
    return *this;
  }
  ~TCellStyleShare();
  // nullptr for an empty share.
  const TQdGridStyle* Style() const;

private:
  friend class TQdCell;
  struct TBlock;
  TBlock* FBlock = nullptr;
  static void Release(TBlock* Block);
};

class TQdCell : public TPersistent {
  ORVI_CLASS(TQdCell)
public:
  TQdCell() = default;
  ~TQdCell() override;
  TQdCell(const TQdCell&) = delete;
  TQdCell& operator=(const TQdCell&) = delete;

  // Called once by the grid right after the class's factory made the cell.
  void Create(TVkGridRow* Row, int32_t Col);

  // The control showing the cell, if any.
  TQdCustomGrid* GetGrid() const;
  // The grid's model the cell belongs to, if any.
  TGridStore* GetStore() const;
  TVkGridRow* GetRowList() const { return FRow; }
  int32_t GetCol() const { return FCol; }
  int32_t GetRow() const;
  TPoint Coord() const { return {GetCol(), GetRow()}; }
  bool IsFixedColCell() const;
  bool IsFixedRowCell() const;

  // --- value ---
  TQdCellValueType GetValueType() const { return FValue.Type(); }
  virtual bool IsEmpty() const { return FValue.Type() == zvtNull; }
  bool IsNumberValue() const { return FValue.Type() == zvtNumber; }
  // The stored string; empty unless the value is one.
  std::string_view GetValueText() const { return FValue.Text(); }
  bool TextStored() const { return !IsEmpty(); }
  // Null when empty (an empty string too); the number; the string.
  Variant GetValue() const;
  Variant GetValueByType(TQdCellValueType Type) const;
  // SetText of the value as text (null gives the empty text).
  void SetValue(const Variant& V);
  // Kinds that keep a value of their own take it here (from an outside model).
  virtual void UpdateValue(const Variant& V) {}

  // --- text in ---
  // Only when CanModify; an outside model receives the text instead of the cell.
  void SetText(const std::string& S);
  // The editor's way in: only when CanEdit, then as SetText.
  virtual void SetEditText(const std::string& S);
  virtual void UpdateText(const std::string& S, bool ByCode);
  // Empties the cell the way the editor would.
  virtual void Clear();

  // --- text out ---
  std::string GetText() const { return InnerGetText(true); }
  virtual std::string GetEditText() const { return InnerGetText(false); }
  // What plain text (the clipboard's text, text files) carries as the edit text: the
  // edit text, unless a kind's edit text is data rather than text to read.
  virtual std::string GetPlainEditText() const { return GetEditText(); }

  // --- typed accessors ---
  // A string converts as typed in the locale; EConvertError when it is no number.
  virtual double GetAsFloat() const;
  virtual void SetAsFloat(double Value);
  // GetAsFloat rounded to the nearest integer, halves to even.
  virtual int64_t GetAsInteger() const;
  virtual void SetAsInteger(int64_t Value) { SetAsFloat(static_cast<double>(Value)); }
  virtual bool GetAsBoolean() const { return GetAsInteger() != 0; }
  // Stored as the number 1 or 0.
  virtual void SetAsBoolean(bool Value) { SetAsInteger(Value ? 1 : 0); }
  std::string GetAsString() const;
  // The empty text empties the cell.
  void SetAsString(std::string_view S);
  TDateTime GetAsDateTime() const;
  // A cell without a number format becomes a date cell (format index 14).
  void SetAsDateTime(TDateTime Value);
  void DisposeValue();
  virtual void ValueChanged();

  // Sort order: empty cells first; numbers by value; a number against a string, and
  // strings, by the bytes of their texts. Only the sign counts.
  virtual int Compare(const TQdCell* Other) const;
  // What that order reads of a cell, taken once when many comparisons follow (a sort);
  // CompareSortKeys(A, B) is A's cell's Compare(B's cell) as this class defines it.
  struct TSortKey {
    const TQdCell* Cell = nullptr;
    TQdCellValueType Type = zvtNull;
    bool Empty = true;
    double Number = 0;
  };
  TSortKey SortKey() const;
  static int CompareSortKeys(const TSortKey& A, const TSortKey& B) {
    if (A.Type == zvtNumber && B.Type == zvtNumber && !B.Empty) // a long sort's usual pair
      return A.Number < B.Number ? -1 : A.Number > B.Number ? 1 : 0;
    return CompareOtherSortKeys(A, B);
  }
  static int CompareOtherSortKeys(const TSortKey& A, const TSortKey& B);
  // Classes whose Compare is this one, so that their keys may stand in for their cells
  // (TQdCell from the start). A kind that overrides Compare is not registered.
  static void RegisterBaseOrder(TClass Class);
  static bool KeepsBaseOrder(TClass Class);

  // --- permissions ---
  virtual bool CanEdit();
  virtual bool CanModify();

  // --- items of list kinds (combo and radio cells); the base raises ---
  virtual int32_t GetItemCount() const;
  virtual std::string GetItems(int32_t Index) const;
  virtual void SetItems(int32_t Index, const std::string& S);
  virtual void AddItem(const std::string& S);
  virtual void InsertItem(int32_t Index, const std::string& S);
  virtual void ClearItems();

  // --- names and neighbours ---
  // The column's name, kept by the header cell of row 0.
  virtual std::string GetColName() const;
  virtual void SetColName(const std::string& Name);
  // The anchor of the cell next to this one (past this cell's own span); nullptr at the
  // grid's edge.
  TQdCell* GetLeftCell() const;
  TQdCell* GetRightCell() const;
  TQdCell* GetUpsideCell() const;
  TQdCell* GetUndersideCell() const;

  // --- merged span ---
  // The range this cell anchors, else the cell itself.
  TCellRange GetSpan() const;
  TRect GetBounds() const { return GetSpan().ToHalfOpen(); }
  // Only the size counts: the range is placed at the cell and clipped to the grid.
  // Nothing happens when the cell is covered by a range anchored elsewhere.
  void SetSpan(int32_t Cols, int32_t Rows);
  void SetBounds(const TRect& R) { SetSpan(R.Width(), R.Height()); }
  int32_t GetWidth() const { return GetSpan().Cols(); }
  int32_t GetHeight() const { return GetSpan().Rows(); }
  void SetWidth(int32_t W);
  void SetHeight(int32_t H);
  bool WidthStored() const { return GetWidth() > 1; }
  bool HeightStored() const { return GetHeight() > 1; }
  // The cell anchors a merged range.
  bool GetUnited() const;
  virtual bool CanFree() const { return IsEmpty() && !GetUnited(); }

  // --- copying and storing ---
  // From another cell: font, span, style, then the value through SetText.
  void Assign(TPersistent* Source) override;
  // Font, span and style of another cell.
  void CopyStyle(TQdCell* Source);
  // Source's value as it is held (the number to the last bit, the string), where the
  // cell keeps its own data and may be modified; otherwise through SetText of the edit
  // text, as Assign does.
  void AssignValue(const TQdCell& Source);
  // Name/value pairs ("Width", "Height", "Text") closed by the end-of-list marker.
  virtual void SaveProperty(TWriter& Writer);
  // Reads the pairs up to the marker, then assigns those the cell class publishes; a
  // malformed list raises EReadError and changes nothing.
  virtual void LoadProperty(TReader& Reader);

  // --- style and font ---
  // The cell's own style, created from DefaultStyle on first use.
  TQdGridStyle* GetStyle();
  // The cell's own style takes Ref's record (made straight from it when the cell has none).
  void ShareStyle(const TStyleRef& Ref);
  // The cell shows Share's style without a style object of its own; a cell that has its
  // own style block takes the record into it instead.
  void ShareStyle(const TCellStyleShare& Share);
  // The style as it stands without creating one (DefaultStyle while the cell has none).
  const TQdGridStyle* PeekStyle() const;
  void SetStyle(TQdGridStyle* S) { GetStyle()->Assign(S); }
  // The style that decides Attrib for this cell: its own when it sets Attrib (or the
  // cell is in a fixed row), else its column's when that sets it, else the grid's.
  const TQdGridStyle* GetRealStyle(TQdStyleUsedAttrib Attrib) const;
  // The number format that applies: the format index of GetRealStyle(uaFormat).
  uint16_t GetFormatIndex() const { return GetRealStyle(uaFormat)->GetFormatIndex(); }
  // The background after that resolution, offered to the grid's OnCellGetColor.
  TColor GetColor() const;
  void SetColor(TColor C) { GetStyle()->SetBgColor(C); }
  // The grid wraps every cell, else Style (the applying alignment style by default) does.
  virtual bool IsWrapText(const TQdGridStyle* Style = nullptr) const;
  // The cell's own font, created on first use from the grid's font.
  TFont* GetFont();
  void SetFont(TFont* Value) { GetFont()->Assign(Value); }
  // The font the cell shows: its own, else the grid's.
  const TFont* DisplayFont() const;
  bool GetParentFont() const { return FParentFont; }
  // The grid's font changed: a cell that follows it takes it.
  void ParentFontChanged();

  void* GetData() const { return OwnExtras() ? OwnExtras()->Data : nullptr; }
  void SetData(void* Value);

  virtual void Invalidate();

  // --- drawing (grid/model/CellDrawing.cpp) ---
  // Rect is the cell's area inside its grid lines, Coord its position in the grid.
  // DoDraw prepares the canvas (the cell's font, as the grid's GetCellFont may change it;
  // transparent text) and calls Draw, which kinds override; the base draws the caption.
  virtual void DoDraw(TCanvas* Canvas, const TRect& Rect, TPoint Coord);
  virtual void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord);
  // The cell on paper or in a picture (a dragged header), over a background drawn already:
  // DoDraw at the cell's position for a non-empty Rect; kinds override it where such a
  // picture differs from the screen's.
  virtual void Print(TCanvas* Canvas, const TRect& Rect);
  // Whether Draw puts anything on the canvas for a cell without a value; the base draws
  // only the caption. Kinds whose Draw paints more (a box, a button) answer true.
  virtual bool DrawsWhenEmpty() const { return false; }
  // Whether the grid shows the cell's text whole in a hint when the cell cuts it off.
  // Kinds that show their value as something else (a check box) answer false.
  virtual bool HintsCutText() const { return true; }
  // How the cell marks a selection of Selected (a header over selected lines shows it):
  // equal values for two ranges look the same, 0 shows nothing of either.
  virtual int32_t SelectionMark(const TCellRange& Selected) const { return 0; }
  // The display text in the effective style's alignment, wrapped when the cell wraps.
  virtual void DrawCaption(TCanvas* Canvas, const TRect& Rect, TPoint Coord);
  // A size fixed in screen pixels (a box, a gap) as it is drawn now: scaled to the paper's
  // resolution while the grid prints the cell.
  int32_t ScreenToPaper(int32_t Size) const;
  void DrawCaption(TCanvas* Canvas, const TRect& Rect, const std::string& Text, TQdGridHorzAlign HorzAlign,
                   TQdGridVertAlign VertAlign, bool Wrap);
  // The display text's extent on one line in the cell's font, plus 4 pixels.
  virtual int32_t GetTextWidth() const;
  virtual int32_t GetTextHeight() const;

  // --- input (grid/model/CellInput.cpp) ---
  // The grid hands the active cell its key messages first, and a cell under the pointer
  // its mouse messages; WndProc turns them into the hooks below. Result 1 tells the
  // grid that the cell took the message.
  virtual void WndProc(TMessage& Message);
  // A click on a cell that is not active yet reaches it only when it accepts one.
  virtual bool AcceptFirstMouseMsg() const { return true; }
  // X and Y are in the grid's client area.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y) {}
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
  // Setting Key to 0 takes the key.
  virtual void KeyDown(uint16_t& Key, TShiftState Shift) {}
  virtual void KeyPress(char32_t& Key) {}
  virtual void KeyUp(uint16_t& Key, TShiftState Shift) {}
  // Keys that the grid would take (arrows, Tab, Enter, Esc, Delete) but this cell wants.
  virtual bool WantSpecialKey(uint16_t Key) const { return false; }
  // Focus among the cells arrived at or left this cell.
  virtual void DoEnter() {}
  virtual void DoExit();
  // Input gestures end because Cause (a cell clicked, or nullptr) takes over. Discard
  // (Escape) also closes the editor without saving; otherwise the grid ends the edit
  // itself, saving.
  virtual void CancelMode(TQdCell* Cause, bool Discard);
  // The in-place editor of the kinds that edit; nothing in the base.
  virtual void ShowEditor() {}
  virtual void HideEditor(bool Accept, bool Refocus) {}
  // The control that edits this cell: the grid's choice for the position, else its
  // default editor.
  virtual TWinControl* GetEditor();
  // Where the editor sits, starting from the cell's view rectangle.
  virtual void CalcEditorRect(TRect& Rect) {}
  virtual void DoButtonClick();
  // The pixel rectangle of the cell's merged bounds in the grid's client area.
  TRect GetViewRect() const;
  // The mouse is captured for the grid with this cell as the receiver of its messages.
  void SetMouseCapture(bool Value);
  bool GetMouseCapture() const;

protected:
  // Kinds prepare themselves here, once the cell knows its grid and position.
  virtual void Initialize() {}
  // DoDraw's preparation: the canvas takes the cell's font (through the grid's
  // GetCellFont) and draws text transparently.
  void PrepareCanvas(TCanvas* Canvas, TPoint Coord);
  virtual std::string InnerGetText(bool ForDisplay) const;
  virtual void InnerSetText(const std::string& S);
  virtual void StyleChanged();

private:
  friend class TVkGridRow;
  friend class TGridStore;
  // What most cells never need, allocated on first use. The cell's own style lives
  // inside (Style points at OwnStyle once made): a loaded grid gives millions of cells
  // a style, and one block is cheaper than two.
  struct TExtras {
    TQdGridStyle* Style = nullptr;
    std::unique_ptr<TFont> Font;
    void* Data = nullptr;
    std::optional<TQdGridStyle> OwnStyle;
    static void* operator new(size_t Size);
    static void operator delete(void* P, size_t Size);
  };
  // The cell's style in one word: its own extras block (or none yet), or a counted share
  // of a style many cells show. The low bit tells which; both blocks are word-aligned.
  class TStyleHandle {
  public:
    TStyleHandle() = default;
    TStyleHandle(TStyleHandle&& Other) noexcept : FBits(std::exchange(Other.FBits, 0)) {}
    TStyleHandle& operator=(TStyleHandle&& Other) noexcept;
    ~TStyleHandle() {
      if (FBits) Reset();
    }

    bool IsShared() const { return FBits & SharedTag; }
    // nullptr while the handle is empty or shared.
    TExtras* Extras() const { return IsShared() ? nullptr : reinterpret_cast<TExtras*>(FBits); }
    // nullptr unless shared.
    TCellStyleShare::TBlock* Shared() const {
      return IsShared() ? reinterpret_cast<TCellStyleShare::TBlock*>(FBits & ~SharedTag) : nullptr;
    }
    // Takes Block in place of what the handle held.
    void Own(std::unique_ptr<TExtras> Block) noexcept;
    // Counts one more user of Block and lets go of what the handle held.
    void Share(TCellStyleShare::TBlock* Block) noexcept;
    void Reset() noexcept;

  private:
    static constexpr uintptr_t SharedTag = 1;
    uintptr_t FBits = 0;
  };
  TVkGridRow* FRow = nullptr;
  TStyleHandle FStyle;
  // The flags and the column go into the value's tail padding: the cell stays five words.
  [[no_unique_address]] TCellValue FValue;
  bool FParentFont : 1 = true;
  bool FFontUpdating : 1 = false;
  int32_t FCol = 0;

  TExtras* OwnExtras() const { return FStyle.Extras(); }
  // A style of its own or a shared one, rather than DefaultStyle.
  bool HasStyle() const { return FStyle.IsShared() || (OwnExtras() && OwnExtras()->Style); }
  // The own block, made on first use; a shared style becomes the block's own style.
  TExtras& Extras();
  TQdGridStyle& MakeOwnStyle(TExtras& X, const TStyleRef& Ref);
  // SetText and SetEditText after their own permission check.
  void WriteText(const std::string& S, bool ByCode);
  // OnCellTextChanging, which may change Text; false when it refuses.
  bool AcceptTextChanging(std::string& Text);
  void TakeLineBreakLayout();
  // The cell at P, or the anchor of the range covering P.
  TQdCell* AnchorAt(TPoint P) const;

public:
  // Cells of the base class come from a pool of equal-sized blocks (a grid holds
  // millions of them); other sizes and sanitizer builds use the global heap.
  static void* operator new(size_t Size);
  static void operator delete(void* P, size_t Size);
};

} // namespace orvi
