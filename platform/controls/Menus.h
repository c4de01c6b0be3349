// Menus: items in a tree (TMenuItem) and the popup menu that shows them at a point of the
// screen (TPopupMenu).
//
// The items are plain objects; the window system shows them through the menu's peer
// (TMenuPeer, made by the peer factory when the menu first pops up). Popup returns at
// once: the user's choice arrives later as the chosen item's Click. Every change to the
// items reaches the peer, so a shown menu never holds an item that has gone.
#pragma once

#include "platform/controls/Controls.h"

#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TPopupMenu;

class TMenuItem : public TComponent {
  ORVI_CLASS(TMenuItem)
public:
  explicit TMenuItem(TComponent* AOwner = nullptr);
  // Frees the sub items and leaves the parent item.
  ~TMenuItem() override;

  // "-" makes the item a separator; "&" marks the accelerator letter.
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  bool IsLine() const { return FCaption == "-"; }

  // --- sub items: owned, freed with this item ---
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError for an index outside 0 .. Count - 1.
  TMenuItem* GetItems(int32_t Index) const;
  TMenuItem* GetParent() const { return FParent; }
  int32_t IndexOf(const TMenuItem* Item) const;
  // Item leaves its previous parent first; an item cannot go inside itself (EMenuError).
  void Add(TMenuItem* Item) { Insert(Count(), Item); }
  void Insert(int32_t Index, TMenuItem* Item);
  // Takes the item out without freeing it.
  void Remove(TMenuItem* Item);
  // Frees the item at Index.
  void Delete(int32_t Index);
  void Clear();
  // The first sub item with that tag, or nullptr.
  TMenuItem* FindByTag(int32_t Tag) const;

  // Fires OnClick when the item is enabled.
  virtual void Click();
  TNotifyEvent OnClick;

private:
  friend class TPopupMenu;
  std::string FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;
  TPopupMenu* FMenu = nullptr; // set on the root item of a menu
  void Changed();
};

class EMenuError : public Exception {
public:
  using Exception::Exception;
};

// What shows a popup menu on the screen.
class TMenuPeer {
public:
  virtual ~TMenuPeer() = default;
  // The items changed: the shown menu follows (and forgets the items that went).
  virtual void ItemsChanged() = 0;
  // Shows the items at a screen point and returns at once.
  virtual void Popup(TPoint ScreenPos) = 0;
  virtual bool IsShown() const = 0;
  virtual void CloseUp() = 0;
};

class TPopupMenu : public TComponent {
  ORVI_CLASS(TPopupMenu)
public:
  explicit TPopupMenu(TComponent* AOwner = nullptr);
  ~TPopupMenu() override;

  // The root item: its sub items are the menu's items.
  TMenuItem* GetItems() const { return FItems.get(); }
  // OnPopup, then the items shown with their top-left corner at (X, Y) on the screen.
  // Returns at once; nothing shows when the window system has no menus.
  virtual void Popup(int32_t X, int32_t Y);
  TPoint GetPopupPoint() const { return FPopupPoint; }
  bool IsShown() const { return FPeer && FPeer->IsShown(); }
  void CloseUp();
  TNotifyEvent OnPopup;

protected:
  virtual void DoPopup() {
    if (OnPopup) OnPopup(this);
  }

private:
  friend class TMenuItem;
  std::unique_ptr<TMenuItem> FItems;
  std::unique_ptr<TMenuPeer> FPeer;
  TPoint FPopupPoint;
  void ItemsChanged() {
    if (FPeer) FPeer->ItemsChanged();
  }
};

} // namespace orvi
