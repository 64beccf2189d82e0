// The Windows program's icon and tool-bar strips are the SVG icons, rendered
// once by write_windows_images: a change to an SVG without new files, or a
// file the Windows loaders would read wrongly, shows here. The files are
// read byte by byte as Windows reads them, with no Windows at hand.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace varnock::test {
namespace {

const char* const kToolNames[] = {"0_open_project", "1_save_files", "2_load_nfo", "3_load_diz", "4_preview",
                                  "5_save_project", "6_pack",       "7_exit",     "8_about"};
const std::vector<int> kIconSizes = {16, 20, 24, 32, 40, 48, 64, 256};
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t kBiRgb = 0;

// Little-endian fields read at given offsets; a read past the end gives 0
// and marks the reader failed.
class LeReader {
 public:
  explicit LeReader(const QByteArray& bytes) : bytes_(bytes) {}
  std::uint32_t U8(qsizetype at) {
    if (at < 0 || at >= bytes_.size()) {
      failed_ = true;
      return 0;
    }
    return static_cast<unsigned char>(bytes_[at]);
  }
  std::uint32_t U16(qsizetype at) { return U8(at) | U8(at + 1) << 8; }
  std::uint32_t U32(qsizetype at) { return U16(at) | U16(at + 2) << 16; }
  std::int32_t I32(qsizetype at) { return static_cast<std::int32_t>(U32(at)); }
  bool Failed() const { return failed_; }
  qsizetype Size() const { return bytes_.size(); }

 private:
  const QByteArray& bytes_;
  bool failed_ = false;
};

// 32-bit pixels at `at`, rows bottom-up, blue, green, red and straight alpha.
QImage BottomUpPixels(LeReader& in, qsizetype at, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) {
      const qsizetype p = at + (static_cast<qsizetype>(row) * width + x) * 4;
      const auto byte = [&](qsizetype offset) { return static_cast<int>(in.U8(p + offset)); };
      image.setPixel(x, height - 1 - row, qRgba(byte(2), byte(1), byte(0), byte(3)));
    }
  return image;
}

struct Decoded {
  QImage image;
  int size;
};

// One entry of an icon: a PNG (allowed at 256 only) or a 32-bit BMP of
// twice the height, the picture and then its AND mask.
Decoded IconEntry(LeReader& in, const QByteArray& bytes, qsizetype at, qsizetype length, int size) {
  SCOPED_TRACE("entry of " + std::to_string(size) + " pixels");
  if (bytes.mid(at, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) {
    EXPECT_EQ(size, 256) << "only the largest picture may be a PNG";
    const QImage png = QImage::fromData(bytes.mid(at, length), "PNG");
    EXPECT_TRUE(png.hasAlphaChannel());
    return {png.convertToFormat(QImage::Format_ARGB32), size};
  }
  EXPECT_EQ(in.U32(at), kInfoHeaderSize);
  EXPECT_EQ(in.I32(at + 4), size);
  EXPECT_EQ(in.I32(at + 8), 2 * size) << "an icon's BMP counts its mask in the height";
  EXPECT_EQ(in.U16(at + 12), 1u);
  EXPECT_EQ(in.U16(at + 14), 32u);
  EXPECT_EQ(in.U32(at + 16), kBiRgb);
  const qsizetype pixels = at + kInfoHeaderSize;
  const qsizetype maskRow = static_cast<qsizetype>((size + 31) / 32) * 4;
  const qsizetype mask = pixels + static_cast<qsizetype>(size) * size * 4;
  EXPECT_GE(length, mask + maskRow * size - at);
  const QImage image = BottomUpPixels(in, pixels, size, size);
  // The mask must hide exactly the fully transparent pixels.
  int wrongMaskBits = 0;
  for (int row = 0; row < size; ++row)
    for (int x = 0; x < size; ++x) {
      const bool hidden = (in.U8(mask + row * maskRow + x / 8) >> (7 - x % 8) & 1) != 0;
      if (hidden != (qAlpha(image.pixel(x, size - 1 - row)) == 0)) ++wrongMaskBits;
    }
  EXPECT_EQ(wrongMaskBits, 0);
  return {image, size};
}

std::vector<Decoded> ReadIcon(const QByteArray& bytes) {
  LeReader in(bytes);
  EXPECT_EQ(in.U16(0), 0u);
  EXPECT_EQ(in.U16(2), 1u) << "not an icon";
  const std::uint32_t count = in.U16(4);
  EXPECT_EQ(count, kIconSizes.size());
  std::vector<Decoded> images;
  std::vector<int> sizes;
  for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
    const qsizetype entry = 6 + 16 * static_cast<qsizetype>(i);
    const int width = in.U8(entry) == 0 ? 256 : static_cast<int>(in.U8(entry));
    const int height = in.U8(entry + 1) == 0 ? 256 : static_cast<int>(in.U8(entry + 1));
    EXPECT_EQ(width, height);
    EXPECT_EQ(in.U16(entry + 4), 1u) << width << " pixels: planes";
    EXPECT_EQ(in.U16(entry + 6), 32u) << width << " pixels: bits per pixel";
    const qsizetype length = in.U32(entry + 8), at = in.U32(entry + 12);
    EXPECT_LE(at + length, bytes.size()) << width << " pixels: the entry runs past the end";
    sizes.push_back(width);
    images.push_back(IconEntry(in, bytes, at, length, width));
  }
  EXPECT_FALSE(in.Failed()) << "the icon is cut short";
  std::sort(sizes.begin(), sizes.end());  // Windows picks by size, in any order
  EXPECT_EQ(sizes, kIconSizes);
  return images;
}

