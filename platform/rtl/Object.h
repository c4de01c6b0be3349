// The root object class, class references and the class registry.
//
// A class reference (TClass) is a small meta-object with a name, a parent and an
// optional factory for the parameterless constructor. Each class declares itself with
// ORVI_CLASS in its body and ORVI_IMPLEMENT_CLASS in one source file; classes that
// must be found by name (stored forms, cell kinds) are also entered with RegisterClass.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

namespace orvi {

class TObject;
class TPropertyTable;

class TMetaClass {
public:
  using TFactory = TObject* (*)();
  TMetaClass(const char* Name, const TMetaClass* Parent, TFactory Factory)
      : FName(Name), FParent(Parent), FFactory(Factory) {}
  TMetaClass(const TMetaClass&) = delete;
  TMetaClass& operator=(const TMetaClass&) = delete;

  const std::string& ClassName() const { return FName; }
  const TMetaClass* ClassParent() const { return FParent; }
  bool InheritsFrom(const TMetaClass* Ancestor) const;
  bool CanCreate() const { return FFactory != nullptr; }
  // A new instance through the parameterless constructor; EInvalidOperation for a class
  // that has none (abstract, or constructed only with arguments).
  TObject* Create() const;

  // The published properties this class itself declares (PropertyTable.h); nullptr when
  // it declares none. Set once, while the program starts.
  const TPropertyTable* OwnProperties() const { return FProperties; }
  void SetOwnProperties(const TPropertyTable* Table) const { FProperties = Table; }

private:
  std::string FName;
  const TMetaClass* FParent;
  TFactory FFactory;
  mutable const TPropertyTable* FProperties = nullptr;
};

using TClass = const TMetaClass*;

class TObject {
public:
  virtual ~TObject() = default;
  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  const std::string& ClassName() const { return ClassType()->ClassName(); }
  bool InheritsFrom(TClass Ancestor) const { return ClassType()->InheritsFrom(Ancestor); }
};

// Frees the object and clears the reference.
template <class T> void FreeAndNil(T*& Obj) {
  T* Old = Obj;
  Obj = nullptr;
  delete Old;
}

// Checked downcast: nullptr stays nullptr, a wrong class raises EInvalidCast.
[[noreturn]] void RaiseInvalidCast();
template <class T> T* As(TObject* Obj) {
  if (!Obj) return nullptr;
  if (auto* R = dynamic_cast<T*>(Obj)) return R;
  RaiseInvalidCast();
}

namespace detail {
template <class T> TObject* CreateInstance() { return new T(); }
template <class T> constexpr TMetaClass::TFactory FactoryFor() {
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    return &CreateInstance<T>;
  else
    return nullptr;
}
} // namespace detail

// Class registry: names compare without regard to ASCII case.
void RegisterClass(TClass Class);
void RegisterClasses(const std::vector<TClass>& Classes);
void UnRegisterClass(TClass Class);
TClass GetClass(const std::string& Name);  // nullptr when not registered
TClass FindClass(const std::string& Name); // EClassNotFound when not registered

} // namespace orvi

// In the class body: declares the class reference of Self.
#define ORVI_CLASS(Self)                                                                           \
public:                                                                                            \
  static ::orvi::TClass StaticClass();                                                             \
  ::orvi::TClass ClassType() const override { return StaticClass(); }                             \
                                                                                                   \
private:

// In one source file: defines the class reference of Self with its parent class.
#define ORVI_IMPLEMENT_CLASS(Self, Parent)                                                         \
  ::orvi::TClass Self::StaticClass() {                                                             \
    static const ::orvi::TMetaClass Meta(#Self, Parent::StaticClass(),                            \
                                         ::orvi::detail::FactoryFor<Self>());                      \
    return &Meta;                                                                                  \
  }
