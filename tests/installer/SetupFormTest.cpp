// The installer's window offscreen, used as a user would: real clicks and keys on its
// controls, the dialogs answered through the dialog hook.
#include "installer/SetupForm.h"

#include "platform/controls/ControlsQt.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Shell.h"

#include "tests/installer/SetupFixture.h"

#include <QTest>
#include <QWidget>

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace orvi {
namespace {

using test::ReadWholeFile;

// Drives the installer's form with clicks and keys against a temporary folder and settings store,
// then compares the store as text or bytes. The tests write the configuration and seed the keys
// before Shown_ builds the form, since its start-up state depends on both. The dialog hook records
// each dialog in Shown and answers it from Answers, so an install click runs through without
// waiting for anyone. The key constants go into both the configuration text and the seeds, which
// keeps the two pointing at the same keys.
const char* const D7Key = "Software\\Borland\\Delphi\\7.0\\Library";
const char* const D7Packages = "Software\\Borland\\Delphi\\7.0\\Known Packages";
const char* const D2005Key = "Software\\Borland\\BDS\\3.0\\Library";

// A configuration with two hosts (one spelled in another case), both with packages.
std::string TwoHosts(const std::string& Version) {
  // The leading backslash in "\lib\d7" does not make the path absolute: the install test expects
  // it under the installer folder, with forward slashes. The empty LibraryPath of the second host
  // is there for the case in which nothing may be written.
  return "[OrviInstall]\r\nCaption=OrviGrid " + Version + " 安装\r\nVersion=" + Version +
         "\r\n"
         "[Delphi7]\r\nLibraryKey=" +
         D7Key +
         "\r\nLibraryPath=\\lib\\d7;source\r\nBrowsingPath=source\r\n"
         "PackageCount=1\r\nPackageKey=" +
         D7Packages +
         "\r\nPackage1=lib\\d7\\OrviGridD7.bpl\r\nPackageInfo1=OrviGrid 组件\r\n"
         "[delphi2005]\r\nLibraryKey=" +
         D2005Key + "\r\nLibraryPath=\r\nBrowsingPath=source\r\n";
}

class SetupFormTest : public test::TSetupTest {
protected:
  // Declared before OldHook because members are initialised in order, and the hook installed there
  // writes to both vectors.
  std::vector<TShownDialog> Shown;
  std::vector<int32_t> Answers; // given in turn; IDOK once they run out
  TDialogHook OldHook = SetDialogHook([this](TShownDialog& D) {
    // The copy is taken before Directory is changed below, so Shown keeps the folder the dialog
    // was opened with, not the one picked.
    Shown.push_back(D);
    int32_t Answer = Answers.empty() ? IDOK : Answers.front();
    if (!Answers.empty()) Answers.erase(Answers.begin());
    // A folder dialog needs a result as well as IDOK, so the hook picks the old installation's
    // folder.
    if (D.Kind == dkFolder && Answer == IDOK) D.Directory = Old;
    return Answer;
  });
  // The hook captures this, so leaving it installed would let a later dialog call into a destroyed
  // fixture.
  ~SetupFormTest() override { SetDialogHook(std::move(OldHook)); }

  static void Click(TWinControl* Control, TPoint At = {5, 5}) {
    // The point is relative to the control's own widget. Messages are processed afterwards so that
    // queued work is done before the test looks at the result.
    QTest::mouseClick(PeerWidget(Control), Qt::LeftButton, {}, QPoint(At.X, At.Y));
    Application()->ProcessMessages();
  }
  std::unique_ptr<TSetupForm> Shown_(const std::string& Dir) {
    auto Form = std::make_unique<TSetupForm>(Dir);
    Form->Show();
    Application()->ProcessMessages();
    return Form;
  }
};

TEST_F(SetupFormTest, StartUpShowsTheConfigurationAndTheOldInstallation) {
  // The name is in capitals here and "Install.ini" in other tests, so the file has to be found in
  // any case.
  WriteFile(Inst + "/INSTALL.ini", TwoHosts("2.0"));
  Seed({{"Software\\OrviSoft\\OrviGrid", "AppPath", Old + "/"}});
  auto Form = Shown_(Inst);

  EXPECT_EQ(Form->GetCaption(), "OrviGrid 2.0 安装");
  EXPECT_EQ(Form->ClientWidth(), 378);
  EXPECT_EQ(Form->ClientHeight(), 261);
  EXPECT_EQ(Form->GetBorderStyle(), fbsSingle);
  // Equal minimum and maximum sizes mean that the window cannot be resized.
  EXPECT_EQ(PeerWidget(Form.get())->maximumSize(), PeerWidget(Form.get())->minimumSize());
  EXPECT_EQ(Form->GetLeft(), (Screen()->GetWidth() - Form->GetWidth()) / 2);
  EXPECT_EQ(Form->GetTop(), (Screen()->GetHeight() - Form->GetHeight()) / 2);
  EXPECT_EQ(Form->GetFont()->GetName(), "宋体");
  // A negative height gives the character height in pixels without the internal leading.
  EXPECT_EQ(Form->GetFont()->GetHeight(), -12);
  EXPECT_EQ(Form->edtOldVerPath->GetText(), Old + "/");
  EXPECT_EQ(Form->lblInfo->GetCaption(), "准备安装...");
  EXPECT_EQ(Form->GroupBox->GetCaption(), "您要将OrviGrid安装到：");
  EXPECT_EQ(Form->grp1->GetCaption(), "如果您安装了旧版本的OrviGrid, 请选择旧版本安装路径:");
  EXPECT_EQ(Form->btnBrowser->GetCaption(), "...");
  EXPECT_EQ(Form->btnInstall->GetCaption(), "安装");
  EXPECT_EQ(Form->btnCancel->GetCaption(), "取消");
  EXPECT_TRUE(Form->btnCancel->GetCancel());
  EXPECT_EQ(Form->Image1->GetHint(), "访问OrviGrid网站");
  EXPECT_EQ(Form->Image1->GetCursor(), crHandPoint);
  EXPECT_EQ(Form->RadioGroup1->GetColumns(), 2);
  EXPECT_EQ(Form->RadioGroup1->GetItems()->GetText(),
            "Delphi5 \r\nDelphi6\r\nDelphi7\r\nDelphi2005\r\nBDS2006\r\n");
  // Items count from 0, so 2 is Delphi7.
  EXPECT_EQ(Form->RadioGroup1->GetItemIndex(), 2);

  // Only the hosts with a section (in any case) are enabled, and they start checked.
  std::vector<std::string> Checked, Enabled;
  // Both lists are filled in the order of HostBoxes, so the comparisons below check the order of
  // the boxes too.
  for (TCheckBox* Box : Form->HostBoxes()) {
    if (Box->GetChecked()) Checked.push_back(Box->GetCaption());
    if (Box->GetEnabled()) Enabled.push_back(Box->GetCaption());
  }
  EXPECT_EQ(Checked, (std::vector<std::string>{"Delphi7", "Delphi2005"}));
  EXPECT_EQ(Enabled, Checked);
  // A disabled box does not take a click; an enabled one is unchecked by it.
  Click(Form->chkDelphi6);
  Click(Form->chkDelphi7);
  EXPECT_FALSE(Form->chkDelphi6->GetChecked());
  EXPECT_FALSE(Form->chkDelphi7->GetChecked());
}

TEST_F(SetupFormTest, TheRadioGroupRefusesAVersionWithoutASectionAndGoesBackToTwo) {
  WriteFile(Inst + "/Install.ini", TwoHosts("2.0"));
  auto Form = Shown_(Inst);
  // The cases share one form and their order matters: item 3 is accepted and stays selected, so
  // the refusal of item 4 shows that the group returns to 2 and not to the last accepted item.
  struct {
    int32_t Item;
    const char* Message; // nullptr: none
    int32_t IndexAfter;
  } Cases[] = {
      {0, "该版本的安装程序不支持Delphi5", 2},
      {3, nullptr, 3}, // "delphi2005" is a section
      {4, "该版本的安装程序不支持Delphi2006", 2},
      {1, "该版本的安装程序不支持Delphi6", 2},
  };
  for (const auto& Case : Cases) {
    Shown.clear();
    TRect R = Form->RadioGroup1->ItemRect(Case.Item);
    // Aims 4 pixels inside the item's left edge at half its height, so the click lands on that one
    // button of the two-column group.
    Click(Form->RadioGroup1, {R.Left + 4, R.Top + R.Height() / 2});
    EXPECT_EQ(Form->RadioGroup1->GetItemIndex(), Case.IndexAfter) << Case.Item;
    if (!Case.Message) {
      EXPECT_TRUE(Shown.empty()) << Case.Item;
      continue;
    }
    ASSERT_EQ(Shown.size(), 1u) << Case.Item;
    EXPECT_EQ(Shown[0].Text, Case.Message);
    EXPECT_EQ(Shown[0].Caption, "OrviGrid安装");
    EXPECT_EQ(Shown[0].Flags, MB_ICONINFORMATION);
  }
  EXPECT_EQ(Dump(), ""); // the radio group installs nothing
}

TEST_F(SetupFormTest, CancelOnTheConfirmationWritesNothingAndEscapeCloses) {
  WriteFile(Inst + "/Install.ini", TwoHosts("2.0"));
  // The empty name and value create the packages key alone. With both keys present an install
  // would have somewhere to write, so the unchanged bytes below mean something.
  Seed({{D7Key, "Search Path", "/x"}, {D7Packages, "", ""}});
  std::string Before = StoreBytes();
  auto Form = Shown_(Inst);
  // One answer is enough: a second dialog would get IDOK and be caught by the count of one.
  Answers = {IDCANCEL};
  Click(Form->btnInstall, {20, 10});
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Text, "安装之前请先关闭Delphi, 然后单击确认继续");
  EXPECT_EQ(Shown[0].Caption, "安装");
  EXPECT_EQ(Shown[0].Flags, MB_ICONINFORMATION | MB_OKCANCEL);
  EXPECT_EQ(StoreBytes(), Before);
  EXPECT_EQ(Form->lblInfo->GetCaption(), "准备安装...");

  // Escape closes the window from any of its controls, the edit among them.
  for (TWinControl* From :
       {static_cast<TWinControl*>(Form->chkDelphi7), static_cast<TWinControl*>(Form->edtOldVerPath),
        static_cast<TWinControl*>(Form.get())}) {
    // The Escape of the previous round hid the window, so it is shown again for each control.
    Form->Show();
    Application()->ProcessMessages();
    ASSERT_TRUE(Form->GetVisible());
    // Some controls keep an inner widget that takes the keys; the event goes there when there is
    // one and to the outer widget otherwise.
    QWidget* Target = PeerContent(From) ? PeerContent(From) : PeerWidget(From);
    QTest::keyClick(Target, Qt::Key_Escape);
    Application()->ProcessMessages();
    EXPECT_FALSE(Form->GetVisible()) << From->ClassType()->ClassName();
  }
  EXPECT_EQ(StoreBytes(), Before);
}

TEST_F(SetupFormTest, InstallAddsEachPathOnceAndLeavesMissingKeysAndEmptyListsAlone) {
  WriteFile(Inst + "/Install.ini", TwoHosts("2.0"));
  // Delphi7's library key exists with one of our folders in another case; Delphi 2005's
  // key exists without values, and its empty LibraryPath must not write "Search Path".
  Seed({{D7Key, "Search Path", "/usr/other;" + Inst + "/LIB/D7"}, {D2005Key, "", ""}});
  auto Form = Shown_(Inst);
  // The second round installs over the result of the first and must leave the same dump, which
  // shows that no path is added twice.
  for (int Round = 0; Round < 2; ++Round) {
    Shown.clear();
    Click(Form->btnInstall, {20, 10});
    // The first dialog is the confirmation, the second the success message.
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[1].Text, " 安装成功, 感谢您的使用    ");
    EXPECT_EQ(Form->lblInfo->GetCaption(), "安装完毕");
    EXPECT_TRUE(Form->GetSucceeded());
    // "/LIB/D7" already stands for lib\d7, so only "/source" joins the search path. The packages
    // key was not seeded and is created by the install. Delphi 2005 gets its browsing path but no
    // "Search Path" line.
    EXPECT_EQ(Dump(), std::string(D7Key) + "|Search Path=/usr/other;" + Inst + "/LIB/D7;" + Inst +
                          "/source\n" + D7Key + "|Browsing Path=" + Inst + "/source\n" +
                          D7Packages + "|" + Inst + "/lib/d7/OrviGridD7.bpl=OrviGrid 组件\n" +
                          D2005Key + "|Browsing Path=" + Inst +
                          "/source\n"
                          "Software\\OrviSoft\\OrviGrid|AppPath=" +
                          Inst + "/\nSoftware\\OrviSoft\\OrviGrid|=2.0\n")
        << "round " << Round;
  }
}

