// Console font files from anywhere: parsed from memory or read through the
// gzip layer, and every glyph the Unicode table names then drawn from.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "png/PsfFont.h"

using namespace varnock;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the way in: memory, or a file (the gzip layer
  // passes plain bytes through, so both kinds of file are reached).
  const bool throughFile = (data[0] & 1) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    PsfFont font = [&] {
      if (!throughFile) return PsfFont::Parse(bytes);
      const std::string path = fuzz::ScratchFolder() + "/font";
      fuzz::PutFile(path, bytes);
      return PsfFont::Load(path);
    }();
    FUZZ_CHECK(font.Width() >= 1 && font.Width() <= 64 && font.Height() >= 1 && font.Height() <= 64,
               "a glyph size past the bounds");
    FUZZ_CHECK(font.GlyphCount() >= 1, "a font of no glyphs");
    // Every pixel of the glyphs a picture would ask for is inside the font.
    for (char32_t codePoint = 0; codePoint < 0x2600; ++codePoint) {
      const int glyph = font.GlyphOf(codePoint);
      if (glyph < 0) continue;
      FUZZ_CHECK(static_cast<size_t>(glyph) < font.GlyphCount(), "a table entry past the last glyph");
      volatile bool inked = false;
      for (int y = 0; y < font.Height(); ++y)
        for (int x = 0; x < font.Width(); ++x) inked = inked || font.Pixel(glyph, x, y);
    }
  } catch (const PsfFontError& e) {
    FUZZ_CHECK(e.what()[0] != '\0', "an error without a text");
  }
  return 0;
}
