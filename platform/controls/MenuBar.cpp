// The menu bar: captions laid out left to right from their text widths; the popup is
// rebuilt from the entry's items each time it drops down.
#include "platform/controls/MenuBar.h"

#include "platform/controls/Menus.h"
#include "platform/graphics/Graphics.h"

#include <algorithm>

namespace orvi {

// Paints the top items, turns a left press into an item index, and then either clicks that item or
// shows its sub items. Painting, hit testing and dropping down all take their geometry from
// ItemRect, so they agree on where an entry lies and pass over hidden ones. The popup is made on
// first use and then kept; it is refilled with copies whose clicks go back to the originals under
// FItems.
ORVI_IMPLEMENT_CLASS(TMainMenu, TCustomControl)

namespace {
// "文件(&F)" shows as "文件(F)"; "&&" is one "&".
std::string ShownCaption(const std::string& Caption) {
  std::string Text;
  for (size_t I = 0; I < Caption.size(); ++I) {
    // A single '&' before another character is dropped; for a doubled one the next line steps to
    // the second, so "A&&B" gives "A&B".
    if (Caption[I] == '&' && I + 1 < Caption.size() && Caption[I + 1] != '&') continue;
    if (Caption[I] == '&') ++I;
    Text += Caption[I];
  }
  return Text;
}

// A copy of Source's sub items under Dest, each clicking its original.
void CopyItems(TMenuItem* Dest, TMenuItem* Source) {
  for (int32_t I = 0; I < Source->Count(); ++I) {
    TMenuItem* Original = Source->GetItems(I);
    if (!Original->GetVisible()) continue;
    auto* Copy = new TMenuItem;
    Copy->SetCaption(Original->GetCaption());
    Copy->SetChecked(Original->GetChecked());
    Copy->SetEnabled(Original->GetEnabled());
    // The copy holds a bare pointer to the original, whose Click checks its own enabled state
    // again when the choice arrives.
    Copy->OnClick = [Original](TObject*) { Original->Click(); };
    // The branch is filled while Copy still has no parent, so the popup's peer hears only of the
    // finished branch.
    CopyItems(Copy, Original);
    Dest->Add(Copy);
  }
}
} // namespace

TMainMenu::TMainMenu(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TMenuItem>()) {
  SetAlign(alTop);
  SetHeight(20);
  SetColor(clBtnFace);
}

TMainMenu::~TMainMenu() {
  if (FPopup) FPopup->CloseUp();
}

TRect TMainMenu::ItemRect(int32_t Index) {
  if (Index < 0 || Index >= FItems->Count() || !FItems->GetItems(Index)->GetVisible()) return {};
  TCanvas* C = GetCanvas();
  C->SetFont(GetFont());
  int32_t X = 0;
  for (int32_t I = 0; I <= Index; ++I) {
    TMenuItem* Item = FItems->GetItems(I);
    if (!Item->GetVisible()) continue;
    // Hidden items take no room; text widths of 30 and 40 give 0..46 and 46..102.
    int32_t Width = C->TextWidth(ShownCaption(Item->GetCaption())) + 2 * ItemPadding;
    if (I == Index) return TRect(X, 0, X + Width, GetHeight());
    X += Width;
  }
  return {};
}

void TMainMenu::DropDown(int32_t Index) {
  TRect R = ItemRect(Index);
  if (R.IsEmpty()) return;
  TMenuItem* Entry = FItems->GetItems(Index);
  if (!Entry->GetEnabled()) return;
  if (Entry->Count() == 0) {
    Entry->Click();
    return;
  }
  if (!FPopup) FPopup = std::make_unique<TPopupMenu>();
  // Closed before the old copies are freed, because each removal is reported to the peer.
  FPopup->CloseUp();
  FPopup->GetItems()->Clear();
  CopyItems(FPopup->GetItems(), Entry);
  FDropped = Index;
  TPoint At = ClientToScreen(TPoint(R.Left, R.Bottom));
  FPopup->Popup(At.X, At.Y);
}

void TMainMenu::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  for (int32_t I = 0; I < FItems->Count(); ++I)
    if (ItemRect(I).Contains(TPoint(X, Y))) return DropDown(I);
}

void TMainMenu::Paint() {
  TCanvas& C = *GetCanvas();
  C.GetBrush()->SetColor(GetColor());
  C.FillRect(GetClientRect());
  C.SetFont(GetFont());
  C.GetBrush()->SetStyle(bsClear);
  for (int32_t I = 0; I < FItems->Count(); ++I) {
    TRect R = ItemRect(I);
    if (R.IsEmpty()) continue;
    TMenuItem* Item = FItems->GetItems(I);
    // ItemRect sets the canvas font again, so the colour has to be chosen after it.
    C.GetFont()->SetColor(Item->GetEnabled() ? clWindowText : clGrayText);
    std::string Text = ShownCaption(Item->GetCaption());
    C.TextOut(R.Left + ItemPadding, (R.Height() - C.TextHeight(Text)) / 2, Text);
  }
}

} // namespace orvi
