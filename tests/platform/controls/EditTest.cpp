/*
 * Tests a text edit at three levels: key, mouse and input method events sent to the Qt editor
 * inside the control, messages performed on the control, and a bare object without a window. Keys
 * pass through the control's KeyDown and KeyPress, where handlers may change or drop them, before
 * the editor acts. TLogEdit records them on the way, and EditWindow puts one on a shown form.
 * Positions and lengths count UTF-16 units, and a line break is CR LF, so it counts as two. Some
 * style changes replace the editor widget, so tests fetch it again afterwards.
 */
#include "Probe.h"

#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Bitmap.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {

// An edit that logs its keys and can switch to several lines.
class TLogEdit : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
  // Read when a window is created, so setting it on a shown edit does nothing until the window is
  // made again, as SetMultiLine does.
  bool MultiLine = false;
  std::vector<std::string> Log;
  void SetMultiLine(bool Value) {
    MultiLine = Value;
    RecreateWnd();
  }

protected:
  // Adds to the inherited style instead of replacing it. ES_MULTILINE decides whether the editor
  // is a QPlainTextEdit or a QLineEdit.
  void CreateParams(TCreateParams& P) override {
    TCustomEdit::CreateParams(P);
    if (MultiLine) P.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  }
  // Logs the key before the inherited call, which may change it through the reference, so the log
  // shows what arrived.
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    Log.push_back("down " + std::to_string(Key));
    TCustomEdit::KeyDown(Key, Shift);
  }
  void KeyPress(char32_t& Key) override {
    Log.push_back("char " + std::to_string(static_cast<uint32_t>(Key)));
    TCustomEdit::KeyPress(Key);
  }
};

struct EditWindow {
  TForm Form;
  TLogEdit* Edit;
  explicit EditWindow(bool MultiLine = false) : Edit(new TLogEdit(&Form)) {
    Form.SetBounds(100, 100, 300, 200);
    // Set before SetParent and Show, so that the first window already has the wanted style.
    Edit->MultiLine = MultiLine;
    Edit->SetParent(&Form);
    Edit->SetBounds(10, 10, 200, 60);
    Form.Show();
    Application()->ProcessMessages();
  }
  // Looked up at each call, because a kept pointer would go stale once a style change replaces the
  // editor.
  QWidget* Editor() const { return PeerContent(Edit); }
  // A key pressed and released on the editor, as Qt delivers it.
  void Type(int Key, const QString& Text = QString(),
            Qt::KeyboardModifiers Mods = Qt::NoModifier) const {
    SendKey(Editor(), QEvent::KeyPress, Key, Mods, Text);
    SendKey(Editor(), QEvent::KeyRelease, Key, Mods, Text);
  }
  // Takes lower case letters a to z only, since the key is counted from 'a': 'c' gives Key_A + 2,
  // which is Key_C.
  void TypeText(const std::string& Text) const {
    for (char C : Text) Type(Qt::Key_A + (C - 'a'), QString(QChar(C)));
  }
};

} // namespace

TEST(Edit, TypedKeysReachTheControlFirstAndThenTheEditor) {
  EditWindow W;
  ASSERT_NE(qobject_cast<QLineEdit*>(W.Editor()), nullptr);
  int Changes = 0;
  W.Edit->OnChange = [&](TObject*) { ++Changes; };
  W.TypeText("ab");
  EXPECT_EQ(W.Edit->GetText(), "ab");
  EXPECT_EQ(Changes, 2);
  EXPECT_TRUE(W.Edit->GetModified());
  EXPECT_EQ(W.Edit->GetSelStart(), 2);
  // Each letter logs its key code and then its character, 65 and 97 for a; releases are not
  // logged.
  EXPECT_EQ(W.Edit->Log, (std::vector<std::string>{"down 65", "char 97", "down 66", "char 98"}));

  W.Type(Qt::Key_Left);
  // Left moved the caret from 2 to 1, so Backspace removes the "a" before it.
  W.Type(Qt::Key_Backspace, "\b");
  EXPECT_EQ(W.Edit->GetText(), "b");
  W.Type(Qt::Key_End);
  W.Type(Qt::Key_Home, QString(), Qt::ShiftModifier);
  EXPECT_EQ(W.Edit->GetSelLength(), 1);
  // Shift+Home moves the caret and leaves the other end at 1, so the caret is at the start of the
  // selection.
  EXPECT_EQ(W.Edit->GetCaretPos(), 0);
  W.Type(Qt::Key_Delete);
  EXPECT_EQ(W.Edit->GetText(), "");

  // Text set by code clears the modified flag that typing had set.
  W.Edit->SetText("set");
  EXPECT_FALSE(W.Edit->GetModified());
}

