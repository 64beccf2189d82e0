// The window's fonts and colours, with fallbacks for desktops that lack
// the preferred faces.
#include "app/Looks.h"

#include <QFontDatabase>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace varnock {

namespace {

// The first installed family of the list. Asking for a missing family
// would not fall through the list: the font matcher substitutes any face
// for it.
struct Face {
  const char* family;
  int stretch;
};

QFont FirstInstalled(std::initializer_list<Face> faces, QFontDatabase::SystemFont fallback) {
  const QStringList installed = QFontDatabase::families();
  for (const Face& face : faces) {
    if (installed.contains(QLatin1String(face.family), Qt::CaseInsensitive)) {
      QFont font{QString::fromLatin1(face.family)};
      font.setStretch(face.stretch);
      font.setPixelSize(kFontPixels);
      return font;
    }
  }
  QFont font = QFontDatabase::systemFont(fallback);
  font.setPixelSize(kFontPixels);
  return font;
}

}  // namespace

QFont WindowFont() {
  static const QFont font =
      FirstInstalled({{"Tahoma", QFont::Unstretched}, {"DejaVu Sans", QFont::SemiCondensed}}, QFontDatabase::GeneralFont);
  return font;
}

QFont FixedFont() {
  static const QFont font = FirstInstalled({{"Lucida Console", QFont::Unstretched}, {"DejaVu Sans Mono", QFont::Unstretched}},
                                         QFontDatabase::FixedFont);
  return font;
}

void SetSilverOnBlack(QWidget& widget) {
  QPalette palette = widget.palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, Qt::black);
    palette.setColor(group, QPalette::Text, QColor(192, 192, 192));
  }
  widget.setPalette(palette);
}

void SetToolTipDuration(QWidget& root, int milliseconds) {
  if (!root.toolTip().isEmpty()) {
    root.setToolTipDuration(milliseconds);
  }
  for (QWidget* child : root.findChildren<QWidget*>()) {
    if (!child->toolTip().isEmpty()) {
      child->setToolTipDuration(milliseconds);
    }
  }
}

}  // namespace varnock
