/*
 * Expands the class macro that pairs with ORVI_CLASS in the header, with TCollectionItem as
 * parent.
 */
#include "grid/control/Qdgridclasses.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCollectionItem, TCollectionItem)

} // namespace orvi
