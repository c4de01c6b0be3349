/*
 * Answers ancestry questions about class references, creates objects through them and keeps a
 * process-wide table that finds them by name. Each reference is the address of one static
 * meta-object, so comparing pointers is enough. The registry functions share one map and its
 * mutex, and each call takes the lock for itself.
 */
#include "platform/rtl/Object.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <map>
#include <mutex>

namespace orvi {

bool TMetaClass::InheritsFrom(const TMetaClass* Ancestor) const {
  for (const TMetaClass* C = this; C; C = C->FParent)
    if (C == Ancestor) return true;
  return false;
}

// The factory uses new, so the caller owns the result.
TObject* TMetaClass::Create() const {
  if (!FFactory) throw EInvalidOperation("Cannot create an instance of class " + FName);
  return FFactory();
}

TClass TObject::StaticClass() {
  static const TMetaClass Meta("TObject", nullptr, detail::FactoryFor<TObject>());
  return &Meta;
}

void RaiseInvalidCast() { throw EInvalidCast(RtlConsts::SInvalidCast); }

namespace {
struct NoCaseLess {
  bool operator()(const std::string& A, const std::string& B) const { return CompareText(A, B) < 0; }
};

struct Registry {
  std::mutex Lock;
  std::map<std::string, TClass, NoCaseLess> Classes;
};

Registry& TheRegistry() {
  static Registry R;
  return R;
}
} // namespace

void RegisterClass(TClass Class) {
  Registry& R = TheRegistry();
  std::lock_guard Guard(R.Lock);
  // emplace keeps an existing entry: of two classes whose names differ at most in case, the first
  // one registered stays.
  R.Classes.emplace(Class->ClassName(), Class);
}

void RegisterClasses(const std::vector<TClass>& Classes) {
  for (TClass C : Classes) RegisterClass(C);
}

void UnRegisterClass(TClass Class) {
  Registry& R = TheRegistry();
  std::lock_guard Guard(R.Lock);
  auto It = R.Classes.find(Class->ClassName());
  // The name may belong to another class that was registered first; that entry must stay.
  if (It != R.Classes.end() && It->second == Class) R.Classes.erase(It);
}

TClass GetClass(const std::string& Name) {
  Registry& R = TheRegistry();
  std::lock_guard Guard(R.Lock);
  auto It = R.Classes.find(Name);
  return It == R.Classes.end() ? nullptr : It->second;
}

TClass FindClass(const std::string& Name) {
  TClass C = GetClass(Name);
  if (!C) throw EClassNotFound(FormatMessage(RtlConsts::SClassNotFound, Name));
  return C;
}

} // namespace orvi
