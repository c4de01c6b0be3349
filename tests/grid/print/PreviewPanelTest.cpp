// The preview panel in a shown window under real mouse, wheel and key events: the page's
// place and picture, hit testing of its lines, dragging them into the grid, zoom and
// page turning.
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnctrls.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace orvi;

namespace {

// An A4 grid printer report (half-inch margins: 48 pixels at 96 dpi) of a grid of 6
// columns of 70 pixels and 120 rows of 20 (three pages), in a panel whose client area
// is ClientW x ClientH.
struct PreviewForm {
  TForm Form;
  TOrviGrid Grid;
  TOrviGridPrinter Printer;
  // Created with Form as its owner, so nothing here deletes it.
  TOrviPreviewPanel* Panel;
  // Changes counts the panel's OnChange calls and Builds the report builds, both from the end of
  // the set-up onwards.
  int Changes = 0;
  int Builds = 0;
  std::vector<int32_t> BegunPages;

  explicit PreviewForm(int32_t ClientW = 800, int32_t ClientH = 600)
      : Panel(new TOrviPreviewPanel(&Form)) {
    Grid.SetColCount(6);
    Grid.SetRowCount(120);
    Grid.SetDefaultColWidth(70);
    Grid.SetDefaultRowHeight(20);
    // A narrow column for the test that drags an edge further left than the column is wide.
    Grid.SetColWidths(2, 20);
    Printer.SetGrid(&Grid);
    // Built before the handlers are attached, so the first build is not counted and Builds stays 0
    // until a drop causes another.
    Printer.BuildReport();
    Printer.OnBeforeBuildReport = [this](TObject*, TQdPrintReport*) { ++Builds; };
    Printer.OnBeginPage = [this](TObject*, TQdPrintReport*, int32_t I) { BegunPages.push_back(I); };
    // The form is 80 pixels larger each way, which leaves the panel room to grow by its frame and
    // bars when its client size is set.
    Form.SetBounds(50, 50, ClientW + 80, ClientH + 80);
    Panel->SetParent(&Form);
    Panel->SetBounds(10, 10, ClientW, ClientH);
    Form.Show();
    // Lets the window be laid out before its client size is read below.
    Application()->ProcessMessages();
    Printer.GetPrinter()->SetWindowHandle(&Grid);
    Panel->SetPrinter(Printer.GetPrinter());
    Panel->SetReport(Printer.GetReport());
    // The bars take their room once the window is laid out.
    for (int I = 0; I < 3 && (Panel->ClientWidth() != ClientW || Panel->ClientHeight() != ClientH);
         ++I) {
      // Setting the client size can change what the bars take up, so it is repeated up to three
      // times and stops once both sizes fit. Tests that rely on exact sizes check them again.
      Panel->SetClientWidth(ClientW);
      Panel->SetClientHeight(ClientH);
      Application()->ProcessMessages();
    }
    // The margins depend on the client size, so the page is centred after that has settled.
    Panel->CenterPage();
    Panel->SetPageIndex(0);
    // Attached last, and the page list is emptied after it, so that a test sees only what its own
    // actions cause.
    Panel->OnChange = [this](TObject*) { ++Changes; };
    BegunPages.clear();
    Application()->ProcessMessages();
  }

  TQdPrintReport& Report() { return *Printer.GetReport(); }
  TQdPageLayout& Layout() { return *Report().GetPageLayout(); }
  TQdPrintPage& Page() { return *Panel->GetCurPage(); }
  // Page pixels to client pixels and back.
  TPoint Client(TPoint P) const {
    // Adds the margin round the page and takes off the scroll position. With margins of 20 and
    // nothing scrolled, page point (48, 100) is client point (68, 120); scrolled down by 50 it is
    // (68, 70).
    return {P.X + Panel->GetHorzMargin() - Panel->GetLeftPos(),
            P.Y + Panel->GetVertMargin() - Panel->GetTopPos()};
  }
  // Scrolls so that page row Y is in the middle of the client area.
  void Show(int32_t Y) { Panel->SetTopPos(Y + Panel->GetVertMargin() - Panel->ClientHeight() / 2); }

  QWidget* Widget() const { return PeerWidget(Panel); }
  QPointF At(TPoint ClientP) const {
    // Goes through screen coordinates because the client area need not start at the widget's
    // corner: a frame shifts it.
    TPoint Screen = Panel->ClientToScreen(ClientP);
    QPoint Origin = Widget()->mapToGlobal(QPoint(0, 0));
    return QPointF(Screen.X - Origin.x(), Screen.Y - Origin.y());
  }
  // Button is the button that changed and Held those down after the event. A move therefore passes
  // NoButton for Button, and a release passes NoButton for Held. The event is handled before the
  // call returns.
  void Mouse(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, TPoint ClientP,
             Qt::KeyboardModifiers Mods = Qt::NoModifier) const {
    QPointF P = At(ClientP);
    QMouseEvent E(Type, P, Widget()->mapToGlobal(P), Button, Held, Mods);
    QCoreApplication::sendEvent(Widget(), &E);
  }
  // A drag from one page point to another, in client pixels of the page's place now.
  void Drag(TPoint From, TPoint To) {
    // The pointer jumps to the target in a single move. Each point is converted as its event is
    // sent, so a scroll caused by the press would be taken into account.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Client(From));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Client(To));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Client(To));
  }
  void Hover(TPoint PagePoint) const {
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Client(PagePoint));
  }
  // A Delta of 120 is one notch. Positive values turn the wheel up, negative ones scroll the page
  // down.
  void Wheel(int Delta, TPoint ClientP, Qt::KeyboardModifiers Mods = Qt::NoModifier) const {
    QPointF P = At(ClientP);
    QWheelEvent E(P, Widget()->mapToGlobal(P), QPoint(), QPoint(0, Delta), Qt::NoButton, Mods,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Widget(), &E);
  }
  void Key(int K, Qt::KeyboardModifiers Mods = Qt::NoModifier) const {
    QKeyEvent Down(QEvent::KeyPress, K, Mods);
    QCoreApplication::sendEvent(Widget(), &Down);
    QKeyEvent Up(QEvent::KeyRelease, K, Mods);
    QCoreApplication::sendEvent(Widget(), &Up);
  }
  // Keys reach the page turning and zoom only with the focus, so the window is made active first.
  void Focus() const {
    Widget()->activateWindow();
    QApplication::setActiveWindow(Widget()->window());
    Panel->SetFocus();
    Application()->ProcessMessages();
  }

