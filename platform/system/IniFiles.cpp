#include "platform/system/IniFiles.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextFiles.h"
#include "platform/system/IniText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <vector>

namespace orvi {

namespace {

constexpr uint64_t Ones = 0x0101010101010101ull;

// Eight bytes with their ASCII capitals made small; other bytes stay.
uint64_t FoldEight(uint64_t X) {
  const uint64_t Low7 = X & (0x7F * Ones);
  const uint64_t AtLeastA = Low7 + (0x80 - 'A') * Ones;
  const uint64_t AboveZ = Low7 + (0x80 - 'Z' - 1) * Ones;
  const uint64_t Capital = AtLeastA & ~AboveZ & ~X & (0x80 * Ones);
  return X | (Capital >> 2);
}

uint64_t Load8(const char* P) {
  uint64_t X;
  std::memcpy(&X, P, 8);
  return X;
}
uint64_t Load4(const char* P) {
  uint32_t X;
  std::memcpy(&X, P, 4);
  return X;
}

// The bytes of S as words of eight: whole words from the start, and the last eight
// bytes as the last word (overlapping the one before). A text shorter than eight bytes
// is one word built from overlapping halves. Equal texts give equal words.
template <class TVisit> bool ForEachWord(std::string_view S, const TVisit& Visit) {
  const char* P = S.data();
  const size_t N = S.size();
  if (N >= 8) {
    for (size_t Pos = 0; Pos + 8 < N; Pos += 8)
      if (!Visit(Load8(P + Pos))) return false;
    return Visit(Load8(P + N - 8));
  }
  if (N >= 4) return Visit(Load4(P) | Load4(P + N - 4) << 32);
  if (N > 0)
    return Visit(uint64_t(static_cast<unsigned char>(P[0])) |
                 uint64_t(static_cast<unsigned char>(P[N / 2])) << 8 |
                 uint64_t(static_cast<unsigned char>(P[N - 1])) << 16);
  return Visit(0);
}

// The finish of MurmurHash3: every bit of the input reaches the low bits of the slot.
uint64_t Finish(uint64_t H) {
  H ^= H >> 33;
  H *= 0xFF51AFD7ED558CCDull;
  H ^= H >> 33;
  H *= 0xC4CEB9FE1A85EC53ull;
  return H ^ (H >> 33);
}

// A hash of the folded name (the length is part of it).
uint32_t FoldedHash(std::string_view S) {
  uint64_t H = S.size() * 0x9E3779B97F4A7C15ull;
  ForEachWord(S, [&H](uint64_t Word) {
    H = (H ^ FoldEight(Word)) * 0x87C37B91114253D5ull;
    H = (H << 31) | (H >> 33);
    return true;
  });
  return static_cast<uint32_t>(Finish(H));
}

// Equal when folded: the words of both texts compared in step.
bool SameFolded(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  const char* PA = A.data();
  const char* PB = B.data();
  const size_t N = A.size();
  auto Same = [](uint64_t X, uint64_t Y) { return X == Y || FoldEight(X) == FoldEight(Y); };
  if (N >= 8) {
    for (size_t Pos = 0; Pos + 8 < N; Pos += 8)
      if (!Same(Load8(PA + Pos), Load8(PB + Pos))) return false;
    return Same(Load8(PA + N - 8), Load8(PB + N - 8));
  }
  for (size_t I = 0; I < N; ++I)
    if (PA[I] != PB[I] && FoldEight(uint8_t(PA[I])) != FoldEight(uint8_t(PB[I]))) return false;
  return true;
}

// Slot tables: open addressing over a power-of-two range of slots, each holding an
// entry number + 1 (0 is free), half full at most.
size_t SlotsFor(size_t Count) {
  size_t Size = 2;
  while (Size < Count * 2) Size *= 2;
  return Size;
}

// A name and its value, as offsets into the text: small, so a section's keys sit close.
struct TRecord {
  uint32_t Name, NameLength, Value, ValueLength;
};

// Where the slots of a section's keys are.
struct TKeySlots {
  uint32_t First = 0; // slot 0 is always free: a section without keys
  uint32_t Mask = 0;
};

struct TFreeBytes {
  void operator()(char* P) const { std::free(P); }
};
using TBytes = std::unique_ptr<char[], TFreeBytes>;

// Memory for Size bytes, not cleared. A large buffer asks for huge pages: a file of
// megabytes then costs a few page faults instead of a thousand.
TBytes Allocate(size_t Size) {
  constexpr size_t Huge = size_t(2) << 20;
  char* P = nullptr;
  if (Size >= Huge) {
    const size_t Rounded = (Size + Huge - 1) / Huge * Huge;
    if ((P = static_cast<char*>(std::aligned_alloc(Huge, Rounded))))
      ::madvise(P, Rounded, MADV_HUGEPAGE);
  } else {
    P = static_cast<char*>(std::malloc(std::max<size_t>(Size, 1)));
  }
  if (!P) throw std::bad_alloc();
  return TBytes(P);
}

// The text an INI file is read as: its own bytes when they are UTF-8 without a mark
// (most files; no copy), else their decoding.
class TText {
public:
  TText() = default;
  TText(TBytes Bytes, size_t Size) : FBytes(std::move(Bytes)), FSize(Size) {
    if (NeedsDecoding(View())) {
      FDecoded = DecodeText(View());
      FBytes.reset();
    }
  }
  static TText Read(const std::string& FileName) {
    TFileStream Stream(FileName, fmOpenRead);
    const auto Size = static_cast<size_t>(Stream.GetSize());
    TBytes Bytes = Allocate(Size);
    Stream.ReadBuffer(Bytes.get(), static_cast<int64_t>(Size));
    return TText(std::move(Bytes), Size);
  }
  static TText Copy(std::string_view Bytes) {
    TBytes Copied = Allocate(Bytes.size());
    if (!Bytes.empty()) std::memcpy(Copied.get(), Bytes.data(), Bytes.size());
    return TText(std::move(Copied), Bytes.size());
  }
  // Moving a TText keeps its view valid: the bytes stay where they are.
  std::string_view View() const {
    return FBytes ? std::string_view(FBytes.get(), FSize) : std::string_view(FDecoded);
  }

private:
  TBytes FBytes;
  size_t FSize = 0;
  std::string FDecoded;

