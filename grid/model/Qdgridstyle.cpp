/*
 * Shares cell style data through a process-wide pool, so that styles with equal contents refer to
 * one counted record. A setter describes its edit of the data as a function passed to Modify, and
 * most also raise a use flag telling which group of attributes was set on purpose. Assigning one
 * style to another passes on a reference rather than copying fields. Each style has its own lock
 * for its reference, separate from the pool's lock, and change handlers are called by ShareRef
 * once the style's lock is released. The fixed cell style adds gradient fields that live outside
 * the pool.
 */
#include "grid/model/Qdgridstyle.h"

#include <unordered_set>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdGridResObject, TPersistent)
ORVI_IMPLEMENT_CLASS(TQdGridStyle, TQdGridResObject)
ORVI_IMPLEMENT_CLASS(TQdFixedCellStyle, TQdGridStyle)

const TEnumInfo& BorderSideInfo() {
  // Built on the first call, as in the functions below, so static objects can use the table
  // whatever the order of their initialisation.
  static const TEnumInfo Info("TQdGridBorderSide",
                              {"gbLeft", "gbTop", "gbRight", "gbBottom", "gbDiagonalDown", "gbDiagonalUp",
                               "gbDiagonalDown1", "gbDiagonalDown2", "gbDiagonalUp1", "gbDiagonalUp2"});
  return Info;
}
const TEnumInfo& BorderStyleInfo() {
  static const TEnumInfo Info(
      "TQdGridBorderStyle",
      {"gbsNone", "gbsThin", "gbsMedium", "gbsDashed", "gbsDotted", "gbsThick", "gbsDouble", "gbsHair",
       "gbsMedium_dashed", "gbsDash_dot", "gbsMedium_dash_dot", "gbsDash_dot_dot",
       "gbsMedium_dash_dot_dot", "gbsSlanted_dash_dot"});
  return Info;
}
const TEnumInfo& HorzAlignInfo() {
  static const TEnumInfo Info("TQdGridHorzAlign", {"haGeneral", "haLeft", "haCenter", "haRight", "haFill",
                                                   "haJustify", "haCenter_across_selection"});
  return Info;
}
const TEnumInfo& VertAlignInfo() {
  static const TEnumInfo Info("TQdGridVertAlign", {"vaTop", "vaCenter", "vaBottom", "vaJustify"});
  return Info;
}
const TEnumInfo& CellOptionInfo() {
  static const TEnumInfo Info("TQdCellOption",
                              {"gcoLocked", "gcoHidden", "gcoWrapText", "gcoShrinkToFit", "gcoNotPrint"});
  return Info;
}
const TEnumInfo& StyleUsedAttribInfo() {
  static const TEnumInfo Info("TQdStyleUsedAttrib", {"uaFormat", "uaFont", "uaAlignment", "uaBorder",
                                                     "uaBackground", "uaProtection", "uaOptions"});
  return Info;
}

// --- the pool ---

namespace {
// Folds the fields into one number, word by word. Whatever is mixed in must also count in the
// data's operator==, or equal styles would hash differently and get separate records.
size_t HashStyle(const TGridStyleData& D) {
  uint64_t H = 1469598103934665603ull;
  auto Mix = [&H](uint64_t V) { H = (H ^ V) * 1099511628211ull; };
  Mix(D.UseAttributes);
  // Multiplying by 16 leaves the low four bits for the border style: colour 2 with style 5 gives
  // 37.
  for (int I = 0; I < BorderSideCount; ++I) Mix(static_cast<uint32_t>(D.BorderColors[I]) * 16u + D.BorderStyles[I]);
  // Each field gets its own byte: alignments 2 and 1 with the rest zero give 2 + 256 = 258.
  Mix(D.HorzAlign | D.VertAlign << 8 | D.Options << 16 | uint64_t(D.ParentStyle) << 24);
  Mix(static_cast<uint32_t>(D.Pattern));
  Mix(static_cast<uint32_t>(D.BgColor) | uint64_t(static_cast<uint32_t>(D.FgColor)) << 32);
  Mix(D.FormatIndex);
  return static_cast<size_t>(H);
}

// The is_transparent marks on the hash and the comparison let find take plain style data, without
// building an entry first.
struct EntryHash {
  using is_transparent = void;
  size_t operator()(const TStyleEntry& E) const { return HashStyle(E.Data); }
  size_t operator()(const TGridStyleData& D) const { return HashStyle(D); }
};
struct EntryEqual {
  using is_transparent = void;
  bool operator()(const TStyleEntry& A, const TStyleEntry& B) const { return A.Data == B.Data; }
  bool operator()(const TGridStyleData& A, const TStyleEntry& B) const { return A == B.Data; }
  bool operator()(const TStyleEntry& A, const TGridStyleData& B) const { return A.Data == B; }
};
} // namespace