TEST(Edit, HandlersConsumeOrReplaceKeysBeforeTheEditorSeesThem) {
  EditWindow W;
  W.Edit->SetText("abc");
  W.Edit->SetSelStart(3);
  W.Edit->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_LEFT) Key = 0;
  };
  W.Type(Qt::Key_Left);
  EXPECT_EQ(W.Edit->GetSelStart(), 3);
  W.Type(Qt::Key_Right, QString(), Qt::NoModifier);
  W.Edit->OnKeyPress = [](TObject*, char32_t& Key) {
    if (Key == U'x') Key = 0;
    if (Key == U'a') Key = U'z';
  };
  W.TypeText("axb");
  // Of "axb" the a arrives as z, the x is dropped and the b passes, which adds "zb" to "abc".
  EXPECT_EQ(W.Edit->GetText(), "abczb");

  // A character sent by code types like a real one, through the same handlers.
  W.Edit->Perform(WM_CHAR, U'a');
  W.Edit->Perform(WM_CHAR, U'中');
  EXPECT_EQ(W.Edit->GetText(), "abczbz中");
  // The text has 7 characters, so q fills the limit of 8 and r is refused.
  W.Edit->SetMaxLength(8);
  W.Edit->Perform(WM_CHAR, U'q');
  W.Edit->Perform(WM_CHAR, U'r');
  EXPECT_EQ(W.Edit->GetText(), "abczbz中q");
}

TEST(Edit, EnterSentByCodeBreaksTheLineOnlyInMultiLineMode) {
  EditWindow W;
  W.Edit->SetText("ab");
  W.Edit->Perform(WM_CHAR, '\r');
  EXPECT_EQ(W.Edit->GetText(), "ab");
  // DLGC_WANTALLKEYS claims Enter for the control; a one-line edit leaves it to the form.
  EXPECT_EQ(W.Edit->Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0);

  W.Edit->SetMultiLine(true);
  ASSERT_NE(qobject_cast<QPlainTextEdit*>(W.Editor()), nullptr);
  EXPECT_NE(W.Edit->Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0);
  W.Edit->SetSelStart(1);
  W.Edit->Perform(WM_CHAR, '\r');
  EXPECT_EQ(W.Edit->GetText(), "a\r\nb");
  EXPECT_EQ(W.Edit->GetSelStart(), 3); // after the CR LF
  // Alt+Enter comes as a system character, which the edit leaves alone.
  W.Edit->Perform(WM_SYSCHAR, '\r');
  EXPECT_EQ(W.Edit->GetTextLength(), 4);

  W.Edit->SetText("x\ny\r\nz");
  EXPECT_EQ(W.Edit->GetText(), "x\r\ny\r\nz");
  // "x" and its CR LF take positions 0 to 2, so "y" is at 3 and its line with the break is 3 long.
  W.Edit->SetSelection({3, 3, 3}); // "y\r\n"
  EXPECT_EQ(W.Edit->GetSelText(), "y\r\n");
  W.Type(Qt::Key_Backspace, "\b");
  EXPECT_EQ(W.Edit->GetText(), "x\r\nz");
}

