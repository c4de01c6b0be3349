// Painting a full 1920 x 1080 screen of mixed cell kinds (text, check box, two radio
// items, combo box, number spinner, ellipsis button, one kind per column in turn) into
// an off-screen picture, against QTableView whose QStyledItemDelegate draws the same
// controls through QStyle: the check indicator, PE_IndicatorRadioButton, CC_ComboBox,
// CC_SpinBox and CE_PushButton, each beside its text as the cells show it. Both number
// their headers.
#include "bench/OffscreenApplication.h"
#include "grid/cells/Qdstdcells.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/CellClassManager.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Bitmap.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace orvi;

namespace {
constexpr int Width = 1920;
constexpr int Height = 1080;
// Forty rows of 36 pixels make 1440 and 24 columns of 100 make 2400, so the cells run past both
// edges of the picture and every visible part of it is painted work.
constexpr int Rows = 40;
constexpr int Cols = 24;
constexpr int ColWidth = 100;
constexpr int RowHeight = 36;

// kKinds counts the kinds and serves as modulus and array size; 24 columns give each kind four of
// them.
enum TKind { kText, kCheck, kRadio, kCombo, kSpin, kEllipsis, kKinds };
TKind KindOf(int Col) { return static_cast<TKind>(Col % kKinds); }

// Indexed by TKind, so the order must follow the enum.
const TQdCellType CellTypes[kKinds] = {cellTextBox,  cellCheckBox,   cellRadioBox,
                                       cellComboBox, cellNumberSpin, cellEllipsisBtn};

// R counts from 1 and C from 0 on both sides, which gives the grid and the model the same texts. A
// radio cell holds the index of its chosen item; a spinner in row 34 holds 102 % 100, that is "2".
std::string TextOf(int R, int C) {
  switch (KindOf(C)) {
  case kText:
    return "Item " + std::to_string(R);
  case kCheck:
    return R % 2 ? "1" : "0";
  case kRadio:
    return std::to_string(R % 2);
  case kSpin:
    return std::to_string(R * 3 % 100);
  default:
    return "pear " + std::to_string(R);
  }
}

// Column 0 and row 0 are the headers, hence the extra one in each count and the C - 1 wherever a
// grid column is turned into a data column.
std::unique_ptr<TOrviGrid> KindsOrvi() {
  auto G = std::make_unique<TOrviGrid>();
  G->SetBounds(0, 0, Width, Height);
  G->BeginUpdate();
  G->SetColCount(Cols + 1);
  G->SetRowCount(Rows + 1);
  G->SetDefaultColWidth(ColWidth);
  G->SetDefaultRowHeight(RowHeight);
  // Numbered headers, as the peer's.
  G->OnGetCellText = [](TObject*, TPoint Coord, std::string& Text, bool ForDisplay) {
    // True when exactly one coordinate is 0, which leaves the corner blank. The sum is then the
    // other coordinate: (0, 7) shows "7".
    if (ForDisplay && Text.empty() && (Coord.X == 0) != (Coord.Y == 0))
      Text = std::to_string(Coord.X + Coord.Y);
  };
  for (int C = 1; C <= Cols; ++C)
    TQdCellTypeManager::SetColType(*G->GetCellClassManager(), C, CellTypes[KindOf(C - 1)]);
  for (int R = 1; R <= Rows; ++R)
    for (int C = 1; C <= Cols; ++C) {
      TQdCell* Cell = G->GetCells(C, R);
      if (KindOf(C - 1) == kRadio) {
        Cell->AddItem("yes");
        Cell->AddItem("no");
      }
      Cell->SetText(TextOf(R, C - 1));
    }
  G->EndUpdate(false);
  return G;
}

// Draws each column's control as the cell kinds do: at the same places and sizes.
class TKindsDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Index.column() counts from 0 here, so KindOf takes it without the grid's C - 1.
  void paint(QPainter* P, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    QStyle* Style = QApplication::style();
    const QRect R = Option.rect;
    const QString Text = Index.data().toString();
    const int ButtonW = GetSystemMetrics(SM_CXHTHUMB), ButtonH = GetSystemMetrics(SM_CYVTHUMB);
    // QRect::right() is left + width - 1. In a cell 100 wide at 0, a 17-pixel button covers 82 to
    // 98, leaving the last pixel free, and the text beside it covers 2 to 81.
    const QRect Button(R.right() - ButtonW, R.top() + 1, ButtonW, ButtonH);
    const QRect BesideButton(R.left() + 2, R.top(), R.width() - ButtonW - 3, R.height());
    switch (KindOf(Index.column())) {
    case kText:
      QStyledItemDelegate::paint(P, Option, Index);
      return;
    case kCheck: {
      QStyleOptionButton O;
      O.rect = QRect(R.left() + (R.width() - 13) / 2, R.top() + (R.height() - 13) / 2, 13, 13);
      O.state = QStyle::State_Enabled | (Text == "1" ? QStyle::State_On : QStyle::State_Off);
      Style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &O, P);
      return;
    }
    case kRadio:
      for (int I = 0; I < 2; ++I) {
        // Each item gets half the cell's height: of 36 pixels, 18 apiece, with the 13-pixel
        // indicator 2 below the top of its half.
        int Top = R.top() + I * (R.height() / 2);
        QStyleOptionButton O;
        O.rect = QRect(R.left() + 5, Top + (R.height() / 2 - 13) / 2, 13, 13);
        O.state =
            QStyle::State_Enabled | (Text.toInt() == I ? QStyle::State_On : QStyle::State_Off);
        Style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &O, P);
        P->drawText(QRect(R.left() + 23, Top, R.width() - 23, R.height() / 2), Qt::AlignVCenter,
                    I == 0 ? "yes" : "no");
      }
      return;
    case kCombo: {
      QStyleOptionComboBox O;
      O.rect = Button;
      O.state = QStyle::State_Enabled;
      // Only the arrow is requested, as the text is drawn separately beside it.
      O.subControls = QStyle::SC_ComboBoxArrow;
      Style->drawComplexControl(QStyle::CC_ComboBox, &O, P);
      P->drawText(BesideButton, Qt::AlignVCenter | Qt::AlignLeft, Text);
      return;
    }
    case kSpin: {
      QStyleOptionSpinBox O;
      O.rect = Button;
      O.state = QStyle::State_Enabled;
      O.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
      O.frame = false;
      Style->drawComplexControl(QStyle::CC_SpinBox, &O, P);
      P->drawText(BesideButton, Qt::AlignVCenter | Qt::AlignRight, Text);
      return;
    }
    case kEllipsis: {
      QStyleOptionButton O;
      O.rect = Button;
      O.state = QStyle::State_Enabled | QStyle::State_Raised;
      O.text = "...";
      Style->drawControl(QStyle::CE_PushButton, &O, P);
      P->drawText(BesideButton, Qt::AlignVCenter | Qt::AlignLeft, Text);
      return;
    }
    // KindOf never returns the count; the case just completes the switch.
    case kKinds:
      return;
    }
  }
};

