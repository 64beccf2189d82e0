// What every fuzz target shares: slicing the input into values, a scratch
// folder of its own, and checks that stop the run with a clear reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A broken expectation is a finding: it must stop the run like a crash so
// the fuzzer keeps the input and a replay fails on it.
#define FUZZ_CHECK(condition, what)                                                                 \
  do {                                                                                              \
    if (!(condition)) {                                                                             \
      std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", __FILE__, __LINE__, #condition, what); \
      std::abort();                                                                                 \
    }                                                                                               \
  } while (0)

namespace varnock::fuzz {

// Values taken from the front of the input. Texts end at a lone backslash
// (a doubled one stands for one backslash), so a corpus file stays readable
// and a mutation that inserts or drops bytes moves only one value.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  bool Empty() const { return rest_.empty(); }
  size_t Remaining() const { return rest_.size(); }

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return value;
  }

  bool Bool() { return (Byte() & 1) != 0; }

  std::string Text() {
    std::string text;
    while (!rest_.empty()) {
      const char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '\\') {
        if (rest_.empty() || rest_.front() != '\\') break;
        rest_.remove_prefix(1);
      }
      text += c;
    }
    return text;
  }

  // Whatever is left, as one value.
  std::string Rest() {
    std::string text(rest_);
    rest_ = {};
    return text;
  }

 private:
  std::string_view rest_;
};

// A folder of this process's own, made once and removed at exit, so
// parallel replays never share files.
const std::string& ScratchFolder();

// Writes `bytes` as the whole file, outside the file seam (the seam is
// what is being tested).
void PutFile(const std::string& path, std::string_view bytes);
std::string GetFile(const std::string& path);

}  // namespace varnock::fuzz
