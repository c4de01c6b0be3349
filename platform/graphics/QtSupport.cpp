// The Qt application object, colours and fonts as Qt sees them.
#include "platform/graphics/Font.h"
#include "platform/graphics/FontNames.h"
#include "platform/graphics/GraphicsQt.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace orvi {

namespace {
QCoreApplication* MakeGuiApplication(int& Argc, char** Argv) {
  return new QGuiApplication(Argc, Argv);
}
// Set while the libraries load, read once the first application object is needed.
TQtApplicationMaker ApplicationMaker = MakeGuiApplication;

// Chinese face names that documents carry, and the faces that draw them here.
void SubstituteChineseFaces() {
  const QStringList Faces = {"WenQuanYi Zen Hei", "Noto Sans CJK SC", "Droid Sans Fallback"};
  for (const char* Name : {"宋体", "新宋体", "黑体", "楷体", "仿宋", "微软雅黑", "SimSun",
                           "NSimSun", "SimHei", "Microsoft YaHei"})
    QFont::insertSubstitutions(QString::fromUtf8(Name), Faces);
}
} // namespace

void SetQtApplicationMaker(TQtApplicationMaker Maker) { ApplicationMaker = Maker; }

void EnsureQtApplication() {
  static std::once_flag Once;
  std::call_once(Once, [] {
    if (!QCoreApplication::instance()) {
      // Without a display the windows live off screen (tests, batch runs).
      if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
          !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
      static int Argc = 1;
      static char Arg0[] = "orvi";
      static char* Argv[] = {Arg0, nullptr};
      ApplicationMaker(Argc, Argv);
    }
    SubstituteChineseFaces();
  });
}

QColor QtColor(TColor Color) {
  TColor C = ColorToRGB(Color);
  return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

TColor FromQtColor(const QColor& Color) {
  return RGB(static_cast<uint8_t>(Color.red()), static_cast<uint8_t>(Color.green()),
             static_cast<uint8_t>(Color.blue()));
}

QFont QtFont(const TFont& Font) {
  EnsureQtApplication();
  QFont F(QString::fromStdString(Font.GetName()));
  TFontStyles Style = Font.GetStyle();
  F.setBold(Style.Contains(fsBold));
  F.setItalic(Style.Contains(fsItalic));
  F.setUnderline(Style.Contains(fsUnderline));
  F.setStrikeOut(Style.Contains(fsStrikeOut));
  if (Font.GetPitch() == fpFixed) {
    F.setFixedPitch(true);
    F.setStyleHint(QFont::TypeWriter);
  }
  int32_t Height = Font.GetHeight();
  if (Height < 0) {
    F.setPixelSize(-Height);
  } else if (Height > 0) {
    // A positive height is the whole cell (ascent and descent): scale the em to fit.
    F.setPixelSize(100);
    QFontMetricsF M(F);
    double Cell = M.ascent() + M.descent();
    F.setPixelSize(std::max(1, static_cast<int>(std::lround(Height * 100.0 / Cell))));
  }
  return F;
}

std::vector<std::string> ScreenFontNames() {
  EnsureQtApplication();
  std::vector<std::string> Names;
  for (const QString& Family : QFontDatabase::families()) Names.push_back(Family.toStdString());
  for (const QString& Face : QFont::substitutions()) Names.push_back(Face.toStdString());
  std::sort(Names.begin(), Names.end());
  Names.erase(std::unique(Names.begin(), Names.end()), Names.end());
  return Names;
}

} // namespace orvi
