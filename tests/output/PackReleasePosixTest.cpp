// Pack over what only POSIX has: a symbolic link among the chosen files.
#include <gtest/gtest.h>
#include <unistd.h>

#include "PackReleaseFixture.h"

namespace varnock::test {
namespace {

// A symbolic link to the archive among the chosen files is the archive.
TEST_F(PackReleaseTest, TheArchiveChosenThroughALinkIsRefused) {
  folder_.Write("out/My_App_Keygen-xyz.zip", "old archive");
  ASSERT_EQ(::symlink((Out() + kArchive).c_str(), (Out() + "link.zip").c_str()), 0);
  ExpectChosenArchiveRefused({Out() + "link.zip"}, 5);
}

}  // namespace
}  // namespace varnock::test
