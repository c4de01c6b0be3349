// The dialogs of a small program: message boxes and the folder browser, shown modally
// over the window of their owner (or over none).
//
// Offscreen and in tests a dialog can be answered by the dialog hook: once the dialog is
// on the screen, from inside its own event loop, the hook is called with what it shows
// and answers as a user would. A message box's answer clicks its button; the folder
// browser's IDOK accepts the folder the hook left in Directory. A hook that answers 0
// leaves the dialog to real clicks and keys (a test can send them to
// QApplication::activeModalWidget()).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvi {

class TWinControl;

// The buttons of a message box, and one of its icons, combined by "|".
inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_OKCANCEL = 0x01;
inline constexpr uint32_t MB_YESNOCANCEL = 0x03;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;

// The answers: the button the user chose. Closing the box counts as Cancel, No or OK
// (whichever it has).
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

int32_t MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags,
                   TWinControl* Owner = nullptr);
// An OK box without an icon, with the program's name as caption.
void ShowMessage(const std::string& Text, TWinControl* Owner = nullptr);

// Lets the user pick an existing folder, starting in Directory. True and Directory set
// to the folder picked; false (Directory unchanged) when cancelled.
bool SelectDirectory(const std::string& Caption, std::string& Directory,
                     TWinControl* Owner = nullptr);

enum TDialogKind : uint8_t { dkMessage, dkFolder };

// A dialog on the screen, as the hook sees it.
struct TShownDialog {
  TDialogKind Kind = dkMessage;
  std::string Caption;
  std::string Text;      // the message
  uint32_t Flags = 0;    // the message box's MB_ flags
  std::string Directory; // the folder browser's folder: the start, then the answer
  TWinControl* Owner = nullptr;
};
// Answers IDOK, IDCANCEL, IDYES or IDNO, or 0 to leave the dialog open.
using TDialogHook = std::function<int32_t(TShownDialog& Dialog)>;
// Empty: no hook. Returns the hook that was set.
TDialogHook SetDialogHook(TDialogHook Hook);

} // namespace orvi
