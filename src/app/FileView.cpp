// The file view.
#include "app/FileView.h"

#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/PictureView.h"

namespace varnock {

FileView::FileView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageViewNFO"));
  picture_ = new PictureView(QStringLiteral("imgViewNFO"), this);
  // With a custom policy the view shows no menu of its own. It emits customContextMenuRequested at
  // a local point, which is mapped to a global position and sent on as `menuRequested`.
  picture_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Black around a picture narrower or shorter than the view, as a DOS
  // screen is.
  picture_->setBackgroundRole(QPalette::Base);
  // The viewport paints the area around the picture, so it needs the Base role as well as the
  // view.
  picture_->viewport()->setBackgroundRole(QPalette::Base);
  picture_->setStatusTip(QStringLiteral("Any key or a click returns; the right button chooses the font and page"));
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("lbViewNFO"));
  caption_->setTextFormat(Qt::PlainText);
  caption_->setContentsMargins(4, 2, 4, 2);
  // A long path is cut, never widening the fixed window.
  caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(picture_, 1);
  layout->addWidget(caption_);
  // Signal to signal: the picture's dismissal passes straight out as this view's `dismissed`.
  connect(picture_, &PictureView::dismissed, this, &FileView::dismissed);
  connect(picture_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { emit menuRequested(picture_->mapToGlobal(at)); });
}

void FileView::Show(const GreyPicture& picture, int top, const QString& caption) {
  // The QImage wraps `picture.pixels` without owning them, with one byte per pixel and rows
  // `width` bytes apart. `copy()` gives it its own pixels, so it stays valid after `picture` goes.
  const QImage image =
      QImage(picture.pixels.data(), picture.width, picture.height, picture.width, QImage::Format_Grayscale8).copy();
  caption_->setText(caption);
  picture_->SetImage(image, top);
}

QString FileView::Caption() const { return caption_->text(); }

int FileView::Top() const { return picture_->verticalScrollBar()->value(); }

}  // namespace varnock