  static bool NeedsDecoding(std::string_view Bytes) {
    for (std::string_view Mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
      if (Bytes.starts_with(Mark)) return true;
    return !IsValidUTF8(Bytes);
  }
};
} // namespace

// Loading: parse the text, noting the sections and a record per key line -> group the
// records by section, in file order (they are grouped already unless a section comes
// twice) -> give each section a slot table of its keys, the first of a name winning.
// A lookup hashes the section's name, then the key's name in that section's table, so
// reading a section's keys touches only its own small table.
struct TIniFile::TData : TIniTextReader {
  TText Storage;
  std::string_view Text;
  std::vector<std::string_view> SectionNames;
  std::vector<uint32_t> SectionSlots;
  std::vector<TRecord> Records;
  std::vector<TKeySlots> SectionKeys;
  std::vector<uint32_t> KeySlots{0};
  // While loading: the section of each record, and whether they run in order.
  std::vector<uint32_t> RecordSection;
  uint32_t Current = 0;
  bool Grouped = true;

  explicit TData(TText Read) : Storage(std::move(Read)), Text(Storage.View()) {
    if (Text.size() > UINT32_MAX) throw EReadError(RtlConsts::SReadError);
    // About one key in forty bytes.
    Records.reserve(Text.size() / 40);
    RecordSection.reserve(Text.size() / 40);
    ParseIniText(Text, *this);
    IndexSections();
    GroupRecords();
    IndexKeys();
  }

  std::string_view At(uint32_t Offset, uint32_t Length) const {
    return Text.substr(Offset, Length);
  }
  uint32_t OffsetOf(std::string_view Part) const {
    return static_cast<uint32_t>(Part.data() - Text.data());
  }

  void Section(std::string_view Name, int32_t) override {
    // Sections of the same name are merged once all are known (IndexSections).
    Current = static_cast<uint32_t>(SectionNames.size());
    SectionNames.push_back(Name);
  }
  void Value(std::string_view Name, std::string_view Value, int32_t) override {
    Records.push_back({OffsetOf(Name), static_cast<uint32_t>(Name.size()), OffsetOf(Value),
                       static_cast<uint32_t>(Value.size())});
    RecordSection.push_back(Current);
  }

  // Merges sections of the same name (the first spelling stays), renumbering records.
  void IndexSections() {
    SectionSlots.assign(SlotsFor(SectionNames.size()), 0);
    std::vector<uint32_t> Renumber(SectionNames.size());
    std::vector<std::string_view> Unique;
    for (uint32_t I = 0; I < SectionNames.size(); ++I) {
      const auto Next = static_cast<uint32_t>(Unique.size());
      Renumber[I] = AddName(SectionSlots, 0, uint32_t(SectionSlots.size() - 1), SectionNames[I],
                            Next, [&](uint32_t E) { return Unique[E]; });
      if (Renumber[I] == Next) Unique.push_back(SectionNames[I]);
    }
    if (Unique.size() != SectionNames.size()) {
      for (uint32_t& S : RecordSection) S = Renumber[S];
      Grouped = std::is_sorted(RecordSection.begin(), RecordSection.end());
    }
    SectionNames = std::move(Unique);
  }

  // A stable counting sort by section.
  void GroupRecords() {
    if (Grouped) return;
    std::vector<uint32_t> Start(SectionNames.size() + 1, 0);
    for (uint32_t S : RecordSection) ++Start[S + 1];
    for (size_t I = 1; I < Start.size(); ++I) Start[I] += Start[I - 1];
    std::vector<TRecord> Sorted(Records.size());
    std::vector<uint32_t> SortedSection(Records.size());
    for (size_t I = 0; I < Records.size(); ++I) {
      const uint32_t To = Start[RecordSection[I]]++;
      Sorted[To] = Records[I];
      SortedSection[To] = RecordSection[I];
    }
    Records = std::move(Sorted);
    RecordSection = std::move(SortedSection);
  }

