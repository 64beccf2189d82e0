// Stored names and file-mask matching.
#include <gtest/gtest.h>

#include "ZipTestSupport.h"
#include "platform/ExeFolder.h"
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
    {"/Tools/x.exe", "/R/Output/", spRelativePath, "Tools/x.exe"},
    {"/y/z.exe", "/R/Output", spRelativePath, "y/z.exe"},
    {"/R/Output/my..app.nfo", "/R/Output/", spRelativePath, "R/Output/my..app.nfo"},
    {"/R/Output/../Output/./app.nfo", "/R/Output/", spRelativePath, "app.nfo"},
    {"/R/Output/sub/../../x.nfo", "/R/Output/", spRelativePath, "R/x.nfo"},
    {"/R/outPut/app.nfo", "/R/Output/", spRelativePath, "R/outPut/app.nfo"},
    {"sub/rel.txt", "/R/Output", spRelativePath, "sub/rel.txt"},
    {"../up.txt", "/R/Output", spRelativePath, "R/up.txt"},
    {"/R/Output/sub/", "/R/Output/", spRelativePath, "sub"},
    {"/R/Output", "/R/Output/", spRelativePath, ""},
    {"/R/Output/sub/x.diz", "/R/Output/", spNoPath, "x.diz"},
    {"/R/Output/sub/x.diz", "/R/Output/", spFullPath, "R/Output/sub/x.diz"},
    {"/R/Output/a\\b.txt", "/R/Output/", spRelativePath, "a/b.txt"},
    {"/R/Output/c:d.txt", "/R/Output/", spRelativePath, "c:d.txt"},
};
INSTANTIATE_TEST_SUITE_P(Examples, StoredNameTest, ::testing::ValuesIn(kNameCases));

TEST(StoredNameBase, ExistingBaseIsResolvedAndEmptyBaseIsTheCurrentFolder) {
  test::ScratchFolder dir;
  test::WriteBytes(dir / "f.txt", "x");
  EXPECT_EQ(StoredName(dir / "f.txt", dir.Path() + "/./", spRelativePath), "f.txt");
  EXPECT_EQ(StoredName("/some/where/f.txt", "", spRelativePath), StoredName("/some/where/f.txt", CurrentFolder(), spRelativePath));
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
