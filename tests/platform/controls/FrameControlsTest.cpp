#include "platform/controls/FrameControls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt.h"
#include "tests/support/Poppler.h"

#include <QPdfWriter>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orvi;

namespace {
// No style draws in this colour: whatever is not it was drawn.
constexpr TColor Ground = 0x00FF00; // RGB(0, 255, 0)

int Luminance(TColor C) {
  return (GetRValue(C) * 30 + GetGValue(C) * 59 + GetBValue(C) * 11) / 100;
}

// The pixels of R after drawing Control in it on a Ground-coloured bitmap at the given
// resolution; Outside counts the pixels drawn beyond R.
struct TDrawing {
  int32_t Width = 0, Height = 0;
  std::vector<TColor> Pixels;
  int32_t Outside = 0;
  TColor At(int32_t X, int32_t Y) const { return Pixels[Y * Width + X]; }
  bool operator==(const TDrawing& Other) const { return Pixels == Other.Pixels; }
};

TDrawing Draw(TFrameControl Control, TFrameControlStates State, int32_t W, int32_t H,
              int32_t PixelsPerInch = 96) {
  const int32_t Margin = 6;
  TBitmap B(W + 2 * Margin, H + 2 * Margin);
  TCanvas* C = B.GetCanvas();
  C->SetPixelsPerInch(PixelsPerInch);
  C->GetBrush()->SetColor(Ground);
  C->FillRect(Rect(0, 0, B.GetWidth(), B.GetHeight()));
  TRect R = Bounds(Margin, Margin, W, H);
  DrawFrameControl(*C, R, Control, State);
  TDrawing D{W, H, {}, 0};
  for (int32_t Y = 0; Y < B.GetHeight(); ++Y)
    for (int32_t X = 0; X < B.GetWidth(); ++X) {
      TColor P = B.GetPixel(X, Y);
      if (R.Contains(TPoint(X, Y)))
        D.Pixels.push_back(P);
      else if (P != Ground)
        ++D.Outside;
    }
  return D;
}

int32_t CountDrawn(const TDrawing& D) {
  int32_t N = 0;
  for (TColor P : D.Pixels) N += P != Ground;
  return N;
}

// Pixels of the square's inside (Inset from every edge) that stand out from the fill
// at the middle of its left side, where no mark or dot reaches.
int32_t MarkPixels(const TDrawing& D, int32_t Inset) {
  TColor Fill = D.At(Inset, D.Height / 2);
  int32_t N = 0;
  for (int32_t Y = Inset; Y < D.Height - Inset; ++Y)
    for (int32_t X = Inset; X < D.Width - Inset; ++X)
      N += std::abs(Luminance(D.At(X, Y)) - Luminance(Fill)) > 40;
  return N;
}

const char* Name(TFrameControl C) {
  static const char* Names[] = {"check box",   "radio button", "combo button",
                                "push button", "spin up",      "spin down"};
  return Names[C];
}
} // namespace

