// A device that never ends, where POSIX names one.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "render/Render.h"

namespace varnock::test {
namespace {

// A device that never ends is no template: refused before a byte is read.
TEST(ReadLimits, AnEndlessFileIsRefused) {
  try {
    LoadTemplateFile("/dev/zero");
    FAIL() << "an endless template was read";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"/dev/zero\". Not a regular file");
  }
}

}  // namespace
}  // namespace varnock::test
