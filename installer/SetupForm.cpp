// The installer's window: its controls as laid out at creation, and the commands of its
// buttons, the picture and the radio group over TSetup.
#include "installer/SetupForm.h"

#include "installer/Setup.h"
#include "installer/SetupPaths.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Strings.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Registry.h"
#include "platform/system/Shell.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TSetupForm, TForm)

namespace {

template <typename T>
T* Place(TWinControl* Parent, TComponent* Owner, int32_t Left, int32_t Top, int32_t Width,
         int32_t Height) {
  auto* Control = new T(Owner);
  Control->SetParent(Parent);
  Control->SetBounds(Left, Top, Width, Height);
  return Control;
}

// The picture: the product's name on a band of its colour.
void PaintLogo(TImage& Image) {
  TBitmap Logo(Image.GetWidth(), Image.GetHeight());
  TCanvas& C = *Logo.GetCanvas();
  C.GetBrush()->SetColor(TColor(0x8C4A1E));
  C.FillRect(TRect(0, 0, Logo.GetWidth(), Logo.GetHeight()));
  C.GetFont()->SetName("宋体");
  C.GetFont()->SetHeight(-20);
  C.GetFont()->SetColor(clWhite);
  C.SetBkMode(TRANSPARENT);
  TRect R(0, 0, Logo.GetWidth(), Logo.GetHeight());
  C.DrawText("OrviGrid", R, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  Image.GetPicture()->SetGraphic(&Logo);
}

} // namespace

TSetupForm::TSetupForm(const std::string& InstallerDir, TRegistry* Registry) {
  if (!Registry) {
    FOwnRegistry = std::make_unique<TRegistry>();
    Registry = FOwnRegistry.get();
  }
  FSetup = std::make_unique<TSetup>(InstallerDir, *Registry);
  FSetup->OnStatus = [this](const std::string& Text) {
    lblInfo->SetCaption(Text);
    lblInfo->Update();
  };
  CreateControls();
  FormCreate();
}

TSetupForm::~TSetupForm() { FormDestroy(); }

void TSetupForm::CreateControls() {
  SetBorderStyle(fbsSingle);
  GetFont()->SetName("宋体");
  GetFont()->SetHeight(-12);
  SetClientWidth(378);
  SetClientHeight(261);
  SetBounds((Screen()->GetWidth() - GetWidth()) / 2, (Screen()->GetHeight() - GetHeight()) / 2,
            GetWidth(), GetHeight());

  GroupBox = Place<TGroupBox>(this, this, 8, 6, 362, 66);
  GroupBox->SetCaption("您要将OrviGrid安装到：");
  TCheckBox** Boxes[] = {&chkDelphi5,    &chkDelphi6,    &chkDelphi7,
                         &chkDelphi2005, &chkDelphi2006, &chkDelphi2007};
  for (int32_t I = 0; I < 6; ++I) {
    *Boxes[I] = Place<TCheckBox>(GroupBox, this, 12 + I % 3 * 116, 20 + I / 3 * 22, 100, 17);
    (*Boxes[I])->SetCaption(HostNames()[static_cast<size_t>(I)]);
  }

  grp1 = Place<TGroupBox>(this, this, 8, 78, 362, 52);
  grp1->SetCaption("如果您安装了旧版本的OrviGrid, 请选择旧版本安装路径:");
  edtOldVerPath = Place<TEdit>(grp1, this, 10, 22, 306, 21);
  // Escape in the folder's edit cancels the window too.
  edtOldVerPath->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_ESCAPE && DialogKey(edtOldVerPath, Key)) Key = 0;
  };
  btnBrowser = Place<TButton>(grp1, this, 322, 22, 30, 21);
  btnBrowser->SetCaption("...");
  btnBrowser->OnClick = [this](TObject*) { btnBrowserClick(); };

  RadioGroup1 = Place<TRadioGroup>(this, this, 8, 136, 214, 86);
  RadioGroup1->SetColumns(2);
  for (const char* Item : {"Delphi5 ", "Delphi6", "Delphi7", "Delphi2005", "BDS2006"})
    RadioGroup1->GetItems()->Add(Item);
  RadioGroup1->SetItemIndex(2);
  RadioGroup1->OnClick = [this](TObject*) { RadioGroup1Click(); };

  Image1 = Place<TImage>(this, this, 230, 142, 140, 74);
  Image1->SetCursor(crHandPoint);
  Image1->SetHint("访问OrviGrid网站");
  Image1->SetShowHint(true);
  PaintLogo(*Image1);
  Image1->OnClick = [this](TObject*) { Image1Click(); };

  lblInfo = Place<TLabel>(this, this, 8, 236, 200, 14);
  lblInfo->SetCaption("准备安装...");
  btnInstall = Place<TButton>(this, this, 214, 230, 75, 25);
  btnInstall->SetCaption("安装");
  btnInstall->OnClick = [this](TObject*) { btnInstallClick(); };
  btnCancel = Place<TButton>(this, this, 295, 230, 75, 25);
  btnCancel->SetCaption("取消");
  btnCancel->SetCancel(true);
  btnCancel->OnClick = [this](TObject*) { btnCancelClick(); };
}