TEST_F(SetupFormTest, InstallOverAnOldFolderTakesEachOldSectionOutWithItsOwnValues) {
  // The old configuration: Delphi7 without packages before Delphi2005 with its own; a
  // section that is no host is skipped.
  WriteFile(Old + "/install.ini", "[OrviInstall]\nVersion=1.0\n"
                                  "[Delphi7]\nLibraryKey=" +
                                      std::string(D7Key) +
                                      "\nLibraryPath=lib\n"
                                      "[Extras]\nLibraryKey=" +
                                      D7Key +
                                      "\nLibraryPath=other\n"
                                      "[Delphi2005]\nLibraryKey=" +
                                      D2005Key + "\nLibraryPath=lib\nPackageCount=1\nPackageKey=" +
                                      D7Packages + "\nPackage1=old.bpl\n");
  // Only Delphi7 is in the new configuration, so what happens to the Delphi 2005 key comes from
  // taking the old installation out.
  WriteFile(Inst + "/Install.ini", "[OrviInstall]\nVersion=2.0\n[Delphi7]\nLibraryKey=" +
                                       std::string(D7Key) + "\nLibraryPath=lib\n");
  // From the first list "/LIB" goes, matched in any case, while "/other" stays because only the
  // skipped Extras section names it. The second list shrinks to "/usr/b", and of the two packages
  // only old.bpl is removed.
  Seed({{D7Key, "Search Path", "/usr/a;" + Old + "/LIB;" + Old + "/other"},
        {D2005Key, "Search Path", Old + "/lib;/usr/b"},
        {D7Packages, Old + "/old.bpl", "old"},
        {D7Packages, "/usr/keep.bpl", "keep"},
        {"Software\\OrviSoft\\OrviGrid", "AppPath", Old + "/"}});
  auto Form = Shown_(Inst);
  // The removal works from the folder in this edit, so the test stops here if start-up did not
  // take it from AppPath.
  ASSERT_EQ(Form->edtOldVerPath->GetText(), Old + "/");
  Click(Form->btnInstall, {20, 10});
  ASSERT_TRUE(Form->GetSucceeded()) << Form->lblInfo->GetCaption();
  // The new configuration lists no packages, so the product key keeps its values.
  EXPECT_EQ(Dump(), std::string(D7Key) + "|Search Path=/usr/a;" + Old + "/other;" + Inst +
                        "/lib\n" + D7Packages + "|/usr/keep.bpl=keep\n" + D2005Key +
                        "|Search Path=/usr/b\n"
                        "Software\\OrviSoft\\OrviGrid|AppPath=" +
                        Old + "/\n");
}