TEST(Edit, ANewWindowForOtherStylesKeepsTextCaretAndFocus) {
  struct Case {
    const char* What;
    std::function<void(TLogEdit&)> Change;
  };
  // The cases run in this order on one edit and build on each other: the second undoes the first,
  // while the missing border and right alignment remain for the checks after the loop.
  const Case Cases[] = {
      {"several lines", [](TLogEdit& E) { E.SetMultiLine(true); }},
      {"one line again", [](TLogEdit& E) { E.SetMultiLine(false); }},
      {"no border", [](TLogEdit& E) { E.SetBorderStyle(ebsNone); }},
      {"right aligned", [](TLogEdit& E) { E.SetAlignment(taRightJustify); }},
  };
  EditWindow W;
  W.Edit->SetText("hello");
  W.Edit->SetFocus();
  Application()->ProcessMessages();
  ASSERT_TRUE(W.Edit->Focused());
  int Changes = 0;
  W.Edit->OnChange = [&](TObject*) { ++Changes; };
  W.Edit->SetMargins(2, 3);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    // The selection ends at 4 but the caret is at 1, so restoring just start and length would not
    // be enough to pass.
    W.Edit->SetSelection({1, 3, 1}); // the caret at the start of the selection
    QWidget* Before = W.Editor();
    C.Change(*W.Edit);
    Application()->ProcessMessages();
    EXPECT_NE(W.Editor(), Before);
    EXPECT_EQ(W.Edit->GetText(), "hello");
    TEditSelection S = W.Edit->GetSelection();
    EXPECT_EQ(S.Start, 1);
    EXPECT_EQ(S.Length, 3);
    EXPECT_EQ(S.Caret, 1);
    EXPECT_TRUE(W.Edit->Focused());
    EXPECT_EQ(Changes, 0); // a new window is no change of the text
  }
  EXPECT_EQ(W.Edit->ClientWidth(), W.Edit->GetWidth()); // no frame
  auto* Line = qobject_cast<QLineEdit*>(W.Editor());
  ASSERT_NE(Line, nullptr);
  EXPECT_EQ(Line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // The margins were set before the loop, so they have to survive every new window.
  EXPECT_EQ(Line->textMargins(), QMargins(2, 0, 3, 0));
}

TEST(Edit, HeadlessTheObjectKeepsTextAndSelection) {
  TLogEdit E;
  int Changes = 0;
  E.OnChange = [&](TObject*) { ++Changes; };
  E.SetText("one\ntwo");
  EXPECT_EQ(E.GetText(), "one\r\ntwo");
  // SetText leaves the caret at the end: 3 + 2 + 3 units, the lone line feed having become CR LF.
  EXPECT_EQ(E.GetSelStart(), 8);
  E.SelectAll();
  EXPECT_EQ(E.GetSelLength(), 8);
  E.Perform(WM_CHAR, 'x'); // typing replaces the selection
  EXPECT_EQ(E.GetText(), "x");
  E.Perform(WM_CHAR, 0x1F600); // beyond the basic plane: two units
  EXPECT_EQ(E.GetTextLength(), 3);
  // Backspace removes both units of the pair; taking one would leave half a character.
  E.Perform(WM_CHAR, '\b');
  EXPECT_EQ(E.GetText(), "x");
  E.SetSelStart(0);
  E.SetSelText("ab");
  EXPECT_EQ(E.GetText(), "abx");
  EXPECT_EQ(E.GetSelStart(), 2);
  // A length of 99 is cut to the end of the text, which leaves the 2 units after position 1.
  E.SetSelection({1, 99, 1});
  EXPECT_EQ(E.GetSelText(), "bx");
  E.SetReadOnly(true);
  E.Perform(WM_CHAR, 'q');
  EXPECT_EQ(E.GetText(), "abx");
  // The five are SetText, x, the character of two units, the backspace and SetSelText; the q
  // refused by read-only adds none.
  EXPECT_EQ(Changes, 5);

  // Caret keys and Delete work on the object too.
  E.SetReadOnly(false);
  E.SetText("ab\r\ncd");
  TMessage Key;
  Key.Msg = WM_KEYDOWN;
  auto Press = [&](uint16_t K, TShiftState S = {}) {
    Key.WParam = K;
    Key.Shift = S;
    E.Perform(Key);
  };
  Press(VK_HOME);
  Press(VK_RIGHT);
  Press(VK_RIGHT, {ssShift});
  Press(VK_RIGHT, {ssShift});
  // Shift+Right goes by single units, so the selection from 1 to 3 ends between CR and LF.
  EXPECT_EQ(E.GetSelText(), "b\r");
  Press(VK_LEFT); // to the start of the selection
  EXPECT_EQ(E.GetSelection().Caret, 1);
  EXPECT_EQ(E.GetSelLength(), 0);
  Press(VK_RIGHT);
  // The caret is at 2, just before the CR, and Delete takes CR and LF together.
  Press(VK_DELETE); // the whole line break
  EXPECT_EQ(E.GetText(), "abcd");
  Press(VK_END);
  Press(VK_LEFT, {ssShift});
  EXPECT_EQ(E.GetSelText(), "d");
  EXPECT_EQ(E.GetCaretPos(), 3);
}

