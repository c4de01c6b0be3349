#include "platform/controls/Controls.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TControl, TComponent)
ORVI_IMPLEMENT_CLASS(TWinControl, TControl)
ORVI_IMPLEMENT_CLASS(TCustomControl, TWinControl)

const TEnumInfo& AlignInfo() {
  static const TEnumInfo Info("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
  return Info;
}

namespace {
const TPublished<TControl> ControlProperties([](TPublished<TControl>& P) {
  P.Integer("Left", &TControl::GetLeft, &TControl::SetLeft).NoDefault();
  P.Integer("Top", &TControl::GetTop, &TControl::SetTop).NoDefault();
  P.Integer("Width", &TControl::GetWidth, &TControl::SetWidth).NoDefault();
  P.Integer("Height", &TControl::GetHeight, &TControl::SetHeight).NoDefault();
  P.Enum("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo()).Default(alNone);
  P.Integer("Color", &TControl::GetColor, &TControl::SetColor).Ident(ColorIdents()).Default(clWindow);
  P.Integer("Cursor", &TControl::GetCursor, &TControl::SetCursor).Ident(CursorIdents()).Default(crDefault);
  P.Boolean("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
  P.Object("Font", &TControl::GetFont, &TControl::SetFont);
  P.Boolean("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
  P.String("Hint", &TControl::GetHint, &TControl::SetHint).Default(std::string());
  P.Boolean("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
  P.Boolean("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
});
} // namespace

// --- TControl ---

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  FFont->OnChange = [this](TObject*) {
    // A font set by hand no longer follows the parent's.
    if (!FFontUpdating) FParentFont = false;
    FontChanged();
  };
}

TControl::~TControl() {
  FFont->OnChange = nullptr;
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = std::max(0, AWidth);
  FHeight = std::max(0, AHeight);
}

void TControl::SetVisible(bool Value) { FVisible = Value; }
void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Invalidate();
}

void TControl::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Invalidate();
}

void TControl::SetParentFont(bool Value) {
  FParentFont = Value;
  if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  FFontUpdating = true;
  FFont->Assign(FParent->GetFont());
  FFontUpdating = false;
}

void TControl::FontChanged() { Invalidate(); }

TControlPeer* TControl::WindowPeer() const { return FParent ? FParent->WindowPeer() : nullptr; }

void TControl::Invalidate() {
  // A plain control is a rectangle of its parent's window.
  if (TControlPeer* Peer = WindowPeer()) {
    TRect R = BoundsRect();
    Peer->Invalidate(&R);
  }
}

void TControl::InvalidateRect(const TRect& Rect) {
  if (TControlPeer* Peer = WindowPeer()) Peer->Invalidate(&Rect);
}

void TControl::Update() {
  if (TControlPeer* Peer = WindowPeer()) Peer->Update();
}

// --- TWinControl ---

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Children outlive their parent only as orphans.
  for (TControl* C : std::vector<TControl*>(FControls)) C->FParent = nullptr;
  FControls.clear();
  FPeer.reset();
}

void TWinControl::InsertControl(TControl* AControl) {
  if (AControl->FParent == this) return;
  if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
  FControls.push_back(AControl);
  AControl->FParent = this;
  AControl->ParentFontChanged();
}

void TWinControl::RemoveControl(TControl* AControl) {
  std::erase(FControls, AControl);
  if (AControl->FParent == this) AControl->FParent = nullptr;
}

void TWinControl::SetPeer(std::unique_ptr<TControlPeer> Peer) {
  FPeer = std::move(Peer);
  if (FPeer) {
    FPeer->SetBounds(BoundsRect());
    FPeer->SetVisible(GetVisible());
  }
}

TControlPeer* TWinControl::WindowPeer() const { return FPeer.get(); }

void TWinControl::Invalidate() {
  if (FPeer) FPeer->Invalidate(nullptr);
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FPeer) FPeer->SetBounds(BoundsRect());
}

void TWinControl::SetVisible(bool Value) {
  TControl::SetVisible(Value);
  if (FPeer) FPeer->SetVisible(Value);
}

void TWinControl::FontChanged() {
  if (FPeer) FPeer->FontChanged();
  for (TControl* C : FControls) C->ParentFontChanged();
  Invalidate();
}

// --- TCustomControl ---

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

} // namespace orvi
