// The dialogs over Qt's message box and file dialog. The folder browser is always Qt's
// own dialog, never a desktop's native one, so it behaves alike everywhere and the hook
// can answer it.
#include "platform/system/Dialogs.h"

#include "platform/controls/ControlsQt.h"
#include "platform/graphics/GraphicsQt.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cerrno>

namespace orvi {

namespace {

TDialogHook& Hook() {
  static TDialogHook Current;
  return Current;
}

QString QtText(const std::string& S) { return QString::fromStdString(S); }

QWidget* OwnerWindow(TWinControl* Owner) {
  QWidget* Widget = Owner ? PeerWidget(Owner) : nullptr;
  return Widget ? Widget->window() : nullptr;
}

// Calls the hook once the dialog's own event loop runs; Answer applies its answer.
void AskHookWhenShown(QDialog& Dialog, TShownDialog Shown,
                      std::function<void(int32_t, const TShownDialog&)> Answer) {
  if (!Hook()) return;
  QPointer<QDialog> Alive(&Dialog);
  QTimer::singleShot(0, &Dialog, [Alive, Shown, Answer]() mutable {
    if (!Alive || !Hook()) return;
    TDialogHook Current = Hook(); // the hook may set another while it runs
    if (int32_t Id = Current(Shown); Id != 0 && Alive) Answer(Id, Shown);
  });
}

QMessageBox::Icon IconOf(uint32_t Flags) {
  switch (Flags & 0xF0) {
  case MB_ICONERROR:
    return QMessageBox::Critical;
  case MB_ICONQUESTION:
    return QMessageBox::Question;
  case MB_ICONWARNING:
    return QMessageBox::Warning;
  case MB_ICONINFORMATION:
    return QMessageBox::Information;
  default:
    return QMessageBox::NoIcon;
  }
}

struct TButton {
  QMessageBox::StandardButton Button;
  int32_t Id;
};

// The buttons of the flags, the default first, and the answer when the box is closed.
std::vector<TButton> ButtonsOf(uint32_t Flags, int32_t& Closed) {
  switch (Flags & 0x0F) {
  case MB_OKCANCEL:
    Closed = IDCANCEL;
    return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
  case MB_YESNOCANCEL:
    Closed = IDCANCEL;
    return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
  case MB_YESNO:
    Closed = IDNO;
    return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
  default:
    Closed = IDOK;
    return {{QMessageBox::Ok, IDOK}};
  }
}

} // namespace

TDialogHook SetDialogHook(TDialogHook NewHook) {
  TDialogHook Old = std::move(Hook());
  Hook() = std::move(NewHook);
  return Old;
}

int32_t MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags,
                   TWinControl* Owner) {
  EnsureQtApplication();
  QMessageBox Box(IconOf(Flags), QtText(Caption), QtText(Text), QMessageBox::NoButton,
                  OwnerWindow(Owner));
  int32_t Closed = IDOK;
  const std::vector<TButton> Buttons = ButtonsOf(Flags, Closed);
  for (const TButton& B : Buttons) Box.addButton(B.Button);
  Box.setDefaultButton(Buttons.front().Button);
  Box.setEscapeButton(Box.button(Buttons.back().Button));
  AskHookWhenShown(Box, {dkMessage, Caption, Text, Flags, {}, Owner},
                   [&Box, &Buttons](int32_t Id, const TShownDialog&) {
                     for (const TButton& B : Buttons)
                       if (B.Id == Id) Box.button(B.Button)->click();
                   });
  Box.exec();
  for (const TButton& B : Buttons)
    if (Box.clickedButton() == Box.button(B.Button)) return B.Id;
  return Closed;
}

void ShowMessage(const std::string& Text, TWinControl* Owner) {
  MessageBox(Text, program_invocation_short_name, MB_OK, Owner);
}

bool SelectDirectory(const std::string& Caption, std::string& Directory, TWinControl* Owner) {
  EnsureQtApplication();
  QFileDialog Dialog(OwnerWindow(Owner), QtText(Caption));
  Dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  Dialog.setFileMode(QFileDialog::Directory);
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  Dialog.setDirectory(QtText(Directory));
  AskHookWhenShown(Dialog, {dkFolder, Caption, {}, 0, Directory, Owner},
                   [&Dialog](int32_t Id, const TShownDialog& Shown) {
                     // A folder that is not there would stop at Qt's own warning.
                     if (Id != IDOK || !QFileInfo(QtText(Shown.Directory)).isDir())
                       return Dialog.reject();
                     Dialog.setDirectory(QtText(Shown.Directory));
                     // As the dialog's own button does: the file dialog checks the folder.
                     static_cast<QDialog&>(Dialog).accept();
                   });
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
  Directory = Dialog.selectedFiles().front().toStdString();
  return true;
}

} // namespace orvi
