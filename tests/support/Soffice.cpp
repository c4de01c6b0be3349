// One conversion: Convert -> Run (fork; the child leads a process group of its own, its
// output goes to a log, it gets a fixed locale and the private profile) -> wait, polling,
// until it exits or the limit passes (then the whole group is killed) -> every expected
// output must exist. Nothing the office started outlives a run: its group is killed
// after it exits too.
#include "tests/support/Soffice.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace orvi::test {

namespace fs = std::filesystem;

namespace {

std::string FindProgram(const std::string& Name) {
  const char* Path = std::getenv("PATH");
  std::string Dirs = Path ? Path : "/usr/bin:/bin";
  size_t Start = 0;
  while (Start <= Dirs.size()) {
    size_t End = Dirs.find(':', Start);
    if (End == std::string::npos) End = Dirs.size();
    std::string Dir = Dirs.substr(Start, End - Start);
    std::string Candidate = (Dir.empty() ? std::string(".") : Dir) + "/" + Name;
    if (::access(Candidate.c_str(), X_OK) == 0) return Candidate;
    Start = End + 1;
  }
  return "";
}

// A file URL for the profile folder, with everything but the plain characters escaped.
std::string FileUrl(const fs::path& Path) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string Url = "file://";
  for (unsigned char C : fs::absolute(Path).string()) {
    if (std::isalnum(C) || std::strchr("/-._~", C)) {
      Url += static_cast<char>(C);
    } else {
      Url += '%';
      Url += Hex[C >> 4];
      Url += Hex[C & 15];
    }
  }
  return Url;
}

// The caller's environment with a locale fixed, so numbers and dates read the same on
// every machine.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> Env;
  for (char** E = environ; *E; ++E) {
    std::string Entry = *E;
    if (Entry.rfind("LC_", 0) == 0 || Entry.rfind("LANG=", 0) == 0 ||
        Entry.rfind("LANGUAGE=", 0) == 0)
      continue;
    Env.push_back(Entry);
  }
  Env.push_back("LC_ALL=C.UTF-8");
  Env.push_back("LANG=C.UTF-8");
  return Env;
}

std::vector<char*> PointersTo(std::vector<std::string>& Strings) {
  std::vector<char*> Pointers;
  for (std::string& S : Strings) Pointers.push_back(S.data());
  Pointers.push_back(nullptr);
  return Pointers;
}

std::string ReadLog(const fs::path& Log) {
  std::ifstream In(Log, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// Starts Argv[0] in a process group of its own with its output in LogFd.
pid_t StartChild(std::vector<std::string>& Argv, std::vector<std::string>& Env, int LogFd) {
  std::vector<char*> ArgPointers = PointersTo(Argv);
  std::vector<char*> EnvPointers = PointersTo(Env);
  pid_t Pid = ::fork();
  if (Pid == 0) {
    // Only async-signal-safe calls from here on.
    ::setpgid(0, 0);
    int Null = ::open("/dev/null", O_RDONLY);
    ::dup2(Null, 0);
    ::dup2(LogFd, 1);
    ::dup2(LogFd, 2);
    ::execve(ArgPointers[0], ArgPointers.data(), EnvPointers.data());
    ::_exit(127);
  }
  if (Pid > 0) ::setpgid(Pid, Pid); // either side may run first
  return Pid;
}

// Waits for Pid until Limit; false when the limit passed first.
bool WaitUntil(pid_t Pid, std::chrono::seconds Limit, int& Status) {
  auto End = std::chrono::steady_clock::now() + Limit;
  for (;;) {
    pid_t Done = ::waitpid(Pid, &Status, WNOHANG);
    if (Done == Pid) return true;
    if (Done < 0 && errno != EINTR)
      throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    if (std::chrono::steady_clock::now() > End) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

} // namespace

TSoffice::TSoffice() {
  static std::atomic<int> Counter{0};
  FFolder = fs::temp_directory_path() /
            ("orvi_soffice_" + std::to_string(::getpid()) + "_" + std::to_string(Counter++));
  fs::remove_all(FFolder);
  fs::create_directories(FFolder / "profile");
}

TSoffice::~TSoffice() {
  std::error_code Ignored;
  fs::remove_all(FFolder, Ignored);
}

std::string TSoffice::Run(const std::vector<std::string>& Args, const fs::path& Log,
                          std::chrono::seconds Limit) {
  std::string Program = FindProgram("soffice");
  if (Program.empty())
    throw std::runtime_error("soffice is not on PATH: scripts/setup installs LibreOffice");
  std::vector<std::string> Argv{Program, "-env:UserInstallation=" + FileUrl(FFolder / "profile"),
                                "--headless", "--norestore", "--nolockcheck"};
  Argv.insert(Argv.end(), Args.begin(), Args.end());
  std::vector<std::string> Env = ChildEnvironment();

  int LogFd = ::open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (LogFd < 0) throw std::runtime_error("cannot write " + Log.string());
  pid_t Pid = StartChild(Argv, Env, LogFd);
  ::close(LogFd);
  if (Pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));

  int Status = 0;
  bool Finished = WaitUntil(Pid, Limit, Status);
  ::kill(-Pid, SIGKILL); // whatever it left running in its group
  if (!Finished) {
    ::waitpid(Pid, &Status, 0);
    throw std::runtime_error("soffice ran past " + std::to_string(Limit.count()) + " s:\n" +
                             ReadLog(Log));
  }
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
    throw std::runtime_error("soffice failed (status " + std::to_string(Status) + "):\n" +
                             ReadLog(Log));
  return ReadLog(Log);
}

std::vector<fs::path> TSoffice::Convert(const std::vector<fs::path>& Inputs,
                                        const std::string& ConvertTo, const std::string& InFilter,
                                        std::chrono::seconds Limit) {
  int32_t N = FRuns++;
  fs::path OutDir = FFolder / ("out" + std::to_string(N));
  fs::create_directories(OutDir);
  std::string Extension = ConvertTo.substr(0, ConvertTo.find(':'));
  std::vector<fs::path> Outputs;
  std::set<fs::path> Stems;
  for (const fs::path& Input : Inputs) {
    // The office names each output after its input's stem: two equal stems would collide.
    if (!Stems.insert(Input.stem()).second)
      throw std::invalid_argument("two inputs named " + Input.stem().string());
    Outputs.push_back(OutDir / (Input.stem().string() + "." + Extension));
  }

  std::vector<std::string> Args{"--convert-to", ConvertTo};
  if (!InFilter.empty()) Args.push_back("--infilter=" + InFilter);
  Args.insert(Args.end(), {"--outdir", OutDir.string()});
  for (const fs::path& Input : Inputs) Args.push_back(fs::absolute(Input).string());
  std::string Log = Run(Args, FFolder / ("soffice" + std::to_string(N) + ".log"), Limit);

  for (const fs::path& Output : Outputs)
    if (!fs::is_regular_file(Output))
      throw std::runtime_error("soffice left out " + Output.string() + ":\n" + Log);
  return Outputs;
}

} // namespace orvi::test
