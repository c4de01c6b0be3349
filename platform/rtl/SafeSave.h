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

// The same save in two steps, for writers that fill a file of their own by name (a print
// job writing a PDF): the constructor refuses what SaveFileSafely refuses and names the
// temporary beside the target; Commit gives the finished temporary the target's owner
// and permissions, puts it on the disk and renames it over the target. A replacement
// that is not committed (discarded, destroyed, or whose Commit failed) removes its
// temporary; errors name the target.
class TSafeReplace {
public:
  explicit TSafeReplace(const std::string& FileName);
  ~TSafeReplace();
  TSafeReplace(const TSafeReplace&) = delete;
  TSafeReplace& operator=(const TSafeReplace&) = delete;

  const std::string& FileName() const { return FFileName; }
  const std::string& TemporaryName() const { return FTemporary; }
  void Commit();
  void Discard();

private:
  std::string FFileName, FTarget, FTemporary;
  bool FReplaces = false; // a file is there now, whose owner and permissions pass on
  unsigned FUid = 0, FGid = 0, FMode = 0;
  bool FOpen = true;
};

} // namespace orvi
