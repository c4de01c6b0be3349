// Reading INI files such as an installer's configuration, loaded whole once.
//
// Section and key names match without regard to the case of ASCII letters; the first
// spelling of a section is the one listed. A section that appears twice is one section,
// and a key that appears twice keeps its first value. Blanks around names and values
// are trimmed and nothing else changes: a value keeps its ";" and "\" (a "\" in a path is
// the caller's to read). The file may be UTF-8, with or without a byte order mark, or
// UTF-16 with its mark; other bytes are read in the ANSI code page (GetAnsiCodePage).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvi {

class TStrings;

class TIniFile {
public:
  // Empty, with no file.
  TIniFile();
  // Loads FileName; see LoadFromFile.
  explicit TIniFile(const std::string& FileName);
  ~TIniFile();
  TIniFile(TIniFile&&) noexcept;
  TIniFile& operator=(TIniFile&&) noexcept;

  // A missing file reads as empty; a file that exists and cannot be read raises
  // EFOpenError or EReadError and leaves what was loaded before.
  void LoadFromFile(const std::string& FileName);
  // The bytes of a file, decoded as a file's are.
  void LoadFromBytes(std::string_view Bytes);
  const std::string& GetFileName() const { return FFileName; }

  std::string ReadString(std::string_view Section, std::string_view Ident,
                         std::string_view Default) const;
  // The value as StrToIntDef reads it: decimal, or hexadecimal after "$" or "0x";
  // Default when missing or not a number in range.
  int32_t ReadInteger(std::string_view Section, std::string_view Ident, int32_t Default) const;
  // Replaces the content of Strings by the section names in file order.
  void ReadSections(TStrings& Strings) const;
  bool SectionExists(std::string_view Section) const;

private:
  struct TData;
  std::unique_ptr<TData> FData;
  std::string FFileName;
};

} // namespace orvi
