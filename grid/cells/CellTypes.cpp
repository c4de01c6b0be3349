// Cell types and their names: the class each type makes, choosing kinds for cells, rows
// and columns by type or name, and the kinds registered by name for stored forms.
#include "grid/cells/Qdstdcells.h"

#include "grid/model/CellClassManager.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <array>

namespace orvi {

namespace {
// Turns cell type names into types, types into cell classes, and puts the class into the caller's
// TCellClassManager for one cell, a column or a row. Names and classes sit in two tables indexed
// by the type's value, so both must keep the same order as TQdCellType. The class table is shared
// by the whole program, and RegisterCellClass changes what later lookups return.
constexpr std::array<const char*, CellTypeCount> TypeNames = {"Normal",   "TextBox",  "CheckBox",
                                                              "RadioBox", "ComboBox", "NumberSpin",
                                                              "Chart",    "Button",   "Image"};

// Filled on first use, so that a later layer's registration at start-up finds it ready.
std::array<TClass, CellTypeCount>& TypeClasses() {
  static std::array<TClass, CellTypeCount> Classes = {
      TQdTextBoxCell::StaticClass(),
      TQdTextBoxCell::StaticClass(),
      TQdCheckBoxCell::StaticClass(),
      TQdRadioBoxCell::StaticClass(),
      TQdComboBoxCell::StaticClass(),
      TQdNumberSpinCell::StaticClass(),
      nullptr, // the chart cell, registered by the chart layer
      TQdEllipsisBtnCell::StaticClass(),
      TQdImageCell::StaticClass()};
  return Classes;
}

bool ValidType(TQdCellType Type) { return static_cast<int32_t>(Type) < CellTypeCount; }

// The lambda runs while the program's statics are initialised; the constant exists only to trigger
// these two registrations.
const bool StdCellsRegistered = [] {
  RegisterClass(TQdRadioBoxCell::StaticClass());
  RegisterClass(TQdImageCell::StaticClass());
  return true;
}();
} // namespace

// Null means a type past the table or a slot with no class yet; CellClass turns that into an
// exception.
TClass StdCellClasses(TQdCellType Type) { return ValidType(Type) ? TypeClasses()[Type] : nullptr; }

// SameText ignores case, so "checkbox" matches entry 2 and gives the type with value 2. An empty
// name is no error, but an unknown one throws.
TQdCellType TQdCellTypeManager::CellTypeByName(const std::string& Name) {
  if (Name.empty()) return cellDefault;
  for (int32_t I = 0; I < CellTypeCount; ++I)
    if (SameText(Name, TypeNames[static_cast<size_t>(I)])) return static_cast<TQdCellType>(I);
  throw Exception(FormatMessage(GridConsts::SUnknownCellType, Name));
}

// The empty result for cellDefault reads back as cellDefault in CellTypeByName.
std::string TQdCellTypeManager::CellTypeName(TQdCellType Type) {
  if (Type == cellDefault || !ValidType(Type)) return std::string();
  return TypeNames[Type];
}

// Never returns null, so the setters below can pass the result straight on. The message shows "?"
// for a type that has no name in the table.
TClass TQdCellTypeManager::CellClass(TQdCellType Type) {
  TClass Class = StdCellClasses(Type);
  if (!Class)
    throw Exception(FormatMessage(GridConsts::SCellTypeNotAvailable,
                                  std::string(ValidType(Type) ? TypeNames[Type] : "?")));
  return Class;
}

// A null class is ignored, so a registration can replace a class but not remove it.
void TQdCellTypeManager::RegisterCellClass(TQdCellType Type, TClass Class) {
  if (ValidType(Type) && Class) TypeClasses()[Type] = Class;
}

// CellClass is evaluated before SetItem is called, so a type without a class throws with the
// manager unchanged.
void TQdCellTypeManager::SetCellType(TCellClassManager& Manager, int32_t Col, int32_t Row,
                                     TQdCellType Type) {
  Manager.SetItem(Col, Row, CellClass(Type));
}

void TQdCellTypeManager::SetCellType(TCellClassManager& Manager, int32_t Col, int32_t Row,
                                     const std::string& Name) {
  SetCellType(Manager, Col, Row, CellTypeByName(Name));
}

void TQdCellTypeManager::SetColType(TCellClassManager& Manager, int32_t Col, TQdCellType Type) {
  Manager.SetClassForCol(Col, CellClass(Type));
}

void TQdCellTypeManager::SetColType(TCellClassManager& Manager, int32_t Col,
                                    const std::string& Name) {
  SetColType(Manager, Col, CellTypeByName(Name));
}

void TQdCellTypeManager::SetRowType(TCellClassManager& Manager, int32_t Row, TQdCellType Type) {
  Manager.SetClassForRow(Row, CellClass(Type));
}

// The name is resolved first, as for cells and columns: an unknown one throws before any row is
// touched.
void TQdCellTypeManager::SetRowType(TCellClassManager& Manager, int32_t Row,
                                    const std::string& Name) {
  SetRowType(Manager, Row, CellTypeByName(Name));
}

} // namespace orvi
