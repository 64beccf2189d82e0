// Save over what only POSIX has at a file's name: a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "SaveNotesFixture.h"

namespace varnock::test {
namespace {

// A pipe at the NFO's name, or a read-only DIZ, is asked about like any
// file there, and then refused: neither is replaced or written into.
TEST_F(SaveNotesTest, ANameThatHoldsNoWritableFileIsRefusedAndLeftAlone) {
  std::filesystem::create_directories(Dir());
  ASSERT_EQ(::mkfifo(folder_.File("out/XYZ.nfo").c_str(), 0666), 0);
  folder_.Write("out/file_id.diz", "old diz");
  ASSERT_EQ(::chmod(folder_.File("out/file_id.diz").c_str(), 0444), 0);
  dialogs_.SetNextFolder(Dir());
  ASSERT_TRUE(Save(kPlain));
  EXPECT_EQ(dialogs_.Boxes(), (std::vector<std::string>{
                                  "Warning|File XYZ.nfo already exist. Overwrite?", "Error|Can't create file!",
                                  "Warning|File file_id.diz already exist. Overwrite?", "Error|Can't create file!"}));
  struct stat nfo {};
  ASSERT_EQ(::lstat(folder_.File("out/XYZ.nfo").c_str(), &nfo), 0);
  EXPECT_TRUE(S_ISFIFO(nfo.st_mode));
  EXPECT_EQ(folder_.Read("out/file_id.diz"), "old diz");
  EXPECT_EQ(NamesIn(Dir()), 2u);
}

}  // namespace
}  // namespace varnock::test
