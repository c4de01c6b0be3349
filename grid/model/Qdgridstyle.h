// Cell styles and the process-wide style pool.
//
// A style object (TQdGridStyle) only points at an immutable, reference-counted record in
// the pool; equal records are shared, so comparing two styles is comparing two pointers.
// Every change builds the changed record, interns it and swaps the pointer; the change
// handler runs after the swap, outside the pool's lock.
#pragma once

#include "platform/rtl/Persistent.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

namespace orvi {

enum TQdGridBorderSide : uint8_t {
  gbLeft, gbTop, gbRight, gbBottom,
  gbDiagonalDown, gbDiagonalUp, gbDiagonalDown1, gbDiagonalDown2, gbDiagonalUp1, gbDiagonalUp2,
};
using TQdGridBorderSides = TSet<TQdGridBorderSide>;
inline constexpr int BorderSideCount = 10;

enum TQdGridBorderStyle : uint8_t {
  gbsNone, gbsThin, gbsMedium, gbsDashed, gbsDotted, gbsThick, gbsDouble, gbsHair,
  gbsMedium_dashed, gbsDash_dot, gbsMedium_dash_dot, gbsDash_dot_dot, gbsMedium_dash_dot_dot,
  gbsSlanted_dash_dot,
};

enum TQdGridHorzAlign : uint8_t {
  haGeneral, haLeft, haCenter, haRight, haFill, haJustify, haCenter_across_selection,
};
enum TQdGridVertAlign : uint8_t { vaTop, vaCenter, vaBottom, vaJustify };

enum TQdCellOption : uint8_t { gcoLocked, gcoHidden, gcoWrapText, gcoShrinkToFit, gcoNotPrint };
using TQdCellOptions = TSet<TQdCellOption>;

enum TQdStyleUsedAttrib : uint8_t {
  uaFormat, uaFont, uaAlignment, uaBorder, uaBackground, uaProtection, uaOptions,
};
using TQdStyleUsedAttribs = TSet<TQdStyleUsedAttrib>;

inline constexpr TQdGridBorderSides OuterBorderSides = {gbLeft, gbTop, gbRight, gbBottom};
inline constexpr TQdGridBorderSides DiagonalBorderSides = {
    gbDiagonalDown, gbDiagonalUp, gbDiagonalDown1, gbDiagonalDown2, gbDiagonalUp1, gbDiagonalUp2};

const TEnumInfo& BorderSideInfo();
const TEnumInfo& BorderStyleInfo();
const TEnumInfo& HorzAlignInfo();
const TEnumInfo& VertAlignInfo();
const TEnumInfo& CellOptionInfo();
const TEnumInfo& StyleUsedAttribInfo();

// The pooled attribute record. Sets are kept as their bits so the record stays small.
struct TGridStyleData {
  uint8_t UseAttributes = 0; // TQdStyleUsedAttribs bits
  TColor BorderColors[BorderSideCount] = {clNone, clNone, clNone, clNone, clNone,
                                          clNone, clNone, clNone, clNone, clNone};
  TQdGridBorderStyle BorderStyles[BorderSideCount] = {};
  TQdGridHorzAlign HorzAlign = haGeneral;
  TQdGridVertAlign VertAlign = vaCenter;
  uint8_t Options = 0; // TQdCellOptions bits
  int32_t Pattern = 0;
  TColor BgColor = clWindow;
  TColor FgColor = clWindowText;
  bool ParentStyle = false;
  uint16_t FormatIndex = 0;

  friend bool operator==(const TGridStyleData&, const TGridStyleData&) = default;
};

// A pool record with its reference count. Millions of cells share a few records, so
// counting takes no lock; only the step to zero (which frees the record) and Intern
// (which may revive it) run under the pool's lock.
struct TStyleEntry {
  explicit TStyleEntry(const TGridStyleData& AData) : Data(AData) {}
  TGridStyleData Data;
  mutable std::atomic<uint32_t> RefCount{0};
};

// A counted reference to a pool record; copying counts, destruction releases.
class TStyleRef {
public:
  TStyleRef() = default;
  explicit TStyleRef(const TGridStyleData& Data); // interned
  TStyleRef(const TStyleRef& Other);
  TStyleRef(TStyleRef&& Other) noexcept : FEntry(Other.FEntry) { Other.FEntry = nullptr; }
  TStyleRef& operator=(TStyleRef Other) noexcept {
    std::swap(FEntry, Other.FEntry);
    return *this;
  }
  ~TStyleRef();

