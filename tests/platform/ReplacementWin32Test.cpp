// Replacing output files where Windows has more to say: files another
// program holds open, and the forms a path takes there (a drive, the long
// form, either separator).
#include <gtest/gtest.h>

#include <set>

#include "platform/File.h"
#include "platform/Replacement.h"
#include "platform/ReplacingChecks.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

using test::Names;
using test::Refused;
using test::WriteError;

// A file another program holds without sharing cannot be read or replaced:
// each says so clearly, and the file stays as it was.
TEST(ReplacingOutputs, AFileAnotherProgramHoldsIsReportedAndKeptWhole) {
  test::TempDir dir;
  dir.Write("out.zip", "old");
  const std::string path = dir.File("out.zip");
  {
    const test::HeldLock other(path);
    try {
      ReadWholeFile(path);
      ADD_FAILURE() << "read a held file";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\". " + SystemReason(Fault::kLocked));
      EXPECT_EQ(e.Fault(), Fault::kLocked);
    }
    EXPECT_EQ(WriteError(path), Refused(path, SystemReason(Fault::kLocked)));
    EXPECT_EQ(Names(dir), std::set<std::string>{"out.zip"}) << "no temporary file left";
  }
  EXPECT_EQ(dir.Read("out.zip"), "old");
  EXPECT_EQ(WriteError(path), "") << "written once the other program let go";
  EXPECT_EQ(dir.Read("out.zip"), "new");
}

// The scratch folder has a drive ("C:\..."); the same file is reached in
// the long form ("\\?\C:\...") and with '/' for separators.
TEST(ReplacingOutputs, PathsWithADriveInTheLongFormAndWithSlashes) {
  test::TempDir dir;
  ASSERT_EQ(dir.Folder().substr(1, 2), ":\\") << dir.Folder();
  const std::string slashes = test::WithSlashes(dir.File("slashes.nfo"));
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"drive.nfo", dir.File("drive.nfo")},
      {"long.nfo", "\\\\?\\" + dir.File("long.nfo")},
      {"slashes.nfo", slashes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WriteError(c.path, "first"), "");
    EXPECT_EQ(WriteError(c.path, "second"), "") << "replaced";
    EXPECT_EQ(ReadWholeFile(c.path), "second");
    EXPECT_EQ(dir.Read(c.name), "second");
    EXPECT_TRUE(SameFile(c.path, dir.File(c.name)));
  }
  EXPECT_EQ(Names(dir), (std::set<std::string>{"drive.nfo", "long.nfo", "slashes.nfo"}));
}

// A device name is no file to read or replace.
TEST(ReadWholeFile, RefusesDevices) {
  for (const std::string device : {"NUL", "\\\\.\\NUL"}) {
    try {
      ReadWholeFile(device);
      ADD_FAILURE() << device;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + device + "\". Not a regular file");
    }
  }
}

}  // namespace
}  // namespace varnock
