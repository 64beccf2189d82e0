// Adding files where POSIX has symbolic links.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TempDir.h"
#include "zip/SelfExclusionCheck.h"

namespace varnock {
namespace {

// A symbolic link to the archive is no way to put it into itself.
TEST(SelfExclusion, TheArchiveIsNeverAddedToItselfThroughALink) {
  test::ExpectNeverAddedToItself([](const test::TempDir& dir) {
    EXPECT_EQ(::symlink((dir / "y[1].zip").c_str(), (dir / "link.zip").c_str()), 0);
    return dir / "link.zip";
  });
}

}  // namespace
}  // namespace varnock
