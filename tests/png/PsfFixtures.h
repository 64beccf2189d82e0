// Small console fonts built byte by byte, plain or gzip-compressed, for the
// font reader and the pictures drawn with it.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace varnock::test {

inline void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(value >> shift & 0xFF);
}

inline void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Row `row` of glyph `glyph` in the fixtures: a pattern that differs from
// glyph to glyph and row to row, so a glyph read from the wrong place shows.
inline std::uint8_t PatternRow(size_t glyph, size_t row) { return static_cast<std::uint8_t>(glyph * 7 + row * 13 + 1); }

// A PSF1 font of 256 glyphs, 8 x `height`, whose Unicode table gives glyph i
// the units of `table[i]` (0xFFFE starts a sequence); glyphs past the table
// get an empty entry. `mode` 0x02 says a table follows.
inline std::string Psf1(std::uint8_t height, const std::vector<std::vector<std::uint16_t>>& table,
                        std::uint8_t mode = 0x02) {
  std::string out = {'\x36', '\x04', static_cast<char>(mode), static_cast<char>(height)};
  const size_t count = (mode & 1) != 0 ? 512 : 256;
  for (size_t glyph = 0; glyph < count; ++glyph)
    for (size_t row = 0; row < height; ++row) out += static_cast<char>(PatternRow(glyph, row));
  for (size_t glyph = 0; glyph < count; ++glyph) {
    if (glyph < table.size())
      for (const std::uint16_t unit : table[glyph]) Put16(out, unit);
    Put16(out, 0xFFFF);
  }
  return out;
}

struct Psf2Header {
  std::uint32_t version = 0, headerBytes = 32, flags = 1, count = 4, glyphBytes = 0, height = 16, width = 8;
};

// A PSF2 font: the header as given (glyphBytes 0 means rows x height), then
// `glyphs` glyphs of the pattern and one table entry per string of `table`,
// each string UTF-8 (0xFE starts a sequence) followed by 0xFF.
inline std::string Psf2(Psf2Header header, size_t glyphs, const std::vector<std::string>& table) {
  const size_t rowBytes = (header.width + 7) / 8;
  if (header.glyphBytes == 0) header.glyphBytes = static_cast<std::uint32_t>(rowBytes * header.height);
  std::string out;
  Put32(out, 0x864AB572);
  for (const std::uint32_t value :
       {header.version, header.headerBytes, header.flags, header.count, header.glyphBytes, header.height, header.width})
    Put32(out, value);
  out.resize(header.headerBytes, '\0');
  for (size_t glyph = 0; glyph < glyphs; ++glyph)
    for (size_t i = 0; i < header.glyphBytes; ++i) out += static_cast<char>(PatternRow(glyph, i));
  for (const std::string& entry : table) out += entry + '\xFF';
  return out;
}

// `bytes` as a gzip stream.
inline std::string Gzip(const std::string& bytes) {
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace varnock::test
