// The preview boxes' line layout: rows one character cell apart.
#include "app/CellLineLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace varnock {

CellLineLayout::CellLineLayout(QTextDocument* document, qreal devicePixelRatio)
    : QPlainTextDocumentLayout(document), devicePixelRatio_(devicePixelRatio) {}

qreal CellLineLayout::CellHeight(const QFont& font, qreal devicePixelRatio) {
  // The glyph as the screen draws it: its height in whole device pixels is
  // what one row must take for the next row's glyph to start right below it
  // (the font's own metrics give a fraction, or a rounded pixel more).
  const QFontMetricsF metrics(font);
  const QChar block(0x2588);
  const int side =
      static_cast<int>(std::ceil(4 * (metrics.height() + metrics.horizontalAdvance(block)) * devicePixelRatio));
  QImage image(side, side, QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(metrics.height(), 2 * metrics.height()), QString(block));
  }
  const int column = static_cast<int>((metrics.height() + metrics.horizontalAdvance(block) / 2) * devicePixelRatio);
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y) {
    if (qGray(image.pixel(column, y)) < 128) continue;
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return metrics.height();
  return (last - first + 1) / devicePixelRatio;
}

void CellLineLayout::SetDevicePixelRatio(qreal devicePixelRatio) {
  if (devicePixelRatio == devicePixelRatio_) return;
  devicePixelRatio_ = devicePixelRatio;
  cell_ = 0;
  // Every block takes its new height the next time it is looked at.
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) block.clearLayout();
  requestUpdate();
  emit documentSizeChanged(documentSize());
}

qreal CellLineLayout::Cell() const {
  if (cell_ <= 0 || cellFont_ != document()->defaultFont()) {
    cellFont_ = document()->defaultFont();
    cell_ = CellHeight(cellFont_, devicePixelRatio_);
  }
  return cell_;
}

QRectF CellLineLayout::blockBoundingRect(const QTextBlock& block) const {
  QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
  if (!block.isValid() || !block.isVisible()) return rect;
  QTextLayout* layout = block.layout();
  const qreal cell = Cell();
  const qreal margin = document()->documentMargin();
  for (int i = 0; i < layout->lineCount(); ++i) {
    QTextLine line = layout->lineAt(i);
    line.setPosition(QPointF(line.position().x(), i * cell));
  }
  rect.setHeight(layout->lineCount() * cell + (block.next().isValid() ? 0 : margin));
  return rect;
}

}  // namespace varnock
