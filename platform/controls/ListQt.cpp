// The Qt list inside a list box's window. Keys reach the control first (as the window's
// content, ControlsQt.h) and come back here; changes made by code are silent.
#include "platform/controls/ControlsQt.h"
#include "platform/controls/EditorsQt.h"
#include "platform/controls/StdCtrls.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>

namespace orvi {

namespace {

// Shows the items in a QListWidget and translates both ways. The list box pushes items, index,
// height and look in; row changes and clicks go back as UserChoseItem(false) and
// UserChoseItem(true). SetItems and SetItemIndex block signals so that code does not look like a
// user, while ApplyKey and ApplyChar leave them on.
class TQtListPeer : public TListPeer {
public:
  explicit TQtListPeer(TCustomListBox* Control);
  // FContext is the receiver of both connections, so this one call cuts them and the widget can no
  // longer call into a peer that is gone.
  ~TQtListPeer() override { QObject::disconnect(FList, nullptr, &FContext, nullptr); }

  void SetItems(const TStrings& Items) override;
  int32_t GetItemIndex() const override { return FList->currentRow(); }
  void SetItemIndex(int32_t Index) override;
  void SetItemHeight(int32_t Height) override;
  void SetLook(const TFont& Font, TColor Color) override;
  int32_t ItemAtPos(TPoint Pos) const override;
  void ApplyKey(uint16_t Key, TShiftState Shift) override;
  void ApplyChar(char32_t Char) override;

private:
  TCustomListBox* FControl;
  QListWidget* FList;
  int32_t FItemHeight = 16;
  QObject FContext;
};

TQtListPeer::TQtListPeer(TCustomListBox* Control) : FControl(Control), FList(new QListWidget) {
  FList->setFrameShape(QFrame::NoFrame);
  FList->setUniformItemSizes(true);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  QObject::connect(FList, &QListWidget::currentRowChanged, &FContext,
                   [this] { FControl->UserChoseItem(false); });
  QObject::connect(FList, &QListWidget::itemClicked, &FContext,
                   [this] { FControl->UserChoseItem(true); });
  SetPeerContent(Control, FList);
}

void TQtListPeer::SetItems(const TStrings& Items) {
  QSignalBlocker Block(FList);
  // Read before clear() loses it. The row is kept by number: row 4 survives a refill with five
  // items, but with three it becomes -1.
  int Row = FList->currentRow();
  FList->clear();
  for (int32_t I = 0; I < Items.Count(); ++I) {
    auto* Item = new QListWidgetItem(QString::fromStdString(Items.Get(I)), FList);
    Item->setSizeHint(QSize(0, FItemHeight));
  }
  FList->setCurrentRow(Row < FList->count() ? Row : -1);
}

void TQtListPeer::SetItemIndex(int32_t Index) {
  QSignalBlocker Block(FList);
  FList->setCurrentRow(Index);
  if (Index < 0) FList->clearSelection();
}

void TQtListPeer::SetItemHeight(int32_t Height) {
  FItemHeight = Height;
  for (int I = 0; I < FList->count(); ++I) FList->item(I)->setSizeHint(QSize(0, Height));
}

void TQtListPeer::SetLook(const TFont& Font, TColor Color) {
  // The viewport is a widget of its own, on which the items are painted, so it needs the look as
  // well.
  SetEditorLook(*FList, Font, Color);
  SetEditorLook(*FList->viewport(), Font, Color);
}

int32_t TQtListPeer::ItemAtPos(TPoint Pos) const {
  // itemAt expects viewport coordinates. It also allows for scrolling, which the list box's own
  // calculation without a window does not.
  QPoint At = FList->viewport()->mapFrom(FList, QPoint(Pos.X, Pos.Y));
  QListWidgetItem* Item = FList->itemAt(At);
  return Item ? FList->row(Item) : -1;
}

void TQtListPeer::ApplyKey(uint16_t Key, TShiftState Shift) {
  // Zero stands for a key the list is not to get; Left, Right and F4 are held back here.
  int QtKey = Key == VK_LEFT || Key == VK_RIGHT || Key == VK_F(4) ? 0 : QtEditingKey(Key);
  if (QtKey == 0) return;
  // A made-up key press lets Qt do the moving, and the row change then comes back as
  // UserChoseItem(false).
  QKeyEvent E(QEvent::KeyPress, QtKey, QtModifiers(Shift));
  SendToContent(FControl, FList, E);
}

void TQtListPeer::ApplyChar(char32_t Char) {
  // The list's search by the first letters.
  FList->keyboardSearch(QString::fromUcs4(&Char, 1));
}

} // namespace

std::unique_ptr<TListPeer> CreateQtListPeer(TCustomListBox* List) {
  // Without a widget there is no peer, and the list box goes on using its own fields.
  if (!PeerWidget(List)) return nullptr;
  return std::make_unique<TQtListPeer>(List);
}

} // namespace orvi