std::vector<TCheckBox*> TSetupForm::HostBoxes() const {
  return {chkDelphi5, chkDelphi6, chkDelphi7, chkDelphi2005, chkDelphi2006, chkDelphi2007};
}

bool TSetupForm::InHostList(const std::string& Name) const {
  for (const std::string& Host : FHostList)
    if (SameText(Host, Name)) return true;
  return false;
}

void TSetupForm::FormCreate() {
  TSetupStart Start;
  try {
    Start = FSetup->ReadStart();
  } catch (const ESetupError& E) {
    lblInfo->SetCaption(E.Message());
  }
  SetCaption(Start.Caption);
  FHostList = Start.Sections;
  FHomePage = Start.HomePage.empty() ? std::string(DefaultHomePage) : Start.HomePage;
  edtOldVerPath->SetText(Start.OldPath);
  for (TCheckBox* Box : HostBoxes()) {
    if (InHostList(Box->GetCaption()))
      Box->SetChecked(true);
    else
      Box->SetEnabled(false);
  }
}

void TSetupForm::btnInstallClick() {
  if (MessageBox("安装之前请先关闭Delphi, 然后单击确认继续", "安装",
                 MB_ICONINFORMATION | MB_OKCANCEL, this) != IDOK)
    return;
  std::vector<std::string> Hosts;
  for (TCheckBox* Box : HostBoxes())
    if (Box->GetEnabled() && Box->GetChecked()) Hosts.push_back(Box->GetCaption());
  FSucceeded = false;
  try {
    FSetup->Install(edtOldVerPath->GetText(), Hosts);
  } catch (const ESetupError& E) {
    lblInfo->SetCaption(E.Message());
    MessageBox(E.Message(), "安装", MB_ICONERROR | MB_OK, this);
    return;
  }
  FSucceeded = true;
  ShowMessage(" 安装成功, 感谢您的使用    ", this);
}

void TSetupForm::btnBrowserClick() {
  std::string Directory = MakeAbsolute(FSetup->GetInstallerDir(), "");
  if (SelectDirectory("请选择老版本安装的目录", Directory, this)) edtOldVerPath->SetText(Directory);
}

void TSetupForm::Image1Click() { OpenAddress(FHomePage); }

void TSetupForm::RadioGroup1Click() {
  static const char* const Names[] = {"Delphi5", "Delphi6", "Delphi7", "Delphi2005", "Delphi2006"};
  int32_t Index = RadioGroup1->GetItemIndex();
  std::string Name = Index >= 0 && Index < 5 ? Names[Index] : "";
  if (InHostList(Name)) return;
  MessageBox("该版本的安装程序不支持" + Name, "OrviGrid安装", MB_ICONINFORMATION, this);
  RadioGroup1->SetItemIndex(2);
}

void TSetupForm::btnCancelClick() { Close(); }

void TSetupForm::FormDestroy() { FHostList.clear(); }

} // namespace orvi