// A tool-bar strip as LoadImage and ImageList_Add take it: nine pictures of
// `size` pixels side by side, BITMAPINFOHEADER, 32 bpp, BI_RGB, bottom-up.
std::vector<Decoded> ReadToolStrip(const QByteArray& bytes, int size) {
  LeReader in(bytes);
  EXPECT_EQ(bytes.left(2), QByteArray("BM"));
  EXPECT_EQ(in.U32(2), static_cast<std::uint32_t>(bytes.size()));
  const qsizetype pixels = in.U32(10);
  EXPECT_EQ(in.U32(14), kInfoHeaderSize);
  EXPECT_EQ(in.I32(18), 9 * size);
  EXPECT_EQ(in.I32(22), size) << "rows must run bottom-up (a positive height)";
  EXPECT_EQ(in.U16(26), 1u);
  EXPECT_EQ(in.U16(28), 32u);
  EXPECT_EQ(in.U32(30), kBiRgb);
  EXPECT_EQ(bytes.size(), pixels + static_cast<qsizetype>(9 * size) * size * 4);
  const QImage strip = BottomUpPixels(in, pixels, 9 * size, size);
  EXPECT_FALSE(in.Failed()) << "the bitmap is cut short";
  std::vector<Decoded> images;
  images.reserve(9);
  for (int i = 0; i < 9; ++i) images.push_back({strip.copy(i * size, 0, size, size), size});
  return images;
}

// As the Qt window draws its pictures: transparent, antialiased.
QImage Render(const QString& svgPath, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer svg(svgPath);
  EXPECT_TRUE(svg.isValid()) << svgPath.toStdString();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter);
  painter.end();
  return image;
}

// Largest difference of a channel, each colour weighted by its alpha: an
// edge pixel of alpha 1 says little about its colour, and anti-aliasing may
// differ by a step or two between Qt builds.
int WorstDifference(const QImage& shipped, const QImage& rendered) {
  const QImage a = shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
        worst = std::max(worst, std::abs(d));
    }
  return worst;
}

TEST(WindowsImages, EachFileIsTheSvgsRendered) {
  struct File {
    QString name;
    QString form;  // "normal" or "hot" for a tool-bar strip; empty for the icon
    int size;
  };
  const std::vector<File> files = {
      {QStringLiteral("varnock.ico"), {}, 0},
      {QStringLiteral("tools_normal_24.bmp"), QStringLiteral("normal"), 24},
      {QStringLiteral("tools_hot_24.bmp"), QStringLiteral("hot"), 24},
      {QStringLiteral("tools_normal_36.bmp"), QStringLiteral("normal"), 36},
      {QStringLiteral("tools_hot_36.bmp"), QStringLiteral("hot"), 36},
      {QStringLiteral("tools_normal_48.bmp"), QStringLiteral("normal"), 48},
      {QStringLiteral("tools_hot_48.bmp"), QStringLiteral("hot"), 48},
  };
  const QString icons = QStringLiteral(VARNOCK_ASSETS "/icons/");
  for (const File& file : files) {
    SCOPED_TRACE(file.name.toStdString());
    QFile in(QStringLiteral(VARNOCK_ASSETS "/windows/") + file.name);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const std::vector<Decoded> images = file.form.isEmpty() ? ReadIcon(bytes) : ReadToolStrip(bytes, file.size);
    for (std::size_t i = 0; i < images.size(); ++i) {
      const QString svg = file.form.isEmpty() ? icons + QStringLiteral("varnock.svg")
                                              : icons + QLatin1String(kToolNames[i]) + QLatin1Char('_') + file.form +
                                                    QStringLiteral(".svg");
      SCOPED_TRACE(svg.toStdString() + " at " + std::to_string(images[i].size));
      ASSERT_EQ(images[i].image.size(), QSize(images[i].size, images[i].size));
      EXPECT_LE(WorstDifference(images[i].image, Render(svg, images[i].size)), 8);
    }
  }
}

}  // namespace
}  // namespace varnock::test
