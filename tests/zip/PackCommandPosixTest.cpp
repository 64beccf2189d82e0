// varnock-cli pack over what only POSIX has: pipes, devices and symbolic
// links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempDir.h"
#include "zip/PackCommandChecks.h"

namespace varnock {
namespace {

// A pipe or a device is no file to pack, like a folder or a missing file.
TEST(PackCommand, APipeOrADeviceStopsThePacking) {
  const test::NotAFileCase cases[] = {{"fifo", "abort", true}, {"/dev/zero", "abort", true}};
  for (const auto& c : cases)
    test::ExpectNotAFileStopsThePacking(
        c, [](const test::TempDir& dir) { ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0); });
}

// Symbolic links are no way around the check that the archive is not one of
// its own files.
TEST(PackCommand, AnArchiveLinkedToOneOfItsFilesIsRefusedBeforeAnythingIsWritten) {
  const test::SameFileCase cases[] = {
      {"an archive that is a link to the file", "link.zip", "data.txt", false},
      {"a file that is a link to the archive", "data.txt", "link.zip", false},
  };
  for (const auto& c : cases)
    test::ExpectSameFileRefused(
        c, [](const test::TempDir& dir) { ASSERT_EQ(::symlink("data.txt", (dir / "link.zip").c_str()), 0); });
}

}  // namespace
}  // namespace varnock
