// The input box and the file dialogs over Qt's own dialogs (never a desktop's native
// one, so they behave alike everywhere and tests can reach their controls).
#include "platform/system/StdDialogs.h"

#include "platform/controls/ControlsQt.h"
#include "platform/graphics/GraphicsQt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QStringList>

namespace orvi {

namespace {
QWidget* OwnerWindow(TWinControl* Owner) {
  QWidget* Widget = Owner ? PeerWidget(Owner) : nullptr;
  return Widget ? Widget->window() : nullptr;
}

// "A|*.a|B|*.b" as Qt's "A (*.a);;B (*.b)"; a description that names its pattern
// already keeps its text.
QStringList NameFilters(const std::string& Filter) {
  QStringList Parts = QString::fromStdString(Filter).split('|');
  QStringList Result;
  for (int I = 0; I + 1 < Parts.size(); I += 2) {
    QString Text = Parts[I];
    QString Patterns = Parts[I + 1];
    Patterns.replace(';', ' ');
    Result << Text + " (" + Patterns + ")";
  }
  return Result;
}
} // namespace

bool InputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value,
                TWinControl* Owner) {
  EnsureQtApplication();
  QInputDialog Dialog(OwnerWindow(Owner));
  Dialog.setInputMode(QInputDialog::TextInput);
  Dialog.setWindowTitle(QString::fromStdString(Caption));
  Dialog.setLabelText(QString::fromStdString(Prompt));
  Dialog.setTextValue(QString::fromStdString(Value));
  if (Dialog.exec() != QDialog::Accepted) return false;
  Value = Dialog.textValue().toStdString();
  return true;
}

std::string InputBox(const std::string& Caption, const std::string& Prompt,
                     const std::string& Default, TWinControl* Owner) {
  std::string Value = Default;
  return InputQuery(Caption, Prompt, Value, Owner) ? Value : Default;
}

bool TOpenDialog::Execute(TWinControl* Owner) { return Run(false, Owner); }

bool TOpenDialog::Run(bool Save, TWinControl* Owner) {
  EnsureQtApplication();
  QFileDialog Dialog(OwnerWindow(Owner), QString::fromStdString(Title));
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  Dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!Filter.empty()) Dialog.setNameFilters(NameFilters(Filter));
  std::string Ext = DefaultExt;
  if (!Ext.empty() && Ext.front() == '.') Ext.erase(0, 1);
  if (!Ext.empty()) Dialog.setDefaultSuffix(QString::fromStdString(Ext));
  QString Start = QString::fromStdString(FileName.empty() ? InitialDir : FileName);
  // Without a start of its own the dialog opens in the working folder, not wherever the
  // process's last dialog was (that folder may be gone).
  if (Start.isEmpty()) Dialog.setDirectory(QDir::currentPath());
  if (!Start.isEmpty()) {
    QFileInfo Info(Start);
    if (Info.isDir()) {
      Dialog.setDirectory(Start);
    } else {
      Dialog.setDirectory(Info.absolutePath());
      Dialog.selectFile(Info.fileName());
    }
  }
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
  FileName = Dialog.selectedFiles().front().toStdString();
  return true;
}

} // namespace orvi
