// Drawing text cell by cell: the screen font's glyphs bit for bit, DejaVu
// Sans Mono rasterised into each cell.
#include "png/TextPicture.h"

#include <algorithm>

#include "platform/Text.h"
#include "png/ModernFace.h"
#include "png/PngWriter.h"
#include "png/PsfFont.h"

namespace varnock {
namespace {

constexpr std::uint8_t kInked = 255;

// Calls draw(unit, column, row) for every cell that shows ink.
template <class Draw>
void ForEachInkedCell(const LineList& lines, CodePage page, Draw draw) {
  for (size_t row = 0; row < lines.size(); ++row) {
    const std::string& line = lines[row];
    for (size_t column = 0; column < line.size(); ++column) {
      const auto byte = static_cast<unsigned char>(line[column]);
      // Control bytes and 0x7F as a DOS screen draws them, not as gaps.
      const char16_t unit = ScreenCharacter(page, byte);
      if (unit <= u' ' || unit == 0x7F || unit == 0xA0) continue;
      draw(unit, static_cast<int>(column), static_cast<int>(row));
    }
  }
}

// The VGA drew the ninth column of the characters at 0xB0..0xDF of its DOS
// font as a copy of the eighth, so lines and blocks run on into the next
// cell; the same characters reached through Windows-1251 are letters there.
bool CarriesIntoNinthColumn(char16_t unit) {
  const auto dosByte = static_cast<unsigned char>(UnicodeToByte(CodePage::Cp866, unit, '\0'));
  return dosByte >= 0xB0 && dosByte <= 0xDF;
}

const ModernFace* ModernFaceIfAny() {
  try {
    return &ModernFace::Get();
  } catch (const TextPictureError&) {
    return nullptr;
  }
}

// A character the screen font lacks: its Modern cell, each target pixel the
// mean of the source area it covers; without DejaVu Sans Mono, a hollow box.
void DrawScaledModernCell(GreyPicture& image, char16_t unit, int left, int top, int width, int height) {
  const ModernFace* face = ModernFaceIfAny();
  if (face == nullptr) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (y == 1 || y == height - 2 || x == 1 || x == width - 2) image.At(left + x, top + y) = kInked;
    return;
  }
  const TextPictureCell cell = face->Cell();
  GreyPicture scratch(cell.width, cell.height);
  face->Draw(unit, scratch, 0, 0);
  for (int y = 0; y < height; ++y) {
    const int y0 = y * cell.height / height, y1 = std::max(y0 + 1, (y + 1) * cell.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * cell.width / width, x1 = std::max(x0 + 1, (x + 1) * cell.width / width);
      int sum = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) sum += scratch.At(sx, sy);
      image.At(left + x, top + y) = static_cast<std::uint8_t>(sum / ((y1 - y0) * (x1 - x0)));
    }
  }
}

void DrawScreenFont(GreyPicture& image, const LineList& lines, CodePage page, const PsfFont& font, bool ninthColumn) {
  const int width = font.Width(), height = font.Height();
  const int cellWidth = width + (ninthColumn ? 1 : 0);
  ForEachInkedCell(lines, page, [&](char16_t unit, int column, int row) {
    const int left = column * cellWidth, top = row * height;
    const int glyph = font.GlyphOf(unit);
    if (glyph < 0) {
      DrawScaledModernCell(image, unit, left, top, width, height);
    } else {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          if (font.Pixel(glyph, x, y)) image.At(left + x, top + y) = kInked;
    }
    if (ninthColumn && CarriesIntoNinthColumn(unit))
      for (int y = 0; y < height; ++y) image.At(left + width, top + y) = image.At(left + width - 1, top + y);
  });
}

const PsfFont* ScreenFontOf(const PictureFont& font) {
  return font.look == PictureLook::Modern ? nullptr : font.screenFont.get();
}

}  // namespace

TextPictureCell PictureCell(const PictureFont& font) {
  if (const PsfFont* screen = ScreenFontOf(font))
    return {screen->Width() + (font.look == PictureLook::Vga9 ? 1 : 0), screen->Height()};
  if (const ModernFace* face = ModernFaceIfAny()) return face->Cell();
  return {8, 16};
}

GreyPicture TextPictureImage(const LineList& lines, CodePage page, const PictureFont& font) {
  const PsfFont* screen = ScreenFontOf(font);
  // The Modern look cannot be drawn without its font; say why.
  const ModernFace* face = screen != nullptr ? nullptr : &ModernFace::Get();
  const TextPictureCell cell = PictureCell(font);
  size_t columns = 1;
  for (const std::string& line : lines) columns = std::max(columns, line.size());
  const size_t rows = std::max<size_t>(1, lines.size());
  const long long width = static_cast<long long>(columns) * cell.width;
  const long long height = static_cast<long long>(rows) * cell.height;
  if (width > kPictureMaxSide || height > kPictureMaxSide || width * height * 4 > kPictureMaxBytes)
    throw TextPictureError("The picture of " + CountOf(columns, "column", "columns") + " by " +
                           CountOf(rows, "line", "lines") + " would be too large (" + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels; at most " + std::to_string(kPictureMaxSide) +
                           " a side and " + std::to_string(kPictureMaxBytes / (1024ll * 1024)) + " MiB are drawn)");

  GreyPicture image(static_cast<int>(width), static_cast<int>(height));
  if (screen != nullptr) {
    DrawScreenFont(image, lines, page, *screen, font.look == PictureLook::Vga9);
  } else {
    ForEachInkedCell(lines, page, [&](char16_t unit, int column, int row) {
      face->Draw(unit, image, column * cell.width, row * cell.height);
    });
  }
  // Coverage to light grey: a full pixel is the ink, a partial one between.
  for (std::uint8_t& pixel : image.pixels) pixel = static_cast<std::uint8_t>((pixel * kPictureInk + 127) / 255);
  return image;
}

std::string TextPicturePng(const LineList& lines, CodePage page, const PictureFont& font) {
  std::optional<std::string> png = EncodePng(TextPictureImage(lines, page, font));
  if (!png) throw TextPictureError("The picture could not be encoded as PNG");
  return std::move(*png);
}

}  // namespace varnock
