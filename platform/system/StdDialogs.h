// The common dialogs of an editing program: a one-line input box and the dialogs that
// pick a file to open or to save. All are modal over their owner's window and answered
// by real keys and clicks (QApplication::activeModalWidget() in tests).
#pragma once

#include <string>

namespace orvi {

class TWinControl;

// Asks for one line, starting with Value. True with Value set to the line on OK; false
// (Value unchanged) on Cancel.
bool InputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value,
                TWinControl* Owner = nullptr);
// The line entered, or Default when cancelled.
std::string InputBox(const std::string& Caption, const std::string& Prompt,
                     const std::string& Default, TWinControl* Owner = nullptr);

// Filter: "Description|pattern|Description|pattern..."; DefaultExt (".orvi") goes on a
// name typed without an extension. Execute is true with FileName set to the file picked.
class TOpenDialog {
public:
  virtual ~TOpenDialog() = default;
  std::string FileName;
  std::string Filter;
  std::string DefaultExt;
  std::string Title;
  std::string InitialDir;
  virtual bool Execute(TWinControl* Owner = nullptr);

protected:
  bool Run(bool Save, TWinControl* Owner);
};

// Asks before replacing a file that is there.
class TSaveDialog : public TOpenDialog {
public:
  bool Execute(TWinControl* Owner = nullptr) override { return Run(true, Owner); }
};

} // namespace orvi
