// The settings store over its one file.
//
// Every operation: Refresh (read the file again if it changed since the last look) ->
// check -> change the keys in memory -> Save (the whole file, atomically). A failed save
// forgets what is in memory, so the next operation reads the file as it stayed. Between
// BeginUpdate and EndUpdate, Refresh keeps what is in memory and Save only notes the
// change; EndUpdate saves once.
#include "platform/system/Registry.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/SafeSave.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextFiles.h"
#include "platform/system/IniText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvi {

namespace {

constexpr const char* SStoreUnreadable = "Cannot read the settings store \"%s\". %s";
constexpr const char* SStoreUnwritable = "Cannot write the settings store \"%s\". %s";
constexpr const char* SNoKeyOpen = "No key is open to write the value \"%s\"";
constexpr const char* SKeyDeleted = "The key \"%s\" does not exist";

constexpr std::string_view Header =
    "; OrviGrid's per-user settings: a section for each key, named by its path, and a\n"
    "; line for each of its values. %XX is the byte XX (hexadecimal).\n";

// ---- texts in the file

enum TField { fdPath, fdName, fdValue };

bool MustEscape(unsigned char C, TField Field) {
  if (C < 0x20 || C == 0x7F || C == '%') return true;
  switch (Field) {
  case fdPath:
    return C == '[' || C == ']';
  case fdName:
    return C == '=' || C == ';' || C == '#' || C == '[' || C == ']';
  case fdValue:
    return false;
  }
  return false;
}

std::string Escape(std::string_view Text, TField Field) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  const bool Utf8 = IsValidUTF8(Text);
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    auto C = static_cast<unsigned char>(Text[I]);
    const bool AtEdge = C == ' ' && (I == 0 || I + 1 == Text.size());
    if (MustEscape(C, Field) || AtEdge || (C >= 0x80 && !Utf8)) {
      Out += '%';
      Out += Hex[C >> 4];
      Out += Hex[C & 15];
    } else {
      Out += static_cast<char>(C);
    }
  }
  return Out;
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view Text, std::string& Out) {
  Out.clear();
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '%') {
      Out += Text[I];
      continue;
    }
    const int High = I + 2 < Text.size() ? HexDigit(Text[I + 1]) : -1;
    const int Low = I + 2 < Text.size() ? HexDigit(Text[I + 2]) : -1;
    if (High < 0 || Low < 0) return false;
    Out += static_cast<char>(High * 16 + Low);
    I += 2;
  }
  return true;
}

// ---- paths and names

std::string Folded(std::string_view S) { return LowerCase(S); }

// The names of Key joined by single "\".
std::string NormalPath(std::string_view Key) {
  std::string Path;
  size_t Pos = 0;
  while (Pos <= Key.size()) {
    size_t End = Key.find('\\', Pos);
    if (End == std::string_view::npos) End = Key.size();
    if (End > Pos) {
      if (!Path.empty()) Path += '\\';
      Path.append(Key.substr(Pos, End - Pos));
    }
    Pos = End + 1;
  }
  return Path;
}

bool IsBelow(const std::string& FoldedPath, const std::string& FoldedParent) {
  return FoldedPath.size() > FoldedParent.size() + 1 && FoldedPath.starts_with(FoldedParent) &&
         FoldedPath[FoldedParent.size()] == '\\';
}

struct TFileSignature {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  int64_t Modified = 0;
  bool operator==(const TFileSignature&) const = default;
};

struct TStoreValue {
  std::string Name;
  std::string Data;
};
struct TStoreKey {
  std::string Path;
  std::string FoldedPath;
  std::vector<TStoreValue> Values;
};

TStoreValue* FindValue(TStoreKey& Key, std::string_view Name) {
  for (TStoreValue& Value : Key.Values)
    if (SameText(Value.Name, Name)) return &Value;
  return nullptr;
}

} // namespace

struct TRegistry::TStore {
  using TKey = TStoreKey;
  using TValue = TStoreValue;
  std::vector<TKey> Keys;
  bool Loaded = false;
  // Inside BeginUpdate/EndUpdate: changes wait in memory, and the file is not read again.
  int32_t UpdateDepth = 0;
  bool Changed = false;
  TFileSignature Seen;

  TKey* Find(const std::string& FoldedPath) {
    for (TKey& Key : Keys)
      if (Key.FoldedPath == FoldedPath) return &Key;
    return nullptr;
  }
  bool HasKeysBelow(const std::string& FoldedPath) const {
    for (const TKey& Key : Keys)
      if (IsBelow(Key.FoldedPath, FoldedPath)) return true;
    return false;
  }
  bool Exists(const std::string& FoldedPath) {
    return Find(FoldedPath) || HasKeysBelow(FoldedPath);
  }
  TKey& Add(const std::string& Path) {
    Keys.push_back(TKey{Path, Folded(Path), {}});
    return Keys.back();
  }

  void Refresh(const std::string& FileName);
  void Load(const std::string& FileName);
  void Save(const std::string& FileName);
  std::string Text() const;
};

