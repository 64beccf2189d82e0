// A console bitmap font (PSF1 or PSF2, plain or gzip-compressed) with its
// Unicode table, read from a file at run time.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace varnock {

// A font file that cannot be read or is not a well-formed PSF font with a
// Unicode table; the text names the file's fault.
class PsfFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The screen font pictures are drawn with by default: the 8x16 VGA font that
// covers every character of CP866.
inline constexpr const char* kScreenFontPath = "/usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz";

class PsfFont {
 public:
  // Largest file read, after decompression: real console fonts are a few
  // dozen KiB; the bound keeps a hostile gzip stream from filling memory.
  static constexpr size_t kMaxFileBytes = size_t{1024} * 1024;

  // Parses a whole font file (already decompressed). Throws PsfFontError
  // for an unknown magic, a truncated header or glyph table, a glyph count
  // or size past the bounds, a missing Unicode table, or a table that ends
  // early or holds bad UTF-8.
  static PsfFont Parse(std::string_view bytes);
  // Reads and parses `path`, gzip-compressed or plain. Throws PsfFontError
  // naming the path when it cannot be opened or read, is larger than
  // kMaxFileBytes, or does not parse.
  static PsfFont Load(const std::string& path);

  int Width() const { return width_; }
  int Height() const { return height_; }
  size_t GlyphCount() const { return glyphCount_; }

  // The glyph the Unicode table gives `codePoint` (the first one when it
  // names several), or -1 when it gives none.
  int GlyphOf(char32_t codePoint) const;
  // Whether pixel (x, y) of glyph `glyph` is set; x < Width(), y < Height().
  bool Pixel(int glyph, int x, int y) const;

 private:
  PsfFont() = default;
  // The glyphs and the Unicode table of a file whose magic number says which
  // version it is; the errors of Parse.
  void ReadPsf1(std::string_view bytes);
  void ReadPsf2(std::string_view bytes);
  void ReadGlyphs(std::string_view bytes, size_t offset, size_t count, int width, int height, size_t glyphBytes);
  void Map(char32_t codePoint, int glyph);

  int width_ = 0;
  int height_ = 0;
  size_t rowBytes_ = 0;
  size_t glyphBytes_ = 0;
  size_t glyphCount_ = 0;
  std::vector<std::uint8_t> bitmaps_;
  std::unordered_map<char32_t, int> glyphOf_;
};

}  // namespace varnock
