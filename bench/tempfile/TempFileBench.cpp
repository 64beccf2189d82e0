// What the test pass's temporary files cost alone: for each of N entries,
// one "FC" file made in the temporary folder, the entry's bytes written to
// it, closed and deleted, through the same TempFile the test pass uses.
// Prints the wall and CPU seconds; bench/tiny/run.sh sets them beside the
// packing figures, since zip -9 does no such thing.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/TempFile.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: temp_file_bench <count> <bytes each>\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  const std::vector<unsigned char> bytes(static_cast<size_t>(std::strtol(argv[2], nullptr, 10)), 'x');
  const double cpuBefore = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  try {
    for (long i = 0; i < count; ++i) {
      varnock::TempFile temp("FC");
      temp.Handle().WriteAll(bytes.data(), bytes.size());
      temp.Remove();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "temp_file_bench: %s\n", e.what());
    return 1;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  std::printf("%.4f %.4f\n", wall.count(), CpuSeconds() - cpuBefore);
  return 0;
}
