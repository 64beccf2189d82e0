// Choosing the picture look and reading the screen font it needs.
#include "png/PictureFont.h"

#include "png/PsfFont.h"

namespace varnock {
namespace {

// One table serves both directions: from name to look for the command line, and from look back to
// its name.
constexpr struct {
  PictureLook look;
  const char* name;
} kLookNames[] = {{PictureLook::Vga, "vga"}, {PictureLook::Vga9, "vga9"}, {PictureLook::Modern, "modern"}};

}  // namespace

std::optional<PictureLook> PictureLookFromName(std::string_view name) {
  for (const auto& entry : kLookNames)
    if (name == entry.name) return entry.look;
  return std::nullopt;
}

const char* PictureLookName(PictureLook look) {
  for (const auto& entry : kLookNames)
    if (look == entry.look) return entry.name;
  // A look missing from the table reads as "modern".
  return "modern";
}

PictureFont ChoosePictureFont(PictureLook look, const std::string& fontPath, std::string& note) {
  note.clear();
  // Modern reads no screen font; the empty PictureFont is already Modern with no screenFont.
  if (look == PictureLook::Modern) return {};
  try {
    return {look, std::make_shared<const PsfFont>(PsfFont::Load(fontPath))};
  } catch (const PsfFontError& e) {
    // Only a PsfFontError falls back to Modern; anything else thrown by loading passes to the
    // caller.
    note = std::string(e.what()) + "; pictures are drawn with DejaVu Sans Mono";
    return {};
  }
}

}  // namespace varnock
