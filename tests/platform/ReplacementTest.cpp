// Replacing output files: what is refused and left alone, the modes kept,
// the locked temporary files and what a later write of the name removes,
// and names up to the file system's longest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Replacement.h"
#include "support/FileLocks.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

std::string Refused(const std::string& path, const std::string& reason) {
  return "Cannot create file \"" + path + "\". " + reason;
}

// The text WriteFileAtomically throws for `path`, or "" when it wrote.
std::string WriteError(const std::string& path, const std::string& bytes = "new") {
  try {
    WriteFileAtomically(path, bytes);
  } catch (const FileError& e) {
    return e.what();
  }
  return {};
}

std::set<std::string> Names(const test::TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Folder()))
    names.insert(entry.path().filename().string());
  return names;
}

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

// A writer killed half way leaves its temporary file; the next write of the
// same name removes it, and only what has exactly that form, is a plain
// file and has no living writer.
TEST(ReplacingOutputs, ALaterWriteRemovesTheTemporaryFilesOfGoneWriters) {
  test::TempDir dir;
  dir.Write("out.zip", "old");
  dir.Write("victim", "keep me");
  dir.Write(".out.zip.vk-Ab12Cd", "left by a killed writer");
  dir.Write(".out.zip.vk-Zz0099", "left by another");
  dir.Write(".out.zip.vk-Held01", "being written");
  dir.Write(".out.zip.backup", "the user's own");
  dir.Write(".out.zip.vk-short", "not of the form");
  dir.Write(".out.zip.vk-Ab12Cd.old", "not of the form");
  dir.Write(".other.zip.vk-Ab12Cd", "another name's");
  dir.Write("out.zip.vk-Ab12Cd", "no leading dot");
  ASSERT_EQ(::symlink("victim", dir.File(".out.zip.vk-Link01").c_str()), 0);
  std::filesystem::create_directory(dir.File(".out.zip.vk-Dir001"));
  ASSERT_EQ(::link(dir.File("victim").c_str(), dir.File(".out.zip.vk-Hard01").c_str()), 0);
  std::set<std::string> left = Names(dir);
  left.erase(".out.zip.vk-Ab12Cd");
  left.erase(".out.zip.vk-Zz0099");
  {
    const test::HeldLock running(dir.File(".out.zip.vk-Held01"));
    EXPECT_EQ(WriteError(dir.File("out.zip")), "");
  }
  EXPECT_EQ(dir.Read("out.zip"), "new");
  EXPECT_EQ(dir.Read("victim"), "keep me");
  EXPECT_EQ(Names(dir), left);
}

// The writer's own temporary file has the one form and is locked from its
// creation until its commit; a second writer of the same name leaves it
// alone, and each one removes only its own.
TEST(ReplacingOutputs, TheTemporaryFileIsLockedWhileItIsWritten) {
  test::TempDir dir;
  dir.Write("out.zip", "old");
  Replacement first = Replacement::Open(dir.File("out.zip"));
  const std::string name = LastElement(first.SiblingPath());
  EXPECT_EQ(name.substr(0, 12), ".out.zip.vk-");
  EXPECT_EQ(name.size(), 18u);
  EXPECT_FALSE(test::LockIsFree(first.SiblingPath()));
  first.Output().WriteAll("first");
  first.Output().Close();
  EXPECT_FALSE(test::LockIsFree(first.SiblingPath())) << "closing what was written keeps the claim";

  Replacement second = Replacement::Open(dir.File("out.zip"));
  EXPECT_TRUE(FileExists(first.SiblingPath()));
  second.Discard();
  EXPECT_TRUE(FileExists(first.SiblingPath()));
  EXPECT_EQ(dir.Read("out.zip"), "old");
  first.Commit();
  EXPECT_EQ(dir.Read("out.zip"), "first");
  EXPECT_EQ(Names(dir), std::set<std::string>{"out.zip"});
}

// Names up to 255 bytes are written, whatever length their temporary name
// would have; longer ones are refused before anything is made.
TEST(ReplacingOutputs, NamesUpToTheLongestAreWritten) {
  test::TempDir dir;
  const std::string cyrillic = "\xD0\x96";  // two bytes of UTF-8
  const std::string names[] = {
      std::string(244, 'a'),
      std::string(245, 'b'),
      std::string(248, 'c') + ".nfo",
      std::string(251, 'd') + ".zip",
      std::string(234, 'e') + cyrillic + std::string(19, 'e'),  // the cut falls inside the letter
      std::string(255, 'f'),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    dir.Write(name, "old");
    EXPECT_EQ(WriteError(dir.File(name)), "");
    EXPECT_EQ(dir.Read(name), "new");
    const std::string prefix = SiblingPrefix(name);
    EXPECT_LE(prefix.size() + 6, 255u);
    EXPECT_EQ(prefix.substr(prefix.size() - 4), ".vk-");
    if (prefix != "." + name + ".vk-") {
      // Shortened: the name's start, cut between characters, "~" and eight
      // hexadecimal digits.
      const size_t head = prefix.size() - 1 - 13;
      EXPECT_EQ(prefix.substr(1, head), name.substr(0, head));
      EXPECT_EQ(prefix[1 + head], '~');
      EXPECT_NE(static_cast<unsigned char>(name[head]) & 0xC0, 0x80);
    }
  }
  EXPECT_NE(SiblingPrefix(std::string(254, 'x') + "1"), SiblingPrefix(std::string(254, 'x') + "2"));
  // A gone writer's file of a shortened name is found again.
  const std::string longest(255, 'f');
  dir.Write(SiblingPrefix(longest) + "Ab12Cd", "left behind");
  EXPECT_EQ(WriteError(dir.File(longest)), "");
  EXPECT_EQ(Names(dir).size(), std::size(names));

  const std::string tooLong(256, 'g');
  EXPECT_EQ(WriteError(dir.File(tooLong)), Refused(dir.File(tooLong), SystemReason(Fault::kNameTooLong)));
  EXPECT_EQ(Names(dir).size(), std::size(names));
}

}  // namespace
}  // namespace varnock
