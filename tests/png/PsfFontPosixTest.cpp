// Console fonts at a name where POSIX has a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "png/PsfFont.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

// A pipe would block a reader waiting for a writer: refused at once.
TEST(PsfFont, APipeIsRefusedAsNoRegularFile) {
  test::TempDir folder;
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
  try {
    PsfFont::Load(folder.File("pipe"));
    ADD_FAILURE() << "read a pipe";
  } catch (const PsfFontError& e) {
    EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace varnock
