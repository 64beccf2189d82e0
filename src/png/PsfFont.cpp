// Reading console fonts: both PSF versions, their Unicode tables, and the
// gzip wrapping the fonts are shipped in.
#include "png/PsfFont.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace varnock {
namespace {

constexpr std::uint32_t kPsf2Magic = 0x864AB572;
constexpr size_t kPsf1HeaderBytes = 4;
constexpr size_t kPsf2HeaderBytes = 32;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint8_t kPsf1HasSequences = 0x04;
constexpr std::uint32_t kPsf2HasTable = 0x01;
// Larger than any console font; the bounds keep a damaged header from asking
// for gigabytes.
constexpr std::uint32_t kMaxSide = 64;
// ReadGlyphs requires glyphBytes to equal rowBytes × height, at most 8 × 64 = 512, so all glyphs
// together take at most 65536 × 512 bytes.
constexpr std::uint32_t kMaxGlyphs = 65536;

// The caller has checked that the bytes are there.
std::uint16_t Get16(std::string_view bytes, size_t at) {
  // Little-endian: bytes 36 04 give 0x0436.
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1])
                                                                               << 8);
}

std::uint32_t Get32(std::string_view bytes, size_t at) {
  return static_cast<std::uint32_t>(Get16(bytes, at)) | static_cast<std::uint32_t>(Get16(bytes, at + 2)) << 16;
}

// The code points of UTF-8 `text`, or false when it is not well-formed
// (overlong forms, surrogates and cut characters included).
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& codePoints) {
  if (!IsUtf8(text)) return false;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // IsUtf8 has passed, so the lead byte's range gives the sequence length: 0xC3 starts 2 bytes,
    // 0xE2 starts 3, 0xF0 starts 4.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The lead keeps its payload bits (0x7F >> 2 = 0x1F for two bytes, 0x0F for three, 0x07 for
    // four), and each continuation byte adds six more. For example, C3 A9 gives 0x03 << 6 | 0x29 =
    // 0xE9.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) codePoint = codePoint << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    codePoints.push_back(codePoint);
    at += length;
  }
  return true;
}

PsfFontError TableEnds(size_t glyph) {
  return PsfFontError("the Unicode table ends inside the entry of glyph " + std::to_string(glyph));
}

// The font's bytes out of its gzip members; bytes that are not gzip pass
// through as they are.
std::string Gunzip(const std::string& packed, const std::string& name) {
  // The gzip magic bytes 1F 8B decide. Anything shorter or different passes through for Parse to
  // judge.
  if (packed.size() < 2 || static_cast<unsigned char>(packed[0]) != 0x1F ||
      static_cast<unsigned char>(packed[1]) != 0x8B)
    return packed;
  std::string bytes;
  z_stream stream{};
  // 16 + MAX_WBITS makes zlib expect a gzip header and trailer, not a bare zlib stream.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw PsfFontError(name + "out of memory");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  char chunk[16384];
  int code = Z_OK;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    code = inflate(&stream, Z_NO_FLUSH);
    // What each call produced is kept before its code is judged, including the last chunk before
    // Z_STREAM_END.
    bytes.append(chunk, sizeof chunk - stream.avail_out);
    // The unpacked size is held to the same bound as the file. It is checked after each 16384-byte
    // chunk, so it can pass the bound by less than one chunk before the throw.
    if (bytes.size() > PsfFont::kMaxFileBytes) {
      inflateEnd(&stream);
      throw PsfFontError(name + "larger than " + std::to_string(PsfFont::kMaxFileBytes) + " bytes");
    }
    // Members written one after the other make one stream of bytes.
    if (code == Z_STREAM_END && stream.avail_in > 0) {
      // The reset keeps the gzip setting, so the remaining input must be another member.
      if (inflateReset(&stream) != Z_OK) break;
      continue;
    }
    // Z_OK means there is more to do. Z_STREAM_END with no input left, or any error, ends the
    // loop.
    if (code != Z_OK) break;
  }
  inflateEnd(&stream);
  // Z_BUF_ERROR here means the input ran out before the stream's end; other codes mean damaged
  // data.
  if (code != Z_STREAM_END)
    throw PsfFontError(name + (code == Z_BUF_ERROR ? "unexpected end of file" : "not a valid gzip file"));
  return bytes;
}

}  // namespace

