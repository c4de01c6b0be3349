// The design registry, beside the class registry: the palette pages and their component
// classes, component editors by class (a class without one takes its nearest
// ancestor's), property editors by class and property name, and the designer a host
// implements to hear that a design was modified.
#pragma once

#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TComponent;
class TPropInfo;

// What the hosting program does for the editors.
class IDesigner {
public:
  virtual ~IDesigner() = default;
  // The component's stored form changed: the host marks its design unsaved.
  virtual void Modified() = 0;
};

// The verbs a component offers on its pop-up menu at design time.
class TComponentEditor {
public:
  TComponentEditor(TComponent* Component, IDesigner* Designer)
      : FComponent(Component), FDesigner(Designer) {}
  virtual ~TComponentEditor() = default;
  virtual int32_t GetVerbCount() const { return 0; }
  virtual std::string GetVerb(int32_t Index) const { return {}; }
  virtual void ExecuteVerb(int32_t Index) {}
  TComponent* GetComponent() const { return FComponent; }
  IDesigner* GetDesigner() const { return FDesigner; }

protected:
  // Tells the host that the component changed (nothing without a designer).
  void Modified() {
    if (FDesigner) FDesigner->Modified();
  }

private:
  TComponent* FComponent;
  IDesigner* FDesigner;
};

// Shows and sets one published property as text; a value list makes its value a choice
// of names.
class TPropertyEditor {
public:
  TPropertyEditor(TObject* Instance, const TPropInfo* Info) : FInstance(Instance), FInfo(Info) {}
  virtual ~TPropertyEditor() = default;
  const TPropInfo* GetPropInfo() const { return FInfo; }
  TObject* GetInstance() const { return FInstance; }
  virtual std::string GetValue() const;
  // The property's conversion error for text that is no value of it; nothing changes.
  virtual void SetValue(const std::string& Value);
  // The names of an enumeration or of Boolean; empty when the value is free text.
  virtual std::vector<std::string> GetValues() const;

private:
  TObject* FInstance;
  const TPropInfo* FInfo;
};

using TComponentEditorFactory =
    std::function<std::unique_ptr<TComponentEditor>(TComponent* Component, IDesigner* Designer)>;
using TPropertyEditorFactory =
    std::function<std::unique_ptr<TPropertyEditor>(TObject* Instance, const TPropInfo* Info)>;

// The classes go on the page (created when new) in this order, and into the class
// registry so that stored forms find them.
void RegisterComponents(const std::string& Page, const std::vector<TClass>& Classes);
std::vector<std::string> GetPalettePages();
// The classes of a page; empty for an unknown page.
std::vector<TClass> GetPaletteClasses(const std::string& Page);
void RegisterComponentEditor(TClass ComponentClass, TComponentEditorFactory Factory);
// The editor of the nearest class up from the component's own that has one; nullptr
// when none has.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IDesigner* Designer);
// For the property of that name on the class and its descendants.
void RegisterPropertyEditor(TClass ComponentClass, const std::string& PropertyName,
                            TPropertyEditorFactory Factory);
// The editor registered for the property on the nearest class up, else the plain one.
std::unique_ptr<TPropertyEditor> GetPropertyEditor(TObject* Instance, const TPropInfo* Info);

} // namespace orvi
