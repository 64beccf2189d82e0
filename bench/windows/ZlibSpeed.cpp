// zlib's own speed on the packer's work, timed inside the program so that a
// run under Wine counts no start-up: raw deflate of 1.5 MB chunks at a level
// (the chunk size and stream settings the archive component uses), inflate
// of what it made, and CRC-32 of the input, each in the CPU time its thread
// took. Built once with each toolchain
// against the zlib that toolchain's build links, it says whether the two
// builds' compression differs in speed on the same bytes.
//   zlib_speed LEVEL ROUNDS FILE...
// prints "deflate <MB/s> inflate <MB/s> crc32 <MB/s> bytes <n> packed <n> crc <hex>".
#include <zlib.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kChunk = 1572864;

// The thread's own CPU time: on a shared machine the wall clock measures
// the neighbours as well.
double CpuSeconds() {
#ifdef _WIN32
  FILETIME created, ended, kernel, user;
  ::GetThreadTimes(::GetCurrentThread(), &created, &ended, &kernel, &user);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(user) + ticks(kernel)) / 1e7;
#else
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
#endif
}

std::vector<unsigned char> ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> data(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  if (!in || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    std::fprintf(stderr, "zlib_speed: cannot read %s\n", path);
    std::exit(2);
  }
  return data;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "zlib_speed: %s failed\n", what);
  std::exit(1);
}

// One raw deflate stream per chunk, each ended with its final block: the
// work per byte is the archive's, without its dictionary hand-over.
std::vector<std::vector<unsigned char>> Deflate(const std::vector<std::vector<unsigned char>>& chunks, int level) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) Fail("deflateInit2");
  std::vector<std::vector<unsigned char>> packed;
  for (const std::vector<unsigned char>& chunk : chunks) {
    if (deflateReset(&z) != Z_OK) Fail("deflateReset");
    std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(chunk.size())));
    z.next_in = const_cast<unsigned char*>(chunk.data());
    z.avail_in = static_cast<uInt>(chunk.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) Fail("deflate");
    out.resize(out.size() - z.avail_out);
    packed.push_back(std::move(out));
  }
  deflateEnd(&z);
  return packed;
}

void Inflate(const std::vector<std::vector<unsigned char>>& packed, std::vector<unsigned char>& scratch) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) Fail("inflateInit2");
  for (const std::vector<unsigned char>& chunk : packed) {
    if (inflateReset(&z) != Z_OK) Fail("inflateReset");
    z.next_in = const_cast<unsigned char*>(chunk.data());
    z.avail_in = static_cast<uInt>(chunk.size());
    z.next_out = scratch.data();
    z.avail_out = static_cast<uInt>(scratch.size());
    if (inflate(&z, Z_FINISH) != Z_STREAM_END) Fail("inflate");
  }
  inflateEnd(&z);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: zlib_speed LEVEL ROUNDS FILE...\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const int rounds = std::max(1, std::atoi(argv[2]));
  std::vector<std::vector<unsigned char>> chunks;
  size_t total = 0;
  for (int i = 3; i < argc; ++i) {
    const std::vector<unsigned char> data = ReadAll(argv[i]);
    for (size_t at = 0; at < data.size(); at += kChunk) {
      const size_t end = std::min(data.size(), at + kChunk);
      chunks.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                          data.begin() + static_cast<std::ptrdiff_t>(end));
    }
    total += data.size();
  }
  // The best of the rounds: the machine is shared, and the slower rounds
  // measure the neighbours. Inflating and summing are repeated within a
  // round, so that each takes many of the coarse ticks some systems count
  // CPU time in.
  constexpr int kInflatePasses = 10;
  constexpr int kCrcPasses = 100;
  double deflateBest = 1e30, inflateBest = 1e30, crcBest = 1e30;
  size_t packedTotal = 0;
  unsigned long crcOfAll = 0;
  std::vector<unsigned char> scratch(kChunk);
  for (int round = 0; round < rounds; ++round) {
    double start = CpuSeconds();
    const std::vector<std::vector<unsigned char>> packed = Deflate(chunks, level);
    deflateBest = std::min(deflateBest, CpuSeconds() - start);
    start = CpuSeconds();
    for (int pass = 0; pass < kInflatePasses; ++pass) Inflate(packed, scratch);
    inflateBest = std::min(inflateBest, CpuSeconds() - start);
    start = CpuSeconds();
    unsigned long crc = 0;
    for (int pass = 0; pass < kCrcPasses; ++pass) {
      crc = 0;
      for (const std::vector<unsigned char>& chunk : chunks)
        crc = crc32(crc, chunk.data(), static_cast<uInt>(chunk.size()));
    }
    crcBest = std::min(crcBest, CpuSeconds() - start);
    crcOfAll = crc;
    packedTotal = 0;
    for (const std::vector<unsigned char>& chunk : packed) packedTotal += chunk.size();
  }
  const double mb = static_cast<double>(total) / 1e6;
  std::printf("deflate %.2f inflate %.2f crc32 %.1f bytes %zu packed %zu crc %08lx\n", mb / deflateBest,
              mb * kInflatePasses / inflateBest, mb * kCrcPasses / crcBest, total, packedTotal, crcOfAll);
  return 0;
}
