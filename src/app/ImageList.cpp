// Tool-bar images and the application icon, rendered from built-in SVG.
#include "app/ImageList.h"

#include <QPainter>
#include <QSvgRenderer>

namespace varnock {
namespace {

// An image's position here is its index for `Image` and `ButtonIcon`. The array has exactly kCount
// entries, so each list holds nine pixmaps.
const char* const kImageNames[ImageList::kCount] = {"0_open_project", "1_save_files", "2_load_nfo",
                                                    "3_load_diz",     "4_preview",    "5_save_project",
                                                    "6_pack",         "7_exit",       "8_about"};

QPixmap Render(const QString& resource, int size) {
  // A resource that does not load leaves a transparent pixmap of the asked size, so the count and
  // indexes stay the same.
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(resource);
  if (renderer.isValid()) {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // `render` scales the SVG to the painter's whole device, so the picture fills size by size.
    renderer.render(&painter);
  }
  return pixmap;
}

}  // namespace

ImageList::ImageList(ImageForm form, QObject* parent) : QObject(parent) {
  setObjectName(form == ImageForm::Normal ? QStringLiteral("ImageList_Normal") : QStringLiteral("ImageList_Hot"));
  const QString suffix = form == ImageForm::Normal ? QStringLiteral("_normal.svg") : QStringLiteral("_hot.svg");
  for (const char* name : kImageNames) {
    // For example, ":/icons/3_load_diz_hot.svg" is the picture for index 3 in the hot form.
    images_.append(Render(QStringLiteral(":/icons/") + QLatin1String(name) + suffix, kSize));
  }
}

QIcon ImageList::ButtonIcon(const ImageList& normal, const ImageList& hot, int index) {
  QIcon icon;
  icon.addPixmap(normal.Image(index), QIcon::Normal);
  // The Active mode is the one a tool button uses while hovered, which shows the hot picture.
  icon.addPixmap(hot.Image(index), QIcon::Active);
  return icon;
}

QIcon ImageList::ApplicationIcon() {
  QIcon icon;
  // Each size is rendered from the SVG on its own rather than scaled from one pixmap, so every
  // size is drawn sharp and the icon picks the nearest.
  for (int size : {16, 20, 24, 32, 40, 48, 64, 128}) {
    icon.addPixmap(Render(QStringLiteral(":/icons/varnock.svg"), size));
  }
  return icon;
}

}  // namespace varnock
