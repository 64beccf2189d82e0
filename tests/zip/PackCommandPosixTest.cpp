// varnock-cli pack over what only POSIX has: pipes, devices, symbolic
// links, and "*" and "?" in a file's name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempDir.h"
#include "support/ZipReadBack.h"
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

// The shell has expanded the patterns before the program starts: a "*" or
// "?" that reaches it was quoted, and is a letter of the file's name.
TEST(PackCommand, WildcardsThatReachTheProgramAreLettersOfTheName) {
  test::TempDir dir;
  for (const char* name : {"a*.txt", "a?.txt", "ab.txt", "ac.txt"}) test::WriteBytes(dir / name, name);
  const test::PackResult r = test::Pack({"--archive", dir / "r.zip", dir / "a*.txt", dir / "a?.txt"});
  EXPECT_EQ(r.code, 0) << r.err;
  test::ExpectReadersAccept(dir / "r.zip", {{"a*.txt", "a*.txt"}, {"a?.txt", "a?.txt"}});
  EXPECT_EQ(test::Pack({"--archive", dir / "r.zip", dir / "*.nfo"}).err,
            "varnock-cli pack: \"" + (dir / "*.nfo") +
                "\" is not a file.\n"
                "varnock-cli pack: packing stopped; the previous archive \"" +
                (dir / "r.zip") + "\" was kept as it was.\n");
}

}  // namespace
}  // namespace varnock
