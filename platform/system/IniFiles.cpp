#include "platform/system/IniFiles.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextFiles.h"
#include "platform/system/IniText.h"

#include <cerrno>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace orvi {

namespace {
char Fold(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + ('a' - 'A')) : C; }

// FNV-1a over the folded bytes.
size_t FoldedHash(std::string_view S, size_t Hash = 14695981039346656037ull) {
  for (char C : S) Hash = (Hash ^ static_cast<unsigned char>(Fold(C))) * 1099511628211ull;
  return Hash;
}

bool SameFolded(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (A[I] != B[I] && Fold(A[I]) != Fold(B[I])) return false;
  return true;
}

struct TFoldedHash {
  size_t operator()(std::string_view S) const { return FoldedHash(S); }
};
struct TFoldedEqual {
  bool operator()(std::string_view A, std::string_view B) const { return SameFolded(A, B); }
};

struct TKey {
  uint32_t Section;
  std::string_view Name;
};
struct TKeyHash {
  size_t operator()(const TKey& K) const {
    return FoldedHash(K.Name, K.Section * 0x9E3779B97F4A7C15ull);
  }
};
struct TKeyEqual {
  bool operator()(const TKey& A, const TKey& B) const {
    return A.Section == B.Section && SameFolded(A.Name, B.Name);
  }
};
} // namespace

// Names and values are views into Text, which never changes once parsed.
struct TIniFile::TData : TIniTextReader {
  std::string Text;
  std::vector<std::string_view> SectionNames;
  std::unordered_map<std::string_view, uint32_t, TFoldedHash, TFoldedEqual> Sections;
  std::unordered_map<TKey, std::string_view, TKeyHash, TKeyEqual> Values;
  uint32_t Current = 0;

  explicit TData(std::string Decoded) : Text(std::move(Decoded)) {
    // About one key in forty bytes: one allocation of the table instead of many.
    Values.reserve(Text.size() / 40);
    ParseIniText(Text, *this);
  }

  void Section(std::string_view Name, int32_t) override {
    auto [It, Added] = Sections.try_emplace(Name, static_cast<uint32_t>(SectionNames.size()));
    if (Added) SectionNames.push_back(Name);
    Current = It->second;
  }
  void Value(std::string_view Name, std::string_view Value, int32_t) override {
    Values.try_emplace(TKey{Current, Name}, Value);
  }
};

TIniFile::TIniFile() : FData(std::make_unique<TData>(std::string())) {}

TIniFile::TIniFile(const std::string& FileName) : TIniFile() { LoadFromFile(FileName); }

TIniFile::~TIniFile() = default;
TIniFile::TIniFile(TIniFile&&) noexcept = default;
TIniFile& TIniFile::operator=(TIniFile&&) noexcept = default;

void TIniFile::LoadFromFile(const std::string& FileName) {
  struct stat Info;
  const bool Missing =
      ::stat(FileName.c_str(), &Info) != 0 && (errno == ENOENT || errno == ENOTDIR);
  FData = std::make_unique<TData>(Missing ? std::string() : LoadTextFile(FileName));
  FFileName = FileName;
}

void TIniFile::LoadFromBytes(std::string_view Bytes) {
  FData = std::make_unique<TData>(DecodeText(Bytes));
}

const std::string_view* TIniFile::Find(std::string_view Section, std::string_view Ident) const {
  auto S = FData->Sections.find(Section);
  if (S == FData->Sections.end()) return nullptr;
  auto V = FData->Values.find(TKey{S->second, Ident});
  return V == FData->Values.end() ? nullptr : &V->second;
}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Ident,
                                 std::string_view Default) const {
  const std::string_view* Value = Find(Section, Ident);
  return std::string(Value ? *Value : Default);
}

int32_t TIniFile::ReadInteger(std::string_view Section, std::string_view Ident,
                              int32_t Default) const {
  const std::string_view* Value = Find(Section, Ident);
  return Value ? StrToIntDef(*Value, Default) : Default;
}

void TIniFile::ReadSections(TStrings& Strings) const {
  Strings.BeginUpdate();
  Strings.Clear();
  for (std::string_view Name : FData->SectionNames) Strings.Add(std::string(Name));
  Strings.EndUpdate();
}

bool TIniFile::SectionExists(std::string_view Section) const {
  return FData->Sections.contains(Section);
}

} // namespace orvi
