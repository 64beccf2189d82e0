// No outside reader runs here: each case is left, with copies of its
// archives, in $VARNOCK_READBACK_DIR for scripts/readback-check.sh to read
// on Linux after the run; without that variable nobody reads them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "support/ZipReaders.h"

namespace varnock::test {

std::string ReaderCaseFolder(std::unique_ptr<TempDir>&) {
  const char* root = std::getenv("VARNOCK_READBACK_DIR");
  if (root == nullptr || *root == '\0') return "";
  // Named after the test, so that a failure found later leads back to it.
  std::string name = "case";
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
    name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
  std::filesystem::create_directories(Utf8Path(root));
  for (int n = 1;; ++n) {
    const std::filesystem::path folder = Utf8Path(root) / Utf8Path(name + "-" + std::to_string(n));
    if (std::filesystem::create_directory(folder)) return Utf8Of(folder);
  }
}

std::string ArchiveForReaders(const std::string& archive, const std::string& folder, const std::string& name) {
  std::error_code error;
  std::filesystem::copy_file(Utf8Path(archive), Utf8Path(folder) / Utf8Path(name), error);
  EXPECT_FALSE(error) << "cannot leave " << archive << " for the readers: " << error.message();
  return name;
}

void ReadCase(const std::string&) {}

}  // namespace varnock::test
