// Scratch files for the fuzz targets, written without the file seam.
#include "FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/TempFile.h"

namespace varnock::fuzz {
namespace {

struct Scratch {
  std::string path;
  Scratch() {
    // A name of its own, made where none is: another run may share the folder.
    std::random_device seed;
    for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
      const std::string candidate = TempFolder() + "/varnock-fuzz-" + std::to_string(seed());
      std::error_code ec;
      if (std::filesystem::create_directory(std::filesystem::u8path(candidate), ec)) path = candidate;
    }
    FUZZ_CHECK(!path.empty(), "cannot make a scratch folder");
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::u8path(path), ec);
  }
};

}  // namespace

const std::string& ScratchFolder() {
  static const Scratch scratch;
  return scratch.path;
}

void PutFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good(), path.c_str());
}

std::string GetFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace varnock::fuzz

// The font library that drawing text loads keeps allocations it never frees
// or points to; they are no fault of the code under test.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker calls a hook by this name.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
