// The controls of FrameControls.h through QStyle.
//
// Each control is the style's own primitives with no widget behind them, so the style
// option carries everything the style would read from a widget: the rectangle, the
// application's palette in the colour group of the state, the state flags and the
// font's resolution. A control is its face (the box, the circle, the button) and, for
// the combo and spin buttons, an arrow on it.
//
// On a canvas finer than the screen the face is drawn at screen size on an image whose
// pixel ratio is the canvas's scale: its one-pixel lines keep their proportion and the
// style's cached pictures are made at the fine resolution. The arrow is drawn at the
// device's size with the device's resolution, because the style caches it at the
// screen's ratio whatever the painter.
#include "platform/controls/FrameControls.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsQt.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace orvi {

namespace {
// The application's font measured at PixelsPerInch: the style sizes its arrows by it.
QFontMetrics FontMetricsAt(int32_t PixelsPerInch) {
  if (PixelsPerInch == ScreenPixelsPerInch()) return QFontMetrics(QApplication::font());
  QImage Device(1, 1, QImage::Format_ARGB32_Premultiplied);
  int DotsPerMeter = int(std::lround(PixelsPerInch / 0.0254));
  Device.setDotsPerMeterX(DotsPerMeter);
  Device.setDotsPerMeterY(DotsPerMeter);
  return QFontMetrics(QApplication::font(), &Device);
}

void InitOption(QStyleOption& Option, const QRect& Box, TFrameControlStates State,
                const QFontMetrics& Metrics) {
  Option.rect = Box;
  Option.direction = Qt::LeftToRight;
  Option.fontMetrics = Metrics;
  Option.palette = QApplication::palette();
  bool Enabled = !State.Contains(fcsDisabled);
  Option.palette.setCurrentColorGroup(Enabled ? QPalette::Active : QPalette::Disabled);
  Option.state = QStyle::State_Active;
  if (Enabled) Option.state |= QStyle::State_Enabled;
  if (Enabled && State.Contains(fcsHot)) Option.state |= QStyle::State_MouseOver;
  if (State.Contains(fcsPushed)) Option.state |= QStyle::State_Sunken;
}

void DrawIndicator(QPainter& P, QStyle::PrimitiveElement Element, const QRect& Box,
                   TFrameControlStates State) {
  QStyleOptionButton Option;
  InitOption(Option, Box, State, FontMetricsAt(ScreenPixelsPerInch()));
  Option.state |= State.Contains(fcsChecked) ? QStyle::State_On : QStyle::State_Off;
  QApplication::style()->drawPrimitive(Element, &Option, &P);
}

void DrawButtonFace(QPainter& P, const QRect& Box, TFrameControlStates State) {
  QStyleOptionButton Option;
  InitOption(Option, Box, State, FontMetricsAt(ScreenPixelsPerInch()));
  if (!State.Contains(fcsPushed)) Option.state |= QStyle::State_Raised;
  if (State.Contains(fcsChecked)) Option.state |= QStyle::State_On;
  QApplication::style()->drawControl(QStyle::CE_PushButtonBevel, &Option, &P);
}

void DrawFace(QPainter& P, const QRect& Box, TFrameControl Control, TFrameControlStates State) {
  switch (Control) {
  case fcCheckBox:
    DrawIndicator(P, QStyle::PE_IndicatorCheckBox, Box, State);
    break;
  case fcRadioButton:
    DrawIndicator(P, QStyle::PE_IndicatorRadioButton, Box, State);
    break;
  case fcPushButton:
    DrawButtonFace(P, Box, State);
    break;
  case fcComboButton:
  case fcSpinUp:
  case fcSpinDown:
    // A latched arrow button means nothing.
    DrawButtonFace(P, Box, State - TFrameControlStates{fcsChecked});
    break;
  }
}

// The arrow in the middle of the button, in the button's text colour, kept clear of the
// button's frame (Inset device pixels).
void DrawArrow(QPainter& P, const QRect& Box, TFrameControl Control, TFrameControlStates State,
               int32_t PixelsPerInch, int Inset) {
  QStyle::PrimitiveElement Arrow;
  if (Control == fcComboButton || Control == fcSpinDown)
    Arrow = QStyle::PE_IndicatorArrowDown;
  else if (Control == fcSpinUp)
    Arrow = QStyle::PE_IndicatorArrowUp;
  else
    return;
  QStyleOption Option;
  InitOption(Option, Box.adjusted(Inset, Inset, -Inset, -Inset), State,
             FontMetricsAt(PixelsPerInch));
  QApplication::style()->drawPrimitive(Arrow, &Option, &P);
}
} // namespace

void DrawFrameControl(TCanvas& Canvas, const TRect& Rect, TFrameControl Control,
                      TFrameControlStates State) {
  if (Rect.IsEmpty()) return;
  EnsureQtApplication();
  QRect Target(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  int32_t PixelsPerInch = std::max(Canvas.GetPixelsPerInch(), ScreenPixelsPerInch());
  double Scale = double(PixelsPerInch) / ScreenPixelsPerInch();
  PaintOnCanvas(Canvas, [&](QPainter& P) {
    // The style's antialiased edges may reach half a pixel beyond its rectangle.
    P.setClipRect(Target, Qt::IntersectClip);
    P.translate(Target.topLeft());
    QRect Box(QPoint(), Target.size());
    if (Scale == 1) {
      DrawFace(P, Box, Control, State);
    } else {
      QImage Face(Target.size(), QImage::Format_ARGB32_Premultiplied);
      Face.fill(Qt::transparent);
      Face.setDevicePixelRatio(Scale);
      QPainter On(&Face);
      DrawFace(On,
               QRect(0, 0, std::max(1, int(std::lround(Box.width() / Scale))),
                     std::max(1, int(std::lround(Box.height() / Scale)))),
               Control, State);
      On.end();
      P.drawImage(Box, Face);
    }
    DrawArrow(P, Box, Control, State, PixelsPerInch, int(std::lround(2 * Scale)));
  });
}

} // namespace orvi