namespace {

TFileSignature SignatureOf(const std::string& FileName) {
  struct stat Info;
  if (::stat(FileName.c_str(), &Info) != 0) {
    if (errno == ENOENT) return {};
    throw ERegistryException(FormatMessage(SStoreUnreadable, FileName, std::strerror(errno)));
  }
  return {true, Info.st_dev, Info.st_ino, Info.st_size,
          int64_t(Info.st_mtim.tv_sec) * 1000000000 + Info.st_mtim.tv_nsec};
}

// Reads the store's file into keys, refusing any line it cannot take back as written.
class TStoreReader : public TIniTextReader {
public:
  explicit TStoreReader(std::vector<TStoreKey>& Keys) : FKeys(Keys) {}
  int32_t BadLine = 0;

  void Section(std::string_view Name, int32_t Line) override {
    std::string Path;
    if (!Unescape(Name, Path) || NormalPath(Path) != Path || Path.empty()) return Bad(Line);
    std::string FoldedPath = Folded(Path);
    for (const auto& Key : FKeys)
      if (Key.FoldedPath == FoldedPath) return Bad(Line);
    FKeys.push_back({std::move(Path), std::move(FoldedPath), {}});
  }
  void Value(std::string_view Name, std::string_view Value, int32_t Line) override {
    TStoreValue V;
    if (FKeys.empty() || !Unescape(Name, V.Name) || !Unescape(Value, V.Data)) return Bad(Line);
    if (FindValue(FKeys.back(), V.Name)) return Bad(Line);
    FKeys.back().Values.push_back(std::move(V));
  }
  void Malformed(int32_t Line) override { Bad(Line); }

private:
  std::vector<TStoreKey>& FKeys;
  void Bad(int32_t Line) {
    if (BadLine == 0) BadLine = Line;
  }
};

std::string BadLineReason(int32_t Line) {
  return "Line " + std::to_string(Line) + " is not a key or value as the store writes them.";
}

} // namespace

void TRegistry::TStore::Refresh(const std::string& FileName) {
  if (UpdateDepth > 0 && Loaded) return;
  TFileSignature Now = SignatureOf(FileName);
  if (Loaded && Now == Seen) return;
  if (Now.Exists)
    Load(FileName);
  else
    Keys.clear();
  Seen = Now;
  Loaded = true;
}

void TRegistry::TStore::Load(const std::string& FileName) {
  std::string Text;
  try {
    Text = LoadTextFile(FileName);
  } catch (const Exception& E) {
    throw ERegistryException(FormatMessage(SStoreUnreadable, FileName, E.Message()));
  }
  std::vector<TKey> Read;
  TStoreReader Reader(Read);
  ParseIniText(Text, Reader);
  if (Reader.BadLine != 0)
    throw ERegistryException(
        FormatMessage(SStoreUnreadable, FileName, BadLineReason(Reader.BadLine)));
  Keys = std::move(Read);
}

std::string TRegistry::TStore::Text() const {
  std::string Out(Header);
  for (const TKey& Key : Keys) {
    Out += '\n';
    Out += '[' + Escape(Key.Path, fdPath) + "]\n";
    for (const TValue& Value : Key.Values)
      Out += Escape(Value.Name, fdName) + '=' + Escape(Value.Data, fdValue) + '\n';
  }
  return Out;
}

void TRegistry::TStore::Save(const std::string& FileName) {
  if (UpdateDepth > 0) {
    Changed = true;
    return;
  }
  try {
    const std::string Bytes = Text();
    std::filesystem::path Folder = std::filesystem::path(FileName).parent_path();
    if (!Folder.empty()) std::filesystem::create_directories(Folder);
    SaveFileSafely(FileName, [&Bytes](TStream& Stream) {
      Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    });
    Seen = SignatureOf(FileName);
  } catch (const std::exception& E) {
    Loaded = false;
    const auto* Own = dynamic_cast<const Exception*>(&E);
    throw ERegistryException(
        FormatMessage(SStoreUnwritable, FileName, Own ? Own->Message() : E.what()));
  }
}

std::string SettingsStoreFileName() {
  const char* Config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path Base;
  if (Config && Config[0] == '/') {
    Base = Config;
  } else {
    const char* Home = std::getenv("HOME");
    if (!Home || !Home[0]) {
      const passwd* User = ::getpwuid(::getuid());
      Home = User && User->pw_dir ? User->pw_dir : "/";
    }
    Base = std::filesystem::path(Home) / ".config";
  }
  return (Base / "OrviGrid" / "registry.ini").string();
}

TRegistry::TRegistry() : TRegistry(SettingsStoreFileName()) {}

TRegistry::TRegistry(std::string FileName)
    : FFileName(std::move(FileName)), FStore(std::make_unique<TStore>()) {}

TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(std::string_view Key, bool CanCreate) {
  std::string Path = NormalPath(Key);
  if (Path.empty()) return false;
  FStore->Refresh(FFileName);
  if (!FStore->Exists(Folded(Path))) {
    if (!CanCreate) return false;
    FStore->Add(Path);
    FStore->Save(FFileName);
  }
  FCurrentPath = std::move(Path);
  return true;
}