TEST_F(SetupFormTest, ARefusedPathIsReportedOnTheStatusLineAndNothingIsWritten) {
  // LibraryPath is acceptable and only BrowsingPath climbs out of the installer folder. The
  // unchanged store at the end therefore shows that one refused path also holds back the good one.
  WriteFile(Inst + "/Install.ini", "[Delphi7]\nLibraryKey=" + std::string(D7Key) +
                                       "\nLibraryPath=lib\nBrowsingPath=..\\..\\etc\n");
  Seed({{D7Key, "Search Path", ""}});
  std::string Before = StoreBytes();
  auto Form = Shown_(Inst);
  Click(Form->btnInstall, {20, 10});
  // The confirmation comes first, so the error is the second dialog; its text names the step that
  // failed and the refused path.
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[1].Flags, MB_ICONERROR | MB_OK);
  EXPECT_NE(Shown[1].Text.find("安装失败 (安装到 Delphi7)"), std::string::npos) << Shown[1].Text;
  EXPECT_NE(Shown[1].Text.find("..\\..\\etc"), std::string::npos) << Shown[1].Text;
  EXPECT_EQ(Form->lblInfo->GetCaption(), Shown[1].Text);
  EXPECT_FALSE(Form->GetSucceeded());
  EXPECT_EQ(StoreBytes(), Before);
}

