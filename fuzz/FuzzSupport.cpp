// Scratch files for the fuzz targets, written without the file seam.
#include "FuzzSupport.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/TempFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace varnock::fuzz {
namespace {

#ifndef _WIN32
// The engine ends a run on Ctrl-C, a hang or a finding with _Exit, past
// every destructor. A child of our own waits until this process is gone,
// however it went, and removes the folder then. It leaves the terminal's
// process group and ignores the signals that stop the run, so the same
// Ctrl-C does not take it down first; past the fork it only calls what is
// safe there, for the engine may run threads of its own.
void RemoveWhenGone(const std::string& folder) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  const char* const argv[] = {"rm", "-rf", "--", folder.c_str(), nullptr};
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (const int stop : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::sigaction(stop, &ignore, nullptr);
    ::close(ends[1]);
    char byte = 0;
    // Only the end of the parent closes the pipe's writing end.
    ssize_t got = 0;
    do got = ::read(ends[0], &byte, 1);
    while (got > 0 || (got < 0 && errno == EINTR));
    ::execv("/bin/rm", const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::close(ends[0]);
  // The writing end stays open for as long as this process lives.
  if (child < 0) ::close(ends[1]);
}
#endif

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
#ifndef _WIN32
    RemoveWhenGone(path);
#endif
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
