// How the archive takes its name where POSIX has more than plain files:
// pipes, devices, links (of other users in shared folders too), and the
// permission bits it keeps.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/File.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ReplaceArchiveChecks.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

using test::OpenError;
using test::Sorted;
using test::TempDir;

// What is at the name (the link itself, not what it leads to), and its bytes.
struct Node {
  ino_t inode;
  mode_t mode;
  std::string bytes;
  bool operator==(const Node&) const = default;
};
Node NodeAt(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return {st.st_ino, st.st_mode, S_ISREG(st.st_mode) ? test::ReadBytes(path) : std::string()};
}

// An archive name that holds anything but a file we may write is refused
// at Open, before a byte is written, and left exactly as it was. Root is
// refused a read-only archive too, as the NFO always was.
TEST(ReplacingTheArchive, RefusesWhatItMustNotReplace) {
  const bool root = ::geteuid() == 0;
  TempDir dir, home;
  home.Write("config", "someone's settings");
  ASSERT_EQ(::mkfifo((dir / "pipe.zip").c_str(), 0666), 0);
  ASSERT_EQ(::symlink("pipe.zip", (dir / "to-pipe.zip").c_str()), 0);
  test::WriteBytes(dir / "read-only.zip", "an archive with no write bit");
  ASSERT_EQ(::chmod((dir / "read-only.zip").c_str(), 0444), 0);
  ASSERT_EQ(::symlink("read-only.zip", (dir / "to-read-only.zip").c_str()), 0);
  const std::string notRegular = "Not a regular file.";
  const std::string denied = SystemReason(Fault::kAccessDenied);
  std::vector<std::pair<std::string, std::string>> cases = {
      {"pipe.zip", notRegular}, {"to-pipe.zip", notRegular}, {"read-only.zip", denied}, {"to-read-only.zip", denied}};
  if (root) {
    // Made here with the null device's numbers; the real one is never used.
    ASSERT_EQ(::mknod((dir / "null.zip").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    ASSERT_EQ(::symlink("null.zip", (dir / "to-null.zip").c_str()), 0);
    cases.insert(cases.end(), {{"null.zip", notRegular}, {"to-null.zip", notRegular}});
    // Another user's link in a shared (sticky, writable by all) folder.
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(::chmod(dir.Folder().c_str(), 01777), 0);
    ASSERT_EQ(::symlink(home.File("config").c_str(), (dir / "planted.zip").c_str()), 0);
    ASSERT_EQ(::lchown((dir / "planted.zip").c_str(), nobody->pw_uid, static_cast<gid_t>(-1)), 0);
    cases.push_back(
        {"planted.zip",
         "It is a symbolic link of another user in a folder that everyone may write to; it is not followed."});
  }
  const std::vector<std::string> before = Sorted(test::FolderNames(dir.Folder()));
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    const Node was = NodeAt(dir / name);
    EXPECT_EQ(OpenError(dir / name), "Cannot create file \"" + (dir / name) + "\". " + reason);
    EXPECT_EQ(NodeAt(dir / name), was);
  }
  EXPECT_EQ(Sorted(test::FolderNames(dir.Folder())), before) << "nothing made beside them";
  EXPECT_EQ(test::ReadBytes(home.File("config")), "someone's settings");
  if (!root) GTEST_SKIP() << "devices and other users' links need root; CI runs as root";
}

// Repacking someone's set-user-ID archive must not give the new one, which
// belongs to the packer, those bits.
TEST(ReplacingTheArchive, KeepsOnlyThePermissionBitsOfTheOldArchive) {
  TempDir dir;
  test::WriteBytes(dir / "x.zip", "old");
  ASSERT_EQ(::chmod((dir / "x.zip").c_str(), 06777), 0);
  TZipArchiver zip;
  zip.SetFileName(dir / "x.zip");
  zip.Open(kOpenCreate);
  zip.Close();
  ASSERT_EQ(zip.LastClose(), crWritten);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "x.zip").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0777u);
  test::ExpectReadersAccept(dir / "x.zip", {});
}

}  // namespace
}  // namespace varnock