struct TQdResourceManager::Impl {
  std::recursive_mutex Lock;
  // An unordered_set keeps its elements at fixed addresses even when it rehashes, so the entry
  // pointers handed out stay valid until the entry is erased.
  std::unordered_set<TStyleEntry, EntryHash, EntryEqual> Entries;
};

TQdResourceManager::TQdResourceManager() : FImpl(new Impl) {}

TQdResourceManager& TQdResourceManager::Instance() {
  // Never destroyed: styles held by objects with static lifetime may release late.
  static TQdResourceManager* Pool = new TQdResourceManager;
  return *Pool;
}

// Finds or adds the record for Data and returns it with one reference, which the caller must give
// back through Release. Search and count share one lock, so a last Release cannot erase the record
// in between.
const TStyleEntry* TQdResourceManager::Intern(const TGridStyleData& Data) {
  std::lock_guard Guard(FImpl->Lock);
  auto It = FImpl->Entries.find(Data);
  if (It == FImpl->Entries.end()) It = FImpl->Entries.emplace(Data).first;
  It->RefCount.fetch_add(1, std::memory_order_relaxed);
  return &*It;
}

// A caller holds a reference, so the count is above zero and the record stays.
void TQdResourceManager::AddRef(const TStyleEntry* Entry) {
  if (Entry) Entry->RefCount.fetch_add(1, std::memory_order_relaxed);
}

// Drops one reference, without the lock while others remain. With two holders the first takes the
// count from 2 to 1 in the loop; the second skips the loop, gets 1 back from fetch_sub and erases
// the record. A failed exchange reloads Count, so the test is repeated with the current number.
void TQdResourceManager::Release(const TStyleEntry* Entry) {
  if (!Entry) return;
  // Not the last reference: another holder keeps the record alive.
  uint32_t Count = Entry->RefCount.load(std::memory_order_relaxed);
  while (Count > 1)
    if (Entry->RefCount.compare_exchange_weak(Count, Count - 1, std::memory_order_release,
                                              std::memory_order_relaxed))
      return;
  // Perhaps the last: decide under the lock, where Intern cannot revive it meanwhile.
  std::lock_guard Guard(FImpl->Lock);
  // If Intern added a reference while this thread waited for the lock, fetch_sub returns 2 and the
  // record stays. The acquire side makes the other holders' earlier work visible before the erase.
  if (Entry->RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) FImpl->Entries.erase(*Entry);
}

size_t TQdResourceManager::EntryCount() {
  std::lock_guard Guard(FImpl->Lock);
  return FImpl->Entries.size();
}

uint32_t TQdResourceManager::RefCount(const TGridStyleData& Data) {
  std::lock_guard Guard(FImpl->Lock);
  auto It = FImpl->Entries.find(Data);
  // Returns 0 when no record holds this data. The number may change as soon as the lock is
  // released.
  return It == FImpl->Entries.end() ? 0 : It->RefCount.load();
}

// Goes through the pool's lookup, while copying a reference below only raises the count and takes
// no lock.
TStyleRef::TStyleRef(const TGridStyleData& Data) : FEntry(TQdResourceManager::Instance().Intern(Data)) {}
TStyleRef::TStyleRef(const TStyleRef& Other) : FEntry(Other.FEntry) {
  TQdResourceManager::Instance().AddRef(FEntry);
}
TStyleRef::~TStyleRef() { TQdResourceManager::Instance().Release(FEntry); }

const TGridStyleData& TStyleRef::EmptyData() {
  static const TGridStyleData Defaults;
  return Defaults;
}

// --- TQdGridStyle ---

namespace {
const TPublished<TQdGridStyle> GridStyleProperties([](TPublished<TQdGridStyle>& P) {
  P.Integer("BgColor", &TQdGridStyle::GetBgColor, &TQdGridStyle::SetBgColor).Ident(ColorIdents()).NoDefault();
  P.Enum("HorzAlign", &TQdGridStyle::GetHorzAlign, &TQdGridStyle::SetHorzAlign, HorzAlignInfo()).NoDefault();
  P.Enum("VertAlign", &TQdGridStyle::GetVertAlign, &TQdGridStyle::SetVertAlign, VertAlignInfo()).NoDefault();
  P.Set("Options", &TQdGridStyle::GetOptions, &TQdGridStyle::SetOptions, CellOptionInfo()).NoDefault();
});

const TPublished<TQdFixedCellStyle> FixedCellStyleProperties([](TPublished<TQdFixedCellStyle>& P) {
  // The same colour as the one set in the TQdFixedCellStyle constructor; the two must change
  // together.
  P.Redeclare("BgColor").Default(clBtnFace);
  P.Integer("GradientStart", &TQdFixedCellStyle::GetGradientStart, &TQdFixedCellStyle::SetGradientStart).Default(90);
  P.Integer("GradientStop", &TQdFixedCellStyle::GetGradientStop, &TQdFixedCellStyle::SetGradientStop).Default(10);
  P.Boolean("ShowGradient", &TQdFixedCellStyle::GetShowGradient, &TQdFixedCellStyle::SetShowGradient).Default(false);
});
} // namespace

