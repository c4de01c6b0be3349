// The Qt combo box inside a combo box's window. Keys reach the control first (as the
// window's content, ControlsQt.h); the control's default handling comes back here and
// goes to the drop-down list while it is down, else to the combo box.
//
// Changes made by code are silent (signals blocked); the user's changes call the
// control: the edit text or, for a drop-down list, the index (OnChange), a picked item
// (OnSelect), the list going down and up (OnDropDown, OnCloseUp).
#include "platform/controls/ControlsQt.h"
#include "platform/controls/EditorsQt.h"
#include "platform/controls/StdCtrls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace orvi {

namespace {

class TQtCombo : public QComboBox {
public:
  explicit TQtCombo(TCustomComboBox* AControl) : Control(AControl) {}
  TCustomComboBox* Control; // nullptr once the control let go
  bool Dropped = false;

  void showPopup() override {
    if (Control) Control->ListDroppingDown();
    QComboBox::showPopup();
    Dropped = true;
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (!Dropped) return;
    Dropped = false;
    if (Control) Control->ListClosedUp();
  }
};

class TQtComboPeer : public TComboPeer {
public:
  TQtComboPeer(TCustomComboBox* Control, bool Editable);
  ~TQtComboPeer() override;

  void SetItems(const TStrings& Items) override;
  int32_t GetItemIndex() const override;
  void SetItemIndex(int32_t Index) override;
  std::string GetText() const override { return FCombo->currentText().toStdString(); }
  void SetText(const std::string& Text) override;
  TEditSelection GetSelection() const override;
  void SetSelection(const TEditSelection& Sel) override;
  bool GetDroppedDown() const override { return FCombo->Dropped; }
  void SetDroppedDown(bool Value) override;
  void SetDropDownCount(int32_t Count) override { FCombo->setMaxVisibleItems(Count); }
  void SetAutoComplete(bool Value) override;
  void SetLook(const TFont& Font, TColor Color) override { SetEditorLook(*FCombo, Font, Color); }
  void ApplyKey(uint16_t Key, TShiftState Shift) override;
  void ApplyChar(char32_t Char, TShiftState Shift) override;

private:
  TCustomComboBox* FControl;
  TQtCombo* FCombo;
  QPointer<QCompleter> FCompleter; // the combo box's own, while completion is off
  QObject FContext;

  // The list while it is down, else the combo box.
  QWidget* KeyTarget() const;
  void Send(QKeyEvent& E) { SendToContent(FControl, KeyTarget(), E); }
};

TQtComboPeer::TQtComboPeer(TCustomComboBox* Control, bool Editable)
    : FControl(Control), FCombo(new TQtCombo(Control)) {
  FCombo->setEditable(Editable);
  FCombo->setInsertPolicy(QComboBox::NoInsert);
  FCompleter = FCombo->completer();
  if (Editable)
    QObject::connect(FCombo, &QComboBox::editTextChanged, &FContext,
                     [this] { FControl->UserChangedText(); });
  else
    QObject::connect(FCombo, &QComboBox::currentIndexChanged, &FContext,
                     [this] { FControl->UserChangedText(); });
  QObject::connect(FCombo, &QComboBox::activated, &FContext,
                   [this](int Index) { FControl->UserSelected(Index); });
  SetPeerContent(Control, FCombo);
}

TQtComboPeer::~TQtComboPeer() {
  // The window that holds the combo box frees it.
  FCombo->Control = nullptr;
  QObject::disconnect(FCombo, nullptr, &FContext, nullptr);
  if (FCombo->Dropped) FCombo->hidePopup();
}

void TQtComboPeer::SetItems(const TStrings& Items) {
  QSignalBlocker Block(FCombo);
  QString Text = FCombo->currentText();
  int Index = FCombo->currentIndex();
  FCombo->clear();
  for (int32_t I = 0; I < Items.Count(); ++I) FCombo->addItem(QString::fromStdString(Items.Get(I)));
  FCombo->setCurrentIndex(Index < FCombo->count() ? Index : -1);
  if (FCombo->isEditable()) FCombo->setEditText(Text);
}

int32_t TQtComboPeer::GetItemIndex() const {
  int Index = FCombo->currentIndex();
  // Typing away from the item leaves none chosen.
  if (Index >= 0 && FCombo->isEditable() && FCombo->currentText() != FCombo->itemText(Index))
    return -1;
  return Index;
}

void TQtComboPeer::SetItemIndex(int32_t Index) {
  QSignalBlocker Block(FCombo);
  FCombo->setCurrentIndex(Index);
  if (Index < 0 && FCombo->isEditable()) FCombo->setEditText(QString());
}

void TQtComboPeer::SetText(const std::string& Text) {
  QSignalBlocker Block(FCombo);
  FCombo->setEditText(QString::fromStdString(Text));
}

TEditSelection TQtComboPeer::GetSelection() const {
  if (QLineEdit* Line = FCombo->lineEdit()) return LineSelection(*Line);
  return {};
}

void TQtComboPeer::SetSelection(const TEditSelection& Sel) {
  if (QLineEdit* Line = FCombo->lineEdit()) SetLineSelection(*Line, Sel);
}

void TQtComboPeer::SetDroppedDown(bool Value) {
  if (Value == FCombo->Dropped) return;
  if (Value)
    FCombo->showPopup();
  else
    FCombo->hidePopup();
}

void TQtComboPeer::SetAutoComplete(bool Value) {
  if (QLineEdit* Line = FCombo->lineEdit()) Line->setCompleter(Value ? FCompleter.data() : nullptr);
}

QWidget* TQtComboPeer::KeyTarget() const {
  if (FCombo->Dropped) return FCombo->view();
  return FCombo;
}

void TQtComboPeer::ApplyKey(uint16_t Key, TShiftState Shift) {
  int QtKey = QtEditingKey(Key);
  // The list takes Enter and Escape as its answer.
  if (FCombo->Dropped && (Key == VK_RETURN || Key == VK_ESCAPE))
    QtKey = Key == VK_RETURN ? Qt::Key_Return : Qt::Key_Escape;
  if (QtKey == 0) return;
  QKeyEvent E(QEvent::KeyPress, QtKey, QtModifiers(Shift));
  Send(E);
}

void TQtComboPeer::ApplyChar(char32_t Char, TShiftState Shift) {
  QLineEdit* Line = FCombo->lineEdit();
  switch (Char) {
  case 1:
    if (Line) Line->selectAll();
    return;
  case 3:
    if (Line) Line->copy();
    return;
  case 22:
    if (Line) Line->paste();
    return;
  case 24:
    if (Line) Line->cut();
    return;
  case 26:
    if (Line) Line->undo();
    return;
  case 8: {
    QKeyEvent E(QEvent::KeyPress, Qt::Key_Backspace, QtModifiers(Shift));
    Send(E);
    return;
  }
  default:
    break;
  }
  if (Char < 0x20 || Char == 0x7F) return;
  // As a typed key, so that completion and the list's search see it.
  QKeyEvent E(QEvent::KeyPress, Qt::Key_unknown, QtModifiers(Shift - TShiftState{ssShift}),
              QString::fromUcs4(&Char, 1));
  Send(E);
}

} // namespace

std::unique_ptr<TComboPeer> CreateQtComboPeer(TCustomComboBox* Combo, bool Editable) {
  if (!PeerWidget(Combo)) return nullptr;
  return std::make_unique<TQtComboPeer>(Combo, Editable);
}

} // namespace orvi
