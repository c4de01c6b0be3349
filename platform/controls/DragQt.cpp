// Following the mouse while a control is dragged. An application-wide event filter
// takes the mouse and the keys for the drag, a frameless window carries the drag
// picture, and the cursor says whether the control under the mouse takes the drop.
#include "platform/controls/ControlsQt.h"
#include "platform/controls/DragDrop.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/GraphicsQt.h"
#include "platform/rtl/ScopeGuard.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <cstdlib>
#include <memory>

namespace orvi {

class TDragTracker : public QObject {
public:
  // Made on the first drag; it lives as long as the application.
  static TDragTracker& Instance() {
    if (!Existing) Existing = new TDragTracker;
    return *Existing;
  }
  static TDragTracker* Existing;

  void Start(TControl* Source, bool Immediate, int32_t Threshold);
  void End(bool Drop);
  bool IsSource(const TControl* Control) const { return Control && FSource == Control; }
  void Forget(const TControl* Control);
  TDragObject* Object() const { return FStarted ? FObject : nullptr; }

protected:
  bool eventFilter(QObject* Watched, QEvent* E) override;

private:
  TControl* FSource = nullptr;
  TDragObject* FObject = nullptr;
  bool FStarted = false;        // past the threshold
  bool FSourceIsControl = false; // the platform made the object: targets see the control
  TPoint FStart;
  int32_t FThreshold = 0;
  TControl* FTarget = nullptr;
  bool FAccepted = false;
  std::unique_ptr<QLabel> FImage;
  TPoint FHotSpot;
  bool FCursorSet = false;

  void Begin();
  void MoveTo(TPoint P);
  TObject* SourceArg() const {
    return FSourceIsControl ? static_cast<TObject*>(FSource) : static_cast<TObject*>(FObject);
  }
  TControl* TargetAt(TPoint P) const;
  void ShowImage();
  void SetCursorShape(TCursor Shape);
  // Stops following the mouse without a word to anyone.
  void Reset();
  // A handler's failure is reported, as for any input, and does not leave a drag behind.
  template <class F> void Guarded(F&& Call);
};

TDragTracker* TDragTracker::Existing = nullptr;

namespace {
TPoint GlobalPos(QEvent* E) {
  QPoint P = static_cast<QSinglePointEvent*>(E)->globalPosition().toPoint();
  return {P.x(), P.y()};
}
} // namespace

template <class F> void TDragTracker::Guarded(F&& Call) {
  try {
    Call();
  } catch (const std::exception& Error) {
    Reset();
    Application()->HandleException(Error);
  }
}

void TDragTracker::Start(TControl* Source, bool Immediate, int32_t Threshold) {
  if (FSource) return; // one drag at a time
  FSource = Source;
  FStart = GetCursorPos();
  FThreshold = Threshold;
  qApp->installEventFilter(this);
  if (Immediate) {
    TUndoUnlessDismissed Undo([this] { Reset(); });
    Begin();
    Undo.Dismiss();
    MoveTo(FStart);
  }
}

void TDragTracker::Begin() {
  // The drag takes the mouse from here: the source's own gesture is over.
  if (GetCaptureControl() == FSource) ReleaseCapture();
  TDragObject* Made = nullptr;
  FSource->DoStartDrag(Made);
  FSourceIsControl = Made == nullptr;
  FObject = Made ? Made : new TDragControlObjectEx(FSource);
  FStarted = true;
  ShowImage();
}

void TDragTracker::ShowImage() {
  TDragImageList* Images = FObject->GetDragImages();
  if (!Images || Images->GetCount() == 0) return;
  FImage = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                 Qt::WindowTransparentForInput);
  FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  FImage->setAttribute(Qt::WA_ShowWithoutActivating);
  FImage->setPixmap(QPixmap::fromImage(BitmapImage(*Images->GetImage(0))));
  FImage->resize(Images->GetWidth(), Images->GetHeight());
  FHotSpot = Images->GetHotSpot();
}

TControl* TDragTracker::TargetAt(TPoint P) const {
  QPoint At(P.X, P.Y);
  QWidget* W = QApplication::widgetAt(At);
  if (W && W->window() != FImage.get()) return ControlOfWidget(W);
  // The window system found the picture (or nothing beneath it): look through the
  // windows under the picture, the active one first.
  QWidgetList Windows = QApplication::topLevelWidgets();
  if (QWidget* Active = QApplication::activeWindow()) Windows.prepend(Active);
  for (QWidget* Window : Windows) {
    if (Window == FImage.get() || !Window->isVisible() || !Window->geometry().contains(At))
      continue;
    QWidget* Child = Window->childAt(Window->mapFromGlobal(At));
    return ControlOfWidget(Child ? Child : Window);
  }
  return nullptr;
}

