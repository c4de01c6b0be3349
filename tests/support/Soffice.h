// LibreOffice run without a window for the interop tests: a profile folder of its own
// (so a user's settings or a running office never interfere), a time limit, and all the
// files of one conversion converted in a single start, since every start costs seconds.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace orvi::test {

class TSoffice {
public:
  // Makes the private folder (profile, outputs, logs) under the temporary folder.
  TSoffice();
  // Removes the folder with everything converted into it.
  ~TSoffice();
  TSoffice(const TSoffice&) = delete;
  TSoffice& operator=(const TSoffice&) = delete;

  // Converts every input in one start, as `soffice --convert-to ConvertTo` (with
  // `--infilter=InFilter` when given) does, and returns the converted files in the order
  // of Inputs. Throws std::runtime_error, with the office's output, when it cannot be
  // started, fails, runs past Limit or leaves a converted file out.
  std::vector<std::filesystem::path>
  Convert(const std::vector<std::filesystem::path>& Inputs, const std::string& ConvertTo,
          const std::string& InFilter = "", std::chrono::seconds Limit = std::chrono::seconds(240));

  const std::filesystem::path& Folder() const { return FFolder; }

private:
  std::filesystem::path FFolder;
  int32_t FRuns = 0;

  // Runs the office with Args (after the program name) and waits; returns its log.
  std::string Run(const std::vector<std::string>& Args, const std::filesystem::path& Log,
                  std::chrono::seconds Limit);
};

} // namespace orvi::test
