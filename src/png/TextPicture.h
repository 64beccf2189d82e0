// Rendered text as a PNG picture: light grey on black, one fixed cell per
// byte, each byte drawn as the character its code page gives it, in the
// screen font of a text-mode viewer or in the preview pages' font.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/CodePage.h"
#include "platform/Text.h"
#include "png/PictureFont.h"

class QImage;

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

// Needs a QGuiApplication (see TextPictureSession). The VGA looks take the
// screen font's glyph size (one column wider for Vga9); Modern takes DejaVu
// Sans Mono's, or the system monospace font's when that is missing.
TextPictureCell PictureCell(const PictureFont& font = {});

// Largest picture made: a side and the image's memory (4 bytes a pixel).
inline constexpr long long kPictureMaxSide = 16384;
inline constexpr long long kPictureMaxBytes = 256ll * 1024 * 1024;

// The picture of `lines`: (longest line in bytes) x (number of lines)
// cells, at least one cell each way so that empty text still gives a valid
// picture. In the VGA looks a character the screen font lacks is drawn in
// the Modern look, scaled to the cell. Throws TextPictureError when the
// picture cannot be made, and before any memory is taken when it would pass
// the bounds above.
QImage TextPictureImage(const LineList& lines, CodePage page, const PictureFont& font = {});
// The same picture as PNG bytes.
std::string TextPicturePng(const LineList& lines, CodePage page, const PictureFont& font = {});

}  // namespace varnock
