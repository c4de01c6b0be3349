// The installer's window: the hosts to install into, the old installation's folder, the
// status line and the install and cancel buttons.
#pragma once

#include "platform/controls/Forms.h"

#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TRadioGroup;
class TRegistry;
class TSetup;

class TSetupForm : public TForm {
  ORVI_CLASS(TSetupForm)
public:
  // InstallerDir: where the configuration file and the package lie. The store is the
  // user's unless one is given.
  explicit TSetupForm(const std::string& InstallerDir, TRegistry* Registry = nullptr);
  ~TSetupForm() override;

  TGroupBox* GroupBox;
  TCheckBox* chkDelphi5;
  TCheckBox* chkDelphi6;
  TCheckBox* chkDelphi7;
  TCheckBox* chkDelphi2005;
  TCheckBox* chkDelphi2006;
  TCheckBox* chkDelphi2007;
  TGroupBox* grp1;
  TEdit* edtOldVerPath;
  TButton* btnBrowser;
  TLabel* lblInfo;
  TImage* Image1;
  TRadioGroup* RadioGroup1;
  TButton* btnInstall;
  TButton* btnCancel;

  // The check boxes in install order.
  std::vector<TCheckBox*> HostBoxes() const;
  const std::vector<std::string>& GetHostList() const { return FHostList; }
  const std::string& GetHomePage() const { return FHomePage; }
  // True when the last install command ended in success.
  bool GetSucceeded() const { return FSucceeded; }

  void FormCreate();
  void btnInstallClick();
  void btnBrowserClick();
  void Image1Click();
  void RadioGroup1Click();
  void btnCancelClick();
  void FormDestroy();

private:
  std::unique_ptr<TRegistry> FOwnRegistry;
  std::unique_ptr<TSetup> FSetup;
  std::vector<std::string> FHostList;
  std::string FHomePage;
  bool FSucceeded = false;

  void CreateControls();
  bool InHostList(const std::string& Name) const;
};

} // namespace orvi
