// Dragging between two controls on a form, driven by mouse and key events as the user
// makes them: the target's say over the drop, the drop, cancelling, the threshold, drag
// objects of the application and their pictures.
#include "Probe.h"

#include "platform/controls/DragDrop.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvi::test {
namespace {

struct DragForm {
  TForm Form;
  TProbe* Source = new TProbe(&Form);
  TProbe* Target = new TProbe(&Form);
  std::vector<std::string> Log; // what the target and the source heard
  TObject* SourceSeen = nullptr;
  TObject* EndTarget = reinterpret_cast<TObject*>(1);
  TPoint DropAt{-1, -1};

  DragForm() {
    Form.SetBounds(100, 100, 500, 300);
    Source->SetParent(&Form);
    Source->SetBounds(10, 10, 200, 150);
    Target->SetParent(&Form);
    Target->SetBounds(250, 10, 200, 150);
    Form.Show();
    Application()->ProcessMessages();
    // The target takes drops in its left half only.
    Target->OnDragOver = [this](TObject*, TObject* S, int32_t X, int32_t, TDragState State,
                                bool& Accept) {
      static const char* Names[] = {"enter", "leave", "move"};
      Log.push_back(Names[State]);
      SourceSeen = S;
      Accept = X < 100;
    };
    Target->OnDragDrop = [this](TObject*, TObject* S, int32_t X, int32_t Y) {
      Log.push_back("drop");
      SourceSeen = S;
      DropAt = {X, Y};
    };
    Source->OnEndDrag = [this](TObject*, TObject* T, int32_t, int32_t) {
      Log.push_back("end");
      EndTarget = T;
    };
  }

