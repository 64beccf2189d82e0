// Rasterising DejaVu Sans Mono cell by cell, so that box-drawing art keeps
// its grid whatever the font's fractional advance.
#include "png/ModernFace.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <string_view>

#include "platform/File.h"
#include "png/FontFiles.h"

namespace varnock {

struct ModernFace::Face {
  std::string bytes;
  stbtt_fontinfo info{};
};

namespace {

constexpr float kPixelSize = 16;
// Real TrueType fonts are well under this; the bound keeps a wrong path from
// reading a disk image into memory.
constexpr std::uint64_t kMaxFontBytes = 32ull * 1024 * 1024;

// The names U+2400.. stand for, for the control pictures the font lacks.
constexpr std::array<std::string_view, 0x22> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT",  "LF",  "VT", "FF", "CR", "SO", "SI", "DLE",
    "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US", "SP", "DEL"};

}  // namespace

ModernFace::ModernFace(std::unique_ptr<Face> face) : face_(std::move(face)) {
  const stbtt_fontinfo& info = face_->info;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info, 'M', &advance, &bearing);
  scaleY_ = stbtt_ScaleForMappingEmToPixels(&info, kPixelSize);
  cell_.width = std::max(1, static_cast<int>(std::ceil(static_cast<float>(advance) * scaleY_)));
  // Whole pixels above and below the baseline: the low line reaches the
  // font's descent, and the box-drawing lines span both, so that vertical
  // lines meet from row to row without a half-inked seam.
  ascent_ = std::ceil(static_cast<float>(ascent) * scaleY_);
  cell_.height = std::max(1, static_cast<int>(ascent_ + std::ceil(static_cast<float>(-descent) * scaleY_)));
  // Glyphs are widened to fill the whole-pixel cell, so that frame lines
  // drawn in neighbouring cells meet instead of leaving a seam.
  scaleX_ = advance > 0 ? static_cast<float>(cell_.width) / static_cast<float>(advance) : scaleY_;
}

ModernFace::~ModernFace() = default;

std::unique_ptr<ModernFace> ModernFace::Load(const std::string& path) {
  const std::string name = "Picture font \"" + path + "\": ";
  auto face = std::make_unique<Face>();
  try {
    face->bytes = ReadWholeFile(path, kMaxFontBytes);
  } catch (const std::exception& e) {
    throw TextPictureError(name + e.what());
  }
  const auto* data = reinterpret_cast<const unsigned char*>(face->bytes.data());
  // The parser trusts the tables' offsets; the file must at least hold the
  // table directory it reads first.
  const int offset = face->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || stbtt_InitFont(&face->info, data, offset) == 0)
    throw TextPictureError(name + "not a TrueType font");
  return std::unique_ptr<ModernFace>(new ModernFace(std::move(face)));
}

const ModernFace& ModernFace::Get() {
  struct Loaded {
    std::unique_ptr<ModernFace> face;
    std::string fault;
  };
  static const Loaded loaded = [] {
    try {
      return Loaded{Load(DefaultModernFontPath()), {}};
    } catch (const TextPictureError& e) {
      return Loaded{nullptr, e.what()};
    }
  }();
  if (!loaded.face) throw TextPictureError(loaded.fault);
  return *loaded.face;
}

void ModernFace::DrawGlyph(int glyph, float scaleX, float scaleY, float originX, float baseline, GreyPicture& into,
                           int left, int top) const {
  const int originLeft = static_cast<int>(std::floor(originX));
  const int originTop = static_cast<int>(std::floor(baseline));
  const float shiftX = originX - static_cast<float>(originLeft);
  const float shiftY = baseline - static_cast<float>(originTop);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(&face_->info, glyph, scaleX, scaleY, shiftX, shiftY, &x0, &y0, &x1, &y1);
  const int width = x1 - x0, height = y1 - y0;
  if (width <= 0 || height <= 0) return;
  std::vector<unsigned char> coverage(static_cast<size_t>(width) * static_cast<size_t>(height));
  stbtt_MakeGlyphBitmapSubpixel(&face_->info, coverage.data(), width, height, width, scaleX, scaleY, shiftX, shiftY,
                                glyph);
  for (int row = 0; row < height; ++row) {
    const int y = originTop + y0 + row;
    if (y < 0 || y >= cell_.height) continue;
    for (int column = 0; column < width; ++column) {
      const int x = originLeft + x0 + column;
      if (x < 0 || x >= cell_.width) continue;
      std::uint8_t& pixel = into.At(left + x, top + y);
      pixel = std::max(pixel,
                       coverage[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)]);
    }
  }
}

// The picture's letters at half size, stepping down and right across the
// cell as the printed control pictures have them.
bool ModernFace::DrawControlPicture(char32_t unit, GreyPicture& into, int left, int top) const {
  if (unit < 0x2400 || unit >= 0x2400 + kControlNames.size()) return false;
  const std::string_view letters = kControlNames[unit - 0x2400];
  const float scaleX = scaleX_ / 2, scaleY = scaleY_ / 2;
  const float letterWidth = static_cast<float>(cell_.width) / 2;
  const float step = letters.size() > 1 ? letterWidth / static_cast<float>(letters.size() - 1) : 0;
  const float rowStep = static_cast<float>(cell_.height) / static_cast<float>(letters.size() + 1);
  for (size_t i = 0; i < letters.size(); ++i)
    DrawGlyph(stbtt_FindGlyphIndex(&face_->info, letters[i]), scaleX, scaleY, step * static_cast<float>(i),
              rowStep * static_cast<float>(i + 1) + ascent_ / 4, into, left, top);
  return true;
}

void ModernFace::Draw(char32_t unit, GreyPicture& into, int left, int top) const {
  const int w = cell_.width, h = cell_.height;
  struct Box {
    int x, y, w, h;
  };
  std::optional<Box> block;
  switch (unit) {
    case U'\u2588': block = Box{0, 0, w, h}; break;
    case U'\u2580': block = Box{0, 0, w, h / 2}; break;
    case U'\u2584': block = Box{0, h / 2, w, h - h / 2}; break;
    case U'\u258C': block = Box{0, 0, w / 2, h}; break;
    case U'\u2590': block = Box{w / 2, 0, w - w / 2, h}; break;
    default: break;
  }
  if (block) {
    for (int y = block->y; y < block->y + block->h; ++y)
      for (int x = block->x; x < block->x + block->w; ++x) into.At(left + x, top + y) = 255;
    return;
  }
  const int glyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(unit));
  if (glyph == 0 && DrawControlPicture(unit, into, left, top)) return;
  DrawGlyph(glyph, scaleX_, scaleY_, 0, ascent_, into, left, top);
}

}  // namespace varnock