void PsfFont::ReadGlyphs(std::string_view bytes, size_t offset, size_t count, int width, int height,
                         size_t glyphBytes) {
  // Width and height are checked before the size arithmetic below, so both are small and positive.
  if (width < 1 || height < 1 || static_cast<std::uint32_t>(width) > kMaxSide ||
      static_cast<std::uint32_t>(height) > kMaxSide)
    throw PsfFontError("glyphs of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels are out of bounds (1 to " + std::to_string(kMaxSide) + " a side)");
  if (count < 1 || count > kMaxGlyphs)
    throw PsfFontError("a glyph count of " + std::to_string(count) + " is out of bounds (1 to " +
                       std::to_string(kMaxGlyphs) + ")");
  // Rows are whole bytes: 9 pixels take (9 + 7) / 8 = 2 bytes, so a 9 x 16 glyph must be 32 bytes.
  const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
  if (glyphBytes != rowBytes * static_cast<size_t>(height))
    throw PsfFontError("a glyph of " + CountOf(glyphBytes, "byte", "bytes") + " does not fit " + std::to_string(width) +
                       " x " + std::to_string(height) + " pixels");
  // Both factors are bounded above, so the product cannot wrap.
  const size_t total = count * glyphBytes;
  // The offset is compared first, so the subtraction cannot wrap when a header claims more bytes
  // than the file holds.
  if (offset > bytes.size() || bytes.size() - offset < total)
    throw PsfFontError(CountOf(count, "glyph", "glyphs") + (count == 1 ? " needs " : " need ") +
                       CountOf(total, "byte", "bytes") + "; the file has " +
                       std::to_string(offset > bytes.size() ? 0 : bytes.size() - offset) + " after its header");
  // Members change only after every check has passed.
  width_ = width;
  height_ = height;
  rowBytes_ = rowBytes;
  glyphBytes_ = glyphBytes;
  glyphCount_ = count;
  bitmaps_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                  bytes.begin() + static_cast<std::ptrdiff_t>(offset + total));
}

// emplace keeps an existing entry: when two glyphs list one code point, the first glyph read keeps
// it.
void PsfFont::Map(char32_t codePoint, int glyph) { glyphOf_.emplace(codePoint, glyph); }

void PsfFont::ReadPsf1(std::string_view bytes) {
  if (bytes.size() < kPsf1HeaderBytes) throw PsfFontError("the PSF1 header is truncated");
  const auto mode = static_cast<std::uint8_t>(bytes[2]);
  // Mode bit 0x01 selects 512 glyphs, otherwise 256. Glyphs are 8 pixels wide with one byte a row,
  // so each glyph takes height bytes.
  const size_t count = (mode & 0x01) != 0 ? 512 : 256;
  const auto height = static_cast<std::uint8_t>(bytes[3]);
  ReadGlyphs(bytes, kPsf1HeaderBytes, count, 8, height, height);
  if ((mode & (kPsf1HasTable | kPsf1HasSequences)) == 0) throw PsfFontError("the font has no Unicode table");
  size_t at = kPsf1HeaderBytes + count * height;
  for (size_t glyph = 0; glyph < count; ++glyph) {
    bool inSequence = false;
    for (;;) {
      // ReadGlyphs proved the glyphs fit, so at starts no later than the end; this check keeps
      // each 16-bit read inside the bytes.
      if (bytes.size() - at < 2) throw TableEnds(glyph);
      const std::uint16_t unit = Get16(bytes, at);
      at += 2;
      // 0xFFFF ends the glyph's entry. 0xFFFE opens the sequences, and it and everything after it
      // in that entry map nothing.
      if (unit == 0xFFFF) break;
      // Sequences (a letter with combining marks) are no single byte's glyph.
      if (unit == 0xFFFE) inSequence = true;
      if (!inSequence) Map(unit, static_cast<int>(glyph));
    }
  }
}

