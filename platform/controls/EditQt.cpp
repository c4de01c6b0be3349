// The editor inside an edit's window: a QLineEdit for one line, a QPlainTextEdit for
// several. It sits over the window's client area as its content, so its keys come to
// the edit as messages first (ControlsQt.h); what the edit applies comes back here.
//
// Qt keeps one character per line break where the edit's text has CR LF, so positions
// are mapped between the two counts.
#include "platform/controls/ControlsQt.h"
#include "platform/controls/EditorsQt.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/GraphicsQt.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <map>

namespace orvi {

namespace {

// Makes the protected setViewportMargins callable, which SetMargins needs.
class TPlainEdit : public QPlainTextEdit {
public:
  using QPlainTextEdit::setViewportMargins;
};

QString FromCrLf(const std::string& Text) {
  return QString::fromStdString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Exactly one of FLine and FMemo is set, chosen by ES_MULTILINE in the constructor and kept for
// the peer's life; the methods branch on it. Changes of the text come back to the control through
// the editor's textChanged signal, whoever caused them.
class TQtEditPeer : public TEditPeer {
public:
  TQtEditPeer(TCustomEdit* Control, uint32_t Style);
  ~TQtEditPeer() override;

  std::string GetText() const override;
  void SetText(const std::string& Text) override;
  TEditSelection GetSelection() const override;
  void SetSelection(const TEditSelection& Sel) override;
  void ReplaceSelection(const std::string& Text) override;
  void SetReadOnly(bool ReadOnly) override;
  void SetMaxLength(int32_t MaxLength) override;
  void SetMargins(int32_t Left, int32_t Right) override;
  void SetLook(const TFont& Font, TColor Color) override;
  void ApplyKey(uint16_t Key, TShiftState Shift) override;
  void Backspace() override;
  void Copy() override;
  void Cut() override;
  void Paste() override;
  void Undo() override;
  void ApplyMouse(const TMessage& Message) override;

private:
  // Not owned; the control owns this peer through its FEdit.
  TCustomEdit* FControl;
  QLineEdit* FLine = nullptr;
  TPlainEdit* FMemo = nullptr;
  QObject FContext; // the editor's signals reach the control while this lives

  QWidget* Widget() const { return FLine ? static_cast<QWidget*>(FLine) : FMemo; }
  // Edit positions (CR LF) to Qt's and back.
  int ToQt(int32_t Pos) const;
  int32_t FromQt(int Pos) const;
};

TQtEditPeer::TQtEditPeer(TCustomEdit* Control, uint32_t Style) : FControl(Control) {
  // ES_LEFT is 0 and has no bit to test, so left is what remains when neither other style is set.
  Qt::Alignment Align = (Style & ES_RIGHT)    ? Qt::AlignRight
                        : (Style & ES_CENTER) ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
  if (Style & ES_MULTILINE) {
    FMemo = new TPlainEdit;
    FMemo->setFrameShape(QFrame::NoFrame);
    // TCustomEdit::CreateParams sets ES_AUTOHSCROLL, so lines wrap only if a descendant clears
    // that style.
    FMemo->setLineWrapMode((Style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                    : QPlainTextEdit::WidgetWidth);
    FMemo->setVerticalScrollBarPolicy((Style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
    FMemo->setHorizontalScrollBarPolicy((Style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    // QPlainTextEdit has no alignment of its own; it comes from the document's default option,
    // which is fetched as a copy, changed and put back.
    QTextOption Option = FMemo->document()->defaultTextOption();
    Option.setAlignment(Align);
    FMemo->document()->setDefaultTextOption(Option);
    // Leaves the space beside the text to SetMargins alone.
    FMemo->document()->setDocumentMargin(0);
    // Connected after the document is set up, so that the setup is not reported as a change of
    // text.
    QObject::connect(FMemo, &QPlainTextEdit::textChanged, &FContext,
                     [this] { FControl->TextChanged(); });
  } else {
    FLine = new QLineEdit;
    FLine->setFrame(false);
    FLine->setAlignment(Align | Qt::AlignVCenter);
    QObject::connect(FLine, &QLineEdit::textChanged, &FContext,
                     [this] { FControl->TextChanged(); });
  }
  // Hands the widget to the control's window, which frees it from then on.
  SetPeerContent(Control, Widget());
}

// The widget may outlive this peer, and its signal must then no longer reach the lambda that holds
// this. The widget must still exist here, so the peer has to go before the window.
TQtEditPeer::~TQtEditPeer() {
  // The window that holds the editor frees it.
  QObject::disconnect(Widget(), nullptr, &FContext, nullptr);
}

// Walks the text, counting 2 for each line break, until Pos is reached. In "a\r\nb" position 3,
// before the b, becomes 2. Position 2, between CR and LF, also becomes 2, behind the break. A
// position past the end gives the end.
int TQtEditPeer::ToQt(int32_t Pos) const {
  if (!FMemo) return Pos;
  QString Text = FMemo->toPlainText();
  int Q = 0;
  for (int32_t P = 0; Q < Text.size() && P < Pos; ++Q) P += Text[Q] == u'\n' ? 2 : 1;
  return Q;
}

int32_t TQtEditPeer::FromQt(int Pos) const {
  if (!FMemo) return Pos;
  QString Text = FMemo->toPlainText();
  // Adds one for each line break before Pos: in "a\r\nb" Qt's 2 becomes 3, the reverse of ToQt.
  return Pos + static_cast<int32_t>(Text.left(Pos).count(u'\n'));
}

std::string TQtEditPeer::GetText() const {
  if (FLine) return FLine->text().toStdString();
  return FMemo->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}

void TQtEditPeer::SetText(const std::string& Text) {
  if (FLine) {
    FLine->setText(QString::fromStdString(Text));
    return;
  }
  FMemo->setPlainText(FromCrLf(Text));
  // setPlainText leaves the cursor at the start. The end is where QLineEdit::setText and the edit
  // without a window put it.
  FMemo->moveCursor(QTextCursor::End);
}

TEditSelection TQtEditPeer::GetSelection() const {
  if (FLine) return LineSelection(*FLine);
  QTextCursor C = FMemo->textCursor();
  int32_t Start = FromQt(C.selectionStart());
  int32_t End = FromQt(C.selectionEnd());
  // selectionStart and selectionEnd are in order whichever way the user selected; only position()
  // tells at which end the caret is.
  return {Start, End - Start, FromQt(C.position())};
}

void TQtEditPeer::SetSelection(const TEditSelection& Sel) {
  if (FLine) {
    SetLineSelection(*FLine, Sel);
    return;
  }
  // The cursor is set to the anchor first and then dragged to the caret, so the direction is kept:
  // {2, 3, 2} goes from 5 back to 2.
  int32_t Anchor = Sel.Caret == Sel.Start ? Sel.Start + Sel.Length : Sel.Start;
  QTextCursor C = FMemo->textCursor();
  C.setPosition(ToQt(Anchor));
  C.setPosition(ToQt(Sel.Caret), QTextCursor::KeepAnchor);
  FMemo->setTextCursor(C);
}

void TQtEditPeer::ReplaceSelection(const std::string& Text) {
  if (FLine) {
    // Code may change a read-only edit; the user may not.
    bool ReadOnly = FLine->isReadOnly();
    FLine->setReadOnly(false);
    FLine->insert(QString::fromStdString(Text));
    FLine->setReadOnly(ReadOnly);
    return;
  }
  QTextCursor C = FMemo->textCursor();
  // insertText replaces the cursor's selection and is not held back by the widget's read-only
  // state. C is a copy, so it has to be set again for the visible caret to follow.
  C.insertText(FromCrLf(Text));
  FMemo->setTextCursor(C);
}

void TQtEditPeer::SetReadOnly(bool ReadOnly) {
  if (FLine)
    FLine->setReadOnly(ReadOnly);
  else
    FMemo->setReadOnly(ReadOnly);
}

void TQtEditPeer::SetMaxLength(int32_t MaxLength) {
  // The multi-line editor has no limit of its own: typing is checked by the edit.
  if (FLine) FLine->setMaxLength(MaxLength > 0 ? MaxLength : 32767);
}

void TQtEditPeer::SetMargins(int32_t Left, int32_t Right) {
  if (FLine)
    FLine->setTextMargins(Left, 0, Right, 0);
  else
    FMemo->setViewportMargins(Left, 0, Right, 0);
}

void TQtEditPeer::SetLook(const TFont& Font, TColor Color) {
  SetEditorLook(*Widget(), Font, Color);
  // The viewport is a widget of its own that shows the text area, so it gets the same look.
  if (FMemo) SetEditorLook(*FMemo->viewport(), Font, Color);
}

void TQtEditPeer::ApplyKey(uint16_t Key, TShiftState Shift) {
  // F4 is in the shared key table but is no editing key here. A result of 0 leaves the editor
  // untouched.
  int QtKey = Key == VK_F(4) ? 0 : QtEditingKey(Key);
  if (QtKey == 0) return;
  QKeyEvent E(QEvent::KeyPress, QtKey, QtModifiers(Shift));
  SendToContent(FControl, Widget(), E);
}

void TQtEditPeer::Backspace() {
  if (FLine) {
    FLine->backspace();
    return;
  }
  QTextCursor C = FMemo->textCursor();
  if (C.hasSelection())
    C.removeSelectedText();
  else
    C.deletePreviousChar();
  FMemo->setTextCursor(C);
}

void TQtEditPeer::Copy() { FLine ? FLine->copy() : FMemo->copy(); }

void TQtEditPeer::Cut() { FLine ? FLine->cut() : FMemo->cut(); }

void TQtEditPeer::Paste() { FLine ? FLine->paste() : FMemo->paste(); }

void TQtEditPeer::Undo() { FLine ? FLine->undo() : FMemo->undo(); }

void TQtEditPeer::ApplyMouse(const TMessage& Message) {
  QEvent::Type Type;
  switch (Message.Msg) {
  case WM_LBUTTONDOWN:
    Type = QEvent::MouseButtonPress;
    break;
  case WM_LBUTTONUP:
    Type = QEvent::MouseButtonRelease;
    break;
  case WM_LBUTTONDBLCLK:
    Type = QEvent::MouseButtonDblClick;
    break;
  default:
    Type = QEvent::MouseMove;
    break;
  }
  // A QPlainTextEdit takes mouse input on its viewport, so the position is mapped from the outer
  // widget to that.
  QWidget* Target = FLine ? static_cast<QWidget*>(FLine) : FMemo->viewport();
  QPointF At = Target->mapFrom(Widget(), QPoint(Message.Pos.X, Message.Pos.Y));
  // Qt names a button only for the event that changes it. A move carries none and shows a drag
  // through the held buttons; a release names the left button but no longer lists it as held.
  Qt::MouseButton Button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  bool Held = Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick ||
              (Type == QEvent::MouseMove && Message.Shift.Contains(ssLeft));
  QMouseEvent E(Type, At, Target->mapToGlobal(At), Button, Held ? Qt::LeftButton : Qt::NoButton,
                QtModifiers(Message.Shift));
  SendToContent(FControl, Target, E);
}

} // namespace

Qt::KeyboardModifiers QtModifiers(TShiftState Shift) {
  Qt::KeyboardModifiers M;
  if (Shift.Contains(ssShift)) M |= Qt::ShiftModifier;
  if (Shift.Contains(ssCtrl)) M |= Qt::ControlModifier;
  if (Shift.Contains(ssAlt)) M |= Qt::AltModifier;
  return M;
}

int QtEditingKey(uint16_t Key) {
  static const std::map<uint16_t, int> Keys = {
      {VK_LEFT, Qt::Key_Left},     {VK_RIGHT, Qt::Key_Right},   {VK_UP, Qt::Key_Up},
      {VK_DOWN, Qt::Key_Down},     {VK_HOME, Qt::Key_Home},     {VK_END, Qt::Key_End},
      {VK_PRIOR, Qt::Key_PageUp},  {VK_NEXT, Qt::Key_PageDown}, {VK_DELETE, Qt::Key_Delete},
      {VK_INSERT, Qt::Key_Insert}, {VK_F(4), Qt::Key_F4},
  };
  auto It = Keys.find(Key);
  return It == Keys.end() ? 0 : It->second;
}

TEditSelection LineSelection(const QLineEdit& Line) {
  int Caret = Line.cursorPosition();
  // Without a selection selectionStart() is -1, so the caret has to serve as the start.
  if (!Line.hasSelectedText()) return {Caret, 0, Caret};
  return {Line.selectionStart(), static_cast<int32_t>(Line.selectedText().size()), Caret};
}

void SetLineSelection(QLineEdit& Line, const TEditSelection& Sel) {
  int32_t End = Sel.Start + Sel.Length;
  int32_t Anchor = Sel.Caret == Sel.Start ? End : Sel.Start;
  // A negative length selects backwards and leaves the cursor in front: {2, 3, 2} gives the anchor
  // 5 and the length -3.
  Line.setSelection(Anchor, Sel.Caret - Anchor);
  if (Sel.Length == 0) Line.setCursorPosition(Sel.Caret);
}

void SetEditorLook(QWidget& Widget, const TFont& Font, TColor Color) {
  Widget.setFont(QtFont(Font));
  // The palette is a copy, so it is set back after the change. Base is the role text editors paint
  // their background with.
  QPalette P = Widget.palette();
  P.setColor(QPalette::Base, QtColor(Color));
  P.setColor(QPalette::Text, QtColor(Font.GetColor()));
  Widget.setPalette(P);
}

std::unique_ptr<TEditPeer> CreateQtEditPeer(TCustomEdit* Edit, uint32_t Style) {
  // Without a window widget there is nothing to hold an editor; CreateWnd then leaves the edit to
  // its own text and selection.
  if (!PeerWidget(Edit)) return nullptr;
  return std::make_unique<TQtEditPeer>(Edit, Style);
}

} // namespace orvi
