// The per-user settings store that stands in for the registry: keys named by paths,
// each holding named string values.
//
// The store is one file, SettingsStoreFileName(); each key is a section named by its
// path. Keys and values are names inside that file and nothing else: no key ever names
// a file or folder, so a path like "..\..\x" is a key of three odd names. Every change is
// written at once and atomically (SaveFileSafely), and a failed write leaves the file
// as it was. A change made by another store object or program since the last look is
// read before anything is done.
//
// Paths: names separated by "\", always counted from the root; empty names (leading,
// trailing or doubled "\") are dropped. Key paths and value names match without regard
// to the case of ASCII letters; a key keeps the spelling it was created with. The value
// named "" is the key's default value. The parents of a key exist while it does.
//
// The file is UTF-8 text: "; comment" lines, "[path]" headers, "name=value" lines. In
// paths, names and values, "%" followed by two hexadecimal digits stands for one byte:
// "%" itself, control characters, line breaks, bytes that are not UTF-8, blanks at the
// ends, and in names "=", ";", "#", "[" and "]" are written so. A file that does not
// read this way is refused (ERegistryException), never written over.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <memory>
#include <string>
#include <string_view>

namespace orvi {

class TStrings;

class ERegistryException : public Exception {
public:
  using Exception::Exception;
};

// $XDG_CONFIG_HOME/OrviGrid/registry.ini; without an absolute XDG_CONFIG_HOME, the
// folder .config in the home folder ($HOME, else the user's entry).
std::string SettingsStoreFileName();

class TRegistry {
public:
  // The user's store (SettingsStoreFileName, taken now).
  TRegistry();
  // A store in FileName; its folders are made when it is first written.
  explicit TRegistry(std::string FileName);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  const std::string& GetFileName() const { return FFileName; }

  // Makes Key the open key. A missing key is created when CanCreate (and written at
  // once, or at EndUpdate in an update), else OpenKey returns false and the open key stays as it
  // was; a path of no names returns false. ERegistryException when the store cannot be read or
  // written.
  bool OpenKey(std::string_view Key, bool CanCreate);
  void CloseKey();
  // The open key's path as opened ("" when none is open).
  const std::string& GetCurrentPath() const { return FCurrentPath; }

  // Changes between BeginUpdate and the matching EndUpdate reach the file together, in
  // one atomic write at EndUpdate, or not at all: a failed EndUpdate (ERegistryException)
  // and CancelUpdate drop them all, and the store reads the file as it stayed. Meanwhile
  // the store does not read what others write.
  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate();

  bool KeyExists(std::string_view Key);
  // Removes Key with all keys below it; false when it does not exist.
  bool DeleteKey(std::string_view Key);

  // The values of the open key. Reading with no key open, or a missing value, gives ""
  // and false; writing with no key open, or after the open key was deleted, raises
  // ERegistryException, as does a store that cannot be written.
  bool ValueExists(std::string_view Name);
  std::string ReadString(std::string_view Name);
  void WriteString(std::string_view Name, std::string_view Value);
  bool DeleteValue(std::string_view Name);

  // Replace the content of Strings: the names of the keys right below the open key (with
  // no key open, the keys at the root), and the names of its values, in the store's order.
  void GetKeyNames(TStrings& Strings);
  void GetValueNames(TStrings& Strings);

private:
  struct TStore;
  std::string FFileName;
  std::string FCurrentPath;
  std::unique_ptr<TStore> FStore;
};

} // namespace orvi
