#include "platform/rtl/SafeSave.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvi {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const std::string& FileName, const std::string& Reason) {
  throw EFCreateError(FormatMessage(RtlConsts::SFCreateError, FileName, Reason));
}

[[noreturn]] void Refuse(const std::string& FileName, int Error) {
  Refuse(FileName, std::strerror(Error));
}

// The path a name ends at once the links of its last part are followed; a relative link
// counts from its own folder. A dangling link names the file it would create.
fs::path FinalTarget(const std::string& FileName) {
  fs::path Path(FileName);
  for (int Hops = 0;; ++Hops) {
    struct stat Info;
    if (::lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return Path;
    if (Hops == 40) Refuse(FileName, ELOOP);
    std::error_code Error;
    fs::path Link = fs::read_symlink(Path, Error);
    if (Error) Refuse(FileName, Error.value());
    Path = Link.is_absolute() ? Link : Path.parent_path() / Link;
  }
}

// The system lets root write anywhere, so a path without a single write bit counts as
// read-only whoever asks.
bool Writable(const fs::path& Path, const struct stat& Info) {
  return (Info.st_mode & 0222) != 0 && ::access(Path.c_str(), W_OK) == 0;
}

// What is at the target now (nothing for a new file), after refusing what must not be
// replaced.
std::optional<struct stat> CheckTarget(const std::string& FileName, const fs::path& Target) {
  fs::path Folder = Target.parent_path().empty() ? fs::path(".") : Target.parent_path();
  struct stat FolderInfo;
  if (::stat(Folder.c_str(), &FolderInfo) != 0) Refuse(FileName, errno);
  if (!S_ISDIR(FolderInfo.st_mode)) Refuse(FileName, ENOTDIR);
  if (!Writable(Folder, FolderInfo)) Refuse(FileName, EACCES);
  struct stat Info;
  if (::stat(Target.c_str(), &Info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    Refuse(FileName, errno);
  }
  if (S_ISDIR(Info.st_mode)) Refuse(FileName, EISDIR);
  if (!S_ISREG(Info.st_mode)) Refuse(FileName, "Not a regular file");
  if (!Writable(Target, Info)) Refuse(FileName, EACCES);
  return Info;
}

// Puts a finished file on the disk, or fails naming the target.
void SyncFile(const std::string& FileName, const std::string& Path) {
  int File = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (File < 0) Refuse(FileName, errno);
  int Result = ::fsync(File), Error = errno;
  ::close(File);
  if (Result != 0) Refuse(FileName, Error);
}

} // namespace

void SaveFileSafely(const std::string& FileName, const std::function<void(TStream&)>& Write) {
  TSafeReplace Replace(FileName);
  {
    TFileStream Stream(Replace.TemporaryName(), fmCreate, FileName);
    Write(Stream);
  }
  Replace.Commit();
}

TSafeReplace::TSafeReplace(const std::string& FileName) : FFileName(FileName) {
  fs::path Target = FinalTarget(FileName);
  if (std::optional<struct stat> Old = CheckTarget(FileName, Target)) {
    FReplaces = true;
    FUid = Old->st_uid;
    FGid = Old->st_gid;
    FMode = Old->st_mode & 07777;
  }
  static std::atomic<int> Counter{0};
  FTarget = Target.string();
  FTemporary = FTarget + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter);
}

TSafeReplace::~TSafeReplace() { Discard(); }

void TSafeReplace::Discard() {
  if (!FOpen) return;
  FOpen = false;
  ::unlink(FTemporary.c_str());
}

void TSafeReplace::Commit() {
  if (!FOpen) return;
  TUndoUnlessDismissed RemoveTemporary([this]() noexcept { Discard(); });
  SyncFile(FFileName, FTemporary);
  if (FReplaces) {
    // Only root may give a file away; anyone else's new file is theirs anyway.
    if (::chown(FTemporary.c_str(), FUid, FGid) != 0 && errno != EPERM) Refuse(FFileName, errno);
    if (::chmod(FTemporary.c_str(), FMode) != 0) Refuse(FFileName, errno);
  }
  if (::rename(FTemporary.c_str(), FTarget.c_str()) != 0) Refuse(FFileName, errno);
  RemoveTemporary.Dismiss();
  FOpen = false;
  // The rename reaches the disk with the folder. The file is saved either way, so a
  // folder that cannot be synced is no failure of the save.
  fs::path Folder = fs::path(FTarget).parent_path();
  int Dir = ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Dir >= 0) {
    ::fsync(Dir);
    ::close(Dir);
  }
}

} // namespace orvi