// Every control draws inside its rectangle only, and each state it has looks different
// from the normal one and from the others. The style shows the pointer over buttons,
// not over check boxes and radio buttons.
TEST(FrameControls, EachStateDrawsDistinctlyInsideTheRectangle) {
  struct TCase {
    TFrameControl Control;
    int32_t W, H;
    std::vector<TFrameControlStates> States; // besides the normal one
  };
  const std::vector<TCase> Cases = {
      {fcCheckBox, 16, 16, {{fcsChecked}, {fcsPushed}, {fcsDisabled}, {fcsChecked, fcsDisabled}}},
      {fcRadioButton,
       16,
       16,
       {{fcsChecked}, {fcsPushed}, {fcsDisabled}, {fcsChecked, fcsDisabled}}},
      {fcComboButton, 17, 17, {{fcsPushed}, {fcsDisabled}, {fcsHot}}},
      {fcPushButton, 40, 20, {{fcsPushed}, {fcsDisabled}, {fcsHot}}},
      {fcSpinUp, 17, 10, {{fcsPushed}, {fcsDisabled}, {fcsHot}}},
      {fcSpinDown, 17, 10, {{fcsPushed}, {fcsDisabled}, {fcsHot}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(Name(C.Control));
    std::vector<TDrawing> Seen = {Draw(C.Control, {}, C.W, C.H)};
    for (TFrameControlStates S : C.States) Seen.push_back(Draw(C.Control, S, C.W, C.H));
    for (size_t I = 0; I < Seen.size(); ++I) {
      SCOPED_TRACE("state " + std::to_string(I));
      EXPECT_EQ(Seen[I].Outside, 0);
      EXPECT_GT(CountDrawn(Seen[I]), C.W * C.H / 2);
      for (size_t J = 0; J < I; ++J) EXPECT_FALSE(Seen[I] == Seen[J]) << "same as state " << J;
    }
  }
}

// The check mark and the radio dot appear exactly in the checked states, whatever else
// the state holds.
TEST(FrameControls, MarkAndDotOnlyWhenChecked) {
  const std::vector<TFrameControlStates> Others = {{}, {fcsPushed}, {fcsDisabled}, {fcsHot}};
  for (TFrameControl Control : {fcCheckBox, fcRadioButton})
    for (TFrameControlStates Other : Others) {
      SCOPED_TRACE(std::string(Name(Control)) + " with states " + std::to_string(Other.Bits()));
      EXPECT_EQ(MarkPixels(Draw(Control, Other, 16, 16), 4), 0);
      EXPECT_GE(MarkPixels(Draw(Control, Other + TFrameControlStates{fcsChecked}, 16, 16), 4), 4);
    }
  // The arrow buttons have no mark to show; a latched push button looks pushed.
  for (TFrameControl Control : {fcComboButton, fcSpinUp, fcSpinDown})
    EXPECT_TRUE(Draw(Control, {fcsChecked}, 17, 17) == Draw(Control, {}, 17, 17)) << Name(Control);
  EXPECT_TRUE(Draw(fcPushButton, {fcsChecked}, 40, 20) == Draw(fcPushButton, {fcsPushed}, 40, 20));
  EXPECT_FALSE(Draw(fcPushButton, {fcsChecked}, 40, 20) == Draw(fcPushButton, {}, 40, 20));
}

// On a printer's canvas the control keeps its screen look at the finer resolution: its
// frame is as many device pixels thick as the scale, and its arrow as large.
TEST(FrameControls, FineCanvasesScaleTheScreenLook) {
  const int32_t Dpi = 600;
  const double Scale = Dpi / 96.0;
  auto FrameThickness = [](const TDrawing& D) {
    TColor Fill = D.At(D.Width / 2, D.Height - 1 - D.Height / 5);
    int32_t N = 0;
    while (N < D.Width / 2 && std::abs(Luminance(D.At(N, D.Height / 2)) - Luminance(Fill)) > 20)
      ++N;
    return N;
  };
  TDrawing Screen = Draw(fcCheckBox, {}, 16, 16);
  TDrawing Paper = Draw(fcCheckBox, {}, 100, 100, Dpi);
  EXPECT_EQ(Paper.Outside, 0);
  EXPECT_LE(FrameThickness(Screen), 2);
  EXPECT_GE(FrameThickness(Paper), 5);
  EXPECT_GE(MarkPixels(Draw(fcCheckBox, {fcsChecked}, 100, 100, Dpi), 25),
            MarkPixels(Draw(fcCheckBox, {fcsChecked}, 16, 16), 4) * Scale * Scale / 2);

  auto ArrowPixels = [](const TDrawing& D) {
    int32_t N = 0;
    for (TColor P : D.Pixels) N += Luminance(P) < 120;
    return N;
  };
  int32_t ScreenArrow = ArrowPixels(Draw(fcSpinUp, {}, 30, 20));
  int32_t PaperArrow = ArrowPixels(Draw(fcSpinUp, {}, 188, 125, Dpi));
  ASSERT_GT(ScreenArrow, 0);
  EXPECT_GE(PaperArrow, ScreenArrow * Scale * Scale / 2);
  EXPECT_LE(PaperArrow, ScreenArrow * Scale * Scale * 2);
}

// The control is placed by the canvas's origin and stays within its clip; an empty
// rectangle or a canvas without a device draws nothing.
TEST(FrameControls, FollowsTheCanvasOriginAndClip) {
  TBitmap B(60, 40);
  TCanvas* C = B.GetCanvas();
  C->GetBrush()->SetColor(Ground);
  C->FillRect(Rect(0, 0, 60, 40));
  C->SetViewportOrg(TPoint(20, 10));
  C->IntersectClipRect(0, 0, 8, 20);
  DrawFrameControl(*C, Bounds(0, 0, 16, 16), fcPushButton);
  DrawFrameControl(*C, Rect(5, 5, 5, 30), fcPushButton);
  C->SetViewportOrg(TPoint(0, 0));
  C->SelectClipRgn(nullptr);
  for (int32_t Y = 0; Y < 40; ++Y)
    for (int32_t X = 0; X < 60; ++X) {
      bool Inside = X >= 20 && X < 28 && Y >= 10 && Y < 26;
      if (!Inside) {
        ASSERT_EQ(B.GetPixel(X, Y), Ground) << X << "," << Y;
      }
    }
  EXPECT_NE(B.GetPixel(24, 18), Ground);

  TCanvas Detached;
  DrawFrameControl(Detached, Bounds(0, 0, 16, 16), fcCheckBox, {fcsChecked});
  EXPECT_FALSE(Detached.HandleAllocated());
}

// On a printer (a PDF writer at 600 dpi) the controls are drawn at the paper's
// resolution: poppler finds the check mark in the checked box only, and the boxes'
// frames where they were placed.
TEST(FrameControls, PrintersGetTheControls) {
  std::filesystem::path File = std::filesystem::temp_directory_path() /
                               ("orvi-controls-" + std::to_string(::getpid()) + ".pdf");
  const TRect Checked = Rect(600, 600, 800, 800), Unchecked = Rect(1000, 600, 1200, 800);
  {
    QPdfWriter Writer(QString::fromStdString(File.string()));
    Writer.setResolution(600);
    Writer.setPageMargins(QMarginsF(0, 0, 0, 0)); // device pixels from the page's corner
    TCanvas C;
    AttachCanvasToDevice(C, &Writer);
    DrawFrameControl(C, Checked, fcCheckBox, {fcsChecked});
    DrawFrameControl(C, Unchecked, fcCheckBox);
    AttachCanvasToDevice(C, nullptr);
  }
  const int Dpi = 150, Step = 600 / Dpi;
  QImage Page = test::PdfPage(File, 1, Dpi);
  std::filesystem::remove(File);
  ASSERT_FALSE(Page.isNull());
  // Dark pixels well inside a box (a quarter of its size in from each edge), and pixels
  // of any colour but white on its edges.
  auto Count = [&](const TRect& R, bool Inside) {
    int32_t N = 0;
    TRect P(R.Left / Step, R.Top / Step, R.Right / Step, R.Bottom / Step);
    int32_t Q = P.Width() / 4;
    for (int32_t Y = P.Top; Y < P.Bottom; ++Y)
      for (int32_t X = P.Left; X < P.Right; ++X) {
        TColor C = FromQtColor(Page.pixelColor(X, Y));
        bool Middle = X >= P.Left + Q && X < P.Right - Q && Y >= P.Top + Q && Y < P.Bottom - Q;
        if (Inside && Middle) N += Luminance(C) < 100;
        bool Edge = X < P.Left + 2 || X >= P.Right - 2 || Y < P.Top + 2 || Y >= P.Bottom - 2;
        if (!Inside && Edge) N += C != clWhite;
      }
    return N;
  };
  EXPECT_GT(Count(Checked, true), 50);
  EXPECT_EQ(Count(Unchecked, true), 0);
  EXPECT_GT(Count(Checked, false), 50);
  EXPECT_GT(Count(Unchecked, false), 50);
  EXPECT_EQ(FromQtColor(Page.pixelColor(Checked.Right / Step + 10, Checked.Top / Step)), clWhite);
}
