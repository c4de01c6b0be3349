// The simple controls of a small dialog: push button, check box, label, group box, radio
// group and image. Each paints itself on its window (from the peer factory like any
// control) and keeps its state as a plain object without one.
//
// A disabled control takes no mouse or key input. A focused button or check box is
// pressed by Space; Enter and Escape inside a form press its default and its cancel
// button (DialogKey).
#pragma once

#include "platform/controls/Controls.h"
#include "platform/rtl/Lists.h"

#include <memory>
#include <string>

namespace orvi {

class TPicture;

// A control with a caption that drops input while disabled.
class TCaptionControl : public TCustomControl {
  ORVI_CLASS(TCaptionControl)
public:
  explicit TCaptionControl(TComponent* AOwner = nullptr);
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  void WndProc(TMessage& Message) override;

protected:
  // Draws Caption in the control's font (grey when disabled) inside R.
  void DrawCaption(const TRect& R, uint32_t Format);
  // Takes the focus on a button press when it can.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  // Enter and Escape go to the form's default and cancel buttons.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
  std::string FCaption;
};

class TButton : public TCaptionControl {
  ORVI_CLASS(TButton)
public:
  explicit TButton(TComponent* AOwner = nullptr);
  // Pressed by Enter anywhere in the form.
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  // Pressed by Escape anywhere in the form.
  bool GetCancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  // A click as the user's: OnClick, when enabled.
  void ButtonClick();
  // Not 0: a click also sets the form's modal result to it, which ends a modal form.
  int32_t GetModalResult() const { return FModalResult; }
  void SetModalResult(int32_t Value) { FModalResult = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
  bool FDefault = false;
  bool FCancel = false;
  int32_t FModalResult = 0;
};

class TCheckBox : public TCaptionControl {
  ORVI_CLASS(TCheckBox)
public:
  explicit TCheckBox(TComponent* AOwner = nullptr);
  bool GetChecked() const { return FChecked; }
  // Changes the state without OnClick (only the user's toggle calls it).
  void SetChecked(bool Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
  bool FChecked = false;
};

// A caption that takes no input of its own.
class TLabel : public TCaptionControl {
  ORVI_CLASS(TLabel)
public:
  explicit TLabel(TComponent* AOwner = nullptr);

protected:
  void Paint() override;
};

// A frame with a caption on its top edge that holds other controls.
class TGroupBox : public TCaptionControl {
  ORVI_CLASS(TGroupBox)
public:
  explicit TGroupBox(TComponent* AOwner = nullptr);

protected:
  void Paint() override;
};

// A group box of radio items laid out in columns, one of them selected (ItemIndex, -1
// for none). Clicking an item or moving with the arrow keys selects it and calls
// OnClick; setting ItemIndex by code does not.
class TRadioGroup : public TGroupBox {
  ORVI_CLASS(TRadioGroup)
public:
  explicit TRadioGroup(TComponent* AOwner = nullptr);
  ~TRadioGroup() override;
  TStrings* GetItems() const { return FItems.get(); }
  // -1 also once the items shrank below the index.
  int32_t GetItemIndex() const { return FItemIndex < FItems->Count() ? FItemIndex : -1; }
  void SetItemIndex(int32_t Value);
  int32_t GetColumns() const { return FColumns; }
  void SetColumns(int32_t Value);
  // Where item Index is drawn and clicked, in client coordinates (empty when out of range).
  TRect ItemRect(int32_t Index) const;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // A click between the items selects nothing; OnClick comes with a new selection.
  void Click() override {}

private:
  std::unique_ptr<TStringList> FItems;
  int32_t FItemIndex = -1;
  int32_t FColumns = 1;
  void UserSelect(int32_t Index);
};

// Shows a picture at its top-left corner, or stretched over the control.
class TImage : public TCaptionControl {
  ORVI_CLASS(TImage)
public:
  explicit TImage(TComponent* AOwner = nullptr);
  ~TImage() override;
  TPicture* GetPicture() const { return FPicture.get(); }
  bool GetStretch() const { return FStretch; }
  void SetStretch(bool Value);

protected:
  void Paint() override;

private:
  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
};

// A one-pixel 3D edge just inside R: TopLeft on the left and top, BottomRight on the
// others (raised: highlight, shadow; sunken: the other way round).
void Frame3D(TCanvas& C, const TRect& R, TColor TopLeft, TColor BottomRight);

// Enter or Escape (Key) pressed in From: clicks the enabled default or cancel button of
// From's top-level window. True when a button took it.
bool DialogKey(TWinControl* From, uint16_t Key);

} // namespace orvi
