// Text pictures of any lines in either code page: a PNG file of one cell
// per byte, or the error that says the picture would be too large.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "png/TextPicture.h"

using namespace varnock;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const CodePage page = (data[0] & 1) ? CodePage::Cp1251 : CodePage::Cp866;
  const LineList lines = SplitLines(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    const std::string png = TextPicturePng(lines, page);
    FUZZ_CHECK(png.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0, "a picture that is not a PNG file");
  } catch (const TextPictureError& e) {
    FUZZ_CHECK(std::string(e.what()).find("too large") != std::string::npos, e.what());
  }
  return 0;
}
