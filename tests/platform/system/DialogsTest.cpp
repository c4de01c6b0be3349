// The dialogs on the offscreen screen: the hook sees each one as shown and answers it
// through its real buttons; real clicks and keys answer it too; the folder browser
// starts in its folder and returns the one picked.
#include "platform/system/Dialogs.h"

#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"

#include "tests/platform/system/UserFolders.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

using namespace orvi;

namespace {

// Sets a hook for the life of the object.
class THook {
public:
  // Installing a hook returns the one before it, which the destructor puts back. Hooks can
  // therefore nest, and a failed ASSERT that leaves the test early still restores the old one.
  explicit THook(TDialogHook Hook) : FOld(SetDialogHook(std::move(Hook))) {}
  ~THook() { SetDialogHook(std::move(FOld)); }

private:
  TDialogHook FOld;
};

// Gives nullptr both when no modal widget is open and when the open one isn't a message box, so
// callers check it before use.
QMessageBox* ShownBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

std::vector<std::string> ButtonTexts(QMessageBox* Box) {
  std::vector<std::string> Texts;
  // The "&" that marks a shortcut key is removed from the copy that text() returns, so "&Yes"
  // compares as "Yes" and the button keeps its label.
  for (QAbstractButton* B : Box->buttons()) Texts.push_back(B->text().remove('&').toStdString());
  return Texts;
}

TEST(Dialogs, TheHookAnswersAMessageBoxThatIsReallyShown) {
  struct {
    uint32_t Flags;
    int32_t Answer;
    int32_t Expected;
    QMessageBox::Icon Icon;
    size_t Buttons;
  } Cases[] = {
      {MB_OKCANCEL | MB_ICONINFORMATION, IDOK, IDOK, QMessageBox::Information, 2},
      {MB_OKCANCEL | MB_ICONINFORMATION, IDCANCEL, IDCANCEL, QMessageBox::Information, 2},
      {MB_YESNO | MB_ICONQUESTION, IDYES, IDYES, QMessageBox::Question, 2},
      {MB_YESNO | MB_ICONQUESTION, IDNO, IDNO, QMessageBox::Question, 2},
      {MB_OK | MB_ICONERROR, IDOK, IDOK, QMessageBox::Critical, 1},
      {MB_OK | MB_ICONWARNING, IDOK, IDOK, QMessageBox::Warning, 1},
      {MB_OK, IDOK, IDOK, QMessageBox::NoIcon, 1},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "flags " << Case.Flags << " answer " << Case.Answer);
    // Declared before the hook that captures it by reference, so it is destroyed after the hook
    // has been taken out.
    std::vector<TShownDialog> Seen;
    THook Hook([&](TShownDialog& D) {
      Seen.push_back(D);
      QMessageBox* Box = ShownBox();
      // EXPECT with a check by hand, since a failed ASSERT returns without a value and wouldn't
      // compile in a lambda that has to return the answer.
      EXPECT_TRUE(Box && Box->isVisible());
      if (Box) {
        EXPECT_EQ(Box->windowTitle().toStdString(), "安装");
        EXPECT_EQ(Box->text().toStdString(), "安装之前请先关闭Delphi, 然后单击确认继续");
        EXPECT_EQ(Box->icon(), Case.Icon);
        EXPECT_EQ(Box->buttons().size(), qsizetype(Case.Buttons));
      }
      return Case.Answer;
    });
    EXPECT_EQ(MessageBox("安装之前请先关闭Delphi, 然后单击确认继续", "安装", Case.Flags),
              Case.Expected);
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Kind, dkMessage);
    EXPECT_EQ(Seen[0].Caption, "安装");
    EXPECT_EQ(Seen[0].Flags, Case.Flags);
    // The box must be gone once the call returns, or the next row could find the old one.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST(Dialogs, RealClicksAndKeysAnswerAMessageBox) {
  // An answer of 0 leaves the box open, so only the click or key sent below ends it.
  THook Hook([](TShownDialog&) { return 0; }); // leave it to the "user"
  struct {
    uint32_t Flags;
    const char* Click; // a button's text, or nullptr for the Esc key
    int32_t Expected;
  } Cases[] = {
      {MB_OKCANCEL, "OK", IDOK},        {MB_OKCANCEL, "Cancel", IDCANCEL},
      {MB_OKCANCEL, nullptr, IDCANCEL}, {MB_YESNO, "Yes", IDYES},
      {MB_YESNO, "No", IDNO},           {MB_OK, nullptr, IDOK},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Click ? Case.Click : "Esc");
    bool Answered = false;
    QTimer Clicker;
    // MessageBox doesn't return until the box is answered, so the input has to come from a timer
    // that fires inside the box's own event loop.
    QObject::connect(&Clicker, &QTimer::timeout, [&] {
      QMessageBox* Box = ShownBox();
      // The timer repeats, so ticks before the box appears do nothing and ticks after the answer
      // are ignored.
      if (!Box || Answered) return;
      // Set before the input is sent, so that a tick arriving while it is handled can't answer a
      // second time.
      Answered = true;
      // Esc gives IDCANCEL where there is a Cancel button, and IDOK for a box whose only button is
      // OK.
      if (!Case.Click) return QTest::keyClick(Box, Qt::Key_Escape);
      for (QAbstractButton* B : Box->buttons())
        if (B->text().remove('&').toStdString() == Case.Click)
          return QTest::mouseClick(B, Qt::LeftButton);
      ADD_FAILURE() << "no button " << Case.Click << " among " << ButtonTexts(Box).size();
      // Closes the box after a failed search; otherwise the MessageBox call would wait forever and
      // the test would hang instead of failing.
      Box->reject();
    });
    Clicker.start(10);
    EXPECT_EQ(MessageBox("text", "caption", Case.Flags | MB_ICONINFORMATION), Case.Expected);
    // Shows that the result came from the input sent here and not from a box that closed by
    // itself.
    EXPECT_TRUE(Answered);
  }
}

