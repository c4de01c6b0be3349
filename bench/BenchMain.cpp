// Shared main of the benchmark binaries: runs them, then prints for every group the
// time of each peer as a ratio to ours ("Group/Orvi"), so a run states its own result.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      if (R.run_type != Run::RT_Iteration || R.error_occurred) continue;
      std::string Name = R.benchmark_name();
      size_t Slash = Name.find('/');
      if (Slash == std::string::npos) continue;
      size_t End = Name.find('/', Slash + 1);
      Times[Name.substr(0, Slash)][Name.substr(Slash + 1, End == std::string::npos ? End : End - Slash - 1)] =
          R.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (peer time / OrviGrid time; above 1 means OrviGrid is faster):\n");
    for (const auto& [Group, Subjects] : Times) {
      auto Ours = Subjects.find("Orvi");
      if (Ours == Subjects.end() || Ours->second <= 0) continue;
      for (const auto& [Subject, Time] : Subjects)
        if (Subject != "Orvi") std::printf("  %-32s %-14s %8.2f\n", Group.c_str(), Subject.c_str(), Time / Ours->second);
    }
  }

private:
  std::map<std::string, std::map<std::string, double>> Times;
};
} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