TEST(Edit, AutoSelectSelectsAllWhenTheFocusComesIn) {
  EditWindow W; // the first edit of the window has the focus at once
  auto* Other = new TLogEdit(&W.Form);
  Other->SetParent(&W.Form);
  Other->SetBounds(10, 100, 100, 24);
  // The focus has to leave the first edit, because the selecting happens when it comes back in.
  Other->SetFocus();
  Application()->ProcessMessages();
  ASSERT_TRUE(Other->Focused());
  W.Edit->SetText("abc");
  W.Edit->SetSelStart(1);
  W.Edit->SetFocus();
  Application()->ProcessMessages();
  ASSERT_TRUE(W.Edit->Focused());
  EXPECT_EQ(W.Edit->GetSelLength(), 3);
  W.Edit->SetAutoSelect(false);
  W.Edit->SetSelStart(1);
  Other->SetFocus();
  W.Edit->SetFocus();
  Application()->ProcessMessages();
  EXPECT_EQ(W.Edit->GetSelLength(), 0);
}

TEST(Edit, AButtonPressSentByCodePutsTheCaretAtThePoint) {
  EditWindow W;
  W.Edit->SetText("WWWWWWWWWW");
  W.Edit->SetSelStart(0);
  TMessage Down;
  Down.Msg = WM_LBUTTONDOWN;
  // Near the right end of the 200 wide edit and past the last letter, so the caret lands at 10.
  Down.Pos = {190, 10};
  W.Edit->Perform(Down);
  TMessage Up = Down;
  Up.Msg = WM_LBUTTONUP;
  W.Edit->Perform(Up);
  EXPECT_EQ(W.Edit->GetSelStart(), 10);
}

TEST(Edit, InputMethodCompositionStartsOnceAndCommitsCharacters) {
  EditWindow W;
  int Starts = 0;
  // This replaces the handling of all messages, so each one must be passed on to WndProc or the
  // edit would stop reacting.
  W.Edit->WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_IME_STARTCOMPOSITION) ++Starts;
    W.Edit->WndProc(M);
  };
  QInputMethodEvent Compose("zhong", {});
  QCoreApplication::sendEvent(W.Editor(), &Compose);
  // A changed composition text continues the same composition; the commit ends it, so the later
  // "a" starts a second one.
  QInputMethodEvent More("zhongwen", {});
  QCoreApplication::sendEvent(W.Editor(), &More);
  EXPECT_EQ(Starts, 1);
  QInputMethodEvent Commit;
  Commit.setCommitString("中文");
  QCoreApplication::sendEvent(W.Editor(), &Commit);
  EXPECT_EQ(W.Edit->GetText(), "中文");
  // The committed characters arrive as their code points, 中 as 20013, with no key down before
  // them.
  EXPECT_EQ(W.Edit->Log, (std::vector<std::string>{"char 20013", "char 25991"}));
  QInputMethodEvent Again("a", {});
  QCoreApplication::sendEvent(W.Editor(), &Again);
  EXPECT_EQ(Starts, 2);

  // A plain window asks for input methods itself.
  Window P;
  P.Probe->SetImeEnabled(true);
  EXPECT_TRUE(P.Widget()->testAttribute(Qt::WA_InputMethodEnabled));
  QCoreApplication::sendEvent(P.Widget(), &Compose);
  EXPECT_EQ(P.Probe->Count(WM_IME_STARTCOMPOSITION), 1u);
  QCoreApplication::sendEvent(P.Widget(), &Commit);
  EXPECT_EQ(P.Probe->Count(WM_CHAR), 2u);
}

