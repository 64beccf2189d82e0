// Save into the forms a folder takes on Windows: with a drive, in the long
// form, with '/' for separators.
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveNotesFixture.h"

namespace varnock::test {
namespace {

TEST_F(SaveNotesTest, FoldersWithADriveInTheLongFormAndWithSlashes) {
  std::filesystem::create_directories(Dir());
  ASSERT_EQ(Dir().substr(1, 2), ":\\") << Dir();
  for (const std::string& chosen : {Dir(), "\\\\?\\" + Dir(), WithSlashes(Dir())}) {
    SCOPED_TRACE(chosen);
    dialogs_.ClearRecords();
    dialogs_.SetNextFolder(chosen);
    ASSERT_TRUE(Save(kNewStyle));
    EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{}) << "new files are written silently";
    EXPECT_EQ(folder_.Read("out/XYZ.nfo"), pages_.nfo);
    EXPECT_EQ(folder_.Read("out/file_id.diz"), pages_.diz);
    EXPECT_EQ(NamesIn(Dir()), 2u);
    std::filesystem::remove(folder_.File("out/XYZ.nfo"));
    std::filesystem::remove(folder_.File("out/file_id.diz"));
  }
}

}  // namespace
}  // namespace varnock::test