void TDragTracker::MoveTo(TPoint P) {
  NoteCursorPos(P);
  if (FImage) {
    FImage->move(P.X - FHotSpot.X, P.Y - FHotSpot.Y);
    if (!FImage->isVisible()) FImage->show();
  }
  TControl* Target = TargetAt(P);
  if (Target != FTarget && FTarget) {
    bool Ignored = false;
    TPoint L = FTarget->ScreenToClient(P);
    FTarget->DragOver(SourceArg(), L.X, L.Y, dsDragLeave, Ignored);
    if (!FObject) return; // a handler ended the drag
  }
  TDragState State = Target == FTarget ? dsDragMove : dsDragEnter;
  FTarget = Target;
  FAccepted = false;
  TPoint L = FTarget ? FTarget->ScreenToClient(P) : P;
  if (FTarget) FTarget->DragOver(SourceArg(), L.X, L.Y, State, FAccepted);
  if (!FObject) return; // a handler ended the drag
  FObject->FDragPos = P;
  FObject->FDragTarget = FTarget;
  SetCursorShape(FObject->GetDragCursor(FAccepted, L.X, L.Y));
}

void TDragTracker::SetCursorShape(TCursor Shape) {
  HCURSOR Cursor = Screen()->GetCursors(Shape);
  if (!Cursor) return;
  if (FCursorSet) {
    QApplication::changeOverrideCursor(QtCursor(*Cursor));
  } else {
    QApplication::setOverrideCursor(QtCursor(*Cursor));
    FCursorSet = true;
  }
}

void TDragTracker::End(bool Drop) {
  if (!FSource) return;
  if (!FStarted) {
    Reset();
    return;
  }
  // Everything is taken off the tracker first: the handlers may start the next drag.
  TControl* Source = FSource;
  TControl* Target = FTarget;
  TObject* SourceArgument = SourceArg();
  std::unique_ptr<TDragObject> Owned(FObject->AutoFree() ? FObject : nullptr);
  TDragObject* Object = FObject;
  bool Accepted = Drop && Target && FAccepted;
  TPoint P = GetCursorPos();
  FObject = nullptr;
  Reset();
  TPoint L = Target ? Target->ScreenToClient(P) : P;
  Object->FDropped = Accepted;
  Object->FCancelling = !Drop;
  if (Target && !Accepted) {
    bool Ignored = false;
    Target->DragOver(SourceArgument, L.X, L.Y, dsDragLeave, Ignored);
  }
  if (Accepted) Target->DragDrop(SourceArgument, L.X, L.Y);
  Source->DoEndDrag(Accepted ? Target : nullptr, L.X, L.Y);
  Object->Finished(Accepted ? Target : nullptr, L.X, L.Y, Accepted);
}

void TDragTracker::Reset() {
  qApp->removeEventFilter(this);
  if (FCursorSet) QApplication::restoreOverrideCursor();
  FCursorSet = false;
  FImage.reset();
  if (FObject && FObject->AutoFree()) delete FObject;
  FSource = nullptr;
  FObject = nullptr;
  FTarget = nullptr;
  FStarted = false;
  FAccepted = false;
}

void TDragTracker::Forget(const TControl* Control) {
  if (!FSource) return;
  if (Control == FSource) {
    Reset();
  } else if (Control == FTarget) {
    FTarget = nullptr;
    FAccepted = false;
    if (FObject) FObject->FDragTarget = nullptr;
  }
}

bool TDragTracker::eventFilter(QObject* Watched, QEvent* E) {
  if (!FSource || !Watched->isWidgetType()) return false;
  switch (E->type()) {
  case QEvent::MouseMove: {
    TPoint P = GlobalPos(E);
    if (!FStarted) {
      if (std::abs(P.X - FStart.X) < FThreshold && std::abs(P.Y - FStart.Y) < FThreshold)
        return false;
      Guarded([&] { Begin(); });
      if (!FStarted) return true;
    }
    Guarded([&] { MoveTo(P); });
    return true;
  }
  case QEvent::MouseButtonRelease:
    if (!FStarted) { // released before the drag began: an ordinary click
      Reset();
      return false;
    }
    NoteCursorPos(GlobalPos(E));
    Guarded([&] { End(true); });
    return true;
  case QEvent::KeyPress:
    if (!FStarted) return false;
    if (static_cast<QKeyEvent*>(E)->key() == Qt::Key_Escape) Guarded([&] { End(false); });
    return true;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::Wheel:
  case QEvent::KeyRelease:
  case QEvent::ShortcutOverride:
    return FStarted; // the drag has the input
  default:
    return false;
  }
}

void StartDragTracking(TControl* Source, bool Immediate, int32_t Threshold) {
  TDragTracker::Instance().Start(Source, Immediate, Threshold);
}
void EndDragTracking(bool Drop) { TDragTracker::Instance().End(Drop); }
bool IsDragSource(const TControl* Control) {
  return TDragTracker::Existing && TDragTracker::Existing->IsSource(Control);
}
void ForgetDragControl(const TControl* Control) {
  if (TDragTracker::Existing) TDragTracker::Existing->Forget(Control);
}
TDragObject* CurrentDragObject() {
  return TDragTracker::Existing ? TDragTracker::Existing->Object() : nullptr;
}

} // namespace orvi
