/*
 * Copies state between objects in two steps: Assign hands over to the AssignTo of Source, whose
 * base version ends in EConvertError.
 */
#include "platform/rtl/Persistent.h"

#include "platform/rtl/Exceptions.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TPersistent, TObject)

void TPersistent::Assign(TPersistent* Source) {
  if (Source) Source->AssignTo(this);
  else AssignError(nullptr);
}

std::string TPersistent::GetNamePath() { return ClassName(); }

// Dest raises the error, so that the message names this object as source and Dest as target.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  std::string SourceName = Source ? Source->ClassName() : std::string("nil");
  throw EConvertError(FormatMessage(RtlConsts::SAssignError, SourceName, ClassName()));
}

} // namespace orvi
