// Where the window and varnock-cli.exe read their picture fonts on Windows:
// from the Fonts folder beside the program and nowhere else.
#include <gtest/gtest.h>

#include "platform/ExeFolder.h"
#include "png/FontFiles.h"
#include "png/ModernFace.h"
#include "png/PsfFont.h"

namespace varnock {
namespace {

// A font missing from the Fonts folder is named there, and never read from
// the Linux folder that Wine happens to reach, where a Windows machine has
// nothing.
TEST(FontFiles, ComeOnlyFromTheProgramsFontsFolder) {
  const std::string fonts = ExecutableFolder() + "Fonts\\";
  EXPECT_EQ(ShippedOrSystemFont("Missing.psf.gz", kScreenFontPath), fonts + "Missing.psf.gz");
  EXPECT_EQ(ShippedOrSystemFont("Missing.ttf", kModernFontPath), fonts + "Missing.ttf");
  EXPECT_EQ(DefaultScreenFontPath(), fonts + "FullCyrSlav-VGA16.psf.gz");
  EXPECT_EQ(DefaultModernFontPath(), fonts + "DejaVuSansMono.ttf");
}

}  // namespace
}  // namespace varnock
