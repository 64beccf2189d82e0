// Save Project on the sample project, over an existing file in a real
// folder, flush to the disk included; target: under 10 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "release/ProjectFile.h"

namespace {

void BM_SaveProject(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "varnock-bench-project.XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string path = folder + "/sample.vkp";
  std::filesystem::copy_file(VARNOCK_ASSETS "/Projects/sample.vkp", path);
  const varnock::ShortDateFormat format("%m/%d/%Y");
  varnock::TReleaseInfo record = varnock::LoadProject(path, {2026, 12, 13}, format);
  int round = 0;
  for (auto _ : state) {
    // A changed record each time, as a user saves edits.
    record.edAppName = "Sample " + std::to_string(++round);
    varnock::SaveProject(path, record, format);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