TEST(Edit, PaintToShowsTheEditorInsideItsWindow) {
  EditWindow W;
  W.Edit->GetFont()->SetColor(clRed);
  W.Edit->GetFont()->SetSize(20);
  W.Edit->SetText("WWWW");
  TBitmap Picture(300, 200);
  W.Form.PaintTo(Picture.GetCanvas(), 0, 0);
  int Red = 0;
  for (int Y = 10; Y < 70; ++Y)
    for (int X = 10; X < 210; ++X) {
      TColor C = Picture.GetCanvas()->GetPixel(X, Y);
      // The low byte is red and the next one green; the test on green keeps white background,
      // which has full red too, out of the count.
      Red += (C & 0xFF) > 150 && ((C >> 8) & 0xFF) < 100;
    }
  EXPECT_GT(Red, 20);
}

TEST(Edit, AKeyHandlerMaySwitchToSeveralLinesInsideTheKeyEvent) {
  EditWindow W;
  W.Edit->SetText("ab");
  W.Edit->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState Shift) {
    if (Key != VK_RETURN || !Shift.Contains(ssAlt)) return;
    // Cleared before the switch so that Alt+Enter itself adds nothing; the one line break comes
    // from the WM_CHAR below.
    Key = 0;
    W.Edit->SetMultiLine(true); // the editor that has the event goes away
    W.Edit->Perform(WM_CHAR, '\r');
  };
  QWidget* Before = W.Editor();
  SendKey(Before, QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier, "\r");
  // Goes to the widget that got the press, so the replaced editor must still exist until messages
  // are processed.
  SendKey(Before, QEvent::KeyRelease, Qt::Key_Return, Qt::AltModifier, "\r");
  Application()->ProcessMessages();
  EXPECT_EQ(W.Edit->GetText(), "ab\r\n");
  EXPECT_NE(W.Editor(), Before);
  W.Type(Qt::Key_C, "c");
  EXPECT_EQ(W.Edit->GetText(), "ab\r\nc");
}

TEST(Edit, ClicksOnTheEditorReachTheControlAndTheEditorOnce) {
  EditWindow W;
  W.Edit->SetText("WWWWWWWWWW");
  W.Edit->SetSelStart(0);
  std::vector<std::string> Mouse;
  W.Edit->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
    Mouse.push_back("down " + std::to_string(X) + "," + std::to_string(Y));
  };
  W.Edit->OnClick = [&](TObject*) { Mouse.push_back("click"); };
  QWidget* E = W.Editor();
  // Two pixels from the right edge, past the text, so the click puts the caret at the end.
  QPointF At(E->width() - 2, 10);
  SendMouse(E, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, At);
  SendMouse(E, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, At);
  EXPECT_EQ(Mouse,
            (std::vector<std::string>{"down " + std::to_string(E->width() - 2) + ",10", "click"}));
  EXPECT_EQ(W.Edit->GetSelStart(), 10);
  EXPECT_EQ(W.Edit->GetSelLength(), 0);
  // The release has to give up the mouse capture, or later clicks would still go to this edit.
  EXPECT_EQ(GetCaptureControl(), nullptr);
}
