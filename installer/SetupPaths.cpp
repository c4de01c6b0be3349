#include "installer/SetupPaths.h"

#include "platform/rtl/Strings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvi {

namespace fs = std::filesystem;

namespace {

bool HasDrive(std::string_view Path) {
  return Path.size() >= 3 && Path[1] == ':' && (Path[2] == '/' || Path[2] == '\\');
}

// "." and empty names dropped, ".." taking the name before it; false when ".." would
// climb above the first name.
bool Normalise(std::string_view Path, std::vector<std::string>& Names) {
  size_t Start = 0;
  while (Start <= Path.size()) {
    size_t End = std::min(Path.find('/', Start), Path.size());
    std::string_view Name = Path.substr(Start, End - Start);
    if (Name == "..") {
      if (Names.empty()) return false;
      Names.pop_back();
    } else if (!Name.empty() && Name != ".") {
      Names.emplace_back(Name);
    }
    Start = End + 1;
  }
  return true;
}

} // namespace

std::string IniPath(std::string_view Path) {
  std::string Out(Path);
  std::replace(Out.begin(), Out.end(), '\\', '/');
  return Out;
}

std::string WithDelimiter(std::string_view Folder) {
  std::string Out(Folder);
  while (Out.size() > 1 && Out.back() == '/') Out.pop_back();
  if (Out.empty() || Out.back() != '/') Out.push_back('/');
  return Out;
}

std::string MakeAbsolute(std::string_view Base, std::string_view Path) {
  if (HasDrive(Path)) return std::string(Path);
  if (!Path.empty() && (Path.front() == '/' || Path.front() == '\\')) Path.remove_prefix(1);
  return WithDelimiter(Base) + std::string(Path);
}

std::optional<std::string> ConfinedPath(std::string_view Base, std::string_view Path) {
  std::string Relative = IniPath(Trim(Path));
  if (HasDrive(Relative)) return std::nullopt;
  if (!Relative.empty() && Relative.front() == '/') Relative.erase(0, 1);
  if (!Relative.empty() && Relative.front() == '/') return std::nullopt; // still absolute
  std::vector<std::string> Names;
  if (!Normalise(Relative, Names)) return std::nullopt;
  std::string Full = WithDelimiter(Base);
  for (const std::string& Name : Names) Full += Name + "/";
  if (Full.size() > 1) Full.pop_back();
  return Full;
}

std::string CanonicalFolder(std::string_view Folder) {
  std::error_code Error;
  fs::path Absolute = fs::absolute(fs::path(std::string(Folder)), Error);
  if (Error) Absolute = fs::path(std::string(Folder));
  return WithDelimiter(Absolute.lexically_normal().string());
}

std::vector<std::string> SplitPathList(std::string_view Text) {
  std::vector<std::string> Items;
  size_t Start = 0;
  while (Start <= Text.size()) {
    size_t End = std::min(Text.find(';', Start), Text.size());
    std::string Item = Trim(Text.substr(Start, End - Start));
    if (!Item.empty()) Items.push_back(std::move(Item));
    Start = End + 1;
  }
  return Items;
}

std::string JoinPathList(const std::vector<std::string>& Items) {
  std::string Out;
  for (const std::string& Item : Items) {
    if (&Item != &Items.front()) Out += ";";
    Out += Item;
  }
  return Out;
}

std::string FindConfigFile(std::string_view Folder) {
  const std::string Name = "Install.ini";
  std::string Exact = WithDelimiter(Folder) + Name;
  std::error_code Error;
  if (fs::exists(Exact, Error)) return Exact;
  std::vector<std::string> Found;
  for (fs::directory_iterator It(std::string(Folder), Error), End; !Error && It != End;
       It.increment(Error)) {
    std::string Entry = It->path().filename().string();
    if (SameText(Entry, Name)) Found.push_back(Entry);
  }
  if (Found.empty()) return Exact;
  std::sort(Found.begin(), Found.end());
  return WithDelimiter(Folder) + Found.front();
}

} // namespace orvi