  // A key that comes again in its section stays in Records but never in a table.
  void IndexKeys() {
    SectionKeys.assign(SectionNames.size(), TKeySlots{});
    auto NameOf = [this](uint32_t E) { return At(Records[E].Name, Records[E].NameLength); };
    for (size_t Begin = 0, End; Begin < Records.size(); Begin = End) {
      const uint32_t S = RecordSection[Begin];
      for (End = Begin; End < Records.size() && RecordSection[End] == S;) ++End;
      const auto Size = static_cast<uint32_t>(SlotsFor(End - Begin));
      const TKeySlots Slots{static_cast<uint32_t>(KeySlots.size()), Size - 1};
      KeySlots.resize(KeySlots.size() + Size, 0);
      for (size_t R = Begin; R < End; ++R)
        AddName(KeySlots, Slots.First, Slots.Mask, NameOf(uint32_t(R)), uint32_t(R), NameOf);
      SectionKeys[S] = Slots;
    }
    RecordSection = {};
  }

  static constexpr uint32_t NotFound = ~0u;

  template <class TNameOf>
  static uint32_t FindIn(const std::vector<uint32_t>& Slots, uint32_t First, uint32_t Mask,
                         std::string_view Name, const TNameOf& NameOf) {
    for (uint32_t Slot = FoldedHash(Name) & Mask;; Slot = (Slot + 1) & Mask) {
      const uint32_t Entry = Slots[First + Slot];
      if (Entry == 0) return NotFound;
      if (SameFolded(NameOf(Entry - 1), Name)) return Entry - 1;
    }
  }
  // Enters Name as Entry unless it is there already; returns the entry it has.
  template <class TNameOf>
  static uint32_t AddName(std::vector<uint32_t>& Slots, uint32_t First, uint32_t Mask,
                          std::string_view Name, uint32_t Entry, const TNameOf& NameOf) {
    for (uint32_t Slot = FoldedHash(Name) & Mask;; Slot = (Slot + 1) & Mask) {
      uint32_t& Held = Slots[First + Slot];
      if (Held == 0) {
        Held = Entry + 1;
        return Entry;
      }
      if (SameFolded(NameOf(Held - 1), Name)) return Held - 1;
    }
  }

  uint32_t FindSection(std::string_view Name) const {
    return FindIn(SectionSlots, 0, uint32_t(SectionSlots.size() - 1), Name,
                  [this](uint32_t E) { return SectionNames[E]; });
  }
  bool Find(std::string_view Section, std::string_view Ident, std::string_view& Value) const {
    const uint32_t S = FindSection(Section);
    if (S == NotFound) return false;
    const uint32_t R =
        FindIn(KeySlots, SectionKeys[S].First, SectionKeys[S].Mask, Ident,
               [this](uint32_t E) { return At(Records[E].Name, Records[E].NameLength); });
    if (R == NotFound) return false;
    Value = At(Records[R].Value, Records[R].ValueLength);
    return true;
  }
};

TIniFile::TIniFile() : FData(std::make_unique<TData>(TText())) {}

TIniFile::TIniFile(const std::string& FileName) : TIniFile() { LoadFromFile(FileName); }

TIniFile::~TIniFile() = default;
TIniFile::TIniFile(TIniFile&&) noexcept = default;
TIniFile& TIniFile::operator=(TIniFile&&) noexcept = default;

void TIniFile::LoadFromFile(const std::string& FileName) {
  struct stat Info;
  const bool Missing =
      ::stat(FileName.c_str(), &Info) != 0 && (errno == ENOENT || errno == ENOTDIR);
  FData = std::make_unique<TData>(Missing ? TText() : TText::Read(FileName));
  FFileName = FileName;
}

void TIniFile::LoadFromBytes(std::string_view Bytes) {
  FData = std::make_unique<TData>(TText::Copy(Bytes));
}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Ident,
                                 std::string_view Default) const {
  std::string_view Value;
  return std::string(FData->Find(Section, Ident, Value) ? Value : Default);
}

int32_t TIniFile::ReadInteger(std::string_view Section, std::string_view Ident,
                              int32_t Default) const {
  std::string_view Value;
  return FData->Find(Section, Ident, Value) ? StrToIntDef(Value, Default) : Default;
}

void TIniFile::ReadSections(TStrings& Strings) const {
  Strings.BeginUpdate();
  Strings.Clear();
  for (std::string_view Name : FData->SectionNames) Strings.Add(std::string(Name));
  Strings.EndUpdate();
}

bool TIniFile::SectionExists(std::string_view Section) const {
  return FData->FindSection(Section) != TData::NotFound;
}

} // namespace orvi