void PsfFont::ReadPsf2(std::string_view bytes) {
  if (bytes.size() < kPsf2HeaderBytes) throw PsfFontError("the PSF2 header is truncated");
  const std::uint32_t version = Get32(bytes, 4);
  const std::uint32_t headerBytes = Get32(bytes, 8);
  const std::uint32_t flags = Get32(bytes, 12);
  const std::uint32_t count = Get32(bytes, 16);
  const std::uint32_t glyphBytes = Get32(bytes, 20);
  const std::uint32_t height = Get32(bytes, 24);
  const std::uint32_t width = Get32(bytes, 28);
  if (version != 0) throw PsfFontError("PSF2 version " + std::to_string(version) + " is unknown");
  // The header may be longer than 32 bytes; the glyphs start where it says it ends.
  if (headerBytes < kPsf2HeaderBytes || headerBytes > bytes.size())
    throw PsfFontError("a PSF2 header of " + std::to_string(headerBytes) + " bytes does not fit the file");
  // These bounds come before the casts to int below, so a huge field cannot turn negative.
  if (width > kMaxSide || height > kMaxSide || glyphBytes > kMaxSide * kMaxSide)
    throw PsfFontError("glyphs of " + std::to_string(width) + " x " + std::to_string(height) + " pixels in " +
                       std::to_string(glyphBytes) + " bytes are out of bounds");
  ReadGlyphs(bytes, headerBytes, count, static_cast<int>(width), static_cast<int>(height), glyphBytes);
  if ((flags & kPsf2HasTable) == 0) throw PsfFontError("the font has no Unicode table");
  size_t at = headerBytes + static_cast<size_t>(count) * glyphBytes;
  // Each glyph's entry ends in 0xFF; single characters come first, then
  // sequences, each after a 0xFE. Neither byte occurs inside UTF-8.
  for (size_t glyph = 0; glyph < count; ++glyph) {
    const size_t end = bytes.find('\xFF', at);
    if (end == std::string_view::npos) throw TableEnds(glyph);
    bool inSequence = false;
    for (size_t part = at; part <= end;) {
      // The min ignores a 0xFE that lies beyond this entry's 0xFF. Each part runs to the next 0xFE
      // or to the entry's end, and part then moves past that byte.
      const size_t partEnd = std::min(bytes.find('\xFE', part), end);
      std::vector<char32_t> codePoints;
      if (!DecodeUtf8(bytes.substr(part, partEnd - part), codePoints))
        throw PsfFontError("the Unicode table holds bad UTF-8 in the entry of glyph " + std::to_string(glyph));
      // Only the first part, before any 0xFE, maps single characters; later parts are still
      // checked as UTF-8 but map nothing.
      if (!inSequence)
        for (const char32_t codePoint : codePoints) Map(codePoint, static_cast<int>(glyph));
      inSequence = true;
      part = partEnd + 1;
    }
    at = end + 1;
  }
}

PsfFont PsfFont::Parse(std::string_view bytes) {
  PsfFont font;
  // PSF1 is tried first, by its two-byte magic read little-endian.
  if (bytes.size() >= 2 && Get16(bytes, 0) == 0x0436) {
    font.ReadPsf1(bytes);
    return font;
  }
  if (bytes.size() >= 4 && Get32(bytes, 0) == kPsf2Magic) {
    font.ReadPsf2(bytes);
    return font;
  }
  throw PsfFontError("not a PSF font (no PSF1 or PSF2 magic number)");
}

PsfFont PsfFont::Load(const std::string& path) {
  const std::string name = "Screen font \"" + path + "\": ";
  std::string packed;
  try {
    // Opening never waits on a pipe, and what is not a regular file is
    // refused before a byte is read: a device would never end.
    packed = ReadWholeFile(path, kMaxFileBytes);
  } catch (const FileError& e) {
    // Folder and non-regular faults get fixed words; every other fault takes the system's reason.
    const Fault fault = e.Fault();
    if (fault == Fault::kIsFolder || fault == Fault::kNotRegular) throw PsfFontError(name + "not a regular file");
    if (fault == Fault::kTooLarge) throw PsfFontError(name + "larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::string reason = SystemReason(e.Error());
    // The reason's final period is dropped, as none of this function's other messages end in one.
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    throw PsfFontError(name + reason);
  }
  // Gunzip's errors already carry the name, so this call sits outside the try below and is not
  // prefixed twice.
  const std::string bytes = Gunzip(packed, name);
  try {
    return Parse(bytes);
  } catch (const PsfFontError& e) {
    throw PsfFontError(name + e.what());
  }
}

int PsfFont::GlyphOf(char32_t codePoint) const {
  const auto found = glyphOf_.find(codePoint);
  return found == glyphOf_.end() ? -1 : found->second;
}

bool PsfFont::Pixel(int glyph, int x, int y) const {
  const size_t at =
      static_cast<size_t>(glyph) * glyphBytes_ + static_cast<size_t>(y) * rowBytes_ + static_cast<size_t>(x / 8);
  // A byte's highest bit is its leftmost pixel: x = 9 reads byte 1 of the row with mask 0x80 >> 1
  // = 0x40.
  return (bitmaps_[at] & (0x80 >> (x % 8))) != 0;
}

}  // namespace varnock
