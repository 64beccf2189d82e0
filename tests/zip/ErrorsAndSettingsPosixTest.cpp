// The permission bits of the archive, its working file and a new one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

using test::TempDir;

// The working file is the owner's alone; the archive it replaces at Close
// keeps its permissions.
TEST(OpenAndClose, AnExistingArchiveKeepsItsPermissions) {
  TempDir dir;
  test::WriteBytes(dir / "old.zip", std::string(1000, 'x'));
  ASSERT_EQ(::chmod((dir / "old.zip").c_str(), 0640), 0);
  TZipArchiver zip;
  zip.SetFileName(dir / "old.zip");
  zip.Open(kOpenCreate);
  struct stat working {};
  ASSERT_EQ(::stat(zip.WorkingPath().c_str(), &working), 0);
  EXPECT_EQ(working.st_mode & 0777, 0600u);
  EXPECT_EQ(zip.WorkingPath().substr(0, dir.Folder().size() + 9), dir.Folder() + "/.old.zip");
  zip.Close();
  EXPECT_EQ(zip.LastClose(), crWritten);
  struct stat replaced {};
  ASSERT_EQ(::stat((dir / "old.zip").c_str(), &replaced), 0);
  EXPECT_EQ(replaced.st_mode & 0777, 0640u);
}

// A new archive, even one that ended early, gets 0666 less the umask.
TEST(OpenAndClose, AnArchiveEndedEarlyGetsTheModeOfANewFile) {
  TempDir dir;
  test::WriteBytes(dir / "a.txt", "a");
  const mode_t mask = ::umask(027);
  TZipArchiver zip;
  zip.SetFileName(dir / "rel.zip");
  zip.Open(kOpenCreate);
  zip.SetBaseDir(dir.Folder());
  zip.AddByMask(dir / "a.txt", 47, "");
  zip.MarkEndedEarly();
  zip.Close();
  ::umask(mask);
  EXPECT_EQ(zip.LastClose(), crPartial);
  struct stat made {};
  ASSERT_EQ(::stat((dir / "rel.zip").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace varnock
