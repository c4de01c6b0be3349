// A popup menu on Qt: a QMenu built from the items, shown without waiting
// (QMenu::popup). Each action holds its item; a change to the items cuts every action
// off from its item at once and builds the menu again, except while an action is being
// triggered, when the building waits for the next popup (Qt still uses that action).
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/GraphicsQt.h"

#include <QAction>
#include <QMenu>

#include <memory>
#include <vector>

namespace orvi {

namespace {

class TQtMenuPeer : public TMenuPeer {
public:
  explicit TQtMenuPeer(TPopupMenu* Menu) : FMenuObject(Menu), FMenu(new QMenu) {}
  ~TQtMenuPeer() override;

  void ItemsChanged() override;
  void Popup(TPoint ScreenPos) override;
  bool IsShown() const override { return FMenu->isVisible(); }
  void CloseUp() override { FMenu->hide(); }

private:
  TPopupMenu* FMenuObject;
  QMenu* FMenu;
  std::vector<QMetaObject::Connection> FConnections;
  bool FDirty = true;
  bool FTriggering = false;
  // Cleared when the peer goes, for a click handler that frees the menu.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);

  void Disconnect();
  void Build();
  void AddItems(QMenu* Menu, const TMenuItem* Parent);
  void Triggered(TMenuItem* Item);
};

TQtMenuPeer::~TQtMenuPeer() {
  *FAlive = false;
  Disconnect();
  FMenu->hide();
  // The menu that is delivering the click must outlive its own event handler.
  if (FTriggering)
    FMenu->deleteLater();
  else
    delete FMenu;
}

void TQtMenuPeer::Disconnect() {
  for (const QMetaObject::Connection& C : FConnections) QObject::disconnect(C);
  FConnections.clear();
}

void TQtMenuPeer::ItemsChanged() {
  Disconnect();
  FDirty = true;
  if (!FTriggering) Build();
}

void TQtMenuPeer::Build() {
  Disconnect();
  FMenu->clear();
  AddItems(FMenu, FMenuObject->GetItems());
  FDirty = false;
}

void TQtMenuPeer::AddItems(QMenu* Menu, const TMenuItem* Parent) {
  for (int32_t I = 0; I < Parent->Count(); ++I) {
    TMenuItem* Item = Parent->GetItems(I);
    if (!Item->GetVisible()) continue;
    if (Item->IsLine()) {
      Menu->addSeparator();
      continue;
    }
    QString Caption = QString::fromStdString(Item->GetCaption());
    if (Item->Count() > 0) {
      QMenu* Sub = Menu->addMenu(Caption); // owned by Menu, cleared with it
      Sub->setEnabled(Item->GetEnabled());
      AddItems(Sub, Item);
      continue;
    }
    QAction* Action = Menu->addAction(Caption);
    Action->setEnabled(Item->GetEnabled());
    Action->setCheckable(Item->GetChecked());
    Action->setChecked(Item->GetChecked());
    FConnections.push_back(
        QObject::connect(Action, &QAction::triggered, FMenu, [this, Item] { Triggered(Item); }));
  }
}

void TQtMenuPeer::Triggered(TMenuItem* Item) {
  std::shared_ptr<bool> Alive = FAlive;
  FTriggering = true;
  try {
    Item->Click();
  } catch (const std::exception& E) {
    // Nothing may leave through Qt's event handling.
    Application()->HandleException(E);
  }
  if (*Alive) FTriggering = false;
}

void TQtMenuPeer::Popup(TPoint ScreenPos) {
  if (FTriggering) {
    // A click handler pops the menu up again: Qt is still delivering that click.
    Application()->Post([this, Alive = FAlive, ScreenPos] {
      if (*Alive) Popup(ScreenPos);
    });
    return;
  }
  if (FDirty) Build();
  FMenu->popup(QPoint(ScreenPos.X, ScreenPos.Y));
}

} // namespace

std::unique_ptr<TMenuPeer> CreateQtMenuPeer(TPopupMenu* Menu) {
  EnsureQtApplication();
  return std::make_unique<TQtMenuPeer>(Menu);
}

} // namespace orvi