  QScrollBar* Bar(Qt::Orientation O) const {
    // Looks at direct children only, which leaves out bars nested deeper. The result is null when
    // the panel has no such bar, so callers check it.
    for (QScrollBar* B : Widget()->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
      if (B->orientation() == O) return B;
    return nullptr;
  }
  // What the window shows now, its client area at client coordinates.
  QImage Screen() const {
    // Grabs the whole widget and cuts out the client area, so a pixel of the image has the same
    // coordinates as Client returns. Unlike Picture it shows the widget itself, including a line
    // being dragged.
    QImage Whole = Widget()->grab().toImage();
    QPointF Origin = At({0, 0});
    return Whole.copy(int(Origin.x()), int(Origin.y()), Panel->ClientWidth(),
                      Panel->ClientHeight());
  }
  // The panel's client area as painted.
  std::unique_ptr<TBitmap> Picture() {
    // Handles waiting events first, so that a pending layout change is not missed in the bitmap.
    Application()->ProcessMessages();
    auto B = std::make_unique<TBitmap>(Panel->ClientWidth(), Panel->ClientHeight());
    Panel->PaintTo(B->GetCanvas(), 0, 0);
    return B;
  }
  // Page edges of the columns and rows, from the page's grid origin.
  std::vector<int32_t> ColEdges() {
    std::vector<int32_t> E{Layout().GetClientRect().Left + Page().GetGridOffsetX()};
    for (int32_t I = 0; I < Page().Cols().Count(); ++I)
      E.push_back(E.back() + Page().Cols().GetItem(I));
    return E;
  }
  // Built like the column edges, from the top of the client rectangle downwards.
  std::vector<int32_t> RowEdges() {
    std::vector<int32_t> E{Layout().GetClientRect().Top + Page().GetGridOffsetY()};
    for (int32_t I = 0; I < Page().Rows().Count(); ++I)
      E.push_back(E.back() + Page().Rows().GetItem(I));
    return E;
  }
  // The page column showing grid column Col.
  int32_t PageCol(int32_t Col) {
    // A page column and a grid column have separate numbers, joined by GetReportSizeIndex. The
    // result is -1 when the page does not show Col.
    for (int32_t I = 0; I < Page().Cols().Count(); ++I)
      if (Page().Cols().GetReportSizeIndex(I) == Col) return I;
    return -1;
  }
};

// The expected pixels in these tests are worked out for a 96 dpi screen. The failed assertion in
// SetUp keeps a test body from running at another resolution.
struct PreviewPanel : ::testing::Test {
  void SetUp() override {
    int32_t X = 0, Y = 0;
    QdGetScreenPixelsPerInch(X, Y);
    ASSERT_EQ(X, 96);
  }
  // A test's handler refers to its local variables, so it must not outlive the test.
  void TearDown() override { Application()->OnException = nullptr; }
};

// ---- the page's place

TEST_F(PreviewPanel, AnA4PageGetsTwentyPixelsRoundItAndFitToWindowScalesAndCentresIt) {
  PreviewForm F;
  // The margins below follow from this client size, so there is no point in going on without it.
  ASSERT_EQ(F.Panel->ClientWidth(), 800);
  ASSERT_EQ(F.Panel->ClientHeight(), 600);
  // The printer's A4 is 210 x 297 mm.
  EXPECT_EQ(F.Panel->GetPageWidth(), 794);
  EXPECT_EQ(F.Panel->GetPageHeight(), 1123);
  // Centring would leave (800 - 794) / 2 = 3 pixels, which is below the minimum of 20.
  EXPECT_EQ(F.Panel->GetHorzMargin(), 20);
  EXPECT_EQ(F.Panel->GetVertMargin(), 20);

  F.Panel->SetFitToWindow(true);
  // (600 - 40) / 1123 is the smaller scale: 96 x 0.4987 rounds to 48 pixels per inch.
  EXPECT_EQ(F.Report().GetPixelsPerInch(), TSize(48, 48));
  // 210 mm at 48 dpi is 396.85 pixels and 297 mm is 561.26, rounded to 397 and 561.
  EXPECT_EQ(F.Panel->GetPageWidth(), 397);
  EXPECT_EQ(F.Panel->GetPageHeight(), 561);
  EXPECT_EQ(F.Panel->GetHorzMargin(), (800 - 397) / 2);
  // Here the margin is 19. The minimum of 20 does not hold while fitting, because the rounded
  // scale may leave the page slightly larger than the room planned for it.
  EXPECT_EQ(F.Panel->GetVertMargin(), (600 - 561) / 2);
  EXPECT_EQ(F.Panel->GetLeftPos(), 0);
  EXPECT_EQ(F.Panel->GetTopPos(), 0);

  F.Panel->SetFitToWindow(false);
  EXPECT_EQ(F.Report().GetPixelsPerInch(), TSize(96, 96));
  EXPECT_EQ(F.Panel->GetHorzMargin(), 20);
  EXPECT_EQ(F.Panel->GetVertMargin(), 20);
}

TEST_F(PreviewPanel, FitToWindowInATinyClientKeepsOnePixelPerInch) {
  // Sizes below the 40 pixels of border make the room for the page negative, 39 - 40 = -1, so the
  // scale has to be held at 1 pixel per inch instead of reaching zero or less.
  for (int32_t Size : {39, 30, 10}) {
    PreviewForm F(Size, Size);
    F.Panel->SetFitToWindow(true);
    EXPECT_EQ(F.Report().GetPixelsPerInch(), TSize(1, 1)) << Size;
    EXPECT_GT(F.Panel->GetPageWidth(), 0) << Size;
    F.Picture(); // paints without dividing by zero
  }
}

// ---- the picture

TEST_F(PreviewPanel, PaintsThePageItsShadowAndItsGuidesWhereTheGeometryPutsThem) {
  for (bool Fit : {false, true}) {
    SCOPED_TRACE(Fit ? "fit to window" : "96 dpi");
    // Wide enough for the whole page width at 96 dpi.
    PreviewForm F(900, 700);
    F.Panel->SetFitToWindow(Fit);
    std::unique_ptr<TBitmap> Shot = F.Picture();
    TBitmap& B = *Shot;
    const int32_t PW = F.Panel->GetPageWidth(), PH = F.Panel->GetPageHeight();
    const TColor Back = ColorToRGB(clBtnShadow), Page = ColorToRGB(clWindow);
    // Reads the picture by page coordinates, so the same checks serve both scales.
    auto At = [&](int32_t X, int32_t Y) {
      TPoint C = F.Client({X, Y});
      return B.GetPixel(C.X, C.Y);
    };
    const int32_t L = F.Layout().GetMarginPos(msLeft), R = F.Layout().GetMarginPos(msRight);
    const int32_t T = F.Layout().GetMarginPos(msTop), H = F.Layout().GetMarginPos(msHeader);
    // Background left of the page, the outline, the page inside.
    EXPECT_EQ(At(-5, PH / 2), Back);
    EXPECT_EQ(At(-1, PH / 2), clBlack);
    // Chosen between the lines: halfway to the left margin and just below the middle of the top
    // margin and header lines. At 96 dpi that is (24, 73).
    EXPECT_EQ(At(L / 2, (T + H) / 2 + 1), Page);
    // The right strip starts 3 pixels down, the bottom one 3 pixels in.
    EXPECT_EQ(At(PW + 2, 0), Back);
    // Together with the samples round it, this places the right strip up to 3 pixels beyond the
    // page, with plain background from the fourth on.
    EXPECT_EQ(At(PW + 2, 2), clBlack);
    EXPECT_EQ(At(PW + 3, PH / 2), clBlack);
    EXPECT_EQ(At(PW + 4, PH / 2), Back);
    // At 96 dpi the page is taller than the client area and its lower edge lies outside the
    // picture, so the bottom strip is sampled only when the page is fitted.
    if (PH + 3 < F.Panel->ClientHeight()) {
      EXPECT_EQ(At(1, PH + 2), Back);
      EXPECT_EQ(At(2, PH + 2), clBlack);
    }
    // Dotted guides: every second pixel of the left margin line, with a marker at the top.
    const TColor Guide = ColorToRGB(clBtnShadow);
    // Rows 20 and 21 are neighbours, so one must show the dot and the other the gap. A solid line
    // would fail the second check.
    EXPECT_EQ(At(L, 20), Guide);
    EXPECT_EQ(At(L, 21), Page);
    EXPECT_EQ(At(L - 2, 3), clBlack);
    EXPECT_EQ(At(R + 1, 3), clBlack);
    EXPECT_EQ(At(30, T), Guide);
    EXPECT_EQ(At(3, T), clBlack);
    // Column markers at the page's top edge over the column edges.
    std::vector<int32_t> Cols = F.ColEdges();
    // Starts at 1 to skip the left side of the grid; the edges from there on each close a column.
    for (size_t I = 1; I < Cols.size(); ++I) {
      // The renderer places edges from unrounded sizes: within a pixel of the sum.
      EXPECT_EQ(At(Cols[I], 2), clBlack) << I;
      EXPECT_TRUE(At(Cols[I] - 1, 8) == clBlack || At(Cols[I], 8) == clBlack ||
                  At(Cols[I] + 1, 8) == clBlack)
          << I;
      // Row 12 is below the marker, which must not run on down the page.
      EXPECT_EQ(At(Cols[I], 12), Page) << I;
    }
  }
}

// ---- hit testing

TEST_F(PreviewPanel, LinesAreHitWithinThreePixelsAndShowTheSplitCursor) {
  PreviewForm F;
  const TQdPageLayout& Lay = F.Layout();
  const int32_t L = Lay.GetMarginPos(msLeft), R = Lay.GetMarginPos(msRight);
  const int32_t T = Lay.GetMarginPos(msTop), H = Lay.GetMarginPos(msHeader);
  const int32_t Ft = Lay.GetMarginPos(msFooter), B = Lay.GetMarginPos(msBottom);
  std::vector<int32_t> Cols = F.ColEdges(), Rows = F.RowEdges();
  // Vertical lines are probed in the middle of row 3, horizontal ones between the left
  // margin and the grid.
  const int32_t MidY = Rows[3] + 10, MidX = L + 12;
  const int32_t C = 3, Rw = 5; // interior column and row edges (after page col 2, row 4)
  ASSERT_GT(Cols[0], L + 20);
  struct Case {
    const char* Name;
    TPoint P;
    TQdPreivewHitTest Kind;
    // For a size line this is the page column or row that ends there, so edge 3 gives index 2. For
    // a margin line it is the side.
    int32_t Index;
  } Cases[] = {
      {"left margin", {L, MidY}, htMarginLine, msLeft},
      {"left margin - 3", {L - 3, MidY}, htMarginLine, msLeft},
      {"left margin - 4", {L - 4, MidY}, htNone, 0},
      {"left margin + 1", {L + 1, MidY}, htNone, 0},
      {"column edge", {Cols[C], MidY}, htColLine, C - 1},
      {"column edge - 3", {Cols[C] - 3, MidY}, htColLine, C - 1},
      {"column edge - 4", {Cols[C] - 4, MidY}, htNone, 0},
      {"column edge + 3", {Cols[C] + 3, MidY}, htColLine, C - 1},
      {"column edge + 4", {Cols[C] + 4, MidY}, htNone, 0},
      {"right margin", {R, MidY}, htMarginLine, msRight},
      {"right margin - 3", {R - 3, MidY}, htMarginLine, msRight},
      {"right margin + 3", {R + 3, MidY}, htMarginLine, msRight},
      {"right margin - 4", {R - 4, MidY}, htNone, 0},
      {"right margin + 4", {R + 4, MidY}, htNone, 0},
      {"top margin", {MidX, T}, htMarginLine, msTop},
      {"top margin - 3", {MidX, T - 3}, htMarginLine, msTop},
      {"top margin - 4", {MidX, T - 4}, htNone, 0},
      {"top margin + 3", {MidX, T + 3}, htMarginLine, msTop},
      {"top margin + 4", {MidX, T + 4}, htNone, 0},
      {"header line", {MidX, H}, htMarginLine, msHeader},
      {"header line - 2", {MidX, H - 2}, htMarginLine, msHeader},
      {"header line - 3", {MidX, H - 3}, htNone, 0},
      {"header line + 1", {MidX, H + 1}, htNone, 0},
      {"row edge", {MidX, Rows[Rw]}, htRowLine, Rw - 1},
      {"row edge - 3", {MidX, Rows[Rw] - 3}, htRowLine, Rw - 1},
      {"row edge - 4", {MidX, Rows[Rw] - 4}, htNone, 0},
      {"row edge + 3", {MidX, Rows[Rw] + 3}, htRowLine, Rw - 1},
      {"row edge + 4", {MidX, Rows[Rw] + 4}, htNone, 0},
      {"footer line", {MidX, Ft}, htMarginLine, msFooter},
      {"footer line - 2", {MidX, Ft - 2}, htMarginLine, msFooter},
      {"footer line + 3", {MidX, Ft + 3}, htMarginLine, msFooter},
      {"footer line - 3", {MidX, Ft - 3}, htNone, 0},
      {"footer line + 4", {MidX, Ft + 4}, htNone, 0},
      {"bottom margin", {MidX, B}, htMarginLine, msBottom},
      {"bottom margin + 3", {MidX, B + 3}, htMarginLine, msBottom},
      {"bottom margin - 3", {MidX, B - 3}, htMarginLine, msBottom},
      {"bottom margin - 4", {MidX, B - 4}, htNone, 0},
      {"bottom margin + 4", {MidX, B + 4}, htNone, 0},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    // Takes page pixels, so the result does not depend on scrolling. The hover below does, which
    // is why the point is first scrolled into view.
    TQdReportPreviewPanel::THit Hit = F.Panel->HitTest(K.P.X, K.P.Y);
    EXPECT_EQ(Hit.Kind, K.Kind);
    if (K.Kind != htNone) {
      // The index is compared only for a hit, since it is not part of the expected result
      // otherwise.
      EXPECT_EQ(Hit.Index, K.Index);
    }
    F.Show(K.P.Y);
    F.Hover(K.P);
    // A horizontal line moves up and down and so gets the vertical split cursor.
    TCursor Expected = K.Kind == htNone                  ? crDefault
                       : F.Panel->IsHitTestHorzLine(Hit) ? crVSplit
                                                         : crHSplit;
    EXPECT_EQ(F.Panel->GetCursor(), Expected);
  }
}

// ---- dragging

TEST_F(PreviewPanel, DraggingTheRightMarginTenPixelsLeftWidensItAndRebuilds) {
  PreviewForm F;
  const int32_t R = F.Layout().GetMarginPos(msRight), Y = F.RowEdges()[3] + 10;
  const int32_t Before = F.Layout().GetMargin(msRight);
  F.Show(Y);
  F.Drag({R, Y}, {R - 10, Y});
  EXPECT_FALSE(F.Panel->GetDragging());
  // The margin is measured from the page's right edge, so moving its line left makes it larger: 48
  // + 10 = 58.
  EXPECT_EQ(F.Layout().GetMargin(msRight), Before + 10);
  // The new margin is also stored in the printer's settings in centimetres: 58 x 2.54 / 96 =
  // 1.5346.
  EXPECT_NEAR(F.Printer.GetMargins()->GetMargin(msRight), (Before + 10) * 2.54 / 96, 1e-4);
  EXPECT_EQ(F.Builds, 1);
  EXPECT_EQ(F.Changes, 1);
}

TEST_F(PreviewPanel, TheHeaderLineStopsAtTheTopMargin) {
  PreviewForm F;
  const int32_t H = F.Layout().GetMarginPos(msHeader), X = F.Layout().GetMarginPos(msLeft) + 12;
  // The drop at 5 is above the top margin at 48. The header's height is held at 0 instead of
  // becoming 5 - 48 = -43.
  F.Drag({X, H}, {X, 5});
  EXPECT_EQ(F.Layout().GetMargin(msHeader), 0);
  EXPECT_EQ(F.Layout().GetMarginPos(msHeader), F.Layout().GetMarginPos(msTop));
  EXPECT_EQ(F.Changes, 1);
}

TEST_F(PreviewPanel, SizeDragsChangeTheGridByTheDraggedPixels) {
  struct Case {
    const char* Name;
    bool Fit, Col;
    // GridIndex counts in the grid, not on the page. The first case shows the lower limit: 20 - 30
    // would be -10 and is held at 0.
    int32_t GridIndex, Delta, Expected; // grid pixels after the drop
  } Cases[] = {
      {"a 20-pixel column dropped 30 pixels left", false, true, 2, -30, 0},
      {"a column widened by 13", false, true, 3, 13, 83},
      {"a row made 7 taller", false, false, 4, 7, 27},
      {"a row made 5 lower", false, false, 6, -5, 15},
      // Under fit to window a screen pixel is two of the grid's at 48 dpi.
      {"a column widened by 10 at half size", true, true, 3, 10, 90},
      {"a row made 4 taller at half size", true, false, 4, 4, 28},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    PreviewForm F;
    F.Panel->SetFitToWindow(K.Fit);
    const int32_t L = F.Layout().GetMarginPos(msLeft);
    TPoint From, To;
    if (K.Col) {
      int32_t I = F.PageCol(K.GridIndex);
      ASSERT_GE(I, 0);
      // A column is resized by its right edge, which is edge I + 1 for page column I.
      int32_t E = F.ColEdges()[I + 1], Y = F.RowEdges()[3] + 5;
      From = {E, Y};
      To = {E + K.Delta, Y};
    } else {
      // Rows map one to one from the page's first row.
      int32_t I = K.GridIndex - F.Page().Rows().GetReportSizeIndex(0);
      int32_t E = F.RowEdges()[I + 1];
      From = {L + 12, E};
      To = {L + 12, E + K.Delta};
    }
    F.Show(From.Y);
    F.Drag(From, To);
    // The drop must reach the grid itself, as it is the grid's sizes that the rebuild reads.
    EXPECT_EQ(K.Col ? F.Grid.GetColWidths(K.GridIndex) : F.Grid.GetRowHeights(K.GridIndex),
              K.Expected);
    EXPECT_EQ(F.Builds, 1);
    EXPECT_EQ(F.Changes, 1);
    EXPECT_FALSE(F.Panel->GetDragging());
  }
}

TEST_F(PreviewPanel, CancelModeEndsADragWithoutAChange) {
  PreviewForm F;
  const int32_t R = F.Layout().GetMarginPos(msRight), Y = F.RowEdges()[3] + 10;
  const int32_t Before = F.Layout().GetMargin(msRight);
  F.Show(Y);
  // Sent one by one instead of through Drag, because the cancel has to come between the move and
  // the release.
  F.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, F.Client({R, Y}));
  F.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, F.Client({R - 40, Y}));
  ASSERT_TRUE(F.Panel->GetDragging());
  F.Panel->Perform(WM_CANCELMODE);
  EXPECT_FALSE(F.Panel->GetDragging());
  // The release still arrives after the cancel and must not be taken for a drop.
  F.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, F.Client({R - 40, Y}));
  EXPECT_EQ(F.Layout().GetMargin(msRight), Before);
  EXPECT_EQ(F.Builds, 0);
  EXPECT_EQ(F.Changes, 0);
}

