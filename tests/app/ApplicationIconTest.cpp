// The PNG icon shipped for desktops is the SVG icon, rendered once: a
// change to the SVG without a new PNG shows here.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>

namespace varnock {
namespace {

TEST(ApplicationIcon, ThePngIsTheSvgRendered) {
  const QImage png(QStringLiteral(VARNOCK_ASSETS "/icons/varnock.png"));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(256, 256));
  QSvgRenderer svg(QStringLiteral(VARNOCK_ASSETS "/icons/varnock.svg"));
  ASSERT_TRUE(svg.isValid());
  QImage rendered(png.size(), QImage::Format_ARGB32);
  rendered.fill(Qt::transparent);
  QPainter painter(&rendered);
  svg.render(&painter);
  painter.end();
  const QImage shipped = png.convertToFormat(QImage::Format_ARGB32);
  // Anti-aliasing may differ by a step or two between Qt builds.
  int worst = 0;
  for (int y = 0; y < shipped.height(); ++y)
    for (int x = 0; x < shipped.width(); ++x) {
      const QRgb a = shipped.pixel(x, y), b = rendered.pixel(x, y);
      for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)})
        worst = std::max(worst, std::abs(d));
    }
  EXPECT_LE(worst, 8);
}

}  // namespace
}  // namespace varnock