  // A mouse event at a client point of a control, sent to the window holding the mouse
  // (the source's, which the button was pressed on).
  void Mouse(QEvent::Type Type, TControl* Over, TPoint Client, Qt::MouseButtons Held) {
    TPoint Screen = Over->ClientToScreen(Client);
    QWidget* W = PeerWidget(Source);
    QPointF Global(Screen.X, Screen.Y);
    QMouseEvent E(Type, W->mapFromGlobal(Global), Global,
                  Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Held, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &E);
  }
  void MoveTo(TControl* Over, TPoint P) { Mouse(QEvent::MouseMove, Over, P, Qt::LeftButton); }
  void ReleaseAt(TControl* Over, TPoint P) {
    Mouse(QEvent::MouseButtonRelease, Over, P, Qt::NoButton);
  }
  void PressOnSource(TPoint P) {
    Mouse(QEvent::MouseButtonPress, Source, P, Qt::LeftButton);
    NoteCursorPos(Source->ClientToScreen(P));
  }
};

Qt::CursorShape OverrideShape() {
  return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                        : Qt::BitmapCursor;
}

TEST(Drag, TheTargetUnderTheMouseDecidesAndTakesTheDrop) {
  DragForm F;
  F.PressOnSource({20, 20});
  F.Source->BeginDrag(true);
  ASSERT_TRUE(F.Source->Dragging());
  ASSERT_NE(CurrentDragObject(), nullptr);
  F.MoveTo(F.Source, {30, 30}); // over the source itself: it takes nothing
  EXPECT_TRUE(F.Log.empty());
  Qt::CursorShape Refused = OverrideShape();

  F.MoveTo(F.Target, {150, 40}); // the right half refuses
  F.MoveTo(F.Target, {40, 50});  // the left half accepts
  EXPECT_EQ(F.Log, (std::vector<std::string>{"enter", "move"}));
  EXPECT_EQ(F.SourceSeen, F.Source); // a drag the platform made shows the control
  EXPECT_NE(OverrideShape(), Refused);
  EXPECT_EQ(CurrentDragObject()->GetDragTarget(), F.Target);

  F.ReleaseAt(F.Target, {40, 50});
  EXPECT_EQ(F.Log, (std::vector<std::string>{"enter", "move", "drop", "end"}));
  EXPECT_EQ(F.DropAt, TPoint(40, 50));
  EXPECT_EQ(F.EndTarget, F.Target);
  EXPECT_FALSE(F.Source->Dragging());
  EXPECT_EQ(CurrentDragObject(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The release was the drag's: the source heard no button going up.
  for (const MouseCall& M : F.Source->Mouse) EXPECT_NE(M.What, "up");
}

TEST(Drag, ARefusedPlaceOrEscapeEndsWithoutADrop) {
  struct Case {
    const char* Name;
    bool Escape;
  };
  for (Case C : {Case{"release where refused", false}, Case{"escape", true}}) {
    SCOPED_TRACE(C.Name);
    DragForm F;
    F.PressOnSource({20, 20});
    F.Source->BeginDrag(true);
    F.MoveTo(F.Target, {150, 40});
    if (C.Escape) {
      QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(PeerWidget(F.Source), &Esc);
    } else {
      F.ReleaseAt(F.Target, {150, 40});
    }
    EXPECT_EQ(F.Log, (std::vector<std::string>{"enter", "leave", "end"}));
    EXPECT_EQ(F.EndTarget, nullptr);
    EXPECT_FALSE(F.Source->Dragging());
  }
}

TEST(Drag, ADragThatIsNotImmediateWaitsForTheThreshold) {
  DragForm F;
  int Starts = 0;
  F.Source->OnStartDrag = [&](TObject*, TDragObject*&) { ++Starts; };
  F.PressOnSource({20, 20});
  F.Source->BeginDrag(false, 5);
  F.MoveTo(F.Source, {22, 21}); // not far enough: still the source's own move
  EXPECT_EQ(Starts, 0);
  EXPECT_EQ(CurrentDragObject(), nullptr);
  EXPECT_EQ(F.Source->Mouse.back().What, "move");
  F.ReleaseAt(F.Source, {22, 21}); // an ordinary click
  EXPECT_EQ(F.Source->Mouse.back().What, "up");
  EXPECT_FALSE(F.Source->Dragging());

  F.PressOnSource({20, 20});
  F.Source->BeginDrag(false, 5);
  F.MoveTo(F.Source, {26, 20});
  EXPECT_EQ(Starts, 1);
  EXPECT_NE(CurrentDragObject(), nullptr);
  F.ReleaseAt(F.Source, {26, 20});
  EXPECT_FALSE(F.Source->Dragging());
}

// An application's drag object with a picture, counting its frees.
class TPictureDrag : public TDragControlObjectEx {
public:
  TPictureDrag(TControl* C, int& Freed) : TDragControlObjectEx(C), FFreed(Freed) {}
  ~TPictureDrag() override { ++FFreed; }
  TDragImageList* GetDragImages() override {
    if (!FImages) {
      FImages = std::make_unique<TDragImageList>(30, 12);
      TBitmap Picture(30, 12);
      Picture.GetCanvas()->GetBrush()->SetColor(clRed);
      Picture.GetCanvas()->FillRect(TRect(0, 0, 30, 12));
      FImages->Add(Picture);
    }
    return FImages.get();
  }

private:
  int& FFreed;
  std::unique_ptr<TDragImageList> FImages;
};

TEST(Drag, AnApplicationsObjectIsTheSourceCarriesItsPictureAndIsFreed) {
  DragForm F;
  int Freed = 0;
  TDragObject* Made = nullptr;
  F.Source->OnStartDrag = [&](TObject*, TDragObject*& Object) {
    Made = new TPictureDrag(F.Source, Freed);
    Object = Made;
  };
  F.PressOnSource({20, 20});
  F.Source->BeginDrag(true);
  F.MoveTo(F.Target, {40, 50});
  EXPECT_EQ(F.SourceSeen, Made);
  QLabel* Picture = nullptr;
  for (QWidget* W : QApplication::topLevelWidgets())
    if (auto* L = qobject_cast<QLabel*>(W); L && L->isVisible()) Picture = L;
  ASSERT_NE(Picture, nullptr);
  EXPECT_EQ(Picture->size(), QSize(30, 12));
  EXPECT_EQ(Picture->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
  F.ReleaseAt(F.Target, {40, 50});
  EXPECT_EQ(F.SourceSeen, Made);
  EXPECT_EQ(Freed, 1);
}

TEST(Drag, ASourceFreedDuringTheDragEndsIt) {
  DragForm F;
  F.PressOnSource({20, 20});
  F.Source->BeginDrag(true);
  F.MoveTo(F.Target, {40, 50});
  QWidget* Target = PeerWidget(F.Target);
  delete F.Source;
  EXPECT_EQ(CurrentDragObject(), nullptr);
  QPointF At(60, 60);
  QMouseEvent Up(QEvent::MouseButtonRelease, At, Target->mapToGlobal(At), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Target, &Up); // reaches the target as an ordinary release
  EXPECT_EQ(F.Target->Mouse.back().What, "up");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace orvi::test