TEST_F(PreviewPanel, TheDragLineShowsWhileDraggingAndVanishesWhenDrawnAgain) {
  PreviewForm F;
  const int32_t R = F.Layout().GetMarginPos(msRight), Y = F.RowEdges()[3] + 10;
  // The client column where the line will stand once it has been dragged 40 pixels left.
  const int32_t X = F.Client({R - 40, 0}).X;
  const QImage Before = F.Screen();
  F.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, F.Client({R, Y}));
  F.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, F.Client({R - 40, Y}));
  QImage During = F.Screen();
  // Counts the pixels of that column that differ from the picture before the drag. The line is
  // dotted, so about half can change, and a third of the height is the limit used.
  int Changed = 0;
  for (int32_t CY = 0; CY < During.height(); ++CY)
    Changed += During.pixel(X, CY) != Before.pixel(X, CY);
  // A dotted line down the shown part of the page.
  EXPECT_GT(Changed, During.height() / 3);
  // Back at its starting place the line is cancelled. The picture must then equal the first one
  // pixel for pixel, which fails if a trace of the line stays behind.
  F.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, F.Client({R, Y}));
  F.Panel->Perform(WM_CANCELMODE);
  Application()->ProcessMessages();
  EXPECT_TRUE(F.Screen() == Before);

  // Scrolled by the wheel in the middle of a drag, a row line and its reference line
  // leave nothing behind.
  const int32_t RowY = F.RowEdges()[5], LX = F.Layout().GetMarginPos(msLeft) + 12;
  F.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, F.Client({LX, RowY}));
  F.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, F.Client({LX, RowY + 30}));
  // Moves the page under a line already drawn, which must be taken away at its old place before
  // the contents shift.
  F.Wheel(-120, F.Client({LX, RowY + 30}));
  Application()->ProcessMessages();
  ASSERT_TRUE(F.Panel->GetDragging());
  F.Panel->Perform(WM_CANCELMODE);
  Application()->ProcessMessages();
  // The picture as scrolling and cancelling left it is compared with one painted afresh; leftovers
  // of the line would vanish in the second and make them differ.
  QImage Left = F.Screen();
  F.Panel->Invalidate();
  Application()->ProcessMessages();
  EXPECT_TRUE(F.Screen() == Left);
}

