// The bars of a window: a tool bar of caption buttons and the controls put between them,
// and a status bar of text panels. Both paint themselves on their windows and keep their
// state as plain objects without one.
#pragma once

#include "platform/controls/SimpleCtrls.h"
#include "platform/graphics/Graphics.h"

#include <memory>
#include <string>
#include <vector>

namespace orvi {

// A plain button clicks; a check button toggles Down before its OnClick; a drop-down
// button has an arrow part on its right whose click calls OnDropDown instead.
enum TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsDropDown };

// A button of a tool bar that shows its caption. A click (button down and up over it)
// calls OnClick; a disabled button takes no input. It never takes the focus, so the
// control that has it keeps it.
class TToolButton : public TCaptionControl {
  ORVI_CLASS(TToolButton)
public:
  explicit TToolButton(TComponent* AOwner = nullptr);
  // Held down by the mouse now.
  bool GetPressed() const { return FPressed; }
  TToolButtonStyle GetStyle() const { return FStyle; }
  void SetStyle(TToolButtonStyle Value);
  // A check button shown pushed in.
  bool GetDown() const { return FDown; }
  void SetDown(bool Value);
  // Not clNone: a bar in this colour under the caption (the colour a button applies).
  TColor GetIndicatorColor() const { return FIndicatorColor; }
  void SetIndicatorColor(TColor Value);
  // Where the arrow of a drop-down button is, in client coordinates (empty otherwise).
  TRect ArrowRect() const;
  static constexpr int32_t ArrowWidth = 12;
  TNotifyEvent OnDropDown;

protected:
  void Paint() override;
  void Click() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  bool FPressed = false;
  bool FDown = false;
  bool FOnArrow = false; // the press that makes the click was on the arrow
  TToolButtonStyle FStyle = tbsButton;
  TColor FIndicatorColor = clNone;
  void SetPressed(bool Value);
  static void PaintArrow(TCanvas& C, const TRect& R);
};

// A row at the top of its parent (alTop) holding its children left to right in the
// order they were put in: tool buttons sized ButtonWidth x ButtonHeight, other controls
// (a panel with an edit) in their own size, centred on the row. Its height follows the
// buttons'.
class TToolBar : public TCustomControl {
  ORVI_CLASS(TToolBar)
public:
  explicit TToolBar(TComponent* AOwner = nullptr);
  int32_t GetButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int32_t Value);
  int32_t GetButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int32_t Value);
  // The buttons show their captions (they have no images).
  bool GetShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool Value) { FShowCaptions = Value; }
  // The tool buttons among the children, in order.
  int32_t ButtonCount() const;
  TToolButton* GetButtons(int32_t Index) const;

  static constexpr int32_t RowInset = 2; // above and below the row

protected:
  void AlignControls(TRect& Rect) override;
  void Paint() override;

private:
  int32_t FButtonWidth = 23;
  int32_t FButtonHeight = 22;
  bool FShowCaptions = false;
};

class TStatusBar;

// One panel of a status bar: its text, its width in pixels (the last panel reaches the
// bar's right edge) and the text's alignment.
class TStatusPanel {
public:
  explicit TStatusPanel(TStatusBar* Bar) : FBar(Bar) {}
  const std::string& GetText() const { return FText; }
  void SetText(const std::string& Value);
  int32_t GetWidth() const { return FWidth; }
  void SetWidth(int32_t Value);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

private:
  TStatusBar* FBar;
  std::string FText;
  int32_t FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
};

class TStatusPanels {
public:
  explicit TStatusPanels(TStatusBar* Bar) : FBar(Bar) {}
  TStatusPanel* Add();
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Throws EListError for an index out of range.
  TStatusPanel* GetItems(int32_t Index) const;
  TStatusPanel& operator[](int32_t Index) const { return *GetItems(Index); }

private:
  TStatusBar* FBar;
  std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

// A bar at the bottom of its parent (alBottom) showing its panels side by side, each in
// a sunken frame.
class TStatusBar : public TCustomControl {
  ORVI_CLASS(TStatusBar)
public:
  explicit TStatusBar(TComponent* AOwner = nullptr);
  ~TStatusBar() override;
  TStatusPanels* GetPanels() const { return FPanels.get(); }
  // Where panel Index is drawn, in client coordinates (empty when out of range).
  TRect PanelRect(int32_t Index) const;

protected:
  void Paint() override;

private:
  std::unique_ptr<TStatusPanels> FPanels;
};

} // namespace orvi
