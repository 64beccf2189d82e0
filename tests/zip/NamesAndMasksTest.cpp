// Stored names and file-mask matching.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/CodePage.h"
#include "platform/ExeFolder.h"
#include "platform/Path.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ArchiverError.h"
#include "zip/FileMask.h"
#include "zip/StoredName.h"

namespace varnock {
namespace {

struct NameCase {
  const char* path;
  const char* base;
  TStorePath mode;
  const char* stored;
};

class StoredNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(StoredNameTest, GivesTheNameInsideTheArchive) {
  const NameCase& c = GetParam();
  EXPECT_EQ(StoredName(c.path, c.base, c.mode), c.stored) << c.path << " against " << c.base;
}

// The bases do not exist, so they are taken as they stand.
constexpr NameCase kNameCases[] = {
    {"/R/Output/app.nfo", "/R/Output/", spRelativePath, "app.nfo"},
    {"/R/Output/sub/x.diz", "/R/Output/", spRelativePath, "sub/x.diz"},
    // A file outside the base names none of the packer's folders.
    {"/Tools/x.exe", "/R/Output/", spRelativePath, "x.exe"},
    {"/y/z.exe", "/R/Output", spRelativePath, "z.exe"},
    {"/R/Outputs/z.exe", "/R/Output", spRelativePath, "z.exe"},
    {"/R/z.exe", "/R/Output/sub", spRelativePath, "z.exe"},
    {"/R/Output/my..app.nfo", "/R/Output/", spRelativePath, "my..app.nfo"},
    {"/R/Output/../Output/./app.nfo", "/R/Output/", spRelativePath, "app.nfo"},
    {"/R/Output/sub/../../x.nfo", "/R/Output/", spRelativePath, "x.nfo"},
    {"/R/Output/sub/./deep/../x.nfo", "/R/Output/", spRelativePath, "sub/x.nfo"},
    {"/R/Output/sub/x.nfo", "/R/Output/sub/../", spRelativePath, "sub/x.nfo"},
    {"/R/outPut/app.nfo", "/R/Output/", spRelativePath, "app.nfo"},
    {"sub/rel.txt", "/R/Output", spRelativePath, "sub/rel.txt"},
    {"../up.txt", "/R/Output", spRelativePath, "up.txt"},
    {"sub/../../up/x.txt", "/R/Output", spRelativePath, "x.txt"},
    {"/R/Output/sub/", "/R/Output/", spRelativePath, "sub"},
    {"/R/Output", "/R/Output/", spRelativePath, ""},
    {"/R/Output/sub/x.diz", "/R/Output/", spNoPath, "x.diz"},
    {"/R/Output/sub/x.diz", "/R/Output/", spFullPath, "R/Output/sub/x.diz"},
    {"/R/Output/a\\b.txt", "/R/Output/", spRelativePath, "a/b.txt"},
    {"/R/Output/c:d.txt", "/R/Output/", spRelativePath, "d.txt"},
    {"/R/Output/sub/c:d.txt", "/R/Output/", spRelativePath, "sub/c:d.txt"},
};
INSTANTIATE_TEST_SUITE_P(Examples, StoredNameTest, ::testing::ValuesIn(kNameCases));

// Names that would lead an extractor out of its folder. On POSIX "\" is a
// byte of the name, so these are all files inside the base folder; the
// stored name must stay inside whatever folder it is extracted to.
constexpr NameCase kEscapeCases[] = {
    {"\\tmp\\planted.txt", "/R/Output", spRelativePath, "tmp/planted.txt"},
    {"\\tmp\\planted.txt", "/R/Output", spNoPath, "tmp/planted.txt"},
    {"\\tmp\\planted.txt", "/R/Output", spFullPath, "R/Output/tmp/planted.txt"},
    {"\\\\\\x.txt", "/R/Output", spRelativePath, "x.txt"},
    {"a\\..\\..\\..\\..\\evil.txt", "/R/Output", spRelativePath, "a/evil.txt"},
    {"a\\..\\..\\..\\..\\evil.txt", "/R/Output", spNoPath, "a/evil.txt"},
    {"/R/Output/a\\../..\\b", "/R/Output/", spRelativePath, "a/b"},
    {"/R/Output/a\\../..\\b", "/R/Output/", spNoPath, "b"},
    {"/R/Output/x/..\\..\\y", "/R/Output/", spRelativePath, "x/y"},
    {"\\..\\", "/R/Output", spNoPath, ""},
    {"\\..\\", "/R/Output", spRelativePath, ""},
    {"..\\..", "/R/Output", spNoPath, ""},
    {".\\x.txt", "/R/Output", spRelativePath, "x.txt"},
    {"x\\.\\y.txt", "/R/Output", spRelativePath, "x/y.txt"},
    {"./x.txt", "/R/Output", spRelativePath, "x.txt"},
    {"x/./y.txt", "/R/Output", spRelativePath, "x/y.txt"},
    {".", "/R/Output", spRelativePath, ""},
    {"sub\\", "/R/Output", spRelativePath, "sub"},
    {"a\\\\b.txt", "/R/Output", spRelativePath, "a/b.txt"},
    // A base that is relative and does not exist is taken as it stands, ".."
    // and all; the full path then starts outside any folder.
    {"../../x.txt", "no-such-rel", spRelativePath, "x.txt"},
    {"../..", "no-such-rel", spRelativePath, ""},
    {"x.txt", "../no-such-rel", spFullPath, "no-such-rel/x.txt"},
    // One that comes to "." holds every relative path.
    {"sub/x.txt", "no-such-rel/..", spRelativePath, "sub/x.txt"},
    {"sub/x.txt", "no-such-rel/../.", spRelativePath, "sub/x.txt"},
    {"x.txt", "..\\no-such-rel", spFullPath, "no-such-rel/x.txt"},
    // Dots inside a segment are ordinary bytes of the name.
    {"/R/Output/my..app.nfo", "/R/Output/", spNoPath, "my..app.nfo"},
    {"/R/Output/my..app.nfo", "/R/Output/", spFullPath, "R/Output/my..app.nfo"},
    {"/R/Output/...\\..a\\a..", "/R/Output/", spRelativePath, ".../..a/a.."},
    // A drive or a share is a name inside the base on POSIX (on Windows a
    // file outside it, stored under its last element).
    {"C:\\Windows\\System32\\evil.dll", "/R/Output", spRelativePath, "Windows/System32/evil.dll"},
    {"\\\\server\\share\\x.txt", "/R/Output", spRelativePath, "server/share/x.txt"},
    {"/R/Output/.x/x.", "/R/Output/", spRelativePath, ".x/x."},
    // The root as the base holds every file (on Windows "/" is the root of
    // the current drive).
    {"/x.txt", "/", spRelativePath, "x.txt"},
    {"/R/Output/x.txt", "/", spRelativePath, "R/Output/x.txt"},
};
INSTANTIATE_TEST_SUITE_P(Escapes, StoredNameTest, ::testing::ValuesIn(kEscapeCases));

// A drive at the front of a name takes a Windows extractor out of its
// folder; a ":" anywhere else is a byte of a POSIX name.
constexpr NameCase kDriveCases[] = {
    {"D:evil.exe", "/R/Output", spRelativePath, "evil.exe"},
    {"z:/x.txt", "/R/Output", spNoPath, "x.txt"},
    {"C:", "/R/Output", spRelativePath, ""},
    {"C:\\D:\\e:x.txt", "/R/Output", spRelativePath, "x.txt"},
    {"\\\\C:\\x.txt", "/R/Output", spRelativePath, "x.txt"},
    {"/C:/x.txt", "/R/Output", spRelativePath, "x.txt"},
    {"sub/D:evil.exe", "/R/Output", spRelativePath, "sub/D:evil.exe"},
    {"1:x.txt", "/R/Output", spRelativePath, "1:x.txt"},
    {"CD:x.txt", "/R/Output", spRelativePath, "CD:x.txt"},
    {"/R/Output/D:evil.exe", "/R/Output/", spFullPath, "R/Output/D:evil.exe"},
};
INSTANTIATE_TEST_SUITE_P(Drives, StoredNameTest, ::testing::ValuesIn(kDriveCases));

TEST(FoldLetterCase, FoldsTheLettersOfEveryPageWritten) {
  const struct {
    const char* name;
    const char* folded;
  } cases[] = {
      {"Readme.TXT", "readme.txt"},
      {"ПРИВЕТ Привет", "привет привет"},
      {"ЁЄЇЎІҐЂЉЊЋЏЅЈ", "ёєїўіґђљњћџѕј"},
      {"ÀÉÖØÞ×ß", "àéöøþ×ß"},
      {"日本 € 1:_", "日本 € 1:_"},
      {"a\xFF\xD0"
       "b",
       "a\xFF\xD0"
       "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldLetterCase(c.name), c.folded) << c.name;
}

TEST(StoredNameLong, LongNamesLoseOnlyTheirDangerousSegments) {
  std::string deep, climb, deepStored;
  for (int i = 0; i < 4000; ++i) {
    deep += "d\\";
    climb += "..\\";
    deepStored += "d/";
  }
  const std::string wide(70000, 'w');
  const struct {
    std::string path;
    TStorePath mode;
    std::string stored;
  } cases[] = {
      {deep + "f.txt", spRelativePath, deepStored + "f.txt"},
      {deep + climb + "f.txt", spRelativePath, deepStored + "f.txt"},
      {climb + "f.txt", spNoPath, "f.txt"},
      {climb, spNoPath, ""},
      {"\\" + wide + "\\", spRelativePath, wide},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StoredName(c.path, "/R/Output", c.mode), c.stored) << c.path.substr(0, 40) << "... " << c.mode;
}

TEST(StoredNameBase, ExistingBaseIsResolvedAndEmptyBaseIsTheCurrentFolder) {
  test::TempDir dir;
  test::WriteBytes(dir / "f.txt", "x");
  EXPECT_EQ(StoredName(dir / "f.txt", dir.Folder() + "/./", spRelativePath), "f.txt");
  EXPECT_EQ(StoredName(dir / "./f.txt", dir.Folder(), spRelativePath), "f.txt");
  EXPECT_EQ(StoredName("/some/where/f.txt", "", spRelativePath),
            StoredName("/some/where/f.txt", CurrentFolder(), spRelativePath));
}

// A link leads into the base or out of it: what counts is where the file's
// folder is, not the path it was named by; a linked file itself keeps the
// name it has in the base.
TEST(StoredNameBase, LinkedFoldersAreWhereTheyLead) {
  test::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(dir / "real/sub"));
  fs::create_directories(fs::path(dir / "elsewhere"));
  test::WriteBytes(dir / "real/sub/a.txt", "a");
  test::WriteBytes(dir / "elsewhere/b.txt", "b");
  std::error_code error;
  fs::create_directory_symlink(fs::path(dir / "real"), fs::path(dir / "link"), error);
  if (!error) fs::create_directory_symlink(fs::path(dir / "elsewhere"), fs::path(dir / "real/out"), error);
  if (!error) fs::create_symlink(fs::path(dir / "elsewhere/b.txt"), fs::path(dir / "real/b-link.txt"), error);
  if (error) GTEST_SKIP() << "this system makes no links here: " << error.message();
  const struct {
    std::string path;
    std::string base;
    const char* stored;
  } cases[] = {
      {dir / "link/sub/a.txt", dir / "real", "sub/a.txt"},      {dir / "real/sub/a.txt", dir / "link", "sub/a.txt"},
      {dir / "link/sub/./a.txt", dir / "link/sub", "a.txt"},    {dir / "real/out/b.txt", dir / "real", "out/b.txt"},
      {dir / "real/b-link.txt", dir / "real", "b-link.txt"},    {dir / "elsewhere/b.txt", dir / "link", "b.txt"},
      {dir / "link/../elsewhere/b.txt", dir / "real", "b.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredName(c.path, c.base, spRelativePath), c.stored) << c.path;
}

struct MaskCase {
  const char* text;
  const char* mask;
  bool withSets;
  bool matches;
};

TEST(FileMask, MatchesWildcardsSetsAndCase) {
  const MaskCase cases[] = {
      {"app.nfo", "*.*", true, true},
      {"readme", "*.*", true, false},
      {"app.nfo", "*.NFO", true, true},
      {"APP.NFO", "app.nfo", true, true},
      {"app.nfo", "a?p.nfo", true, true},
      {"ap.nfo", "a?p.nfo", true, false},
      {"app.nfo", "*", true, true},
      {"", "*", true, true},
      {"", "?", true, false},
      {"abcabd", "*ab?", true, true},
      {"abcabe", "*abd", true, false},
      {"rel1.zip", "rel[0-9].zip", true, true},
      {"relx.zip", "rel[0-9].zip", true, false},
      {"relx.zip", "rel[!0-9].zip", true, true},
      {"RelB.zip", "rel[abc].zip", true, true},
      {"rel[1].zip", "rel[1].zip", true, false},
      {"rel[1].zip", "rel[1].zip", false, true},
      {"/tmp/out/rel.zip", "/tmp/out/rel.zip", true, true},
      {"/tmp/out/rel.zipx", "/tmp/out/rel.zip", true, false},
  };
  for (const MaskCase& c : cases)
    EXPECT_EQ(MatchesMask(c.text, c.mask, c.withSets), c.matches) << c.text << " ~ " << c.mask;
}

TEST(FileMask, UnclosedOrEmptySetIsAnInvalidMask) {
  const std::pair<const char*, const char*> cases[] = {
      {"/out/a[b.zip", "'/out/a[b.zip' is an invalid mask at (7)"},
      {"[", "'[' is an invalid mask at (1)"},
      {"x[]", "'x[]' is an invalid mask at (2)"},
  };
  for (const auto& [mask, text] : cases) {
    try {
      MatchesMask("anything", mask, true);
      ADD_FAILURE() << mask << " accepted";
    } catch (const EInvalidMask& e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
  EXPECT_TRUE(MatchesMask("a[b", "a[b", false));
}

}  // namespace
}  // namespace varnock
