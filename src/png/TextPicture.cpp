// Drawing text cell by cell, so that box-drawing art keeps its grid
// whatever the font's fractional advance.
#include "png/TextPicture.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "png/PsfFont.h"

namespace varnock {
namespace {

constexpr int kPicturePixels = 16;
const QColor kPaper(Qt::black);
const QColor kInk(192, 192, 192);

QFont BaseFont() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(kPicturePixels);
  return font;
}

TextPictureCell CellOf(const QFont& font) {
  const QFontMetricsF metrics(font);
  return {std::max(1, static_cast<int>(std::ceil(metrics.horizontalAdvance(QLatin1Char('M'))))),
          std::max(1, static_cast<int>(std::floor(metrics.ascent() + metrics.descent())))};
}

// The font widened to fill whole-pixel cells, so that frame lines drawn in
// neighbouring cells meet instead of leaving a seam.
QFont ModernFont() {
  QFont font = BaseFont();
  const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
  if (advance > 0) font.setStretch(static_cast<int>(std::ceil(100.0 * CellOf(font).width / advance)));
  return font;
}

// Block elements are filled exactly, edge to edge, as full cells join.
bool FillBlock(QPainter& painter, char16_t unit, int x, int y, const TextPictureCell& cell) {
  const int w = cell.width, h = cell.height;
  QRect rect;
  switch (unit) {
    case u'\u2588': rect = QRect(x, y, w, h); break;
    case u'\u2580': rect = QRect(x, y, w, h / 2); break;
    case u'\u2584': rect = QRect(x, y + h / 2, w, h - h / 2); break;
    case u'\u258C': rect = QRect(x, y, w / 2, h); break;
    case u'\u2590': rect = QRect(x + w / 2, y, w - w / 2, h); break;
    default: return false;
  }
  painter.fillRect(rect, kInk);
  return true;
}

// Draws one character in the Modern look; the painter holds ModernFont(),
// whose ascent is `ascent`.
void DrawModernCell(QPainter& painter, char16_t unit, int left, int top, const TextPictureCell& cell, double ascent) {
  if (!FillBlock(painter, unit, left, top, cell)) painter.drawText(QPointF(left, top + ascent), QString(QChar(unit)));
}

// Calls draw(unit, column, row) for every cell that shows ink.
template <class Draw>
void ForEachInkedCell(const LineList& lines, CodePage page, Draw draw) {
  for (size_t row = 0; row < lines.size(); ++row) {
    const std::string& line = lines[row];
    for (size_t column = 0; column < line.size(); ++column) {
      const auto byte = static_cast<unsigned char>(line[column]);
      // Control bytes and 0x7F as a DOS screen draws them, not as gaps.
      const char16_t glyph = ScreenGlyph(page, byte);
      const char16_t unit = glyph != 0 ? glyph : ByteToUnicode(page, byte);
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

// A character the screen font lacks: its Modern cell, scaled to the glyph.
void DrawScaledModernCell(QImage& image, char16_t unit, const QRect& target) {
  const TextPictureCell modernCell = PictureCell();
  QImage scratch(modernCell.width, modernCell.height, QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  {
    QPainter painter(&scratch);
    painter.setFont(ModernFont());
    painter.setPen(kInk);
    DrawModernCell(painter, unit, 0, 0, modernCell, QFontMetricsF(painter.font()).ascent());
  }
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, scratch);
}

void DrawScreenFont(QImage& image, const LineList& lines, CodePage page, const PsfFont& font, bool ninthColumn) {
  const int width = font.Width(), height = font.Height();
  const int cellWidth = width + (ninthColumn ? 1 : 0);
  const QRgb ink = kInk.rgb();
  ForEachInkedCell(lines, page, [&](char16_t unit, int column, int row) {
    const int left = column * cellWidth, top = row * height;
    const int glyph = font.GlyphOf(unit);
    if (glyph < 0) {
      DrawScaledModernCell(image, unit, QRect(left, top, width, height));
    } else {
      for (int y = 0; y < height; ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + left;
        for (int x = 0; x < width; ++x)
          if (font.Pixel(glyph, x, y)) pixels[x] = ink;
      }
    }
    if (ninthColumn && CarriesIntoNinthColumn(unit)) {
      for (int y = 0; y < height; ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + left;
        pixels[width] = pixels[width - 1];
      }
    }
  });
}

const PsfFont* ScreenFontOf(const PictureFont& font) {
  return font.look == PictureLook::Modern ? nullptr : font.screenFont.get();
}

}  // namespace

TextPictureCell PictureCell(const PictureFont& font) {
  if (const PsfFont* screen = ScreenFontOf(font))
    return {screen->Width() + (font.look == PictureLook::Vga9 ? 1 : 0), screen->Height()};
  return CellOf(BaseFont());
}

QImage TextPictureImage(const LineList& lines, CodePage page, const PictureFont& font) {
  const TextPictureCell cell = PictureCell(font);
  size_t columns = 1;
  for (const std::string& line : lines) columns = std::max(columns, line.size());
  const size_t rows = std::max<size_t>(1, lines.size());
  const qint64 width = static_cast<qint64>(columns) * cell.width;
  const qint64 height = static_cast<qint64>(rows) * cell.height;
  const auto tooLarge = [&] {
    return TextPictureError("The picture of " + std::to_string(columns) + " columns by " + std::to_string(rows) +
                            " lines would be too large (" + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels; at most " + std::to_string(kPictureMaxSide) + " a side and " +
                            std::to_string(kPictureMaxBytes / (1024 * 1024)) + " MiB are drawn)");
  };
  if (width > kPictureMaxSide || height > kPictureMaxSide || width * height * 4 > kPictureMaxBytes) throw tooLarge();

  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) throw tooLarge();
  image.fill(kPaper);
  if (const PsfFont* screen = ScreenFontOf(font)) {
    DrawScreenFont(image, lines, page, *screen, font.look == PictureLook::Vga9);
  } else {
    QPainter painter(&image);
    painter.setFont(ModernFont());
    painter.setPen(kInk);
    const double ascent = QFontMetricsF(painter.font()).ascent();
    ForEachInkedCell(lines, page, [&](char16_t unit, int column, int row) {
      DrawModernCell(painter, unit, column * cell.width, row * cell.height, cell, ascent);
    });
  }
  return image;
}

std::string TextPicturePng(const LineList& lines, CodePage page, const PictureFont& font) {
  const QImage image = TextPictureImage(lines, page, font);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw TextPictureError("The picture could not be encoded as PNG");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace varnock
