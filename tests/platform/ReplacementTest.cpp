// Replacing output files: the locked temporary files and what a later
// write of the name removes, and names up to the file system's longest.
// What only POSIX has (modes, pipes, devices, links) is in
// ReplacementPosixTest.cpp, what only Windows has in ReplacementWin32Test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Replacement.h"
#include "platform/ReplacingChecks.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

using test::Names;
using test::Refused;
using test::WriteError;

// A writer killed half way leaves its temporary file; the next write of the
// same name removes it, and only what has exactly that form, is a plain
// file and has no living writer (a link of that form: ReplacementPosixTest).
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
  std::filesystem::create_directory(dir.File(".out.zip.vk-Dir001"));
  std::filesystem::create_hard_link(dir.File("victim"), dir.File(".out.zip.vk-Hard01"));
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
