// The window's fonts and colours, with fallbacks for desktops that lack
// the preferred faces.
#include "app/Looks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <algorithm>
#include <cmath>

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
  static const QFont font = FirstInstalled({{"Tahoma", QFont::Unstretched}, {"DejaVu Sans", QFont::SemiCondensed}},
                                           QFontDatabase::GeneralFont);
  return font;
}

QFont FixedFont() {
  static const QFont font = FirstInstalled(
      {{"Lucida Console", QFont::Unstretched}, {"DejaVu Sans Mono", QFont::Unstretched}}, QFontDatabase::FixedFont);
  return font;
}

namespace {

// The application's style with frames drawn the classic way: the frame's top
// line runs through the middle of the title, which stands 8 pixels in from
// the corner on the window's colour. A style sheet would do the same but
// would also override the fonts the record's boxes set.
class FrameStyle : public QProxyStyle {
 public:
  static constexpr int kTitleInset = 8;
  static constexpr int kTitlePadding = 3;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control != CC_GroupBox) return rect;
    if (part == SC_GroupBoxLabel) return rect.translated(kTitleInset, 0);
    if (part == SC_GroupBoxFrame) {
      const QRect label = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
      rect.setTop(label.center().y());
    }
    return rect;
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
    const QRectF frame = QRectF(option->rect).adjusted(0, box->text.isEmpty() ? 0 : label.center().y(), 0, 0);
    // Each edge a band of whole device pixels inside the frame's rectangle:
    // a line through the rectangle's edge, at a scale such as 1.5, falls on
    // either side of a pixel row and can vanish at the left or top.
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    const qreal line = std::max(1.0, std::floor(ratio)) / ratio;
    const QColor colour = option->palette.color(QPalette::Window).darker(140);
    // The top line leaves a gap for the title.
    if (box->text.isEmpty()) {
      painter->fillRect(QRectF(frame.left(), frame.top(), frame.width(), line), colour);
    } else {
      painter->fillRect(QRectF(frame.left(), frame.top(), label.left() - kTitlePadding - frame.left(), line), colour);
      const qreal right = label.right() + 1 + kTitlePadding;
      painter->fillRect(QRectF(right, frame.top(), frame.right() - right, line), colour);
    }
    painter->fillRect(QRectF(frame.left(), frame.top(), line, frame.height()), colour);
    painter->fillRect(QRectF(frame.right() - line, frame.top(), line, frame.height()), colour);
    painter->fillRect(QRectF(frame.left(), frame.bottom() - line, frame.width(), line), colour);
    if (!box->text.isEmpty())
      drawItemText(painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, option->palette,
                   (option->state & State_Enabled) != 0, box->text, QPalette::WindowText);
  }
};

}  // namespace

void SetFrameLook(QWidget& frame) {
  // One style for every frame, living as long as the application.
  static QPointer<FrameStyle> style;
  if (style.isNull()) {
    style = new FrameStyle;
    style->setParent(qApp);
  }
  frame.setStyle(style);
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
