// A test's installer folder, home and settings store, all temporary, with helpers that
// write configuration files and read the whole store back as text.
#pragma once

#include "platform/rtl/Lists.h"
#include "platform/system/Registry.h"

#include "tests/platform/system/UserFolders.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace orvi::test {

class TSetupTest : public TUserFoldersTest {
protected:
  std::string Inst = Folder("inst");
  std::string Old = Folder("old");

  std::string Folder(const std::string& Name) {
    std::filesystem::create_directories(Path(Name));
    return Path(Name);
  }
  static void WriteFile(const std::string& File, const std::string& Text) {
    std::filesystem::create_directories(std::filesystem::path(File).parent_path());
    std::ofstream(File, std::ios::binary) << Text;
  }
  // Creates the keys with their values: {key, name, value}; an empty name and value only
  // creates the key.
  struct TValue {
    std::string Key, Name, Value;
  };
  static void Seed(std::initializer_list<TValue> Values) {
    TRegistry Reg;
    Reg.BeginUpdate();
    for (const TValue& V : Values) {
      Reg.OpenKey(V.Key, true);
      if (!V.Name.empty() || !V.Value.empty()) Reg.WriteString(V.Name, V.Value);
    }
    Reg.EndUpdate();
  }
  // Every value of the store, one "key|name=value" line each, in the store's order.
  static std::string Dump() {
    if (!std::filesystem::exists(SettingsStoreFileName())) return "";
    TRegistry Reg;
    std::string Out;
    DumpKey(Reg, "", Out);
    return Out;
  }
  static std::string StoreBytes() { return ReadWholeFile(SettingsStoreFileName()); }

private:
  static void DumpKey(TRegistry& Reg, const std::string& Key, std::string& Out) {
    TStringList Names;
    if (!Key.empty()) {
      Reg.OpenKey(Key, false);
      Reg.GetValueNames(Names);
      for (int32_t I = 0; I < Names.Count(); ++I)
        Out += Key + "|" + Names.Get(I) + "=" + Reg.ReadString(Names.Get(I)) + "\n";
    } else {
      Reg.CloseKey();
    }
    TStringList Keys;
    Reg.GetKeyNames(Keys);
    for (int32_t I = 0; I < Keys.Count(); ++I)
      DumpKey(Reg, Key.empty() ? Keys.Get(I) : Key + "\\" + Keys.Get(I), Out);
  }
};

} // namespace orvi::test