// Created once and never deleted, so it can be used during shutdown. Its constructor does not call
// DefaultStyle, so the first call cannot run into itself.
TQdGridStyle* DefaultStyle() {
  static TQdGridStyle* Style = new TQdGridStyle;
  return Style;
}

TQdGridStyle::TQdGridStyle() : FData(TGridStyleData()) {}

TQdGridStyle::TQdGridStyle(const TStyleRef& Ref) : FData(Ref) {}

TQdGridStyle::TQdGridStyle(TQdGridStyle* Source) {
  // The lock keeps the reference from being replaced while it is copied. Source must not be null.
  Source->Lock();
  FData = Source->FData;
  Source->Unlock();
}

// Returns without a notification when the data is already the same. Old keeps the former record
// until the function ends, so its release, which may need the pool's lock, happens outside this
// style's lock. Changed also runs unlocked, so a handler can use the style.
void TQdGridStyle::ShareRef(const TStyleRef& Ref) {
  if (Ref == FData) return;
  Lock();
  TStyleRef Old = std::exchange(FData, Ref);
  Unlock();
  Changed();
}

// Takes its own reference under the source's lock and lets go before ShareRef locks this style.
// The two locks are never held together here, so two styles assigned to each other on different
// threads cannot block one another. A null or foreign source goes to the base class.
void TQdGridStyle::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TQdGridStyle*>(Source);
  if (!S) {
    TQdGridResObject::Assign(Source);
    return;
  }
  S->Lock();
  TStyleRef Ref = S->FData;
  S->Unlock();
  ShareRef(Ref);
}

// Replaces everything, including the use flags, which are taken from Data as they are.
void TQdGridStyle::SetData(const TGridStyleData& Data) {
  Modify([&](TGridStyleData& D) { D = Data; });
}

bool TQdGridStyle::GetIsDefault() const { return FData == DefaultStyle()->FData; }

namespace {
void AddFlag(TGridStyleData& D, TQdStyleUsedAttrib A) { D.UseAttributes |= uint8_t(1u << A); }
} // namespace

void TQdGridStyle::SetBgColor(TColor C) {
  Modify([C](TGridStyleData& D) {
    if (C == clNone) {
      // clNone withdraws the colour: the default style's present colour is copied in and the use
      // flag is cleared. Later changes to the default style do not reach this copy.
      D.BgColor = DefaultStyle()->GetBgColor();
      D.UseAttributes &= uint8_t(~(1u << uaBackground));
    } else {
      D.BgColor = C;
      AddFlag(D, uaBackground);
    }
  });
}