// The model keeps its headers apart from its items, so grid row R lands in model row R - 1.
// setItem hands each item to the model.
std::unique_ptr<QStandardItemModel> KindsModel() {
  auto M = std::make_unique<QStandardItemModel>(Rows, Cols);
  for (int R = 1; R <= Rows; ++R)
    for (int C = 0; C < Cols; ++C)
      M->setItem(R - 1, C, new QStandardItem(QString::fromStdString(TextOf(R, C))));
  return M;
}

// Building the grid stays outside the timed loop; reading the middle pixel keeps the painting's
// result in use.
void KindsScreenOrvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  auto G = KindsOrvi();
  TBitmap Screen(Width, Height);
  for (auto _ : State) {
    G->PaintTo(Screen.GetCanvas(), 0, 0);
    benchmark::DoNotOptimize(Screen.ScanLine(Height / 2)[Width / 2]);
  }
}

void KindsScreenQt(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  auto M = KindsModel();
  QTableView View;
  TKindsDelegate Delegate;
  // The view takes ownership of neither delegate nor model, so both are held here.
  View.setItemDelegate(&Delegate);
  View.setModel(M.get());
  View.horizontalHeader()->setDefaultSectionSize(ColWidth);
  View.verticalHeader()->setDefaultSectionSize(RowHeight);
  View.resize(Width, Height);
  QImage Screen(Width, Height, QImage::Format_RGB32);
  for (auto _ : State) {
    // The view is never shown; render draws it with its headers straight into the image.
    View.render(&Screen);
    benchmark::DoNotOptimize(Screen.pixel(Width / 2, Height / 2));
  }
}
} // namespace

// RatioReporter groups by the part before the slash and divides by the "Orvi" entry, so both names
// need the same prefix and both benchmarks the same unit.
BENCHMARK(KindsScreenOrvi)->Name("CellKindsScreen/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(KindsScreenQt)->Name("CellKindsScreen/QTableView")->Unit(benchmark::kMillisecond);
