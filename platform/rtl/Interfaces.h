// Interfaces: abstract classes named I... that objects implement beside their class.
//
// Every interface derives virtually from IInterface, whose _AddRef/_Release decide the
// lifetime. Counted objects (TInterfacedObject) free themselves when the last
// TInterfaceRef lets go; uncounted ones (TInterfacedPersistent, components, trees) have
// an explicit owner and ignore the counting. Whether an object supports an interface is
// asked with Supports, which is a checked cross-cast.
#pragma once

#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <utility>

namespace orvi {

class IInterface {
public:
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

protected:
  ~IInterface() = default; // freed through the object, never through the interface
};

// The interface I of Obj, or nullptr when Obj does not implement it.
template <class I, class T> I* Supports(T* Obj) { return Obj ? dynamic_cast<I*>(Obj) : nullptr; }

// A counted reference to an interface: copying adds a reference, destruction releases one.
template <class I> class TInterfaceRef {
public:
  TInterfaceRef() = default;
  TInterfaceRef(std::nullptr_t) {}
  TInterfaceRef(I* Intf) : FIntf(Intf) { AddRef(); }
  TInterfaceRef(const TInterfaceRef& Other) : FIntf(Other.FIntf) { AddRef(); }
  TInterfaceRef(TInterfaceRef&& Other) noexcept : FIntf(std::exchange(Other.FIntf, nullptr)) {}
  ~TInterfaceRef() { Release(); }
  TInterfaceRef& operator=(TInterfaceRef Other) noexcept {
    std::swap(FIntf, Other.FIntf);
    return *this;
  }

  I* Get() const { return FIntf; }
  I* operator->() const { return FIntf; }
  explicit operator bool() const { return FIntf != nullptr; }
  friend bool operator==(const TInterfaceRef& A, const TInterfaceRef& B) {
    return A.FIntf == B.FIntf;
  }
  friend bool operator==(const TInterfaceRef& A, const I* B) { return A.FIntf == B; }

private:
  I* FIntf = nullptr;
  void AddRef() {
    if (FIntf) FIntf->_AddRef();
  }
  void Release() {
    if (FIntf) std::exchange(FIntf, nullptr)->_Release();
  }
};

// Base with interfaces whose object is freed when its last counted reference goes. It
// starts with no reference: hand it to a TInterfaceRef right after creation.
template <class Base> class TCountedInterfaces : public Base, public virtual IInterface {
public:
  using Base::Base;
  int32_t _AddRef() override { return ++FRefCount; }
  int32_t _Release() override {
    int32_t Count = --FRefCount;
    if (Count == 0) delete this;
    return Count;
  }
  int32_t RefCount() const { return FRefCount; }

private:
  int32_t FRefCount = 0;
};

// An object freed when its last counted reference goes.
class TInterfacedObject : public TCountedInterfaces<TObject> {
  ORVI_CLASS(TInterfacedObject)
};

// A persistent object with interfaces whose lifetime belongs to its owner: counting
// does nothing.
class TInterfacedPersistent : public TPersistent, public virtual IInterface {
  ORVI_CLASS(TInterfacedPersistent)
public:
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
};

} // namespace orvi
