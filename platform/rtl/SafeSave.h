// Saving a file so that a failed save leaves what was there as it was; every writer of
// whole files goes through it.
//
// SaveFileSafely: follow symbolic links to the file they name -> refuse a target that is
// not a regular file, a read-only target and a read-only folder (EFCreateError) -> write
// a temporary file beside the target -> give it the target's owner and permissions ->
// put it on the disk -> rename it over the target. Every error names the caller's file,
// never the temporary, which is removed on every failure.
#pragma once

#include <functional>
#include <string>

namespace orvi {

class TStream;

// Write fills the stream; whatever it raises passes on, the old file intact.
void SaveFileSafely(const std::string& FileName, const std::function<void(TStream&)>& Write);

} // namespace orvi
