// Reading an INI file and looking up every value, against QSettings in INI format doing
// the same in the same run.
//
// The file: 2,000 sections of 50 keys (about 4 MB). One iteration opens the file, then
// reads every value by section and key name. QSettings keeps parsed files in a cache
// that it trusts while a file's time and size stay, so the file gets a new time before
// each of its iterations (outside the timing): both subjects parse the file every time.
#include "platform/system/IniFiles.h"

#include <benchmark/benchmark.h>

#include <QSettings>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace orvi;

namespace {
constexpr int Sections = 2000;
constexpr int Keys = 50;

struct TFixture {
  std::string File;
  std::vector<std::string> SectionNames, KeyNames;
  std::vector<QString> QtKeys; // "Section/Key"
  size_t TotalLength = 0;
};

// Plain text: QSettings reads "," as a list separator and ";" as the start of a comment.
std::string ValueOf(int S, int K) {
  char Text[64];
  std::snprintf(Text, sizeof Text, "section %04d key %02d lib/src/bin %d", S, K, S * Keys + K);
  return Text;
}

const TFixture& Fixture() {
  static const TFixture F = [] {
    TFixture F;
    F.File = (std::filesystem::temp_directory_path() / "orvi_bench_ini.ini").string();
    for (int K = 0; K < Keys; ++K) F.KeyNames.push_back("Key" + std::to_string(K));
    std::ofstream Out(F.File, std::ios::binary);
    for (int S = 0; S < Sections; ++S) {
      F.SectionNames.push_back("Section" + std::to_string(S));
      Out << '[' << F.SectionNames.back() << "]\r\n";
      for (int K = 0; K < Keys; ++K) {
        const std::string Value = ValueOf(S, K);
        Out << F.KeyNames[K] << '=' << Value << "\r\n";
        F.TotalLength += Value.size();
        F.QtKeys.push_back(QString::fromStdString(F.SectionNames.back() + "/" + F.KeyNames[K]));
      }
    }
    return F;
  }();
  return F;
}

// A new modification time, so no cache can take the file for the one read before.
void Touch(const std::string& File) {
  static time_t Time = 1000000000;
  const struct timespec Times[2] = {{++Time, 0}, {Time, 0}};
  ::utimensat(AT_FDCWD, File.c_str(), Times, 0);
}

void ReadAllOrvi(benchmark::State& State) {
  const TFixture& F = Fixture();
  for (auto _ : State) {
    TIniFile Ini(F.File);
    size_t Total = 0;
    for (const std::string& Section : F.SectionNames)
      for (const std::string& Key : F.KeyNames) Total += Ini.ReadString(Section, Key, "").size();
    benchmark::DoNotOptimize(Total);
    if (Total != F.TotalLength) State.SkipWithError("values differ from the file's");
  }
  State.SetBytesProcessed(int64_t(State.iterations()) *
                          int64_t(std::filesystem::file_size(F.File)));
}

void ReadAllQSettings(benchmark::State& State) {
  const TFixture& F = Fixture();
  for (auto _ : State) {
    State.PauseTiming();
    Touch(F.File);
    State.ResumeTiming();
    QSettings Settings(QString::fromStdString(F.File), QSettings::IniFormat);
    size_t Total = 0;
    for (const QString& Key : F.QtKeys) Total += size_t(Settings.value(Key).toString().size());
    benchmark::DoNotOptimize(Total);
    if (Total != F.TotalLength) State.SkipWithError("values differ from the file's");
  }
  State.SetBytesProcessed(int64_t(State.iterations()) *
                          int64_t(std::filesystem::file_size(F.File)));
}
} // namespace

BENCHMARK(ReadAllOrvi)->Name("IniReadAll/Orvi")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadAllQSettings)
    ->Name("IniReadAll/QSettings")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
