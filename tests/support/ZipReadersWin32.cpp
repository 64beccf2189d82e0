// No outside reader runs here: each case is left, with copies of its
// archives, in $VARNOCK_READBACK_DIR for scripts/readback-check.sh to read
// on Linux after the run; without that variable nobody reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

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

namespace {

// The archives past 4 GiB are mostly a hole that the test seeked over. A
// plain copy writes those gigabytes of zeros out in full, three such cases
// filled a CI machine's disk, so runs of zeros are seeked over here too:
// under Wine the copy gets the same holes on the Linux file system, and the
// readers see the same bytes.
bool CopyKeepingHoles(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!in || !out) return false;
  constexpr std::streamsize kBlock = 1 << 20;
  std::vector<char> block(static_cast<size_t>(kBlock));
  bool endsInHole = false;
  while (in) {
    in.read(block.data(), kBlock);
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    const bool zeros = std::all_of(block.begin(), block.begin() + got, [](char c) { return c == 0; });
    if (zeros) {
      out.seekp(got, std::ios::cur);
    } else {
      out.write(block.data(), got);
    }
    endsInHole = zeros;
  }
  if (!in.eof()) return false;
  if (endsInHole) {
    // A hole at the end is no file size until a byte is written behind it.
    out.seekp(-1, std::ios::cur);
    out.put('\0');
  }
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

std::string ArchiveForReaders(const std::string& archive, const std::string& folder, const std::string& name) {
  const std::filesystem::path copy = Utf8Path(folder) / Utf8Path(name);
  EXPECT_TRUE(CopyKeepingHoles(Utf8Path(archive), copy)) << "cannot leave " << archive << " for the readers";
  std::error_code error;
  EXPECT_EQ(std::filesystem::file_size(copy, error), std::filesystem::file_size(Utf8Path(archive), error))
      << "the copy of " << archive << " for the readers is cut short";
  return name;
}

void ReadCase(const std::string&) {}

}  // namespace varnock::test
