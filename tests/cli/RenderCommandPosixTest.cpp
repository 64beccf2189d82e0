// varnock-cli render over what only POSIX has at a name: pipes and links
// to them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RenderCommandFixture.h"

namespace varnock {
namespace {

// --force replaces files, never what a name leads to when it is no file:
// a link from the DIZ's name to a pipe refuses both notes before either is
// written.
TEST_F(RenderCommand, ForceRefusesANameThatLeadsToNoFile) {
  ASSERT_EQ(::mkfifo(out_dir_.File("pipe").c_str(), 0666), 0);
  ASSERT_EQ(::symlink("pipe", out_dir_.File("file_id.diz").c_str()), 0);
  ASSERT_EQ(Run({"--out", out_dir_.Path(), "--force"}), 2);
  EXPECT_EQ(err_.str(), "varnock-cli render: Cannot create file \"" + out_dir_.File("file_id.diz") +
                            "\". Not a regular file. Nothing written.\n");
  EXPECT_EQ(out_.str(), "");
  struct stat pipe {};
  ASSERT_EQ(::stat(out_dir_.File("file_id.diz").c_str(), &pipe), 0);
  EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
  EXPECT_EQ(out_dir_.EntryCount(), 2u) << "no NFO either";
}

// A pipe is no project: refused when it is opened, never waited on.
TEST_F(RenderCommand, APipeIsRefusedAsAProject) {
  ASSERT_EQ(::mkfifo(out_dir_.File("fifo.vkp").c_str(), 0600), 0);
  EXPECT_EQ(Run({"--project", out_dir_.File("fifo.vkp"), "--out", out_dir_.Path(), "--force"}), 2);
  EXPECT_EQ(err_.str(),
            "varnock-cli render: Cannot open file \"" + out_dir_.File("fifo.vkp") + "\". Not a regular file.\n");
}

}  // namespace
}  // namespace varnock
