// A device name, where Windows has them.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "render/Render.h"

namespace varnock::test {
namespace {

// A device is no template: refused before a byte is read.
TEST(ReadLimits, ADeviceIsRefused) {
  try {
    LoadTemplateFile("NUL");
    FAIL() << "a device was read as a template";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"NUL\". Not a regular file");
  }
}

}  // namespace
}  // namespace varnock::test