TEST_F(PreviewPanel, ADropThatLeavesNoPrintableAreaIsRefusedAndPutsEverythingBack) {
  struct Case {
    const char* Name;
    TQdMarginSide Side;
    const char* Message;
  } Cases[] = {
      {"the header line below the footer", msHeader, "有效页面高度太小，无法打印"},
      {"the left margin beyond the right", msLeft, "有效页面宽度太小，无法打印"},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    PreviewForm F;
    std::string Reported;
    // The error arises inside the mouse release event, so it comes out through this handler and
    // not as an exception from the call that sent the event.
    Application()->OnException = [&](const std::exception& E) { Reported = E.what(); };
    TQdPageLayout& Lay = F.Layout();
    const int32_t Pages = F.Report().Count();
    const int32_t Margin = Lay.GetMargin(K.Side);
    const float Setting = F.Printer.GetMargins()->GetMargin(K.Side);
    // Taken to show that a refused drop leaves the column widths alone too.
    const int32_t Width = F.Grid.GetColWidths(3);
    const int32_t Pos = Lay.GetMarginPos(K.Side);
    TPoint From = K.Side == msHeader ? TPoint{Lay.GetMarginPos(msLeft) + 12, Pos}
                                     : TPoint{Pos, F.RowEdges()[3] + 10};
    // Both targets lie past the opposite limit. The header goes to 1123 - 60 = 1063, below the
    // footer line at 1027; the left margin goes to 784, beyond the right one at 746.
    TPoint To = K.Side == msHeader ? TPoint{From.X, F.Panel->GetPageHeight() - 60}
                                   : TPoint{F.Panel->GetPageWidth() - 10, From.Y};
    // The press at the top of the page, the move after scrolling to the drop point.
    F.Panel->MoveTo(0, 0);
    F.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, F.Client(From));
    // Brings the target into view between press and move. The drag must therefore be followed in
    // page pixels, since the same page point now has another client position.
    F.Show(To.Y);
    F.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, F.Client(To));
    F.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, F.Client(To));
    EXPECT_EQ(Reported, K.Message);
    EXPECT_FALSE(F.Panel->GetDragging());
    // The drop is undone in three places: the layout here, the printer's centimetre setting after
    // it and the report's pages below.
    EXPECT_EQ(Lay.GetMargin(K.Side), Margin);
    EXPECT_FLOAT_EQ(F.Printer.GetMargins()->GetMargin(K.Side), Setting);
    EXPECT_EQ(F.Grid.GetColWidths(3), Width);
    EXPECT_EQ(F.Report().Count(), Pages);
    EXPECT_EQ(F.Changes, 0);
    // The pages are still there to drag on, and a later preview builds.
    EXPECT_EQ(F.Panel->HitTest(From.X, From.Y).Kind, htMarginLine);
    EXPECT_NO_THROW(F.Printer.BuildReport());
  }
}