TEST_F(SetupFormTest, BrowseStartsInTheInstallerFolderAndThePictureOpensThePage) {
  WriteFile(Inst + "/Install.ini", "[OrviInstall]\nHomePage=https://orvi.example/grid\n");
  auto Form = Shown_(Inst);
  // Covers the first click only. The list is then empty, so the second click gets the default IDOK
  // and the old folder.
  Answers = {IDCANCEL};
  Click(Form->btnBrowser);
  EXPECT_EQ(Form->edtOldVerPath->GetText(), "");
  Click(Form->btnBrowser); // answered with the old folder
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[0].Kind, dkFolder);
  EXPECT_EQ(Shown[0].Caption, "请选择老版本安装的目录");
  // The starting folder carries a trailing slash, while the picked one is put into the edit just
  // as the dialog returned it.
  EXPECT_EQ(Shown[0].Directory, Inst + "/");
  EXPECT_EQ(Shown[0].Owner, Form.get());
  EXPECT_EQ(Form->edtOldVerPath->GetText(), Old);

  // The handler outlives the form, so it is kept here and put back before the last check, whether
  // or not the file appeared.
  std::vector<std::string> Handler = GetAddressHandler();
  std::string Out = Path("opened");
  // The shell takes Out as $0 and the address, added after it, as $1. It writes to a temporary
  // name and then renames, so Out exists only once its text is complete and the wait below cannot
  // read half of it.
  SetAddressHandler(
      {"/bin/sh", "-c", "printf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", Out});
  Click(Form->Image1, {10, 10});
  // The handler runs as a separate process, so the test polls for up to 500 * 10 ms, or about five
  // seconds.
  for (int I = 0; I < 500 && !std::filesystem::exists(Out); ++I)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  SetAddressHandler(Handler);
  EXPECT_EQ(ReadWholeFile(Out), "https://orvi.example/grid");
}

} // namespace
} // namespace orvi
