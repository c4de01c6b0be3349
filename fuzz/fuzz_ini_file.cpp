// Feeds arbitrary bytes to the INI reader: it never fails, lists every section once
// (names compared without regard to case), finds every section it lists and every key
// the text names, and reads the same bytes the same way twice.
#include "platform/rtl/Lists.h"
#include "platform/rtl/Strings.h"
#include "platform/system/IniFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
std::string Listed(const orvi::TIniFile& Ini, orvi::TStringList& Names) {
  Ini.ReadSections(Names);
  std::string All;
  for (int32_t I = 0; I < Names.Count(); ++I) All += Names.Get(I) + '\n';
  return All;
}

// The names before "=" on the first lines of the text, as lookups to try.
std::vector<std::string> Idents(std::string_view Text) {
  std::vector<std::string> Names;
  for (size_t Pos = 0; Pos < Text.size() && Names.size() < 32;) {
    size_t End = Text.find('\n', Pos);
    if (End == std::string_view::npos) End = Text.size();
    std::string_view Line = Text.substr(Pos, End - Pos);
    if (size_t Equals = Line.find('='); Equals != std::string_view::npos)
      Names.push_back(orvi::Trim(Line.substr(0, Equals)));
    Pos = End + 1;
  }
  return Names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace orvi;
  const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
  TIniFile Ini, Again;
  Ini.LoadFromBytes(Bytes);
  Again.LoadFromBytes(Bytes);
  TStringList Names, AgainNames;
  if (Listed(Ini, Names) != Listed(Again, AgainNames)) std::abort();

  const std::vector<std::string> Keys = Idents(Bytes);
  for (int32_t I = 0; I < Names.Count() && I < 64; ++I) {
    const std::string Section = Names.Get(I);
    if (!Ini.SectionExists(Section) || !Ini.SectionExists(UpperCase(Section))) std::abort();
    for (int32_t J = 0; J < I; ++J)
      if (SameText(Names.Get(J), Section)) std::abort();
    for (const std::string& Key : Keys) {
      const std::string Value = Ini.ReadString(Section, Key, "\x01missing");
      if (Value != Ini.ReadString(LowerCase(Section), UpperCase(Key), "\x01missing")) std::abort();
      if (Value != "\x01missing" && Value != Trim(Value)) std::abort();
      Ini.ReadInteger(Section, Key, -1);
    }
  }
  return 0;
}
