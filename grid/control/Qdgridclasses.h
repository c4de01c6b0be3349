// Helper classes of the grid control.
#pragma once

#include "platform/rtl/Collection.h"
#include "platform/rtl/Interfaces.h"

namespace orvi {

// A collection item that may implement interfaces. It belongs to its collection, so
// interface references do not count: adding and releasing one both answer -1 and never
// free the item. Whether it supports an interface is what its class declares (Supports).
class TQdCollectionItem : public TCollectionItem, public virtual IInterface {
  ORVI_CLASS(TQdCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
};

} // namespace orvi