void TRegistry::CloseKey() { FCurrentPath.clear(); }

void TRegistry::BeginUpdate() {
  FStore->Refresh(FFileName);
  ++FStore->UpdateDepth;
}

void TRegistry::EndUpdate() {
  if (FStore->UpdateDepth == 0 || --FStore->UpdateDepth > 0 || !FStore->Changed) return;
  FStore->Changed = false;
  FStore->Save(FFileName);
}

void TRegistry::CancelUpdate() {
  FStore->UpdateDepth = 0;
  FStore->Changed = false;
  FStore->Loaded = false;
}

bool TRegistry::KeyExists(std::string_view Key) {
  std::string Path = NormalPath(Key);
  if (Path.empty()) return false;
  FStore->Refresh(FFileName);
  return FStore->Exists(Folded(Path));
}

bool TRegistry::DeleteKey(std::string_view Key) {
  std::string Path = NormalPath(Key);
  if (Path.empty()) return false;
  FStore->Refresh(FFileName);
  const std::string FoldedPath = Folded(Path);
  const size_t Before = FStore->Keys.size();
  std::erase_if(FStore->Keys, [&](const TStore::TKey& K) {
    return K.FoldedPath == FoldedPath || IsBelow(K.FoldedPath, FoldedPath);
  });
  if (FStore->Keys.size() == Before) return false;
  FStore->Save(FFileName);
  return true;
}

bool TRegistry::ValueExists(std::string_view Name) {
  if (FCurrentPath.empty()) return false;
  FStore->Refresh(FFileName);
  TStore::TKey* Key = FStore->Find(Folded(FCurrentPath));
  return Key && FindValue(*Key, Name);
}

std::string TRegistry::ReadString(std::string_view Name) {
  if (FCurrentPath.empty()) return {};
  FStore->Refresh(FFileName);
  TStore::TKey* Key = FStore->Find(Folded(FCurrentPath));
  TStore::TValue* Value = Key ? FindValue(*Key, Name) : nullptr;
  return Value ? Value->Data : std::string();
}

void TRegistry::WriteString(std::string_view Name, std::string_view Value) {
  if (FCurrentPath.empty()) throw ERegistryException(FormatMessage(SNoKeyOpen, std::string(Name)));
  FStore->Refresh(FFileName);
  const std::string FoldedPath = Folded(FCurrentPath);
  TStore::TKey* Key = FStore->Find(FoldedPath);
  // A key that exists only as the parent of others gets its own section now.
  if (!Key && FStore->HasKeysBelow(FoldedPath)) Key = &FStore->Add(FCurrentPath);
  if (!Key) throw ERegistryException(FormatMessage(SKeyDeleted, FCurrentPath));
  if (TStore::TValue* Existing = FindValue(*Key, Name))
    Existing->Data = Value;
  else
    Key->Values.push_back({std::string(Name), std::string(Value)});
  FStore->Save(FFileName);
}

bool TRegistry::DeleteValue(std::string_view Name) {
  if (FCurrentPath.empty()) return false;
  FStore->Refresh(FFileName);
  TStore::TKey* Key = FStore->Find(Folded(FCurrentPath));
  if (!Key) return false;
  const size_t Before = Key->Values.size();
  std::erase_if(Key->Values, [&](const TStore::TValue& V) { return SameText(V.Name, Name); });
  if (Key->Values.size() == Before) return false;
  FStore->Save(FFileName);
  return true;
}

namespace {
// Replaces the content of Strings by Names.
void Fill(TStrings& Strings, const std::vector<std::string>& Names) {
  Strings.BeginUpdate();
  Strings.Clear();
  for (const std::string& Name : Names) Strings.Add(Name);
  Strings.EndUpdate();
}
} // namespace

void TRegistry::GetKeyNames(TStrings& Strings) {
  FStore->Refresh(FFileName);
  const std::string Parent = Folded(FCurrentPath);
  const size_t Skip = Parent.empty() ? 0 : Parent.size() + 1;
  std::vector<std::string> Names, FoldedNames;
  for (const TStore::TKey& Key : FStore->Keys) {
    if (!Parent.empty() && !IsBelow(Key.FoldedPath, Parent)) continue;
    const size_t End = Key.Path.find('\\', Skip);
    std::string Child = Key.Path.substr(Skip, End == std::string::npos ? End : End - Skip);
    if (std::find(FoldedNames.begin(), FoldedNames.end(), Folded(Child)) != FoldedNames.end())
      continue;
    FoldedNames.push_back(Folded(Child));
    Names.push_back(std::move(Child));
  }
  Fill(Strings, Names);
}

void TRegistry::GetValueNames(TStrings& Strings) {
  FStore->Refresh(FFileName);
  std::vector<std::string> Names;
  if (TStore::TKey* Key = FCurrentPath.empty() ? nullptr : FStore->Find(Folded(FCurrentPath)))
    for (const TStore::TValue& Value : Key->Values) Names.push_back(Value.Name);
  Fill(Strings, Names);
}

} // namespace orvi
