// The Qt window behind a windowed control.
//
// One QWidget per control holds the frame (WS_BORDER, WS_EX_CLIENTEDGE), the two scroll
// bars and the client area. The client area's pixels live in an image (the surface):
// Invalidate adds to the dirty region; a paint pass (Update, or Qt asking to paint)
// sends WM_ERASEBKGND and WM_PAINT with a canvas on the surface limited to the dirty
// region, and Qt's paint event only copies the surface to the screen. So scrolling is a
// real blit within the surface plus an invalid strip, and drawing outside a paint pass
// (the control's canvas at any time) lands on the surface too.
//
// Qt events become messages to the control (or to the control holding the mouse
// capture). A control may destroy its window while handling one of them: the widget
// then lives on, detached, until the event is done.
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace orvi {

namespace {
// Gives a control its window and carries traffic both ways. Input enters through the event
// overrides of TPeerWidget, goes to TQtPeer, which builds a TMessage, and reaches the control
// through Deliver; the control acts on the window through the overrides of TControlPeer. A message
// can destroy the peer, so code that goes on after one has to check the result of Deliver or a
// copy of FAlive first. The scroll numbers live in FInfo, and the Qt bars mirror them. A foreign
// widget can be set as content, and a filter brings its events onto the same path.
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

// Moves the pixels that land on Target by DX, DY within one 32-bit image, in place:
// rows are copied in the order that never reads a row already overwritten.
void MovePixels(QImage& Image, const QRect& Target, int DX, int DY) {
  // Four bytes a pixel, because ResizeSurface makes the surface in a 32-bit format.
  const int Bytes = Target.width() * 4;
  // A vertical move of full-width rows is one contiguous piece of memory. Source and target
  // overlap there, which memmove allows and memcpy does not.
  if (DX == 0 && Bytes == Image.bytesPerLine()) { // whole rows: one block
    std::memmove(Image.scanLine(Target.top()), Image.constScanLine(Target.top() - DY),
                 static_cast<size_t>(Bytes) * static_cast<size_t>(Target.height()));
    return;
  }
  auto Row = [&](int Y) {
    std::memmove(Image.scanLine(Y) + Target.left() * 4,
                 Image.constScanLine(Y - DY) + (Target.left() - DX) * 4,
                 static_cast<size_t>(Bytes));
  };
  // Moving down by 1, row 5 is read from row 4, so row 5 must be written before row 4 is; hence
  // bottom to top. Moving up needs the reverse. With DY 0 each row overlaps itself, which the
  // memmove in Row handles.
  if (DY > 0)
    for (int Y = Target.bottom(); Y >= Target.top(); --Y) Row(Y);
  else
    for (int Y = Target.top(); Y <= Target.bottom(); ++Y) Row(Y);
}
TPoint FromQPoint(const QPoint& P) { return {P.x(), P.y()}; }

// A scroll bar that repaints only when what it shows changes. Over a long range most
// steps move the thumb by less than a pixel, and a repaint of the whole bar per step
// would cost more than scrolling the grid.
class TPeerScrollBar : public QScrollBar {
public:
  using QScrollBar::QScrollBar;

protected:
  // Skips the base class, and with it the repaint, if just the value changed and the look is the
  // one last painted. A held thumb, a transient bar and changes of range or steps take the normal
  // way.
  void sliderChange(SliderChange Change) override {
    if (Change == SliderValueChange && !isSliderDown() && Look() == FShown &&
        !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
      return;
    QScrollBar::sliderChange(Change);
  }
  void paintEvent(QPaintEvent* E) override {
    // Recorded at paint time and not when the value changes, so that small steps add up: once
    // their sum moves the thumb by a pixel, Look differs from FShown and the bar repaints.
    FShown = Look();
    QScrollBar::paintEvent(E);
  }

private:
  // The thumb's place and whether an end is reached (styles grey the arrow there).
  struct TLook {
    QRect Thumb;
    bool AtMin = false, AtMax = false;
    bool operator==(const TLook&) const = default;
  };
  TLook FShown;
  TLook Look() const {
    QStyleOptionSlider Option;
    initStyleOption(&Option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &Option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
  }
};

class TQtPeer;

// The widget can outlive its peer, so each handler tests Peer before using it. Depth tells the
// peer's destructor whether the widget may be deleted at once.
class TPeerWidget : public QWidget {
public:
  TPeerWidget(TQtPeer* APeer, QWidget* Parent, Qt::WindowFlags Flags)
      : QWidget(Parent, Flags), Peer(APeer) {}
  TQtPeer* Peer; // nullptr once the control gave up its window
  int Depth = 0; // events being handled now

  // Opens the protected focus-chain call of QWidget to the peer, which needs it for Tab.
  void MoveFocus(bool Next) { focusNextPrevChild(Next); }

protected:
  bool event(QEvent* E) override;
  void inputMethodEvent(QInputMethodEvent* E) override;
  void paintEvent(QPaintEvent* E) override;
  void mousePressEvent(QMouseEvent* E) override;
  void mouseReleaseEvent(QMouseEvent* E) override;
  void mouseDoubleClickEvent(QMouseEvent* E) override;
  void mouseMoveEvent(QMouseEvent* E) override;
  void wheelEvent(QWheelEvent* E) override;
  void keyPressEvent(QKeyEvent* E) override;
  void keyReleaseEvent(QKeyEvent* E) override;
  void focusInEvent(QFocusEvent* E) override;
  void focusOutEvent(QFocusEvent* E) override;
  void enterEvent(QEnterEvent* E) override;
  void leaveEvent(QEvent* E) override;
  void resizeEvent(QResizeEvent* E) override;
  void moveEvent(QMoveEvent* E) override;
  void showEvent(QShowEvent* E) override;
  void hideEvent(QHideEvent* E) override;
  void closeEvent(QCloseEvent* E) override;
  void timerEvent(QTimerEvent* E) override;
};

// Keeps the widget's count of events in progress.
struct TEventScope {
  // The destructor writes to the widget, so the widget must still exist when the scope ends. That
  // is why ~TQtPeer puts off the deletion while Depth is above 0.
  TPeerWidget* W;
  explicit TEventScope(TPeerWidget* AW) : W(AW) { ++W->Depth; }
  ~TEventScope() { --W->Depth; }
};

// Watches the content widget of a window for the peer.
class TContentFilter : public QObject {
public:
  // The filter is a child of the peer's widget and goes with it. As the widget may outlast the
  // peer, ~TQtPeer sets Peer to nullptr and the filter then lets events through.
  TContentFilter(TQtPeer* APeer, QObject* Parent) : QObject(Parent), Peer(APeer) {}
  TQtPeer* Peer;

protected:
  bool eventFilter(QObject* Watched, QEvent* E) override;
};

class TQtPeer : public TControlPeer {
public:
  TQtPeer(TWinControl* Control, const TCreateParams& Params, TQtPeer* Parent);
  ~TQtPeer() override;

  void Invalidate(const TRect* Rect) override;
  void Update() override { PaintDirty(); }
  void SetBounds(const TRect& Bounds) override;
  void SetVisible(bool Visible) override { FWidget->setVisible(Visible); }
  void FontChanged() override {}
  bool GetClientRect(TRect& Rect) const override;
  TPoint ClientOrigin() const override;
  void SetCaption(const std::string& Caption) override;
  void BringToFront() override;
  void BindCanvas(TCanvas& Canvas) override;
  void UnbindCanvas(TCanvas& Canvas) override;
  bool GetUpdateRgn(TRegion& Rgn) const override;
  int32_t ScrollWindow(int32_t DX, int32_t DY, const TRect* Scroll, const TRect* Clip,
                       uint32_t Flags, TRegion* Uncovered) override;
  int32_t SetScrollInfo(int32_t Bar, const TScrollInfo& Info, bool Redraw) override;
  bool GetScrollInfo(int32_t Bar, TScrollInfo& Info) const override;
  void SetFocus() override;
  void SetInputMethodEnabled(bool Enabled) override {
    FWidget->setAttribute(Qt::WA_InputMethodEnabled, Enabled);
  }
  void SetCursor(HCURSOR Cursor) override;
  bool SetTimer(uintptr_t Id, uint32_t Interval) override;
  bool KillTimer(uintptr_t Id) override;
  void SetModal(bool Modal) override {
    FWidget->setWindowModality(Modal ? Qt::ApplicationModal : Qt::NonModal);
  }
  void SetMaximized(bool Maximized) override {
    if (!FWidget->isWindow()) return;
    Qt::WindowStates State = FWidget->windowState();
    FWidget->setWindowState(Maximized ? State | Qt::WindowMaximized : State & ~Qt::WindowMaximized);
  }

  QWidget* Widget() const { return FWidget; }
  TWinControl* Control() const { return FControl; }

  // From the widget.
  void Paint(QPaintEvent& E);
  void MouseButton(QMouseEvent& E, TButtonAction Kind);
  void MouseMove(QMouseEvent& E);
  void Wheel(QWheelEvent& E);
  void Key(QKeyEvent& E, bool Down);
  bool WantsTab();
  // A key event with the dialog handling of Tab.
  void KeyEvent(QKeyEvent& E, bool Down);
  void InputMethod(QInputMethodEvent& E);
  // An event of the content widget; true when it became messages instead.
  bool ContentEvent(QObject* Watched, QEvent& E);
  // A mouse event of a part of the content, reported to the control.
  void ContentMouse(QWidget& Part, QMouseEvent& E);
  void SetContent(QWidget* Content);
  QWidget* Content() const { return FContent; }
  // Hands an event to a widget of the content directly.
  bool Pass(QWidget* Target, QEvent& E);
  void Focus(bool In);
  void Hover(bool Enter);
  void Resized();
  void Moved();
  void Shown(bool Visible);
  void CloseRequested();
  void Timer(int QtId);

private:
  TWinControl* FControl;
  TQtPeer* FParent;
  TPeerWidget* FWidget;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  uint32_t FClassStyle;
  bool FFixedSize = false;
  int FBorder = 0;
  bool FClientEdge = false;
  QScrollBar* FBars[2];
  bool FHasBar[2]; // WS_HSCROLL, WS_VSCROLL
  TScrollInfo FInfo[2];
  QImage FSurface;
  QRegion FDirty;
  std::optional<QRegion> FPainting;
  std::vector<TCanvas*> FBound;
  std::map<uintptr_t, int> FTimers;
  TRect FBounds;
  QWidget* FContent = nullptr;
  TContentFilter* FFilter = nullptr;
  std::vector<QPointer<QWidget>> FWatched;
  int FPassing = 0;
  int FNativeMouse = 0;
  bool FComposing = false;

  QPoint ClientOffset() const { return QPoint(FBorder, FBorder); }
  QRect ClientArea() const { return FSurface.rect(); }
  bool BarShown(int Bar) const;
  void Relayout();
  void ResizeSurface(QSize Size);
  void PaintDirty();
  void PaintFrame(QPainter& P);
  void SyncBar(int Bar);
  void BarAction(int Bar, int Action);
  void BarReleased(int Bar);
  // Sends a message; false when the peer went away meanwhile.
  bool Deliver(TControl* Target, TMessage& M);
  TControl* MouseTarget() const;
  TPoint ClientPosFor(TControl* Target, const QPointF& Local, const QPointF& Global) const;
};

// --- construction ---

TQtPeer::TQtPeer(TWinControl* Control, const TCreateParams& Params, TQtPeer* Parent)
    : FControl(Control), FParent(Parent), FClassStyle(Params.WindowClassStyle) {
  Qt::WindowFlags Flags = Parent ? Qt::Widget : Qt::Window;
  if (!Parent && (Params.ExStyle & WS_EX_NOACTIVATE))
    Flags = Qt::ToolTip | Qt::FramelessWindowHint;
  else if (!Parent && (Params.ExStyle & WS_EX_TOOLWINDOW))
    Flags = Qt::Tool | Qt::FramelessWindowHint;
  if (!Parent && (Params.ExStyle & WS_EX_DLGMODALFRAME)) {
    Flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowCloseButtonHint;
    FFixedSize = true;
  }
  if (!Parent && (Params.ExStyle & WS_EX_TOPMOST)) Flags |= Qt::WindowStaysOnTopHint;
  FWidget = new TPeerWidget(this, Parent ? Parent->FWidget : nullptr, Flags);
  if (Params.ExStyle & WS_EX_NOACTIVATE) FWidget->setAttribute(Qt::WA_ShowWithoutActivating);
  FWidget->setAttribute(Qt::WA_OpaquePaintEvent);
  FWidget->setAttribute(Qt::WA_NoSystemBackground);
  FWidget->setMouseTracking(true);
  FWidget->setFocusPolicy((Params.Style & WS_TABSTOP) ? Qt::TabFocus : Qt::NoFocus);
  if (!Params.Caption.empty() && !Parent)
    FWidget->setWindowTitle(QString::fromStdString(Params.Caption));
  if (Params.ExStyle & WS_EX_CLIENTEDGE) {
    FBorder = 2;
    FClientEdge = true;
  } else if (Params.Style & WS_BORDER) {
    FBorder = 1;
  }
  FHasBar[SB_HORZ] = (Params.Style & WS_HSCROLL) != 0;
  FHasBar[SB_VERT] = (Params.Style & WS_VSCROLL) != 0;
  for (int Bar : {SB_HORZ, SB_VERT}) {
    auto* B = new TPeerScrollBar(Bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, FWidget);
    B->hide();
    B->setFocusPolicy(Qt::NoFocus);
    QObject::connect(B, &QAbstractSlider::actionTriggered, FWidget,
                     [this, Bar](int Action) { BarAction(Bar, Action); });
    QObject::connect(B, &QAbstractSlider::sliderReleased, FWidget,
                     [this, Bar] { BarReleased(Bar); });
    FBars[Bar] = B;
  }
  // The parent's scroll bars stay above its children.
  if (Parent)
    for (QScrollBar* B : Parent->FBars)
      if (B->isVisibleTo(Parent->FWidget)) B->raise();
}

// The flag falls first, so that a Deliver further up the call stack reports the loss. Then
// whatever could still call into this object is cut: canvas handlers, timers, the widget's and the
// filter's back pointers and the bar connections. The widget comes last, as the steps before it
// still use it.
TQtPeer::~TQtPeer() {
  *FAlive = false;
  ForgetPeer(this);
  // The canvases point into FSurface and their handlers capture this peer; both end with it.
  for (TCanvas* C : FBound) {
    SetCanvasDrawnHandler(*C, nullptr);
    AttachCanvasToImage(*C, nullptr);
  }
  for (auto& [Id, QtId] : FTimers) FWidget->killTimer(QtId);
  FWidget->Peer = nullptr;
  if (FFilter) FFilter->Peer = nullptr;
  // A widget that lives on keeps its bars, and their lambdas would otherwise run on a destroyed
  // peer.
  for (QScrollBar* B : FBars) QObject::disconnect(B, nullptr, FWidget, nullptr);
  if (FWidget->Depth > 0 || FContent) {
    // Still inside one of its events (a content widget handles its own mouse input, so
    // it may be inside one too): it goes when that is done.
    FWidget->hide();
    // Taken from its parent, so that the parent's widget cannot delete it as a child while its
    // event is still running.
    FWidget->setParent(nullptr);
    FWidget->deleteLater();
  } else {
    delete FWidget;
  }
}

// --- geometry ---

void TQtPeer::SetBounds(const TRect& Bounds) {
  FBounds = Bounds;
  QRect R = ToQRect(Bounds);
  if (FParent) R.translate(FParent->ClientOffset());
  if (FFixedSize) FWidget->setFixedSize(R.size());
  FWidget->setGeometry(R);
  Relayout();
}

bool TQtPeer::GetClientRect(TRect& Rect) const {
  Rect = TRect(0, 0, FSurface.width(), FSurface.height());
  return true;
}

TPoint TQtPeer::ClientOrigin() const { return FromQPoint(FWidget->mapToGlobal(ClientOffset())); }

bool TQtPeer::BarShown(int Bar) const {
  const TScrollInfo& I = FInfo[Bar];
  // A bar of the window's style shows while there is something to scroll.
  return FHasBar[Bar] && I.nMax > I.nMin &&
         static_cast<int64_t>(I.nPage) <= static_cast<int64_t>(I.nMax) - I.nMin;
}

// Divides the bounds into frame, bars and client area. Bounds of 200 x 100 with a border of 2, a
// vertical bar and an extent of 16 give a client area of 180 x 96 and put that bar at x = 182. A
// size too small for the parts is held at 0.
void TQtPeer::Relayout() {
  int Extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  bool H = BarShown(SB_HORZ), V = BarShown(SB_VERT);
  int W = std::max(0, FBounds.Width() - 2 * FBorder - (V ? Extent : 0));
  int Ht = std::max(0, FBounds.Height() - 2 * FBorder - (H ? Extent : 0));
  FBars[SB_HORZ]->setGeometry(FBorder, FBorder + Ht, W, Extent);
  FBars[SB_VERT]->setGeometry(FBorder + W, FBorder, Extent, Ht);
  if (FContent) FContent->setGeometry(FBorder, FBorder, W, Ht);
  for (int Bar : {SB_HORZ, SB_VERT}) {
    bool Show = Bar == SB_HORZ ? H : V;
    if (Show) FBars[Bar]->raise();
    FBars[Bar]->setVisible(Show);
  }
  // A move, or a bar that changes nothing in the client size, ends here: no new surface and no
  // WM_SIZE.
  if (QSize(W, Ht) == FSurface.size()) return;
  ResizeSurface(QSize(W, Ht));
  TMessage M;
  M.Msg = WM_SIZE;
  M.WParam = SIZE_RESTORED;
  M.Pos = {W, Ht};
  // Sent last, when surface and bars already have their new sizes. The handler may call
  // SetScrollInfo, which can lead back into this method, or destroy the peer.
  Deliver(FControl, M);
}

void TQtPeer::ResizeSurface(QSize Size) {
  for (TCanvas* C : FBound) AttachCanvasToImage(*C, nullptr);
  QImage Old = FSurface;
  FSurface = Size.isEmpty() ? QImage() : QImage(Size, QImage::Format_RGB32);
  if (FSurface.isNull()) {
    FDirty = QRegion();
    return;
  }
  // The control's colour stands in the new parts until a paint pass reaches them.
  FSurface.fill(QtColor(FControl->GetColor()));
  // With CS_HREDRAW a change of width makes the whole client area dirty, with CS_VREDRAW a change
  // of height. Without them the old picture is kept at the top left and the added part alone needs
  // painting.
  bool Redraw = ((FClassStyle & CS_HREDRAW) && Old.width() != Size.width()) ||
                ((FClassStyle & CS_VREDRAW) && Old.height() != Size.height());
  if (!Old.isNull() && !Redraw) {
    QPainter P(&FSurface);
    P.drawImage(0, 0, Old);
    // Growing from 100 x 50 to 120 x 50 adds the strip from x = 100 to 119. Dirty parts outside
    // the new size are dropped.
    FDirty = (FDirty & FSurface.rect()) + (QRegion(FSurface.rect()) - QRegion(Old.rect()));
  } else {
    FDirty = QRegion(FSurface.rect());
  }
  FWidget->update();
}

void TQtPeer::SetCaption(const std::string& Caption) {
  FWidget->setWindowTitle(QString::fromStdString(Caption));
}

void TQtPeer::BringToFront() {
  // Windows without a desktop (the offscreen platform) cannot be raised.
  if (!FWidget->isWindow() || QGuiApplication::platformName() != "offscreen") FWidget->raise();
  if (FWidget->isWindow()) FWidget->activateWindow();
}

// --- painting ---

void TQtPeer::Invalidate(const TRect* Rect) {
  // No rectangle means the whole client area. Nothing is painted here: Qt is asked for a later
  // paint event, so several calls before it join into one pass.
  QRect R = Rect ? ToQRect(*Rect) & ClientArea() : ClientArea();
  if (R.isEmpty()) return;
  FDirty += R;
  FWidget->update(R.translated(ClientOffset()));
}

bool TQtPeer::GetUpdateRgn(TRegion& Rgn) const {
  // PaintDirty empties FDirty before it sends its messages, so a handler that asks during the pass
  // must get the region in FPainting.
  Rgn = FromQtRegion(FPainting ? *FPainting : FDirty);
  return !Rgn.IsEmpty();
}

void TQtPeer::BindCanvas(TCanvas& Canvas) {
  AttachCanvasToImage(Canvas, FSurface.isNull() ? nullptr : &FSurface);
  // Drawing outside a pass changes the surface alone, so the widget must be told to copy it to the
  // screen. During a pass the handler stays quiet, since PaintDirty asks for the update itself at
  // the end.
  SetCanvasDrawnHandler(Canvas, [this] {
    if (!FPainting) FWidget->update(ClientArea().translated(ClientOffset()));
  });
  // PaintDirty binds the same canvas twice in each pass, so it must not be listed again.
  if (std::find(FBound.begin(), FBound.end(), &Canvas) == FBound.end()) FBound.push_back(&Canvas);
}

void TQtPeer::UnbindCanvas(TCanvas& Canvas) {
  if (std::erase(FBound, &Canvas) == 0) return;
  SetCanvasDrawnHandler(Canvas, nullptr);
  AttachCanvasToImage(Canvas, nullptr);
}

void TQtPeer::PaintDirty() {
  // A handler that calls Update during WM_PAINT comes back here and returns at once; what it made
  // dirty waits for the next pass.
  if (FPainting || FSurface.isNull()) return;
  QRegion R = FDirty & ClientArea();
  // Emptied before the messages go out, so that what the handlers invalidate counts for the next
  // pass and is not wiped at the end of this one.
  FDirty = QRegion();
  if (R.isEmpty()) return;
  TCanvas* C = FControl->PaintCanvas();
  BindCanvas(*C); // a fresh drawing state for the pass
  FPainting = R;
  SetCanvasPaintRegion(*C, &R);
  std::shared_ptr<bool> Alive = FAlive;
  TMessage Erase;
  Erase.Msg = WM_ERASEBKGND;
  Erase.Canvas = C;
  TMessage PaintMsg;
  PaintMsg.Msg = WM_PAINT;
  PaintMsg.Canvas = C;
  if (Deliver(FControl, Erase)) Deliver(FControl, PaintMsg);
  // After a lost peer no member may be touched, not even to end the pass. Alive is a local copy
  // and can still be read.
  if (!*Alive) return;
  // The pass always ends, whatever the handlers did.
  SetCanvasPaintRegion(*C, nullptr);
  BindCanvas(*C);
  FPainting.reset();
  // Needed when Update started the pass and not a paint event of Qt: the new pixels are on the
  // surface but not yet on the screen.
  FWidget->update(R.translated(ClientOffset()));
}

void TQtPeer::Paint(QPaintEvent& E) {
  std::shared_ptr<bool> Alive = FAlive;
  // Runs before the QPainter opens on the widget, because its handlers may resize or destroy the
  // window.
  PaintDirty();
  if (!*Alive) return;
  QPainter P(FWidget);
  PaintFrame(P);
  QRect Client = ClientArea().translated(ClientOffset());
  // Copies just the rectangles Qt asks for. Part is in widget coordinates, so the border is taken
  // off again to find the same pixels on the surface.
  for (const QRect& Part : E.region() & Client)
    P.drawImage(Part.topLeft(), FSurface, Part.translated(-ClientOffset()));
}

void TQtPeer::PaintFrame(QPainter& P) {
  QRect All = FWidget->rect();
  // With both bars showing, a corner square belongs to neither bar nor to the client area and is
  // filled here.
  if (BarShown(SB_HORZ) && BarShown(SB_VERT)) {
    QRect Corner(FBars[SB_VERT]->x(), FBars[SB_HORZ]->y(), FBars[SB_VERT]->width(),
                 FBars[SB_HORZ]->height());
    P.fillRect(Corner, QtColor(clBtnFace));
  }
  if (FBorder == 0) return;
  auto Edge = [&](QRect R, TColor TopLeft, TColor BottomRight) {
    P.fillRect(QRect(R.left(), R.top(), R.width(), 1), QtColor(TopLeft));
    P.fillRect(QRect(R.left(), R.top(), 1, R.height()), QtColor(TopLeft));
    P.fillRect(QRect(R.left(), R.bottom(), R.width(), 1), QtColor(BottomRight));
    P.fillRect(QRect(R.right(), R.top(), 1, R.height()), QtColor(BottomRight));
  };
  if (FClientEdge) {
    Edge(All, clBtnShadow, clBtnHighlight);
    // The second ring lies one pixel further in; together they fill the border of 2 set in the
    // constructor.
    Edge(All.adjusted(1, 1, -1, -1), cl3DDkShadow, cl3DLight);
  } else {
    Edge(All, clWindowFrame, clWindowFrame);
  }
}

// Source is what may move, Target where it lands within the limit, and Gap the part of Source no
// moved pixel covers. For a client area of 100 x 100 and DY = -10, Target is the top 90 rows and
// Gap the rows 90 to 99; that one rectangle gives SIMPLEREGION. Gap becomes dirty just with
// SW_INVALIDATE; otherwise the caller has Uncovered to work from.
int32_t TQtPeer::ScrollWindow(int32_t DX, int32_t DY, const TRect* Scroll, const TRect* Clip,
                              uint32_t Flags, TRegion* Uncovered) {
  QRect Area = Scroll ? ToQRect(*Scroll) & ClientArea() : ClientArea();
  QRect Limit = Clip ? ToQRect(*Clip) & ClientArea() : ClientArea();
  QRect Source = Area & Limit;
  QRect Target = Source.translated(DX, DY) & Limit;
  // Pending drawing must be on the surface before its pixels move, or it would land afterwards at
  // the old place.
  for (TCanvas* C : FBound) FlushCanvas(*C);
  if (!Target.isEmpty()) MovePixels(FSurface, Target, DX, DY);
  // What waited to be painted there moves along; what the move uncovered is new.
  QRegion Waiting = FDirty & Source;
  FDirty = (FDirty - Source) + (Waiting.translated(DX, DY) & Limit);
  QRegion Gap = QRegion(Source) - QRegion(Target);
  if (Flags & SW_INVALIDATE) FDirty += Gap;
  if (Flags & SW_SCROLLCHILDREN)
    for (int I = 0; I < FControl->ControlCount(); ++I) {
      TControl* Child = FControl->GetControl(I);
      if (Area.intersects(ToQRect(Child->BoundsRect())))
        Child->SetBounds(Child->GetLeft() + DX, Child->GetTop() + DY, Child->GetWidth(),
                         Child->GetHeight());
    }
  // The screen's copy moves the same way when nothing else lies in the way: only the
  // uncovered strip is then copied again (the widget's waiting repaints move along).
  bool InPlace = !Target.isEmpty() && Target == (Source.translated(DX, DY) & Source) &&
                 !(Flags & SW_SCROLLCHILDREN);
  // A child control within the moved part rules this out, since shifting the screen's pixels would
  // drag the child's picture along.
  for (int I = 0; InPlace && I < FControl->ControlCount(); ++I)
    InPlace = !Source.intersects(ToQRect(FControl->GetControl(I)->BoundsRect()));
  if (InPlace)
    FWidget->scroll(DX, DY, Source.translated(ClientOffset()));
  else
    FWidget->update(Source.translated(ClientOffset()));
  if (Uncovered) *Uncovered = FromQtRegion(Gap);
  if (Gap.isEmpty()) return NULLREGION;
  return Gap.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// --- scroll bars ---

int32_t TQtPeer::SetScrollInfo(int32_t Bar, const TScrollInfo& Info, bool Redraw) {
  if (Bar != SB_HORZ && Bar != SB_VERT) return 0;
  TScrollInfo& I = FInfo[Bar];
  // The order matters: the page is bounded by the new range, and the position by both.
  if (Info.fMask & SIF_RANGE) {
    I.nMin = Info.nMin;
    I.nMax = std::max(Info.nMin, Info.nMax);
  }
  // The page can be at most the length of the range, 100 for 0 .. 99.
  if (Info.fMask & SIF_PAGE)
    I.nPage = static_cast<uint32_t>(
        std::min<int64_t>(Info.nPage, static_cast<int64_t>(I.nMax) - I.nMin + 1));
  if (Info.fMask & SIF_POS) I.nPos = Info.nPos;
  // The last position shows a full page at the end: for 0 .. 99 and a page of 20 it is 99 - 19 =
  // 80, so a request for 95 gives 80. The clamp runs even without SIF_POS, because a new range or
  // page can push the old position out.
  int64_t Last = static_cast<int64_t>(I.nMax) - std::max<int64_t>(int64_t(I.nPage) - 1, 0);
  I.nPos =
      static_cast<int32_t>(std::clamp<int64_t>(I.nPos, I.nMin, std::max<int64_t>(Last, I.nMin)));
  SyncBar(Bar);
  // Laying out is needed just when a bar appears or goes. isVisibleTo gives the bar's own state
  // even while the window itself is hidden.
  if (BarShown(Bar) != FBars[Bar]->isVisibleTo(FWidget)) Relayout();
  return I.nPos;
}

bool TQtPeer::GetScrollInfo(int32_t Bar, TScrollInfo& Info) const {
  if (Bar != SB_HORZ && Bar != SB_VERT) return false;
  const TScrollInfo& I = FInfo[Bar];
  // Info.fMask says which fields to fill; the others keep what the caller had in them.
  if (Info.fMask & SIF_RANGE) {
    Info.nMin = I.nMin;
    Info.nMax = I.nMax;
  }
  if (Info.fMask & SIF_PAGE) Info.nPage = I.nPage;
  if (Info.fMask & SIF_POS) Info.nPos = I.nPos;
  // While the user drags, the thumb can be ahead of the position the control has accepted.
  if (Info.fMask & SIF_TRACKPOS)
    Info.nTrackPos = FBars[Bar]->isSliderDown() ? FBars[Bar]->sliderPosition() : I.nPos;
  return true;
}

void TQtPeer::SyncBar(int Bar) {
  const TScrollInfo& I = FInfo[Bar];
  QScrollBar* B = FBars[Bar];
  // Moving the thumb from code can trigger a slider action, which would come back through
  // BarAction as if the user had scrolled.
  QSignalBlocker Block(B);
  int Page = static_cast<int>(std::max<uint32_t>(I.nPage, 1));
  int Held = B->sliderPosition();
  // Qt's maximum is the last position and not the end of the range: 0 .. 99 with a page of 20
  // becomes 0 .. 80. A page of 0 counts as 1, which leaves the maximum at 99.
  B->setRange(I.nMin, std::max(I.nMin, static_cast<int>(int64_t(I.nMax) - Page + 1)));
  // Setting the steps repaints the bar even when they are unchanged.
  if (B->pageStep() != Page || B->singleStep() != 1) {
    B->setPageStep(Page);
    B->setSingleStep(1);
  }
  if (!B->isSliderDown())
    B->setValue(I.nPos);
  else if (B->sliderPosition() != Held)
    B->setSliderPosition(Held); // a new range re-bounds the value: the thumb stays under the mouse
}

// Turns a Qt slider action into a scroll message. One set of codes serves both bars, as
// SB_LINELEFT equals SB_LINEUP and so on; the message number tells them apart.
void TQtPeer::BarAction(int Bar, int Action) {
  QScrollBar* B = FBars[Bar];
  uintptr_t Code;
  switch (Action) {
  case QAbstractSlider::SliderSingleStepSub:
    Code = SB_LINEUP;
    break;
  case QAbstractSlider::SliderSingleStepAdd:
    Code = SB_LINEDOWN;
    break;
  case QAbstractSlider::SliderPageStepSub:
    Code = SB_PAGEUP;
    break;
  case QAbstractSlider::SliderPageStepAdd:
    Code = SB_PAGEDOWN;
    break;
  case QAbstractSlider::SliderToMinimum:
    Code = SB_TOP;
    break;
  case QAbstractSlider::SliderToMaximum:
    Code = SB_BOTTOM;
    break;
  case QAbstractSlider::SliderMove:
    Code = SB_THUMBTRACK;
    break;
  default:
    return;
  }
  TMessage M;
  M.Msg = Bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
  M.WParam = Code;
  // Qt emits the action after moving the slider position but before taking it over as the value.
  // Putting the old position back here therefore cancels Qt's own step, and the control's answer
  // decides.
  M.LParam = Code == SB_THUMBTRACK ? B->sliderPosition() : FInfo[Bar].nPos;
  // The bar moves only when the control sets a new position.
  if (Code != SB_THUMBTRACK) B->setSliderPosition(FInfo[Bar].nPos);
  Deliver(FControl, M);
}

// The end of a drag gives two messages, the final thumb position and then SB_ENDSCROLL with the
// position the control has settled on. SyncBar then takes the thumb there, which moves it back if
// the control refused the drag.
void TQtPeer::BarReleased(int Bar) {
  TMessage M;
  M.Msg = Bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
  M.WParam = SB_THUMBPOSITION;
  M.LParam = FBars[Bar]->sliderPosition();
  if (!Deliver(FControl, M)) return;
  M.WParam = SB_ENDSCROLL;
  M.LParam = FInfo[Bar].nPos;
  M.Result = 0;
  if (Deliver(FControl, M)) SyncBar(Bar);
}

// --- input ---

bool TQtPeer::Deliver(TControl* Target, TMessage& M) {
  std::shared_ptr<bool> Alive = FAlive;
  // Qt does not support exceptions passing through its event code, so those of the control's
  // handlers stop here and go to the application.
  try {
    Target->Perform(M);
  } catch (const std::exception& E) {
    Application()->HandleException(E);
  }
  return *Alive;
}

// The capturing control may belong to another window; it gets the mouse events of this one as long
// as it holds the capture.
TControl* TQtPeer::MouseTarget() const {
  TControl* Capture = GetCaptureControl();
  return Capture ? Capture : FControl;
}

// Local counts from this widget's corner, so it serves this peer's own control alone; another
// control's position has to go through the screen.
TPoint TQtPeer::ClientPosFor(TControl* Target, const QPointF& Local, const QPointF& Global) const {
  if (Target == FControl) return FromQPoint(Local.toPoint() - ClientOffset());
  return Target->ScreenToClient(FromQPoint(Global.toPoint()));
}

void TQtPeer::MouseButton(QMouseEvent& E, TButtonAction Kind) {
  TShiftState Shift = ShiftStateOf(E.modifiers().toInt(), E.buttons().toInt());
  NoteShiftState(Shift);
  NoteCursorPos(FromQPoint(E.globalPosition().toPoint()));
  TMouseButton Button = E.button() == Qt::RightButton    ? mbRight
                        : E.button() == Qt::MiddleButton ? mbMiddle
                                                         : mbLeft;
  if (E.button() != Qt::LeftButton && Button == mbLeft) return;
  // Without double clicks in its class a window sees a second button down instead.
  if (Kind == TButtonAction::DoubleClick && !(FClassStyle & CS_DBLCLKS)) Kind = TButtonAction::Down;
  TControl* Target = MouseTarget();
  TMessage Hit;
  Hit.Msg = WM_NCHITTEST;
  Hit.Pos = FromQPoint(E.globalPosition().toPoint());
  if (!Deliver(Target, Hit)) return;
  TMessage M;
  M.Msg = ButtonMessage(Kind, Button);
  M.Shift = Shift;
  M.Pos = ClientPosFor(Target, E.position(), E.globalPosition());
  if (Kind != TButtonAction::Up) Application()->HintInputMessage(M);
  Deliver(Target, M);
}

void TQtPeer::MouseMove(QMouseEvent& E) {
  TShiftState Shift = ShiftStateOf(E.modifiers().toInt(), E.buttons().toInt());
  NoteShiftState(Shift);
  NoteCursorPos(FromQPoint(E.globalPosition().toPoint()));
  Application()->HintMouseMessage(FControl, FromQPoint(E.globalPosition().toPoint()));
  TControl* Target = MouseTarget();
  TMessage Hit;
  Hit.Msg = WM_NCHITTEST;
  Hit.Pos = FromQPoint(E.globalPosition().toPoint());
  if (!Deliver(Target, Hit)) return;
  // During a capture no WM_SETCURSOR is sent, so the cursor keeps its shape while the user drags.
  if (!GetCaptureControl()) {
    SetCursorPeer(this);
    TMessage Cursor;
    Cursor.Msg = WM_SETCURSOR;
    Cursor.WParam = static_cast<uintptr_t>(HTCLIENT);
    Cursor.Pos = ClientPosFor(FControl, E.position(), E.globalPosition());
    if (!Deliver(FControl, Cursor)) return;
  }
  TMessage M;
  M.Msg = WM_MOUSEMOVE;
  M.Shift = Shift;
  M.Pos = ClientPosFor(Target, E.position(), E.globalPosition());
  Deliver(Target, M);
}

void TQtPeer::Wheel(QWheelEvent& E) {
  TShiftState Shift = ShiftStateOf(E.modifiers().toInt(), E.buttons().toInt());
  NoteShiftState(Shift);
  NoteCursorPos(FromQPoint(E.globalPosition().toPoint()));
  TControl* Target = MouseTarget();
  QPoint Delta = E.angleDelta();
  // One Qt event can carry both directions; each that is not 0 becomes its own message, vertical
  // first. Qt's unit is 120 for a usual notch, which is what WM_MOUSEWHEEL expects, so the delta
  // passes unchanged.
  for (int Axis = 0; Axis < 2; ++Axis) {
    int D = Axis == 0 ? Delta.y() : Delta.x();
    if (D == 0) continue;
    TMessage M;
    M.Msg = Axis == 0 ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
    M.LParam = D;
    M.Shift = Shift;
    M.Pos = FromQPoint(E.globalPosition().toPoint());
    if (!Deliver(Target, M)) return;
  }
}

namespace {
// The clipboard command of the keys that have one besides Ctrl+C, X and V.
uint32_t ClipboardCommandOf(uint16_t VK, TShiftState Shift) {
  bool Ctrl = Shift.Contains(ssCtrl), ShiftKey = Shift.Contains(ssShift);
  if (Shift.Contains(ssAlt) || Ctrl == ShiftKey) return 0;
  if (VK == VK_INSERT) return Ctrl ? WM_COPY : WM_PASTE;
  if (VK == VK_DELETE && ShiftKey) return WM_CUT;
  return 0;
}
} // namespace

void TQtPeer::Key(QKeyEvent& E, bool Down) {
  uint16_t VK = VirtualKeyOf(E);
  TShiftState Shift = ShiftStateOf(E.modifiers().toInt(), QApplication::mouseButtons().toInt());
  NoteShiftState(Shift);
  NoteKey(VK, Down);
  bool Alt = Shift.Contains(ssAlt);
  if (Down)
    if (uint32_t Command = ClipboardCommandOf(VK, Shift)) {
      // The command replaces the key: Shift+Delete must not also delete.
      TMessage M;
      M.Msg = Command;
      M.Shift = Shift;
      Deliver(FControl, M);
      return;
    }
  if (VK != 0) {
    TMessage M;
    M.Msg = Down ? (Alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (Alt ? WM_SYSKEYUP : WM_KEYUP);
    M.WParam = VK;
    M.LParam = (Alt ? KF_ALTDOWN : 0) | (E.isAutoRepeat() ? KF_REPEAT : 0);
    M.Shift = Shift;
    if (Down) Application()->HintInputMessage(M);
    if (!Deliver(FControl, M)) return;
  }
  if (!Down) return;
  // The characters a key makes; with Ctrl a letter makes its control code.
  std::u32string Chars;
  if (Shift.Contains(ssCtrl) && !Alt && VK >= 'A' && VK <= 'Z')
    Chars.push_back(static_cast<char32_t>(VK - 'A' + 1));
  else if (VK != VK_DELETE)
    for (char32_t C : E.text().toStdU32String())
      if (C != 0x7F) Chars.push_back(C);
  for (char32_t C : Chars) {
    TMessage M;
    M.Msg = Alt ? WM_SYSCHAR : WM_CHAR;
    M.WParam = C;
    M.Shift = Shift;
    if (!Deliver(FControl, M)) return;
  }
}

bool TQtPeer::WantsTab() {
  TMessage M;
  M.Msg = WM_GETDLGCODE;
  M.WParam = VK_TAB;
  // The result of Deliver is not needed here: M is a local and can be read even after the peer is
  // gone, and KeyEvent checks for that itself.
  Deliver(FControl, M);
  return (M.Result & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) != 0;
}

// The control whose window holds Widget (or one of Widget's parents).
TControl* OwnerControl(QWidget* Widget) {
  // The nearest peer widget decides. If its peer has gone, the answer is nullptr and the search
  // does not go on to outer windows.
  for (; Widget; Widget = Widget->parentWidget())
    if (auto* W = dynamic_cast<TPeerWidget*>(Widget)) return W->Peer ? W->Peer->Control() : nullptr;
  return nullptr;
}

void TQtPeer::KeyEvent(QKeyEvent& E, bool Down) {
  // Qt reports Shift+Tab as Key_Backtab. With Ctrl or Alt, or on release, Tab is treated as an
  // ordinary key.
  bool Tab = (E.key() == Qt::Key_Tab || E.key() == Qt::Key_Backtab) &&
             !(E.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (!Down || !Tab) {
    Key(E, Down);
    return;
  }
  // Tab moves the focus unless the control wants the key itself.
  std::shared_ptr<bool> Alive = FAlive;
  bool Wanted = WantsTab();
  if (!*Alive) return;
  if (Wanted)
    Key(E, true);
  else
    FWidget->MoveFocus(E.key() == Qt::Key_Tab && !(E.modifiers() & Qt::ShiftModifier));
}

void TQtPeer::InputMethod(QInputMethodEvent& E) {
  std::shared_ptr<bool> Alive = FAlive;
  bool Composing = !E.preeditString().isEmpty();
  // Just the change from no composition to some sends the start message. If the text being
  // composed grows from "n" to "ni", the control hears of it once.
  bool Starts = Composing && !FComposing;
  FComposing = Composing;
  if (Starts) {
    TMessage M;
    M.Msg = WM_IME_STARTCOMPOSITION;
    if (!Deliver(FControl, M)) return;
  }
  if (FContent) { // the content shows the composition; what is committed comes as chars
    // A new event without the commit string, as the content would otherwise insert the committed
    // text in addition to the characters sent below.
    QInputMethodEvent Preedit(E.preeditString(), E.attributes());
    Pass(FContent, Preedit);
    if (!*Alive) return;
  }
  for (char32_t C : E.commitString().toStdU32String()) {
    TMessage M;
    M.Msg = WM_CHAR;
    M.WParam = C;
    if (!Deliver(FControl, M)) return;
  }
}

void TQtPeer::SetContent(QWidget* Content) {
  // The old content is let go before the new one is taken: filters off, focus proxy cleared. The
  // old widget is neither hidden nor deleted here.
  for (QWidget* W : FWatched)
    if (W) W->removeEventFilter(FFilter);
  FWatched.clear();
  if (FContent) FWidget->setFocusProxy(nullptr);
  FContent = Content;
  if (!Content) return;
  if (!FFilter) FFilter = new TContentFilter(this, FWidget);
  Content->setParent(FWidget);
  // The mouse lands on the parts (a viewport, the edit of a combo box), the keys on the
  // content itself.
  FWatched.push_back(Content);
  // Parts that are windows of their own, such as a pop-up list, keep their events to themselves.
  for (QWidget* Part : Content->findChildren<QWidget*>())
    if (!Part->isWindow()) FWatched.push_back(Part);
  for (QWidget* W : FWatched) W->installEventFilter(FFilter);
  Content->setFocusPolicy((FWidget->focusPolicy() & Qt::TabFocus) ? Qt::StrongFocus
                                                                  : Qt::ClickFocus);
  // Focus given to the peer's widget now goes to the content, so SetFocus needs no special case.
  FWidget->setFocusProxy(Content);
  Relayout();
  Content->show();
}

bool TQtPeer::ContentEvent(QObject* Watched, QEvent& E) {
  if (FPassing > 0) return false;
  // Counts as an event of the peer's widget too, so that a control that destroys its window in
  // here does not delete the widget under the running event.
  TEventScope Scope(FWidget);
  switch (E.type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
    // The control hears of it; the content acts on it itself.
    if (Watched->isWidgetType())
      ContentMouse(*static_cast<QWidget*>(Watched), static_cast<QMouseEvent&>(E));
    return false;
  default:
    break;
  }
  if (Watched != FContent) return false;
  switch (E.type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
    KeyEvent(static_cast<QKeyEvent&>(E), E.type() == QEvent::KeyPress);
    // True keeps the event from the content. The control has had it as messages and can hand it on
    // through SendToContent.
    return true;
  case QEvent::InputMethod:
    InputMethod(static_cast<QInputMethodEvent&>(E));
    return true;
  case QEvent::FocusIn:
  case QEvent::FocusOut:
    // A drop-down list of the content takes the focus only for a while.
    if (static_cast<QFocusEvent&>(E).reason() != Qt::PopupFocusReason)
      Focus(E.type() == QEvent::FocusIn);
    return false;
  default:
    return false;
  }
}

void TQtPeer::ContentMouse(QWidget& Part, QMouseEvent& E) {
  // The same event as the window would have had it.
  QMouseEvent Here(E.type(), Part.mapTo(FWidget, E.position().toPoint()), E.globalPosition(),
                   E.button(), E.buttons(), E.modifiers());
  std::shared_ptr<bool> Alive = FAlive;
  ++FNativeMouse;
  if (E.type() == QEvent::MouseMove)
    MouseMove(Here);
  else
    MouseButton(Here, E.type() == QEvent::MouseButtonPress     ? TButtonAction::Down
                      : E.type() == QEvent::MouseButtonRelease ? TButtonAction::Up
                                                               : TButtonAction::DoubleClick);
  // The counter is a member, so it can be reset just while the peer exists.
  if (*Alive) --FNativeMouse;
}

bool TQtPeer::Pass(QWidget* Target, QEvent& E) {
  // The content has the mouse event the control is hearing of already.
  if (FNativeMouse > 0 && dynamic_cast<QMouseEvent*>(&E)) return false;
  // A counter and not a flag, since handling one passed event can pass another.
  ++FPassing;
  std::shared_ptr<bool> Alive = FAlive;
  bool Done = QCoreApplication::sendEvent(Target, &E);
  if (*Alive) --FPassing;
  return Done;
}

bool TContentFilter::eventFilter(QObject* Watched, QEvent* E) {
  return Peer && Peer->ContentEvent(Watched, *E);
}

void TQtPeer::Focus(bool In) {
  TMessage M;
  M.Msg = In ? WM_SETFOCUS : WM_KILLFOCUS;
  // Losing the focus tells who gets it (the window system switched already).
  if (!In) M.Object = OwnerControl(QApplication::focusWidget());
  Deliver(FControl, M);
}

void TQtPeer::Hover(bool Enter) {
  if (Enter)
    SetCursorPeer(this);
  else
    Application()->HintMouseMessage(nullptr, GetCursorPos());
  TMessage M;
  M.Msg = Enter ? CM_MOUSEENTER : CM_MOUSELEAVE;
  Deliver(FControl, M);
}

void TQtPeer::Resized() {
  QRect G = FWidget->geometry();
  if (FParent) G.translate(-FParent->ClientOffset());
  // After SetBounds the two sizes agree, so a change that came from the control is not reported
  // back to it.
  if (G.size() != QSize(FBounds.Width(), FBounds.Height())) {
    // Sized from outside (the user or the window manager).
    FBounds = Bounds(FBounds.Left, FBounds.Top, G.width(), G.height());
    FControl->UpdateBoundsFromWindow(FBounds);
  }
  Relayout();
}

void TQtPeer::Moved() {
  // Just top-level windows report a new place; a child's place comes from its control through
  // SetBounds.
  if (FParent) return;
  QPoint P = FWidget->geometry().topLeft();
  if (P == QPoint(FBounds.Left, FBounds.Top)) return;
  FBounds = Bounds(P.x(), P.y(), FBounds.Width(), FBounds.Height());
  FControl->UpdateBoundsFromWindow(FBounds);
}

void TQtPeer::Shown(bool Visible) {
  // Bars and surface are brought up to date before the control hears that it is visible.
  if (Visible) Relayout();
  TMessage M;
  M.Msg = WM_SHOWWINDOW;
  M.WParam = Visible ? 1 : 0;
  Deliver(FControl, M);
}

void TQtPeer::CloseRequested() {
  TMessage M;
  M.Msg = WM_CLOSE;
  Deliver(FControl, M);
}

void TQtPeer::SetFocus() {
  // Qt gives the keyboard focus within the active window, so the window is activated first if need
  // be.
  if (FWidget->isWindow() || !FWidget->window()->isActiveWindow())
    FWidget->window()->activateWindow();
  FWidget->setFocus(Qt::OtherFocusReason);
}

void TQtPeer::SetCursor(HCURSOR Cursor) {
  if (Cursor)
    FWidget->setCursor(QtCursor(*Cursor));
  else
    FWidget->unsetCursor();
}

bool TQtPeer::SetTimer(uintptr_t Id, uint32_t Interval) {
  // Setting a running id again replaces its timer; otherwise the old Qt timer would run on with
  // nothing pointing to it. An interval of 0 is raised to 1 ms, as Qt would fire a 0 timer on each
  // idle pass of the event loop.
  KillTimer(Id);
  int QtId =
      FWidget->startTimer(static_cast<int>(std::max<uint32_t>(Interval, 1)), Qt::PreciseTimer);
  if (QtId == 0) return false;
  FTimers[Id] = QtId;
  return true;
}

bool TQtPeer::KillTimer(uintptr_t Id) {
  auto It = FTimers.find(Id);
  if (It == FTimers.end()) return false;
  FWidget->killTimer(It->second);
  FTimers.erase(It);
  return true;
}

void TQtPeer::Timer(int QtId) {
  for (auto& [Id, Running] : FTimers)
    if (Running == QtId) {
      TMessage M;
      M.Msg = WM_TIMER;
      M.WParam = Id;
      // The handler may stop or add timers, or destroy the peer, and so make the loop's iterator
      // invalid; hence the return right after it.
      Deliver(FControl, M);
      return;
    }
}

// --- the widget's events ---

bool TPeerWidget::event(QEvent* E) {
  auto* K = E->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(E) : nullptr;
  if (K && Peer && (K->key() == Qt::Key_Tab || K->key() == Qt::Key_Backtab)) {
    // Before QWidget takes Tab for the focus chain.
    TEventScope Scope(this);
    Peer->KeyEvent(*K, true);
    return true;
  }
  return QWidget::event(E);
}

// A macro because the scope must live until the handler's end, which a helper function's local
// would not. The scope opens before the call, so that ~TQtPeer finds Depth above 0 and puts off
// deleting the widget.
#define ORVI_FORWARD(Call)                                                                         \
  TEventScope Scope(this);                                                                         \
  if (Peer) Peer->Call

void TPeerWidget::paintEvent(QPaintEvent* E) { ORVI_FORWARD(Paint(*E)); }
void TPeerWidget::mousePressEvent(QMouseEvent* E) {
  ORVI_FORWARD(MouseButton(*E, TButtonAction::Down));
}
void TPeerWidget::mouseReleaseEvent(QMouseEvent* E) {
  ORVI_FORWARD(MouseButton(*E, TButtonAction::Up));
}
void TPeerWidget::mouseDoubleClickEvent(QMouseEvent* E) {
  ORVI_FORWARD(MouseButton(*E, TButtonAction::DoubleClick));
}
void TPeerWidget::mouseMoveEvent(QMouseEvent* E) { ORVI_FORWARD(MouseMove(*E)); }
void TPeerWidget::wheelEvent(QWheelEvent* E) { ORVI_FORWARD(Wheel(*E)); }
void TPeerWidget::keyPressEvent(QKeyEvent* E) { ORVI_FORWARD(Key(*E, true)); }
void TPeerWidget::inputMethodEvent(QInputMethodEvent* E) { ORVI_FORWARD(InputMethod(*E)); }
void TPeerWidget::keyReleaseEvent(QKeyEvent* E) { ORVI_FORWARD(Key(*E, false)); }
void TPeerWidget::focusInEvent(QFocusEvent*) { ORVI_FORWARD(Focus(true)); }
void TPeerWidget::focusOutEvent(QFocusEvent*) { ORVI_FORWARD(Focus(false)); }
void TPeerWidget::enterEvent(QEnterEvent*) { ORVI_FORWARD(Hover(true)); }
void TPeerWidget::leaveEvent(QEvent*) { ORVI_FORWARD(Hover(false)); }
void TPeerWidget::resizeEvent(QResizeEvent*) { ORVI_FORWARD(Resized()); }
void TPeerWidget::moveEvent(QMoveEvent*) { ORVI_FORWARD(Moved()); }
void TPeerWidget::showEvent(QShowEvent*) { ORVI_FORWARD(Shown(true)); }
void TPeerWidget::hideEvent(QHideEvent*) { ORVI_FORWARD(Shown(false)); }
void TPeerWidget::timerEvent(QTimerEvent* E) { ORVI_FORWARD(Timer(E->timerId())); }

void TPeerWidget::closeEvent(QCloseEvent* E) {
  // The form decides (OnCloseQuery, OnClose) and hides itself.
  E->ignore();
  ORVI_FORWARD(CloseRequested());
}

#undef ORVI_FORWARD

} // namespace

TControl* ControlOfWidget(QWidget* Widget) { return OwnerControl(Widget); }

std::unique_ptr<TControlPeer> CreateQtPeer(TWinControl* Control, const TCreateParams& Params) {
  // Qt needs its application object before the first widget is made.
  EnsureQtApplication();
  auto* Parent = dynamic_cast<TQtPeer*>(Params.ParentPeer);
  if (Params.ParentPeer && !Parent)
    throw EInvalidOperation("A Qt window cannot live inside a window of another kind");
  return std::make_unique<TQtPeer>(Control, Params, Parent);
}

namespace {
// Answers nullptr for no control, for a control without a window and for a window of another kind,
// so the functions below test one pointer for the three cases.
TQtPeer* QtPeerOf(const TWinControl* Control) {
  return Control ? dynamic_cast<TQtPeer*>(Control->GetPeer()) : nullptr;
}
} // namespace

QWidget* PeerWidget(const TWinControl* Control) {
  TQtPeer* Peer = QtPeerOf(Control);
  return Peer ? Peer->Widget() : nullptr;
}

// On false the content was not taken and still belongs to the caller; on true it has become a
// child of the peer's widget, which deletes it in the end.
bool SetPeerContent(const TWinControl* Control, QWidget* Content) {
  TQtPeer* Peer = QtPeerOf(Control);
  if (!Peer) return false;
  Peer->SetContent(Content);
  return true;
}

QWidget* PeerContent(const TWinControl* Control) {
  TQtPeer* Peer = QtPeerOf(Control);
  return Peer ? Peer->Content() : nullptr;
}

bool PaintContent(const TWinControl* Control, TCanvas& Canvas) {
  QWidget* Content = PeerContent(Control);
  // False tells the caller that nothing was drawn, either for lack of content or because it has no
  // size yet.
  if (!Content || Content->size().isEmpty()) return false;
  TBitmap Picture;
  SetBitmapImage(Picture, Content->grab().toImage().convertToFormat(QImage::Format_RGB32));
  Canvas.Draw(0, 0, &Picture);
  return true;
}

bool SendToContent(const TWinControl* Control, QWidget* Target, QEvent& Event) {
  TQtPeer* Peer = QtPeerOf(Control);
  // Without a Qt peer no filter watches the widget, so the event can go to it directly.
  if (!Peer) return QCoreApplication::sendEvent(Target, &Event);
  return Peer->Pass(Target, Event);
}

} // namespace orvi
