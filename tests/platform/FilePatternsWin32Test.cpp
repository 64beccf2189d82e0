// The patterns cmd hands over unexpanded, matched as the system's search
// matches them: letters without regard to case, hidden files too, folders
// never, each match under the folder part as it was typed.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FilePatterns.h"
#include "platform/Path.h"
#include "support/InFolder.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

using test::WithSlashes;

class FilePatterns : public ::testing::Test {
 protected:
  FilePatterns() {
    for (const char* name : {"B.nfo", "a.NFO", "c.nfo", ".hidden.nfo", "notes.txt", "sub/inner.TXT", "sub/x.nfo"})
      dir_.Write(name, name);
    test::HideIfDotName(dir_ / ".hidden.nfo");
    // A folder the pattern matches by name: never one of its files.
    std::filesystem::create_directory(test::Utf8Path(dir_ / "folder.nfo"));
  }

  struct PatternCase {
    std::string pattern;
    std::vector<std::string> files;
  };
  static void ExpectMatches(const std::vector<PatternCase>& cases) {
    for (const PatternCase& c : cases) {
      SCOPED_TRACE(c.pattern);
      const PatternFiles named = FilesOfArgument(c.pattern);
      EXPECT_TRUE(named.isPattern);
      EXPECT_EQ(named.files, c.files);
    }
  }

  test::TempDir dir_;
};

TEST_F(FilePatterns, MatchFilesInNameOrderUnderTheFolderAsTyped) {
  ASSERT_EQ(dir_.Folder().substr(1, 2), ":\\") << dir_.Folder();
  const std::string d = dir_.Path();
  const std::string slashed = WithSlashes(d);
  ExpectMatches({
      {d + "*.nfo", {d + ".hidden.nfo", d + "a.NFO", d + "B.nfo", d + "c.nfo"}},
      {d + "*.NFO", {d + ".hidden.nfo", d + "a.NFO", d + "B.nfo", d + "c.nfo"}},
      {d + "?.nfo", {d + "a.NFO", d + "B.nfo", d + "c.nfo"}},
      {d + "*.*", {d + ".hidden.nfo", d + "a.NFO", d + "B.nfo", d + "c.nfo", d + "notes.txt"}},
      {slashed + "[bc]*", {}},  // a bracket is a letter to the search, not a set
      {slashed + "b*", {slashed + "B.nfo"}},
      {d + "sub\\*.txt", {d + "sub\\inner.TXT"}},
      {slashed + "sub/*.txt", {slashed + "sub/inner.TXT"}},
      {d + "*.xyz", {}},
  });
}

// Relative patterns keep their folder part as typed, a drive's "C:" too.
TEST_F(FilePatterns, RelativePatternsKeepTheirFolderPart) {
  const test::InFolder here(dir_.Folder());
  const std::string drive = dir_.Folder().substr(0, 2);
  ExpectMatches({
      {"*.txt", {"notes.txt"}},
      {"sub\\*.nfo", {"sub\\x.nfo"}},
      {"sub/*", {"sub/inner.TXT", "sub/x.nfo"}},
      {".\\?.NFO", {".\\a.NFO", ".\\B.nfo", ".\\c.nfo"}},
      {drive + "*.txt", {drive + "notes.txt"}},
  });
}

// Only the last element makes a pattern: a file named outright, the long
// form's "\\?\" and a folder part with a "?" stand for themselves.
TEST_F(FilePatterns, AnArgumentWithoutWildcardsInItsNameIsItself) {
  for (const std::string& argument :
       {dir_ / "a.NFO", dir_ / "gone.nfo", "\\\\?\\" + (dir_ / "c.nfo"), dir_ / "s?b\\x.nfo", dir_.Path()}) {
    SCOPED_TRACE(argument);
    const PatternFiles named = FilesOfArgument(argument);
    EXPECT_FALSE(named.isPattern);
    EXPECT_EQ(named.files, std::vector<std::string>{argument});
  }
}

}  // namespace
}  // namespace varnock
