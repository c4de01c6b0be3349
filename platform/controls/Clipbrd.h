// The system clipboard. Between Open and Close, everything set goes into one clipboard
// transaction: other programs see all the representations at once, or none. Outside
// Open/Close each set is a transaction of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace orvi {

// A registered clipboard format: an index into the clipboard's table of formats.
using TClipboardFormat = uint32_t;
// Plain text, always registered.
constexpr TClipboardFormat CF_TEXT = 1;

class TClipboard {
public:
  TClipboard();
  ~TClipboard();
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // Nested opens are counted; the outermost Close publishes what was set meanwhile.
  void Open();
  void Close();
  bool IsOpen() const;

  // The clipboard's text (UTF-8); empty when it holds none.
  std::string GetAsText() const;
  void SetAsText(const std::string& Text);
  // The format of a name, registered on first use. Names the other programs know under
  // a type of their own ("BIFF8") map to it; other names become a type of this library.
  TClipboardFormat RegisterClipboardFormat(const std::string& Name);
  // The type a format travels under.
  std::string FormatMimeType(TClipboardFormat Format) const;
  void SetAsBytes(TClipboardFormat Format, const std::string& Bytes);
  std::string GetAsBytes(TClipboardFormat Format) const;
  bool HasFormat(TClipboardFormat Format) const;
  // Empties the clipboard (or, while open, drops what was set since Open).
  void Clear();

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The application's clipboard, made on first use.
TClipboard* Clipboard();

} // namespace orvi
