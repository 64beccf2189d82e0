// varnock-cli release over what only POSIX has at an output's name: a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ReleaseCommandFixture.h"

namespace varnock {
namespace {

TEST_F(ReleaseCommand, APipeAtAnOutputsNameIsRefusedBeforeAnythingIsWritten) {
  files_.Write("program.exe", "exe");
  const std::string diz = outDir_.File("file_id.diz");
  ExpectRefused({"a pipe at the DIZ's name",
                 [&] { ASSERT_EQ(::mkfifo(diz.c_str(), 0666), 0); },
                 kSample,
                 "Cannot create file \"" + diz + "\". Not a regular file. Nothing written.",
                 {"file_id.diz"}});
}

}  // namespace
}  // namespace varnock
