// A preview page's picture view.
#include "app/PictureView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include "app/Looks.h"

namespace varnock {

PictureView::PictureView(const QString& name, QWidget* parent) : QScrollArea(parent) {
  setObjectName(name);
  setFrameShape(QFrame::NoFrame);
  SetSilverOnBlack(*this);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // It takes the keys while shown, so that any key returns to the text.
  setFocusPolicy(Qt::StrongFocus);
  label_ = new QLabel;
  label_->setObjectName(name + QStringLiteral("Image"));
  setWidget(label_);
}

void PictureView::SetImage(const QImage& image, int top) {
  label_->setPixmap(QPixmap::fromImage(image));
  label_->resize(image.size());
  verticalScrollBar()->setValue(top);
  horizontalScrollBar()->setValue(0);
}

QSize PictureView::ImageSize() const { return label_->pixmap().size(); }

void PictureView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr: QScrollArea::keyPressEvent(event); return;
    default: event->accept(); emit dismissed();
  }
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  // A view with a menu of its own keeps the right button for it.
  if (event->button() == Qt::RightButton && contextMenuPolicy() == Qt::CustomContextMenu) {
    event->accept();
    return;
  }
  event->accept();
  emit dismissed();
}

}  // namespace varnock
