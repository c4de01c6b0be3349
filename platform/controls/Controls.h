// Controls as plain objects: bounds, parent, visibility, font, colour and cursor.
//
// A control needs no window to exist: a headless control keeps all of its state and
// skips every window operation. When a window is needed the window-system layer gives
// the control a peer (TControlPeer) that turns the operations below into real ones and
// reports paint, input and resize events back.
#pragma once

#include "platform/graphics/Font.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TWinControl;

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
const TEnumInfo& AlignInfo();

// The window behind a windowed control, implemented by the window-system layer.
class TControlPeer {
public:
  virtual ~TControlPeer() = default;
  virtual void Invalidate(const TRect* Rect) = 0; // nullptr: the whole client area
  virtual void Update() = 0;                      // paints what is invalid now
  virtual void SetBounds(const TRect& Bounds) = 0;
  virtual void SetVisible(bool Visible) = 0;
  virtual void FontChanged() = 0;
};

class TControl : public TComponent {
  ORVI_CLASS(TControl)
public:
  explicit TControl(TComponent* AOwner = nullptr);
  ~TControl() override;

  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int32_t GetLeft() const { return FLeft; }
  int32_t GetTop() const { return FTop; }
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual TRect GetClientRect() const { return TRect(0, 0, FWidth, FHeight); }
  int32_t ClientWidth() const { return GetClientRect().Width(); }
  int32_t ClientHeight() const { return GetClientRect().Height(); }

  bool GetVisible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign Value) { FAlign = Value; }

  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TColor GetColor() const { return FColor; }
  virtual void SetColor(TColor Value);
  TCursor GetCursor() const { return FCursor; }
  virtual void SetCursor(TCursor Value) { FCursor = Value; }
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }

  // Window operations: nothing happens while the control has no window.
  virtual void Invalidate();
  virtual void InvalidateRect(const TRect& Rect);
  virtual void Update();
  void Repaint() {
    Invalidate();
    Update();
  }

  bool HasParent() const override { return FParent != nullptr; }

  // The peer of the nearest windowed control (this one or a parent), or nullptr.
  virtual TControlPeer* WindowPeer() const;

protected:
  // The font changed (own or through the parent).
  virtual void FontChanged();
  // The parent's font changed: take it when ParentFont is set.
  virtual void ParentFontChanged();

private:
  TWinControl* FParent = nullptr;
  int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  bool FParentFont = true;
  bool FShowHint = false;
  TAlign FAlign = alNone;
  TColor FColor = clWindow;
  TCursor FCursor = crDefault;
  std::string FHint;
  std::unique_ptr<TFont> FFont;
  bool FFontUpdating = false;

  friend class TWinControl;
};

class TWinControl : public TControl {
  ORVI_CLASS(TWinControl)
public:
  explicit TWinControl(TComponent* AOwner = nullptr);
  ~TWinControl() override;

  int32_t ControlCount() const { return static_cast<int32_t>(FControls.size()); }
  TControl* GetControl(int32_t Index) const { return FControls.at(static_cast<size_t>(Index)); }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);

  // A window exists only once the window-system layer gave the control a peer.
  bool HandleAllocated() const { return FPeer != nullptr; }
  TControlPeer* GetPeer() const { return FPeer.get(); }
  void SetPeer(std::unique_ptr<TControlPeer> Peer);

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void SetVisible(bool Value) override;
  void Invalidate() override;
  TControlPeer* WindowPeer() const override;

protected:
  void FontChanged() override;

private:
  std::vector<TControl*> FControls;
  std::unique_ptr<TControlPeer> FPeer;
};

// A windowed control that paints itself.
class TCustomControl : public TWinControl {
  ORVI_CLASS(TCustomControl)
public:
  explicit TCustomControl(TComponent* AOwner = nullptr);

protected:
  virtual void Paint() {}
};

} // namespace orvi
