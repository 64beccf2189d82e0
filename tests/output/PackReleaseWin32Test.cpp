// Pack from and into the forms a folder takes on Windows: with a drive, in
// the long form, with '/' for separators.
#include <gtest/gtest.h>

#include <filesystem>

#include "PackReleaseFixture.h"
#include "support/ZipReadBack.h"

namespace varnock::test {
namespace {

TEST_F(PackReleaseTest, FoldersWithADriveInTheLongFormAndWithSlashes) {
  ASSERT_EQ(Out().substr(1, 2), ":\\") << Out();
  for (const std::string& out : {Out(), "\\\\?\\" + Out(), WithSlashes(Out())}) {
    SCOPED_TRACE(out);
    dialogs_.ClearRecords();
    dialogs_.SetNextFileNames({out + "xyz.nfo", out + "file_id.diz", out + "app.exe"});
    ASSERT_TRUE(RunHandler(dialogs_, [&] { PackRelease(dialogs_, archiver_, record_, "_", out); }));
    EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Information|Archive created successful"});
    ExpectArchiveHolds(Out() + kArchive, {{"xyz.nfo", kNfo}, {"file_id.diz", kDiz}, {"app.exe", kExe}});
    std::filesystem::remove(Out() + kArchive);
    EXPECT_EQ(NamesIn(Out()), 3u) << "nothing left beside the files";
  }
}

}  // namespace
}  // namespace varnock::test
