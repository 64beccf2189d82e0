// Rendered text as a PNG picture that looks like the preview pages: light
// grey on black, one fixed cell per byte, each byte drawn as the character
// its code page gives it.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/CodePage.h"
#include "platform/Text.h"

namespace varnock {

// A picture that cannot be made (too large to allocate, the encoder failed).
class TextPictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pixel size of one character cell of the picture font.
struct TextPictureCell {
  int width = 0;
  int height = 0;
};

// Needs a QGuiApplication (see TextPictureSession). The font is DejaVu Sans
// Mono, or the system's monospace font when that is missing.
TextPictureCell PictureCell();

// Largest picture made: a side and the image's memory (4 bytes a pixel).
inline constexpr long long kPictureMaxSide = 16384;
inline constexpr long long kPictureMaxBytes = 256ll * 1024 * 1024;

// PNG bytes of `lines`: (longest line in bytes) x (number of lines) cells,
// at least one cell each way so that empty text still gives a valid file.
// Throws TextPictureError when the picture cannot be made, and before any
// memory is taken when it would pass the bounds above.
std::string TextPicturePng(const LineList& lines, CodePage page);

}  // namespace varnock
