// The records on Windows: the file's own attributes, and no mode word.
#include <gtest/gtest.h>

#include "support/SystemFiles.h"
#include "support/ZipReadBack.h"
#include "zip/RecordsFixture.h"

namespace varnock {
namespace {

using test::ParsedArchive;
using test::RecordsTest;

// Windows keeps no mode word: the attributes are the DOS bits alone, made
// by MS-DOS 2.0, so that no reader takes the high bits for permissions.
TEST_F(RecordsTest, AttributesAreTheDosBitsAloneOnWindows) {
  Add("plain.txt", "p");
  Add(".hidden", "h");
  Add("locked.txt", "r");
  test::MakeReadOnly(dir_ / "locked.txt");
  zip_.AddByMask(dir_ / "locked.txt", 47, "");  // replaces the entry, now read-only
  const ParsedArchive archive = CloseAndParse();
  ASSERT_EQ(archive.entries.size(), 3u);
  for (const auto& e : archive.entries)
    EXPECT_EQ(test::Le16(e.central.data() + 4), 0x0014) << "version made by: MS-DOS, 2.0 for " << e.name;
  EXPECT_EQ(archive.entries[0].externalAttributes, 0x20u);
  EXPECT_EQ(archive.entries[1].externalAttributes, 0x22u) << "hidden";
  EXPECT_EQ(archive.entries[2].externalAttributes, 0x21u) << "read-only";
  test::MakeWritable(dir_ / "locked.txt");
}

// A UTF-8 name is made by Windows NTFS, not MS-DOS: readers turn MS-DOS
// names from an OEM page even under the UTF-8 flag.
TEST_F(RecordsTest, Utf8NamesAreMadeByNtfs) {
  zip_.Options().NameEncoding = neUtf8;
  Add("Привет.txt", "p");
  const ParsedArchive archive = CloseAndParse();
  ASSERT_EQ(archive.entries.size(), 1u);
  EXPECT_EQ(test::Le16(archive.entries[0].central.data() + 4), 0x0A14);
  EXPECT_EQ(archive.entries[0].externalAttributes, 0x20u);
}

}  // namespace
}  // namespace varnock
