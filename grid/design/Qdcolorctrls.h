// The designer's pickers: the colour box (an optional "Auto" bar over rows of eight
// swatches of the 56-colour workbook palette), the line-width box, and the pop-up panel
// that shows either of them under a tool button.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>

namespace orvi {

class TQdColorBox : public TCustomControl {
  ORVI_CLASS(TQdColorBox)
public:
  explicit TQdColorBox(TComponent* AOwner = nullptr);

  static constexpr int32_t Columns = 8;
  static constexpr int32_t ColorCount = 56;
  static constexpr TColor AutoColor = 0x1FFFFFFF; // no colour
  // Palette entry Index (0 .. 55), in the workbook's order.
  static TColor PaletteColor(int32_t Index);

  // The colour chosen: a palette colour, or AutoColor for the "Auto" bar. (The control's
  // own background stays TControl's colour.)
  TColor GetColor() const;
  // A palette colour selects its swatch, AutoColor the bar; another colour selects none.
  void SelectColor(TColor Value);
  bool GetShowAuto() const { return FShowAuto; }
  void SetShowAuto(bool Value);
  // -2 for none, -1 for the bar, else the swatch.
  int32_t GetSelected() const { return FSelected; }
  // The item under the pointer while the button is held (-2 when none).
  int32_t GetTracking() const { return FTracking; }
  // Where a swatch (0 .. 55) or the bar (-1) is drawn.
  TRect ItemRect(int32_t Item) const;
  int32_t ItemAt(TPoint P) const;

  // A click chose a colour.
  TNotifyEvent OnSelect;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  bool FShowAuto = true;
  int32_t FSelected = -1;
  int32_t FTracking = -2;
  TColor FOtherColor = AutoColor; // a colour set that is not in the palette
  int32_t SwatchTop() const;
  void SetTracking(int32_t Item);
};

// " Thin  ", " Medium", " Thick " with their line widths 4, 20 and 32 (1/1152 inch).
class TQdLineWidthBox : public TCustomControl {
  ORVI_CLASS(TQdLineWidthBox)
public:
  explicit TQdLineWidthBox(TComponent* AOwner = nullptr);
  static constexpr int32_t ItemCount = 3;
  static const char* ItemCaption(int32_t Index);
  static int32_t ItemWidth(int32_t Index);
  // The drawn pen width of an item at a resolution: width x ppi / 1152, at least 0.
  static int32_t PenWidth(int32_t Index, int32_t PixelsPerInch);
  int32_t GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(int32_t Value);
  TRect ItemRect(int32_t Index) const;
  TNotifyEvent OnChange;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  int32_t FItemIndex = 0;
};

// A frameless window that pops up at a screen point holding other controls; it closes
// on Escape, when the focus goes elsewhere, or by CloseUp.
class TQdPopupPanel : public TCustomControl {
  ORVI_CLASS(TQdPopupPanel)
public:
  explicit TQdPopupPanel(TComponent* AOwner = nullptr);
  void Popup(TPoint ScreenPos);
  void CloseUp();
  bool IsOpen() const { return FOpen; }
  TNotifyEvent OnCloseUp;
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

private:
  bool FOpen = false;
};

} // namespace orvi
