// The application on Qt: the event loop, the screen and timers of a widget application,
// and the Qt peers of every kind of window.
#include "platform/controls/ApplicationBackend.h"

#include "platform/controls/ControlsQt.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/GraphicsQt.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>

namespace orvi {

namespace {
QCoreApplication* MakeWidgetApplication(int& Argc, char** Argv) {
  return new QApplication(Argc, Argv);
}

// Loading the controls turns the application that the drawing classes make into one
// that can show widgets, before anything has made one.
const bool WidgetApplicationRegistered = (SetQtApplicationMaker(MakeWidgetApplication), true);

class TQtTimerPeer : public TTimerPeer {
public:
  TQtTimerPeer(std::function<void()> OnTimeout, TTimerFlags Flags) {
    FTimer.setSingleShot(Flags.Contains(tfSingleShot));
    if (Flags.Contains(tfPrecise)) FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, std::move(OnTimeout));
  }
  void Start(uint32_t Interval) override { FTimer.start(static_cast<int>(Interval)); }
  void Stop() override { FTimer.stop(); }

private:
  QTimer FTimer;
};

class TQtApplicationBackend : public TApplicationBackend {
public:
  void ProcessMessages() override {
    EnsureQtApplication();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Windows given up inside their own event handlers go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void HandleMessage(int32_t TimeoutMs) override {
    EnsureQtApplication();
    // The timer guarantees that the wait ends.
    QTimer WakeUp;
    WakeUp.setSingleShot(true);
    WakeUp.start(TimeoutMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    ProcessMessages();
  }

  void Run() override {
    EnsureQtApplication();
    QApplication::exec();
  }

  void Terminate() override {
    if (QCoreApplication::instance()) QCoreApplication::quit();
  }

  void Post(std::function<void()> Proc) override {
    EnsureQtApplication();
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Proc), Qt::QueuedConnection);
  }

  TPoint ScreenSize() override {
    EnsureQtApplication();
    QScreen* S = QGuiApplication::primaryScreen();
    return S ? TPoint{S->geometry().width(), S->geometry().height()} : TPoint{};
  }

  std::unique_ptr<TTimerPeer> CreateTimer(std::function<void()> OnTimeout,
                                          TTimerFlags Flags) override {
    EnsureQtApplication();
    return std::make_unique<TQtTimerPeer>(std::move(OnTimeout), Flags);
  }

  TPeerFactory PeerFactory() override {
    return {CreateQtPeer, CreateQtEditPeer, CreateQtComboPeer, CreateQtListPeer, CreateQtMenuPeer};
  }
};
} // namespace

TApplicationBackend& ApplicationBackend() {
  static TQtApplicationBackend Backend;
  return Backend;
}

} // namespace orvi
