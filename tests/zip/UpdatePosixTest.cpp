// Adding files where POSIX names take more: symbolic links, '\\', '*',
// names that differ in case only, bytes that are no part of UTF-8.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/TempDir.h"
#include "zip/SelfExclusionCheck.h"
#include "zip/UpdateFixture.h"

namespace varnock {
namespace {

using test::UpdateTest;

// Names a file system keeps apart only where case and every byte count.
TEST_F(UpdateTest, ADifferentFileUnderANameTakenInAnotherCaseOrByteIsAFailedFile) {
  ExpectTakenNameFails({{"Readme.txt", "README.TXT", "Readme.txt"}, {"b\xE2\x82\xAC.txt", "b\xFF.txt", "b_.txt"}});
}

// On POSIX "C:" and "\\..\\" are file names; stored, they would name a
// drive or the folder above, so nothing of them is left to store. Such a
// file is a failed file like any other, never one left out unsaid.
TEST_F(UpdateTest, AFileWithNothingLeftOfItsNameIsAFailedFile) {
  const std::vector<std::string> names = {"C:", "y:", "\\..\\", "C:\\..\\z:"};
  for (const TFailureAction answer : {fxaIgnore, fxaAbort}) {
    SCOPED_TRACE(answer);
    zip_.Close();
    zip_.Open(kOpenCreate);
    failures_.clear();
    Answer({answer});
    zip_.AddByMask(Make("ok.txt", "ok"), 47, "");
    std::vector<std::string> paths;
    for (const std::string& name : names) {
      paths.push_back(Make(name, "x"));
      zip_.AddByMask(paths.back(), 47, "");
    }
    // Each AddByMask is a call of its own: every one of these files fails.
    ASSERT_EQ(failures_.size(), names.size());
    for (size_t i = 0; i < failures_.size(); ++i) {
      EXPECT_EQ(failures_[i].first, paths[i]);
      EXPECT_EQ(failures_[i].second, "ZipArchiver: File \"" + paths[i] +
                                         "\" cannot be stored: nothing is left of its name without its drive, "
                                         "\".\" and \"..\" - Native error: 00062");
    }
    EXPECT_EQ(zip_.FailureQuestion(),
              failures_.back().second + ". File processing error: its name is only a drive, \".\" or \"..\"");
    EXPECT_EQ(Names(), std::vector<std::string>{"ok.txt"});
    EXPECT_EQ(zip_.EndedEarly(), answer == fxaAbort);
  }
}

// On POSIX these are three files of the base folder; the names written to
// both headers must not lead an extractor out of its folder.
TEST_F(UpdateTest, FileNamesHoldingBackslashesAreStoredInsideTheTree) {
  Make("\\tmp\\planted.txt", "p");
  Make("a\\..\\..\\..\\..\\evil.txt", "e");
  Make("sub\\", "s");
  zip_.AddByMask("*", 47, "");
  // Each is a file inside the base: its name there, no segment of it
  // leading out, and none of the base's own folders.
  const std::vector<std::string> expected = {"tmp/planted.txt", "a/evil.txt", "sub"};
  EXPECT_EQ(Names(), expected);
  zip_.Close();
  std::vector<std::string> central, local;
  for (const test::ParsedEntry& entry : test::ParseArchive(test::ReadBytes(archive_)).entries) {
    central.push_back(entry.name);
    local.push_back(entry.localName);
  }
  EXPECT_EQ(central, expected);
  EXPECT_EQ(local, expected);
}

// File names may hold "*" and "?" here: a chosen file with such a name is
// that file alone, while a mask that names no file still matches others.
TEST_F(UpdateTest, AnExistingFileNamedLikeAMaskIsTakenLiterally) {
  const std::string starred = Make("a*.exe", "starred");
  Make("ab.exe", "ab");
  std::filesystem::create_directory(dir_ / "sub");
  Make("sub/ac.exe", "ac");
  zip_.AddByMask(starred, 47, "");
  EXPECT_EQ(Names(), std::vector<std::string>{"a*.exe"});
  zip_.AddByMask(dir_ / "a?.exe", 47, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a*.exe", "ab.exe", "sub/ac.exe"}));
}

// A symbolic link to the archive is no way to put it into itself.
TEST(SelfExclusion, TheArchiveIsNeverAddedToItselfThroughALink) {
  test::ExpectNeverAddedToItself([](const test::TempDir& dir) {
    EXPECT_EQ(::symlink((dir / "y[1].zip").c_str(), (dir / "link.zip").c_str()), 0);
    return dir / "link.zip";
  });
}

}  // namespace
}  // namespace varnock
