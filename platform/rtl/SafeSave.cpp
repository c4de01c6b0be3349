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

void Replace(const std::string& FileName, const fs::path& Target, const std::string& Temporary,
             const std::optional<struct stat>& Old, const std::function<void(TStream&)>& Write) {
  {
    TFileStream Stream(Temporary, fmCreate, FileName);
    Write(Stream);
    Stream.Sync();
  }
  if (Old) {
    // Only root may give a file away; anyone else's new file is theirs anyway.
    if (::chown(Temporary.c_str(), Old->st_uid, Old->st_gid) != 0 && errno != EPERM)
      Refuse(FileName, errno);
    if (::chmod(Temporary.c_str(), Old->st_mode & 07777) != 0) Refuse(FileName, errno);
  }
  if (::rename(Temporary.c_str(), Target.c_str()) != 0) Refuse(FileName, errno);
  // The rename reaches the disk with the folder. The file is saved either way, so a
  // folder that cannot be synced is no failure of the save.
  int Folder = ::open(Target.parent_path().empty() ? "." : Target.parent_path().c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Folder >= 0) {
    ::fsync(Folder);
    ::close(Folder);
  }
}

} // namespace

void SaveFileSafely(const std::string& FileName, const std::function<void(TStream&)>& Write) {
  fs::path Target = FinalTarget(FileName);
  std::optional<struct stat> Old = CheckTarget(FileName, Target);
  static std::atomic<int> Counter{0};
  std::string Temporary =
      Target.string() + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter);
  TUndoUnlessDismissed RemoveTemporary([&Temporary]() noexcept { ::unlink(Temporary.c_str()); });
  Replace(FileName, Target, Temporary, Old, Write);
  RemoveTemporary.Dismiss();
}

} // namespace orvi
