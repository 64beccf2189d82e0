// The looks a text picture can have and the font each one draws with.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace varnock {

class PsfFont;

// Vga: 8x16 cells of the screen font. Vga9: 9x16 cells, the line and block
// characters carrying their eighth column into the ninth as the VGA did.
// Modern: DejaVu Sans Mono in cells of its own size.
enum class PictureLook { Vga, Vga9, Modern };

// The names the command line takes: "vga", "vga9", "modern".
std::optional<PictureLook> PictureLookFromName(std::string_view name);
const char* PictureLookName(PictureLook look);

struct PictureFont {
  PictureLook look = PictureLook::Modern;
  // Set for the VGA looks; without it they are drawn as Modern.
  std::shared_ptr<const PsfFont> screenFont;
};

// The font for `look`, reading the screen font from `fontPath` for the VGA
// looks. When it cannot be read the picture falls back to Modern and `note`
// says why ("Screen font "<path>": <fault>; pictures are drawn with DejaVu
// Sans Mono"); otherwise `note` is emptied. Never throws for a bad font.
PictureFont ChoosePictureFont(PictureLook look, const std::string& fontPath, std::string& note);

}  // namespace varnock
