// What POSIX adds to the records: the mode word above the DOS bits, and
// the permissions it carries out of every extractor.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/RecordsFixture.h"

namespace varnock {
namespace {

using test::ParsedArchive;

// New files are 0644, whoever runs the tests.
class RecordsPosixTest : public test::RecordsTest {
 protected:
  void SetUp() override {
    oldUmask_ = ::umask(022);
    RecordsTest::SetUp();
  }
  void TearDown() override { ::umask(oldUmask_); }
  mode_t oldUmask_ = 0;
};

// The file's mode word above the DOS bits: a regular file (0100000) with
// its permissions, made by Unix 2.0 so that readers take it.
TEST_F(RecordsPosixTest, TheModeWordRidesAboveTheDosBits) {
  Add("plain.txt", "p");
  Add(".hidden", "h");
  Add("locked.txt", "r");
  ASSERT_EQ(::chmod((dir_ / "locked.txt").c_str(), 0444), 0);
  zip_.AddByMask(dir_ / "locked.txt", 47, "");  // replaces the entry, now read-only
  const ParsedArchive archive = CloseAndParse();
  ASSERT_EQ(archive.entries.size(), 3u);
  for (const auto& e : archive.entries)
    EXPECT_EQ(test::Le16(e.central.data() + 4), 0x0314) << "version made by: Unix, 2.0 for " << e.name;
  EXPECT_EQ(archive.entries[0].externalAttributes, (0100644u << 16) | 0x20u);
  EXPECT_EQ(archive.entries[1].externalAttributes, (0100644u << 16) | 0x22u) << "hidden";
  EXPECT_EQ(archive.entries[2].externalAttributes, (0100444u << 16) | 0x21u) << "read-only";
}

// A file's permissions travel in the high bits of its external attributes
// (made by Unix), so a script or a read-only file comes out as it went in.
TEST_F(RecordsPosixTest, PermissionsComeOutOfEveryExtractorAsPacked) {
  const struct {
    const char* name;
    mode_t mode;
  } files[] = {{"run.sh", 0755}, {"locked.txt", 0444}, {"plain.txt", 0644}, {"private.key", 0600}};
  for (const auto& f : files) {
    test::WriteBytes(dir_ / f.name, std::string("#!/bin/sh\necho ") + f.name + "\n");
    ASSERT_EQ(::chmod((dir_ / f.name).c_str(), f.mode), 0);
    zip_.AddByMask(dir_ / f.name, 47, "");
  }
  zip_.Close();
  const std::string quoted = "'" + (dir_ / "rel.zip") + "'";
  for (const char* tool : {"unzip", "7z", "bsdtar"}) {
    const std::string into = dir_ / (std::string("out-") + tool);
    ASSERT_EQ(::mkdir(into.c_str(), 0755), 0);
    const std::string folder = "'" + into + "'";
    const std::string command = tool == std::string("unzip") ? "unzip -q " + quoted + " -d " + folder
                                : tool == std::string("7z")  ? "7z x -y -bd -o" + folder + " " + quoted
                                                             : "bsdtar -xf " + quoted + " -C " + folder;
    int status = 0;
    const std::string output = test::CommandOutput(command + " 2>&1", &status);
    ASSERT_EQ(status, 0) << tool << ": " << output;
    for (const auto& f : files) {
      struct stat st {};
      ASSERT_EQ(::stat((into + "/" + f.name).c_str(), &st), 0) << tool << " " << f.name;
      EXPECT_EQ(st.st_mode & 07777, f.mode) << tool << " " << f.name;
    }
  }
}

}  // namespace
}  // namespace varnock
