// The outside readers run at once, through the shell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "support/ZipReadBack.h"
#include "support/ZipReaders.h"

namespace varnock::test {

// Runs the command through the shell with popen and reads its stdout to the end in 64 KiB blocks.
// A command that cannot start gives a message naming it instead of empty output, with status -1.
std::string CommandOutput(const std::string& command, int* status) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status) *status = -1;
    return "cannot run: " + command;
  }
  std::string output;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int result = ::pclose(pipe);
  // pclose gives a wait status: only a normal exit passes on its exit code, and a command ended by
  // a signal reports -1.
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

std::string ReaderCaseFolder(std::unique_ptr<TempDir>& scratch) {
  scratch = std::make_unique<TempDir>();
  return scratch->Folder();
}

std::string ArchiveForReaders(const std::string& archive, const std::string&, const std::string&) { return archive; }

void ReadCase(const std::string& folder) {
  int status = 0;
  const std::string output =
      CommandOutput("python3 '" VARNOCK_SUPPORT_DIR "/zip_readers.py' '" + folder + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << output;
}

}  // namespace varnock::test