void TQdGridStyle::SetFgColor(TColor V) {
  Modify([V](TGridStyleData& D) { D.FgColor = V; });
}
void TQdGridStyle::SetPattern(int32_t V) {
  Modify([V](TGridStyleData& D) { D.Pattern = V; });
}
void TQdGridStyle::SetHorzAlign(TQdGridHorzAlign A) {
  Modify([A](TGridStyleData& D) {
    D.HorzAlign = A;
    AddFlag(D, uaAlignment);
  });
}
void TQdGridStyle::SetVertAlign(TQdGridVertAlign A) {
  Modify([A](TGridStyleData& D) {
    D.VertAlign = A;
    AddFlag(D, uaAlignment);
  });
}
void TQdGridStyle::SetWrapText(bool B) {
  Modify([B](TGridStyleData& D) {
    D.Options = B ? uint8_t(D.Options | 1u << gcoWrapText) : uint8_t(D.Options & ~(1u << gcoWrapText));
    // Wrapping counts as part of the alignment group, and the flag is raised even when wrapping is
    // turned off.
    AddFlag(D, uaAlignment);
  });
}
void TQdGridStyle::SetOptions(TQdCellOptions O) {
  Modify([O](TGridStyleData& D) {
    uint8_t Bits = static_cast<uint8_t>(O.Bits());
    // Must compare before Options is overwritten. Only a newly added option raises uaOptions:
    // going from bits 1 to 3 adds bit 2 and does, going from 3 back to 1 adds nothing and does
    // not.
    if (Bits & ~D.Options) AddFlag(D, uaOptions);
    if (O.Contains(gcoWrapText)) AddFlag(D, uaAlignment);
    D.Options = Bits;
  });
}
void TQdGridStyle::SetFormatIndex(uint16_t N) {
  Modify([N](TGridStyleData& D) {
    D.FormatIndex = N;
    AddFlag(D, uaFormat);
  });
}
void TQdGridStyle::SetParentStyle(bool B) {
  Modify([B](TGridStyleData& D) { D.ParentStyle = B; });
}
void TQdGridStyle::SetUseAttributes(TQdStyleUsedAttribs S) {
  // Replaces the whole mask, so it can clear flags that setters such as SetBorder only add.
  Modify([S](TGridStyleData& D) { D.UseAttributes = static_cast<uint8_t>(S.Bits()); });
}
void TQdGridStyle::SetBorderColor(TQdGridBorderSide Side, TColor C) {
  Modify([=](TGridStyleData& D) {
    D.BorderColors[Side] = C;
    AddFlag(D, uaBorder);
  });
}
void TQdGridStyle::SetBorderStyle(TQdGridBorderSide Side, TQdGridBorderStyle S) {
  Modify([=](TGridStyleData& D) {
    D.BorderStyles[Side] = S;
    AddFlag(D, uaBorder);
  });
}
void TQdGridStyle::SetBorder(TQdGridBorderSide Side, TQdGridBorderStyle S, TColor C) {
  Modify([=](TGridStyleData& D) {
    D.BorderStyles[Side] = S;
    D.BorderColors[Side] = C;
    AddFlag(D, uaBorder);
  });
}
void TQdGridStyle::SetBorder(TQdGridBorderSides Sides, TQdGridBorderStyle S) {
  // Changes all chosen sides in one edit and leaves their colours alone. The border flag is raised
  // even when Sides is empty.
  Modify([=](TGridStyleData& D) {
    for (int I = 0; I < BorderSideCount; ++I)
      if (Sides.Contains(TQdGridBorderSide(I))) D.BorderStyles[I] = S;
    AddFlag(D, uaBorder);
  });
}
void TQdGridStyle::SetBorder(TQdGridBorderSides Sides, TQdGridBorderStyle S, TColor C) {
  Modify([=](TGridStyleData& D) {
    for (int I = 0; I < BorderSideCount; ++I)
      if (Sides.Contains(TQdGridBorderSide(I))) {
        D.BorderStyles[I] = S;
        D.BorderColors[I] = C;
      }
    AddFlag(D, uaBorder);
  });
}
void TQdGridStyle::SetBorder(TQdGridBorderSides Sides, TColor C) {
  Modify([=](TGridStyleData& D) {
    // Changes only the colours; each side keeps its line style.
    for (int I = 0; I < BorderSideCount; ++I)
      if (Sides.Contains(TQdGridBorderSide(I))) D.BorderColors[I] = C;
    AddFlag(D, uaBorder);
  });
}

// --- TQdFixedCellStyle ---

TQdFixedCellStyle::TQdFixedCellStyle() {
  // Both calls also raise use flags, so a new fixed style already counts its background and
  // alignment as set.
  SetBgColor(clBtnFace);
  SetWrapText(false);
}

void TQdFixedCellStyle::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TQdFixedCellStyle*>(Source)) {
    // The gradient is copied first, so a handler called from the base Assign already sees it.
    FGradientStart = F->FGradientStart;
    FGradientStop = F->FGradientStop;
    FShowGradient = F->FShowGradient;
    TQdGridStyle::Assign(Source);
    // The base notifies only when the pooled data differs, so this call covers a change in the
    // gradient alone. When both differ, handlers run twice.
    Changed();
    return;
  }
  // A source of another kind has no gradient to give, so the present one stays.
  TQdGridStyle::Assign(Source);
}

void TQdFixedCellStyle::SetGradientStart(uint8_t V) {
  // Setting the same value again causes no notification, as in the two setters below.
  if (V == FGradientStart) return;
  FGradientStart = V;
  Changed();
}
void TQdFixedCellStyle::SetGradientStop(uint8_t V) {
  if (V == FGradientStop) return;
  FGradientStop = V;
  Changed();
}
void TQdFixedCellStyle::SetShowGradient(bool V) {
  if (V == FShowGradient) return;
  FShowGradient = V;
  Changed();
}

} // namespace orvi
