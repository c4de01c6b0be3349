// The design registry: plain tables filled while the program starts, looked up by
// walking the class chain up from the object's own class.
#include "platform/rtl/DesignIntf.h"

#include "platform/rtl/Component.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Variant.h"

#include <map>
#include <utility>

namespace orvi {

namespace {
struct TRegistry {
  // A vector rather than a map, so pages keep the order in which they were first registered.
  std::vector<std::pair<std::string, std::vector<TClass>>> Pages;
  std::map<TClass, TComponentEditorFactory> ComponentEditors;
  std::map<std::pair<TClass, std::string>, TPropertyEditorFactory> PropertyEditors;
};
TRegistry& Registry() {
  // Built on the first call, so registrations made by static initializers of other source files
  // find it ready in whatever order those run.
  static TRegistry R;
  return R;
}
} // namespace

// Reads the property afresh on each call; the editor keeps no copy, so FInstance must still be
// alive.
std::string TPropertyEditor::GetValue() const { return VarToStr(GetPropValue(FInstance, *FInfo)); }

void TPropertyEditor::SetValue(const std::string& Value) { SetPropValue(FInstance, *FInfo, Value); }

std::vector<std::string> TPropertyEditor::GetValues() const {
  if (FInfo->Kind() == TTypeKind::tkBoolean) return {"False", "True"};
  std::vector<std::string> Names;
  if (FInfo->Kind() == TTypeKind::tkEnumeration && FInfo->EnumType())
    for (int32_t I = 0; I < FInfo->EnumType()->Count(); ++I)
      Names.push_back(FInfo->EnumType()->Name(I));
  return Names;
}

void RegisterComponents(const std::string& Page, const std::vector<TClass>& Classes) {
  auto& Pages = Registry().Pages;
  auto It = Pages.begin();
  while (It != Pages.end() && It->first != Page) ++It;
  if (It == Pages.end()) It = Pages.insert(Pages.end(), {Page, {}});
  for (TClass Class : Classes) {
    bool Known = false;
    // A class already on the page keeps its place: registering A, B and then B, C gives A, B, C.
    // The same class may still stand on several pages.
    for (TClass C : It->second) Known = Known || C == Class;
    if (!Known) It->second.push_back(Class);
    RegisterClass(Class);
  }
}

std::vector<std::string> GetPalettePages() {
  std::vector<std::string> Names;
  for (const auto& Page : Registry().Pages) Names.push_back(Page.first);
  return Names;
}

std::vector<TClass> GetPaletteClasses(const std::string& Page) {
  for (const auto& P : Registry().Pages)
    if (P.first == Page) return P.second;
  return {};
}

void RegisterComponentEditor(TClass ComponentClass, TComponentEditorFactory Factory) {
  // A later registration for the same class replaces the earlier one.
  Registry().ComponentEditors[ComponentClass] = std::move(Factory);
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IDesigner* Designer) {
  if (!Component) return nullptr;
  const auto& Editors = Registry().ComponentEditors;
  // The first class with an entry decides, even if its factory returns nullptr; ancestors are not
  // asked after that.
  for (TClass C = Component->ClassType(); C; C = C->ClassParent())
    if (auto It = Editors.find(C); It != Editors.end()) return It->second(Component, Designer);
  return nullptr;
}

void RegisterPropertyEditor(TClass ComponentClass, const std::string& PropertyName,
                            TPropertyEditorFactory Factory) {
  // The name is part of the key and is compared exactly, letter case included.
  Registry().PropertyEditors[{ComponentClass, PropertyName}] = std::move(Factory);
}

// Instance and Info must not be null. The nearest class wins: an entry on a parent serves its
// descendants until one of them registers its own for the same name.
std::unique_ptr<TPropertyEditor> GetPropertyEditor(TObject* Instance, const TPropInfo* Info) {
  const auto& Editors = Registry().PropertyEditors;
  for (TClass C = Instance->ClassType(); C; C = C->ClassParent())
    if (auto It = Editors.find({C, Info->Name()}); It != Editors.end())
      return It->second(Instance, Info);
  return std::make_unique<TPropertyEditor>(Instance, Info);
}

} // namespace orvi