TEST(Dialogs, ShowMessageHasTheProgramsNameAndOneButton) {
  std::vector<TShownDialog> Seen;
  THook Hook([&](TShownDialog& D) {
    Seen.push_back(D);
    EXPECT_EQ(ButtonTexts(ShownBox()), std::vector<std::string>{"OK"});
    return IDOK;
  });
  ShowMessage(" 安装成功, 感谢您的使用    ");
  ASSERT_EQ(Seen.size(), 1u);
  // The spaces at both ends must arrive unchanged, so the text isn't trimmed on its way to the
  // box.
  EXPECT_EQ(Seen[0].Text, " 安装成功, 感谢您的使用    ");
  EXPECT_EQ(Seen[0].Caption, "system_tests");
  EXPECT_EQ(Seen[0].Flags, MB_OK);
}

TEST(Dialogs, AMessageBoxIsOwnedByItsOwnersWindow) {
  TForm Form;
  Form.SetBounds(10, 10, 378, 261);
  Form.Show();
  QWidget* Parent = nullptr;
  THook Hook([&](TShownDialog& D) {
    EXPECT_EQ(D.Owner, &Form);
    // Read while the box is open, because it is no longer the active modal widget after the call.
    // Only the pointer is kept, for the comparison below.
    Parent = ShownBox() ? ShownBox()->parentWidget() : nullptr;
    return IDOK;
  });
  MessageBox("text", "caption", MB_OK, &Form);
  ASSERT_NE(PeerWidget(&Form), nullptr);
  // The parent is the top-level window that holds the form's widget, which window() finds from the
  // widget itself.
  EXPECT_EQ(Parent, PeerWidget(&Form)->window());
}

// Qt's file dialog remembers its folders in the user's configuration folder.
class FolderBrowser : public orvi::test::TUserFoldersTest {};

TEST_F(FolderBrowser, StartsInItsFolderAndReturnsTheOnePicked) {
  std::filesystem::create_directories(Path("old version"));
  std::filesystem::create_directories(Path("中文 目录"));
  struct {
    const char* Name;
    int32_t Answer;
    // The folder the hook writes into the dialog record, standing in for the user's choice. The
    // cancelled row sets one too, to show that cancelling discards it.
    std::string Pick; // "" keeps the start
    bool Expected;
    std::string Result; // when picked
  } Cases[] = {
      {"accepting the start", IDOK, "", true, Dir.string()},
      {"picking another folder", IDOK, Path("old version"), true, Path("old version")},
      {"a Chinese name", IDOK, Path("中文 目录"), true, Path("中文 目录")},
      {"cancelling", IDCANCEL, Path("old version"), false, ""},
      {"a folder that is not there", IDOK, Path("missing"), false, ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::vector<TShownDialog> Seen;
    THook Hook([&](TShownDialog& D) {
      // Stores a copy before the pick is written to D.Directory, so the last check of the loop
      // sees the folder the dialog was opened with.
      Seen.push_back(D);
      auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      EXPECT_TRUE(Dialog && Dialog->isVisible());
      if (Dialog) {
        EXPECT_EQ(Dialog->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(Dialog->testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(Dialog->directory().absolutePath().toStdString(), Dir.string());
      }
      if (!Case.Pick.empty()) D.Directory = Case.Pick;
      return Case.Answer;
    });
    // Goes in as the start folder and comes back as the result, so it is set again for each row.
    std::string Folder = Dir.string();
    const bool Picked = SelectDirectory("请选择老版本安装的目录", Folder);
    EXPECT_EQ(Picked, Case.Expected);
    // Without a pick the variable must keep its start value: cancelling with "old version" chosen,
    // or accepting the folder "missing", returns false and leaves Dir in place.
    EXPECT_EQ(Folder, Case.Expected ? Case.Result : Dir.string());
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Kind, dkFolder);
    EXPECT_EQ(Seen[0].Caption, "请选择老版本安装的目录");
    EXPECT_EQ(Seen[0].Directory, Dir.string()); // as the hook found it
  }
}

} // namespace
