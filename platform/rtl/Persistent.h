// Objects that can copy their state from another object of a compatible class.
#pragma once

#include "platform/rtl/Object.h"

#include <string>

namespace orvi {

class TFiler;

class TPersistent : public TObject {
  ORVI_CLASS(TPersistent)
public:
  // Copies Source into this object. The base asks Source to AssignTo this object and
  // raises EConvertError ("Cannot assign a X to a Y") when neither side knows how.
  virtual void Assign(TPersistent* Source);
  // Properties that a stored form keeps beyond the published ones (binary data).
  virtual void DefineProperties(TFiler* Filer) {}
  // The object this one belongs to (a collection item's collection, a collection's
  // owner); nullptr when none.
  virtual TPersistent* GetOwner() { return nullptr; }
  // A readable path of the object for messages: owner path, then this object's part.
  virtual std::string GetNamePath();

protected:
  virtual void AssignTo(TPersistent* Dest);
  [[noreturn]] void AssignError(TPersistent* Source);
};

} // namespace orvi