// ---- the wheel, zoom and pages

TEST_F(PreviewPanel, TheWheelScrollsTenPixelsPerWheelLine) {
  PreviewForm F;
  // Follows the system setting: with 3 lines per notch a step is 30 pixels.
  const int32_t Step = GetWheelScrollLines() * 10;
  F.Wheel(-120, {100, 100});
  EXPECT_EQ(F.Panel->GetTopPos(), Step);
  F.Wheel(-120, {100, 100});
  EXPECT_EQ(F.Panel->GetTopPos(), 2 * Step);
  F.Wheel(120, {100, 100});
  EXPECT_EQ(F.Panel->GetTopPos(), Step);
}

TEST_F(PreviewPanel, CtrlWheelZoomsAroundThePointerWithinAQuarterAndFourTimes) {
  PreviewForm F;
  const TPoint Pointer{300, 250};
  // The page point under the pointer before zooming. With margins of 20 and nothing scrolled,
  // client (300, 250) is page (280, 230).
  const TPoint Before = F.Panel->ClientToPage(Pointer.X, Pointer.Y);
  F.Wheel(120, Pointer, Qt::ControlModifier);
  EXPECT_EQ(F.Panel->GetZoom(), 125);
  EXPECT_EQ(F.Report().GetPixelsPerInch(), TSize(120, 120));
  TPoint After = F.Panel->ClientToPage(Pointer.X, Pointer.Y);
  // The same spot of the page must stay under the pointer, so its page pixels grow with the
  // resolution: 280 x 1.25 = 350. The tolerance of 1 covers rounding.
  EXPECT_NEAR(After.X, Before.X * 120 / 96.0, 1);
  EXPECT_NEAR(After.Y, Before.Y * 120 / 96.0, 1);
  // Twelve notches are more than the limit needs, so the zoom must stop at 400 percent, which is 4
  // x 96 = 384 dpi.
  for (int I = 0; I < 12; ++I) F.Wheel(120, Pointer, Qt::ControlModifier);
  EXPECT_EQ(F.Panel->GetZoom(), 400);
  EXPECT_EQ(F.Report().GetPixelsPerInch(), TSize(384, 384));
  F.Focus();
  // The way down goes through the keyboard and ends at a quarter, 96 / 4 = 24 dpi.
  for (int I = 0; I < 12; ++I) F.Key(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(F.Panel->GetZoom(), 25);
  EXPECT_EQ(F.Report().GetPixelsPerInch(), TSize(24, 24));
  F.Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(F.Report().GetPixelsPerInch(), TSize(96, 96));
  // A report taken off the panel leaves at the resolution it came with.
  for (bool Fit : {false, true}) {
    // Hands the report over at 96 dpi, which is then the resolution to be restored, whichever way
    // the panel changes it.
    F.Panel->SetReport(&F.Report());
    if (Fit)
      F.Panel->SetFitToWindow(true);
    else
      F.Panel->SetZoom(300);
    // Proves the zoom has taken effect, so that the 96 dpi below is really a restoration.
    ASSERT_NE(F.Report().GetPixelsPerInch(), TSize(96, 96));
    F.Panel->SetReport(nullptr);
    EXPECT_EQ(F.Report().GetPixelsPerInch(), TSize(96, 96));
    EXPECT_EQ(F.Panel->GetPageWidth(), 0);
  }
}

TEST_F(PreviewPanel, TurningPagesFiresOnBeginPageAndKeysTurnThemWithTheFocus) {
  PreviewForm F;
  ASSERT_EQ(F.Report().Count(), 3);
  F.Panel->SetPageIndex(1);
  // Holds this page alone because the constructor emptied the list after its own set-up.
  EXPECT_EQ(F.BegunPages, std::vector<int32_t>({1}));
  F.Focus();
  F.Key(Qt::Key_PageDown);
  EXPECT_EQ(F.Panel->GetPageIndex(), 2);
  F.Key(Qt::Key_PageDown); // the last page stays
  EXPECT_EQ(F.Panel->GetPageIndex(), 2);
  F.Key(Qt::Key_Home);
  EXPECT_EQ(F.Panel->GetPageIndex(), 0);
  F.Key(Qt::Key_PageUp);
  EXPECT_EQ(F.Panel->GetPageIndex(), 0);
  F.Key(Qt::Key_End);
  EXPECT_EQ(F.Panel->GetPageIndex(), 2);
  // Page Down on the last page and Page Up on the first leave no entry: an index that does not
  // change announces nothing.
  EXPECT_EQ(F.BegunPages, std::vector<int32_t>({1, 2, 0, 2}));
}

TEST_F(PreviewPanel, ScrollBarsTakeFullPositionsAndStayWithinTheirRange) {
  PreviewForm F;
  // The position is passed as a parameter of its own, so it is not limited to 16 bits.
  F.Panel->Perform(WM_VSCROLL, SB_THUMBTRACK, 700);
  EXPECT_EQ(F.Panel->GetTopPos(), 700);
  EXPECT_EQ(F.Panel->GetScrollPos(SB_VERT), 700);
  F.Panel->Perform(WM_VSCROLL, SB_LINEDOWN);
  // A line step is 5 pixels, apart from the wheel's 10 per line.
  EXPECT_EQ(F.Panel->GetTopPos(), 705);
  F.Panel->Perform(WM_VSCROLL, SB_PAGEUP);
  // A page step is a third of the client height, here 200, so it ends at 505.
  EXPECT_EQ(F.Panel->GetTopPos(), 705 - 600 / 3);
  // Range 1123 + 40, page 200: the bar ends at 1163 - 199.
  F.Panel->Perform(WM_VSCROLL, SB_THUMBTRACK, 100000);
  EXPECT_EQ(F.Panel->GetTopPos(), 1163 - 199);
  // At four times the size the page is 4492 pixels high and scrolls to its end.
  F.Panel->SetZoom(400, {0, 0});
  // 4000 lies far beyond the former end of 964, so it is reached only if the zoom has widened the
  // range.
  F.Panel->Perform(WM_VSCROLL, SB_THUMBTRACK, 4000);
  EXPECT_EQ(F.Panel->GetTopPos(), 4000);
  EXPECT_EQ(F.Panel->GetScrollPos(SB_VERT), 4000);
}

// A range covers at least the client area: a page narrower than the window keeps the
// horizontal bar as it was through zoom changes, while the vertical one follows.
TEST_F(PreviewPanel, ScrollRangesCoverAtLeastTheClientArea) {
  PreviewForm F(900, 600); // an A4 page is 794 pixels wide, 1123 high
  auto Range = [&](int32_t Bar) {
    TScrollInfo I;
    // Asks for the range alone; nMax is the field that this mask fills.
    I.fMask = SIF_RANGE;
    F.Panel->GetScrollInfo(Bar, I);
    return I.nMax;
  };
  EXPECT_EQ(Range(SB_HORZ), 900);
  EXPECT_EQ(Range(SB_VERT), 1123 + 40);
  F.Panel->SetFitToWindow(true);
  EXPECT_EQ(Range(SB_HORZ), 900);
  // The fitted page with its margins comes to 561 + 2 x 19 = 599, one less than the client height,
  // so the client height is used.
  EXPECT_EQ(Range(SB_VERT), 600);
  F.Panel->SetFitToWindow(false);
  EXPECT_EQ(Range(SB_HORZ), 900);
  EXPECT_EQ(Range(SB_VERT), 1123 + 40);
  F.Panel->SetZoom(200);
  // Once the page is wider than the window the range is the page plus its two margins.
  EXPECT_EQ(Range(SB_HORZ), F.Panel->GetPageWidth() + 2 * F.Panel->GetHorzMargin());
  EXPECT_GT(Range(SB_HORZ), 900);
}

TEST_F(PreviewPanel, ATallPageScrollsToItsEndWithTheRealThumb) {
  PreviewForm F;
  F.Grid.SetRowCount(5000);
  // Puts the rows on one tall page: 5000 rows of 20 pixels already make 100000, more than a 16-bit
  // scroll position can hold.
  F.Printer.SetAutoPageHeight(true);
  F.Printer.BuildReport();
  // Given to the panel again so that it takes up the new page size.
  F.Panel->SetReport(F.Printer.GetReport());
  ASSERT_GT(F.Panel->GetPageHeight(), 100000);
  QScrollBar* B = F.Bar(Qt::Vertical);
  ASSERT_NE(B, nullptr);
  // The bar stops a page length less one before the end of its range. With a client height of 600
  // that is the page height + 40 - 199.
  const int32_t End = F.Panel->GetPageHeight() + 40 - (F.Panel->ClientHeight() / 3 - 1);
  // Qt treats the change as a thumb drag while the slider is marked as held, so it takes the path
  // of a real drag.
  B->setSliderDown(true);
  B->setSliderPosition(B->maximum());
  B->setSliderDown(false);
  EXPECT_EQ(F.Panel->GetTopPos(), End);
  EXPECT_EQ(F.Panel->GetScrollPos(SB_VERT), End);
}

TEST_F(PreviewPanel, WithoutABorderThePanelHasNeitherFrameNorBars) {
  PreviewForm F;
  // Shows that frame and bars take room to begin with; without that, the equality below would say
  // nothing.
  ASSERT_LT(F.Panel->ClientWidth(), F.Panel->GetWidth());
  F.Panel->SetBorderStyle(bsNone);
  Application()->ProcessMessages();
  // Changing the border must leave the panel with a window, even if it has to make a new one.
  EXPECT_TRUE(F.Panel->HandleAllocated());
  EXPECT_EQ(F.Panel->ClientWidth(), F.Panel->GetWidth());
  EXPECT_EQ(F.Panel->ClientHeight(), F.Panel->GetHeight());
  F.Panel->SetBorderStyle(bsSingle);
  Application()->ProcessMessages();
  // A difference above 4 pixels is more than a thin frame explains, so the bar is back as well.
  EXPECT_LT(F.Panel->ClientWidth(), F.Panel->GetWidth() - 4);
  QScrollBar* B = F.Bar(Qt::Vertical);
  ASSERT_NE(B, nullptr);
  // A Qt bar's maximum leaves out the visible page, so adding the page step less one gives back
  // the full range of 1163.
  EXPECT_EQ(B->maximum() + B->pageStep() - 1, F.Panel->GetPageHeight() + 40);
}

TEST_F(PreviewPanel, WithoutAReportOnlyTheBackgroundShowsAndNothingMoves) {
  PreviewForm F;
  F.Panel->SetReport(nullptr);
  std::unique_ptr<TBitmap> Shot = F.Picture();
  TRect All(0, 0, Shot->GetWidth(), Shot->GetHeight());
  int32_t Back = 0;
  // Samples every seventh pixel both ways, which is enough to meet a page or a guide and much
  // quicker than reading them all.
  for (int32_t Y = 0; Y < All.Bottom; Y += 7)
    for (int32_t X = 0; X < All.Right; X += 7)
      Back += Shot->GetPixel(X, Y) == ColorToRGB(clBtnShadow);
  // The number of samples is each size divided by 7 and rounded up: a width of 800 gives 115.
  EXPECT_EQ(Back, ((All.Right + 6) / 7) * ((All.Bottom + 6) / 7));
  F.Focus();
  // Page keys and zoom have nothing to act on, so page index and zoom keep their starting values.
  F.Key(Qt::Key_End);
  F.Wheel(120, {50, 50}, Qt::ControlModifier);
  EXPECT_EQ(F.Panel->GetPageIndex(), 0);
  EXPECT_EQ(F.Panel->GetZoom(), 100);
  // With a report this point would lie on the left and top margin lines.
  EXPECT_EQ(F.Panel->HitTest(48, 48).Kind, htNone);
}

TEST_F(PreviewPanel, ThePreviewPanelClassIsRegistered) {
  // The class must be found by its name as a string, which works only after it has been
  // registered.
  EXPECT_EQ(GetClass("TQdPreviewPanel"), TQdPreviewPanel::StaticClass());
}

} // namespace
