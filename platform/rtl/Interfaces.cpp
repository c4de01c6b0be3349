/*
 * Invokes the class-implementation macro for both ready-made interface base classes.
 */
#include "platform/rtl/Interfaces.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TInterfacedObject, TObject)
ORVI_IMPLEMENT_CLASS(TInterfacedPersistent, TPersistent)

} // namespace orvi
