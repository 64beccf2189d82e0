// "Open NFO to view...": any text file shown as its picture in place of the
// pages, read-only, with a line saying what is shown, until the user
// presses a key or clicks; the right button opens its menu instead.
#pragma once

#include <QWidget>

#include "png/GreyPicture.h"

class QLabel;

namespace varnock {

class PictureView;

class FileView : public QWidget {
  Q_OBJECT

 public:
  explicit FileView(QWidget* parent);

  // Shows `picture` scrolled so that pixel row `top` is at the top, with
  // `caption` under it.
  void Show(const GreyPicture& picture, int top, const QString& caption);
  PictureView* Picture() const { return picture_; }
  QString Caption() const;
  // The pixel row at the top of the view now.
  int Top() const;

 signals:
  // A key or a left or middle click: back to the pages.
  void dismissed();
  // The right button, at this global position.
  void menuRequested(const QPoint& globalPosition);

 private:
  PictureView* picture_;
  QLabel* caption_;
};

}  // namespace varnock
