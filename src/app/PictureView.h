// The picture of a preview page, shown in place of its text until the user
// presses a key or clicks.
#pragma once

#include <QScrollArea>

class QImage;
class QLabel;

namespace varnock {

class PictureView : public QScrollArea {
  Q_OBJECT

 public:
  PictureView(const QString& name, QWidget* parent);

  // Shows `image` at its own size, scrolled so that pixel row `top` is at
  // the top (or as near as the picture's height allows).
  void SetImage(const QImage& image, int top);
  QSize ImageSize() const;

 signals:
  // A key (other than a lone modifier) or a mouse button went down; with a
  // custom context menu, the right button is left to that menu.
  void dismissed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QLabel* label_;
};

}  // namespace varnock
