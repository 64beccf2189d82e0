// Rendered text as a PNG picture: light grey on black, one fixed cell per
// byte, each byte drawn as the character its code page gives it, in the
// screen font of a text-mode viewer or in DejaVu Sans Mono. No toolkit: a
// program without a window or display draws the same pictures as the window.
#pragma once

#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Text.h"
#include "png/GreyPicture.h"
#include "png/PictureFont.h"

namespace varnock {

// The ink of the pictures, on black paper.
inline constexpr std::uint8_t kPictureInk = 192;

// The VGA looks take the screen font's glyph size (one column wider for
// Vga9); Modern takes DejaVu Sans Mono's at 16 pixels, or 8x16 when that
// font cannot be read (the picture itself then cannot be drawn).
TextPictureCell PictureCell(const PictureFont& font = {});

// Largest picture made: a side and the image's memory (4 bytes a pixel, as
// the window shows it).
inline constexpr long long kPictureMaxSide = 16384;
inline constexpr long long kPictureMaxBytes = 256ll * 1024 * 1024;

// The picture of `lines`: (longest line in bytes) x (number of lines)
// cells, at least one cell each way so that empty text still gives a valid
// picture, paper 0 and ink kPictureInk. In the VGA looks a character the
// screen font lacks is drawn in the Modern look, scaled to the cell (a
// hollow box when DejaVu Sans Mono cannot be read). Throws TextPictureError
// when the picture cannot be made (the Modern look without its font file
// among the causes), and before any memory is taken when it would pass the
// bounds above.
GreyPicture TextPictureImage(const LineList& lines, CodePage page, const PictureFont& font = {});
// The same picture as PNG bytes (8-bit greyscale).
std::string TextPicturePng(const LineList& lines, CodePage page, const PictureFont& font = {});

}  // namespace varnock