  const TGridStyleData& Data() const { return FEntry ? FEntry->Data : EmptyData(); }
  const TStyleEntry* Entry() const { return FEntry; }
  friend bool operator==(const TStyleRef& A, const TStyleRef& B) { return A.FEntry == B.FEntry; }

private:
  const TStyleEntry* FEntry = nullptr;
  static const TGridStyleData& EmptyData();
};

// The pool: one per process, guarded by one lock.
class TQdResourceManager {
public:
  static TQdResourceManager& Instance();
  const TStyleEntry* Intern(const TGridStyleData& Data);
  void AddRef(const TStyleEntry* Entry);
  void Release(const TStyleEntry* Entry);
  size_t EntryCount();                            // distinct records alive
  uint32_t RefCount(const TGridStyleData& Data); // 0 when not pooled

private:
  struct Impl;
  Impl* FImpl;
  TQdResourceManager();
};

// A persistent object with a change handler and an optional lock of its own.
class TQdGridResObject : public TPersistent {
  ORVI_CLASS(TQdGridResObject)
public:
  std::function<void(TObject* Sender)> FOnChange;
  void SetLock(std::recursive_mutex* Lock) { FLock = Lock; }
  void Lock() {
    if (FLock) FLock->lock();
  }
  void Unlock() {
    if (FLock) FLock->unlock();
  }

protected:
  virtual void Changed() {
    if (FOnChange) FOnChange(this);
  }

private:
  std::recursive_mutex* FLock = nullptr;
};

class TQdGridStyle : public TQdGridResObject {
  ORVI_CLASS(TQdGridStyle)
public:
  TQdGridStyle();                              // the default record
  explicit TQdGridStyle(TQdGridStyle* Source); // shares Source's record
  explicit TQdGridStyle(const TStyleRef& Ref); // shares Ref's record
  void Assign(TPersistent* Source) override;

  void GetData(TGridStyleData& Data) const { Data = FData.Data(); }
  const TGridStyleData& Data() const { return FData.Data(); }
  const TStyleRef& Ref() const { return FData; }
  void SetData(const TGridStyleData& Data);
  // Shares another record (no change notification when it is the same).
  void ShareRef(const TStyleRef& Ref);

  TColor GetBgColor() const { return Data().BgColor; }
  TColor GetFgColor() const { return Data().FgColor; }
  int32_t GetPattern() const { return Data().Pattern; }
  TQdGridHorzAlign GetHorzAlign() const { return Data().HorzAlign; }
  TQdGridVertAlign GetVertAlign() const { return Data().VertAlign; }
  TQdCellOptions GetOptions() const { return TQdCellOptions::FromBits(Data().Options); }
  TQdStyleUsedAttribs GetUseAttributes() const { return TQdStyleUsedAttribs::FromBits(Data().UseAttributes); }
  bool Uses(TQdStyleUsedAttrib Attrib) const { return GetUseAttributes().Contains(Attrib); }
  uint16_t GetFormatIndex() const { return Data().FormatIndex; }
  bool GetParentStyle() const { return Data().ParentStyle; }
  TColor GetBorderColor(TQdGridBorderSide Side) const { return Data().BorderColors[Side]; }
  TQdGridBorderStyle GetBorderStyle(TQdGridBorderSide Side) const { return Data().BorderStyles[Side]; }
  bool GetWrapText() const { return GetOptions().Contains(gcoWrapText); }
  // Shares the record of DefaultStyle.
  bool GetIsDefault() const;

  void SetBgColor(TColor C);
  void SetFgColor(TColor V);
  void SetPattern(int32_t V);
  void SetHorzAlign(TQdGridHorzAlign A);
  void SetVertAlign(TQdGridVertAlign A);
  void SetWrapText(bool B);
  void SetOptions(TQdCellOptions O);
  void SetFormatIndex(uint16_t N);
  void SetParentStyle(bool B);
  void SetUseAttributes(TQdStyleUsedAttribs S);
  void SetBorderColor(TQdGridBorderSide Side, TColor C);
  void SetBorderStyle(TQdGridBorderSide Side, TQdGridBorderStyle S);
  void SetBorder(TQdGridBorderSide Side, TQdGridBorderStyle S, TColor C);
  void SetBorder(TQdGridBorderSides Sides, TQdGridBorderStyle S);
  void SetBorder(TQdGridBorderSides Sides, TQdGridBorderStyle S, TColor C);
  void SetBorder(TQdGridBorderSides Sides, TColor C);

protected:
  // Applies Change to a copy of the record and stores the result.
  template <class F> void Modify(F&& Change) {
    Lock();
    TGridStyleData D = FData.Data();
    Change(D);
    bool Differs = !(D == FData.Data());
    TStyleRef Old;
    if (Differs) Old = std::exchange(FData, TStyleRef(D));
    Unlock();
    if (Differs) Changed(); // outside every lock; Old is released after the handler
  }

private:
  TStyleRef FData;
};

class TQdFixedCellStyle : public TQdGridStyle {
  ORVI_CLASS(TQdFixedCellStyle)
public:
  TQdFixedCellStyle();
  void Assign(TPersistent* Source) override;
  uint8_t GetGradientStart() const { return FGradientStart; }
  uint8_t GetGradientStop() const { return FGradientStop; }
  bool GetShowGradient() const { return FShowGradient; }
  void SetGradientStart(uint8_t V);
  void SetGradientStop(uint8_t V);
  void SetShowGradient(bool V);

private:
  uint8_t FGradientStart = 90;
  uint8_t FGradientStop = 10;
  bool FShowGradient = false;
};

// The style holding the default record: the background fall-back and the source of new
// cell styles. Lives as long as the process.
TQdGridStyle* DefaultStyle();

} // namespace orvi
