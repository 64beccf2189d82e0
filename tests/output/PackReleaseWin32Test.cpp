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
    ASSERT_EQ(dialogs_.Boxes().size(), 1u);
    // The second line names the archive in whichever form the folder took.
    EXPECT_TRUE(dialogs_.Boxes()[0].starts_with("Information|Archive created successful\n")) << dialogs_.Boxes()[0];
    EXPECT_TRUE(dialogs_.Boxes()[0].ends_with(std::string("\\") + kArchive)) << dialogs_.Boxes()[0];
    ExpectArchiveHolds(Out() + kArchive, {{"xyz.nfo", kNfo}, {"file_id.diz", kDiz}, {"app.exe", kExe}});
    std::filesystem::remove(Out() + kArchive);
    EXPECT_EQ(NamesIn(Out()), 3u) << "nothing left beside the files";
  }
}

}  // namespace
}  // namespace varnock::test
