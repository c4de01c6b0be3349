// Construction, destruction, the update bracket, repainting requests and the published
// properties of the grid.
#include "grid/control/Vkgrid.h"
#include "grid/control/VkEditor.h"
#include "grid/model/GridShapes.h"

#include "grid/control/Selection.h"

namespace orvi {

// Publishes the grid's properties by name and builds and tears down the grid around its store,
// selection and editors. The store comes first, since the rest of the constructor works on it, and
// it goes last, after the editors that point into its cells. Changes to either style arrive at
// GridStyleChanged and ask for a repaint, while font changes are handed on to the store.
ORVI_IMPLEMENT_CLASS(TQdCustomGrid, TCustomControl)
ORVI_IMPLEMENT_CLASS(TOrviGrid, TQdCustomGrid)

namespace {
// Built once during static initialization, before any grid needs it. An entry ties a name to a
// getter and a setter. The constructor body below does not read the defaults given here, so a
// changed starting value has to be changed in this table as well.
const TPublished<TQdCustomGrid> GridProperties([](TPublished<TQdCustomGrid>& P) {
  P.Integer("ColCount", &TQdCustomGrid::GetColCount, &TQdCustomGrid::SetColCount).Default(5);
  P.Integer("RowCount", &TQdCustomGrid::GetRowCount, &TQdCustomGrid::SetRowCount).Default(5);
  P.Integer("FixedColCount", &TQdCustomGrid::GetFixedColCount, &TQdCustomGrid::SetFixedColCount)
      .Default(1);
  P.Integer("FixedRowCount", &TQdCustomGrid::GetFixedRowCount, &TQdCustomGrid::SetFixedRowCount)
      .Default(1);
  P.Integer("DefaultColWidth", &TQdCustomGrid::GetDefaultColWidth,
            &TQdCustomGrid::SetDefaultColWidth)
      .Default(80);
  // The one integer entry without a default: no fixed number, such as the 19 of the header rows,
  // stands for it.
  P.Integer("DefaultRowHeight", &TQdCustomGrid::GetDefaultRowHeight,
            &TQdCustomGrid::SetDefaultRowHeight)
      .NoDefault();
  P.Integer("DefaultFixedColWidth", &TQdCustomGrid::GetDefaultFixedColWidth,
            &TQdCustomGrid::SetDefaultFixedColWidth)
      .Default(40);
  P.Integer("DefaultFixedRowHeight", &TQdCustomGrid::GetDefaultFixedRowHeight,
            &TQdCustomGrid::SetDefaultFixedRowHeight)
      .Default(19);
  P.Integer("ExtendDataRows", &TQdCustomGrid::GetExtendDataRows, &TQdCustomGrid::SetExtendDataRows)
      .Default(0);
  // A set is published together with the description of its members, and its default is a whole
  // set, not a single option.
  P.Set("Options", &TQdCustomGrid::GetOptions, &TQdCustomGrid::SetOptions, GridOptionInfo())
      .Default(DefaultGridOptions);
  P.Set("OptionsEx", &TQdCustomGrid::GetOptionsEx, &TQdCustomGrid::SetOptionsEx, GridOptionExInfo())
      .Default(DefaultGridOptionsEx);
  P.Boolean("AllowEdit", &TQdCustomGrid::GetAllowEdit, &TQdCustomGrid::SetAllowEdit).Default(true);
  P.Integer("HintPause", &TQdCustomGrid::GetHintPause, &TQdCustomGrid::SetHintPause).Default(100);
  P.String("ImeName", &TQdCustomGrid::GetImeName, &TQdCustomGrid::SetImeName);
  P.Boolean("AutoRowHeight", &TQdCustomGrid::GetAutoRowHeight, &TQdCustomGrid::SetAutoRowHeight)
      .Default(false);
  P.Boolean("AutoColWidth", &TQdCustomGrid::GetAutoColWidth, &TQdCustomGrid::SetAutoColWidth)
      .Default(false);
  // Object entries carry no default of their own.
  P.Object("Style", &TQdCustomGrid::GetStyle, &TQdCustomGrid::SetStyle);
  P.Object("FixedCellStyle", &TQdCustomGrid::GetFixedCellStyle, &TQdCustomGrid::SetFixedCellStyle);
  // Colours are published as integers; ColorIdents adds the names that go with the numbers.
  P.Integer("BgColor", &TQdCustomGrid::GetBgColor, &TQdCustomGrid::SetBgColor)
      .Ident(ColorIdents())
      .Default(clWindow);
  P.Boolean("ShowGridLine", &TQdCustomGrid::GetShowGridLine, &TQdCustomGrid::SetShowGridLine)
      .Default(true);
  P.Integer("SelectColor", &TQdCustomGrid::GetSelectColor, &TQdCustomGrid::SetSelectColor)
      .Ident(ColorIdents())
      .Default(clHighlight);
  P.Enum("FixedCellFrame", &TQdCustomGrid::GetFixedCellFrame, &TQdCustomGrid::SetFixedCellFrame,
         GridFrameInfo())
      .Default(frFlatUp);
  P.Integer("FixedRowFirstNo", &TQdCustomGrid::GetFixedRowFirstNo,
            &TQdCustomGrid::SetFixedRowFirstNo)
      .Default(1);
  P.Integer("FixedColFirstNo", &TQdCustomGrid::GetFixedColFirstNo,
            &TQdCustomGrid::SetFixedColFirstNo)
      .Default(1);
  P.Enum("BorderStyle", &TQdCustomGrid::GetBorderStyle, &TQdCustomGrid::SetBorderStyle,
         ControlBorderStyleInfo())
      .Default(bsSingle);
  P.Object("Selection", &TQdCustomGrid::GetSelection, &TQdCustomGrid::SetSelection);
  P.Enum("CurrentMoveDir", &TQdCustomGrid::GetCurrentMoveDir, &TQdCustomGrid::SetCurrentMoveDir,
         GridDirInfo())
      .Default(gdDown);
  P.Boolean("Ctl3D", &TQdCustomGrid::GetCtl3D, &TQdCustomGrid::SetCtl3D).Default(true);
  P.Enum("PageOrientation", &TQdCustomGrid::GetPageOrientation, &TQdCustomGrid::SetPageOrientation,
         GridPageOrientationInfo())
      .Default(gpoPortrait);
});
} // namespace

TQdCustomGrid::TQdCustomGrid(TComponent* AOwner)
    : TCustomControl(AOwner), FStore(std::make_unique<TGridStore>(*this, this)) {
  // The row class is settled before the header rows are made at the end of this constructor.
  FStore->SetRowObjectClass(InitRowObjectClass());
  // Both styles report to the same method. The callbacks hold this grid's address, so they must
  // not be called once the grid is gone.
  GetStyle()->FOnChange = [this](TObject*) { GridStyleChanged(); };
  GetFixedCellStyle()->FOnChange = [this](TObject*) { GridStyleChanged(); };
  FSelection = std::make_unique<TSelection>(this);
  // Takes the option as it stands at construction; this line does not follow later changes to
  // Options.
  FSelection->SetVisible(GetOptions().Contains(goAlwaysShowSelection));
  CreateEditors();
  SetBounds(0, 0, 300, 200);
  // The first header row is a header row like those the fixed-row setter adds later;
  // header columns get nothing beyond their width, which the store already gave them.
  FStore->MakeHeaderRows(0, FStore->FixedCount(TGridAxis::Rows));
}

TQdCustomGrid::~TQdCustomGrid() {
  // The editors go while the cells still exist, since an editor host keeps a plain pointer to its
  // cell and may still send messages about it.
  DestroyEditors();
  // Cells still reach the grid as their host while the store frees them.
  FStore.reset();
}

// Condition is what must hold, not the error: true passes silently and false throws Message.
void TQdCustomGrid::CheckError(bool Condition, const char* Message) {
  if (!Condition) throw Exception(Message);
}

// Inside an update bracket a style change asks for no repaint of its own, so a run of changes does
// not repaint the grid each time.
void TQdCustomGrid::GridStyleChanged() {
  if (!IsUpdating()) InvalidateGrid();
}

void TQdCustomGrid::FontChanged() {
  TCustomControl::FontChanged();
  // FStore is null while the store is still being constructed and again after the destructor has
  // reset it, so a font change at those times stops at the base class.
  if (FStore) FStore->ParentFontChanged();
}

} // namespace orvi
