// Writes the Windows program's icon and tool-bar strips into the folder it
// is given, rendered from the SVG icons the way the Qt window renders them.
// The files are committed; WindowsImagesTest sees that they still agree with
// the SVG. Regenerate with `cmake --build build --target windows-images`.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* const kToolNames[] = {"0_open_project", "1_save_files", "2_load_nfo", "3_load_diz", "4_preview",
                                  "5_save_project", "6_pack",       "7_exit",     "8_about"};
constexpr int kIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
constexpr int kToolSizes[] = {24, 36, 48};
constexpr int kBitmapInfoHeaderSize = 40;

// Little-endian fields appended to a growing record.
class LeWriter {
 public:
  void U8(unsigned value) { bytes_.append(static_cast<char>(value & 0xFF)); }
  void U16(unsigned value) {
    U8(value);
    U8(value >> 8);
  }
  void U32(std::uint32_t value) {
    U16(value & 0xFFFF);
    U16(value >> 16);
  }
  void Bytes(const QByteArray& bytes) { bytes_.append(bytes); }
  const QByteArray& Data() const { return bytes_; }

 private:
  QByteArray bytes_;
};

// As the Qt window's image list draws a picture: a transparent pixmap,
// antialiased; the result with straight alpha.
QImage Render(const QString& svgPath, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(svgPath);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "write_windows_images: cannot read %s\n", qPrintable(svgPath));
    std::exit(1);
  }
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// BITMAPINFOHEADER, 32 bpp, BI_RGB; `height` as the record holds it.
void InfoHeader(LeWriter& out, int width, int height, std::uint32_t imageBytes) {
  out.U32(kBitmapInfoHeaderSize);
  out.U32(static_cast<std::uint32_t>(width));
  out.U32(static_cast<std::uint32_t>(height));
  out.U16(1);   // planes
  out.U16(32);  // bits per pixel
  out.U32(0);   // BI_RGB
  out.U32(imageBytes);
  out.U32(2835);  // 72 dpi
  out.U32(2835);
  out.U32(0);
  out.U32(0);
}

// Rows bottom-up, each pixel blue, green, red, alpha (straight).
void Pixels(LeWriter& out, const QImage& image) {
  for (int y = image.height() - 1; y >= 0; --y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      out.U8(qBlue(pixel));
      out.U8(qGreen(pixel));
      out.U8(qRed(pixel));
      out.U8(qAlpha(pixel));
    }
}

// The 1-bit mask older Windows draws with: set where the picture is
// fully transparent, rows bottom-up and padded to 32 bits.
void AndMask(LeWriter& out, const QImage& image) {
  const int rowBytes = (image.width() + 31) / 32 * 4;
  for (int y = image.height() - 1; y >= 0; --y) {
    std::vector<unsigned> row(static_cast<std::size_t>(rowBytes), 0);
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) == 0) row[static_cast<std::size_t>(x / 8)] |= 0x80u >> (x % 8);
    for (unsigned byte : row) out.U8(byte);
  }
}

QByteArray IconEntry(const QImage& image) {
  LeWriter out;
  if (image.width() == 256) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    out.Bytes(png);
    return out.Data();
  }
  const int size = image.width();
  const auto bytes = static_cast<std::uint32_t>(size * size * 4 + (size + 31) / 32 * 4 * size);
  InfoHeader(out, size, size * 2, bytes);  // the picture and its mask, one above the other
  Pixels(out, image);
  AndMask(out, image);
  return out.Data();
}

QByteArray Icon(const QString& svgPath) {
  std::vector<QByteArray> entries;
  for (int size : kIconSizes) entries.push_back(IconEntry(Render(svgPath, size)));
  LeWriter out;
  out.U16(0);
  out.U16(1);  // an icon
  out.U16(static_cast<unsigned>(entries.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int size = kIconSizes[i];
    out.U8(size == 256 ? 0 : size);  // 0 stands for 256
    out.U8(size == 256 ? 0 : size);
    out.U8(0);  // colours: none, it is true colour
    out.U8(0);
    out.U16(1);   // planes
    out.U16(32);  // bits per pixel
    out.U32(static_cast<std::uint32_t>(entries[i].size()));
    out.U32(offset);
    offset += static_cast<std::uint32_t>(entries[i].size());
  }
  for (const QByteArray& entry : entries) out.Bytes(entry);
  return out.Data();
}

QByteArray ToolStrip(const QString& iconDir, const QString& form, int size) {
  QImage strip(size * 9, size, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  for (int i = 0; i < 9; ++i) {
    const QImage tile = Render(iconDir + QLatin1String(kToolNames[i]) + form, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) strip.setPixel(i * size + x, y, tile.pixel(x, y));
  }
  const auto pixelBytes = static_cast<std::uint32_t>(strip.width() * strip.height() * 4);
  constexpr std::uint32_t kOffset = 14 + kBitmapInfoHeaderSize;
  LeWriter out;
  out.U8('B');
  out.U8('M');
  out.U32(kOffset + pixelBytes);
  out.U32(0);
  out.U32(kOffset);
  InfoHeader(out, strip.width(), strip.height(), pixelBytes);  // positive height: bottom-up
  Pixels(out, strip);
  return out.Data();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
    std::fprintf(stderr, "write_windows_images: cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
  std::printf("%s\n", qPrintable(path));
}

}  // namespace

// write_windows_images ICON_DIR OUT_DIR
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_windows_images ICON_DIR OUT_DIR\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString iconDir = QFile::decodeName(argv[1]) + QLatin1Char('/');
  const QDir out(QFile::decodeName(argv[2]));
  if (!out.exists() && !QDir().mkpath(out.path())) {
    std::fprintf(stderr, "write_windows_images: cannot make %s\n", argv[2]);
    return 1;
  }
  Write(out.filePath(QStringLiteral("varnock.ico")), Icon(iconDir + QStringLiteral("varnock.svg")));
  for (int size : kToolSizes)
    for (const char* form : {"normal", "hot"})
      Write(out.filePath(QStringLiteral("tools_%1_%2.bmp").arg(QLatin1String(form)).arg(size)),
            ToolStrip(iconDir, QStringLiteral("_%1.svg").arg(QLatin1String(form)), size));
  return 0;
}
