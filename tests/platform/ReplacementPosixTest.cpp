// Replacing output files where POSIX has more than plain files: what is
// refused and left alone (pipes, devices, links of others in shared
// folders), the permission bits kept, links among the temporary names.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/IniFile.h"
#include "platform/Replacement.h"
#include "platform/ReplacingChecks.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

using test::Names;
using test::Refused;
using test::WriteError;

struct stat LinkFacts(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

uid_t Nobody() {
  const passwd* entry = ::getpwnam("nobody");
  return entry ? entry->pw_uid : 65534;
}

// Makes `link` -> `target` and gives the link to `owner`.
void LinkOwnedBy(const std::string& target, const std::string& link, uid_t owner) {
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
  ASSERT_EQ(::lchown(link.c_str(), owner, static_cast<gid_t>(-1)), 0) << link;
}

// Every node at the output name that is no regular file once links are
// followed stays what it was: no file takes its place, nothing is written
// into it, no temporary file is left. With `devices`, character devices
// made in the test's own folder too (root only).
void ExpectNodesRefused(bool devices) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0666), 0);
  ASSERT_EQ(::symlink(dir.File("pipe").c_str(), dir.File("to-pipe").c_str()), 0);
  std::vector<std::string> names = {"pipe", "to-pipe"};
  if (devices) {
    // The null device's numbers, made here: the real one is never touched.
    ASSERT_EQ(::mknod(dir.File("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    ASSERT_EQ(::symlink("null", dir.File("to-null").c_str()), 0);
    names.insert(names.end(), {"null", "to-null"});
  }
  const std::set<std::string> before = Names(dir);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const struct stat was = LinkFacts(dir.File(name));
    EXPECT_EQ(WriteError(dir.File(name)), Refused(dir.File(name), "Not a regular file."));
    try {
      Replacement::Open(dir.File(name));
      ADD_FAILURE() << "opened for replacing";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), Refused(dir.File(name), "Not a regular file."));
    }
    // Settings and project files keep their own failure text.
    EXPECT_THROW(IniFile(dir.File(name)).WriteString("S", "K", "v"), FileError);
    const struct stat now = LinkFacts(dir.File(name));
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(now.st_mode, was.st_mode);
  }
  struct stat pipe {};
  ASSERT_EQ(::stat(dir.File("pipe").c_str(), &pipe), 0);
  EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
  EXPECT_EQ(Names(dir), before) << "nothing made beside them";
}

TEST(ReplacingOutputs, PipesAndLinksToThemAreRefusedAndLeftAlone) { ExpectNodesRefused(false); }

TEST(ReplacingOutputs, DevicesAndLinksToThemAreRefusedAndLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device needs root; CI runs as root";
  ExpectNodesRefused(true);
}

// The new file gets the old one's permission bits and nothing more: a
// set-user-ID bit copied onto root's file would hand out root.
TEST(ReplacingOutputs, KeepsOnlyThePermissionBitsOfTheOldFile) {
  test::TempDir dir;
  const struct {
    const char* name;
    mode_t old;
    mode_t kept;
  } cases[] = {{"suid-sgid", 06777, 0777}, {"suid", 04755, 0755}, {"sticky", 01664, 0664}, {"plain", 0640, 0640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write(c.name, "old");
    ASSERT_EQ(::chmod(dir.File(c.name).c_str(), c.old), 0);
    EXPECT_EQ(WriteError(dir.File(c.name)), "");
    struct stat st {};
    ASSERT_EQ(::stat(dir.File(c.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.kept);
    EXPECT_EQ(dir.Read(c.name), "new");
  }
}

// In a folder that is sticky and writable by all, a link that belongs
// neither to us nor to the folder's owner is not followed; elsewhere, and
// for those two, links are followed as ever. Needs root to give links away.
TEST(ReplacingOutputs, ForeignLinksInSharedFoldersAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root; CI runs as root";
  const uid_t nobody = Nobody();
  const struct {
    const char* what;
    mode_t folderMode;
    bool folderIsNobodys;
    bool linkIsNobodys;
    bool refused;
  } cases[] = {
      {"another user's link in a shared folder", 01777, false, true, true},
      {"our own link there", 01777, false, false, false},
      {"the folder owner's link", 01777, true, true, false},
      {"another user's link, folder not sticky", 0777, false, true, false},
      {"another user's link, sticky folder only we write", 01755, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir shared, home;
    home.Write("config", "secret");
    ASSERT_EQ(::chmod(shared.Folder().c_str(), c.folderMode), 0);
    if (c.folderIsNobodys) {
      ASSERT_EQ(::chown(shared.Folder().c_str(), nobody, static_cast<gid_t>(-1)), 0);
    }
    LinkOwnedBy(home.File("config"), shared.File("out.zip"), c.linkIsNobodys ? nobody : ::geteuid());
    const std::string error = WriteError(shared.File("out.zip"));
    if (c.refused) {
      EXPECT_EQ(error, Refused(shared.File("out.zip"),
                               "It is a symbolic link of another user in a folder that "
                               "everyone may write to; it is not followed."));
      EXPECT_THROW(Replacement::Open(shared.File("out.zip")), FileError);
      EXPECT_EQ(home.Read("config"), "secret");
      EXPECT_TRUE(S_ISLNK(LinkFacts(shared.File("out.zip")).st_mode));
      EXPECT_EQ(Names(shared), std::set<std::string>{"out.zip"});
    } else {
      EXPECT_EQ(error, "");
      EXPECT_EQ(home.Read("config"), "new");
    }
  }

  // A link of ours that leads to a foreign one in a shared folder is no way
  // around the rule.
  test::TempDir shared, mine, home;
  home.Write("config", "secret");
  ASSERT_EQ(::chmod(shared.Folder().c_str(), 01777), 0);
  LinkOwnedBy(home.File("config"), shared.File("planted"), nobody);
  ASSERT_EQ(::symlink(shared.File("planted").c_str(), mine.File("out.zip").c_str()), 0);
  EXPECT_NE(WriteError(mine.File("out.zip")), "");
  EXPECT_EQ(home.Read("config"), "secret");
  // Nor is a foreign link to a folder on the way.
  LinkOwnedBy(home.Folder(), shared.File("folder"), nobody);
  EXPECT_EQ(
      WriteError(shared.File("folder/config")),
      Refused(shared.File("folder/config"),
              "It is a symbolic link of another user in a folder that everyone may write to; it is not followed."));
  EXPECT_EQ(home.Read("config"), "secret");
}

// A link that has the form of a gone writer's temporary file is no file
// of a writer: a later write leaves it, and what it leads to, alone.
TEST(ReplacingOutputs, ALaterWriteLeavesLinksOfTheTemporaryForm) {
  test::TempDir dir;
  dir.Write("out.zip", "old");
  dir.Write("victim", "keep me");
  ASSERT_EQ(::symlink("victim", dir.File(".out.zip.vk-Link01").c_str()), 0);
  const std::set<std::string> left = Names(dir);
  EXPECT_EQ(WriteError(dir.File("out.zip")), "");
  EXPECT_EQ(dir.Read("out.zip"), "new");
  EXPECT_EQ(dir.Read("victim"), "keep me");
  EXPECT_EQ(Names(dir), left);
  EXPECT_TRUE(S_ISLNK(LinkFacts(dir.File(".out.zip.vk-Link01")).st_mode));
}

}  // namespace
}  // namespace varnock
