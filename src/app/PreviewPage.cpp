// The NFO and DIZ preview pages.
#include "app/PreviewPage.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/PictureView.h"
#include "app/PreviewMemo.h"
#include "session/WindowTexts.h"

namespace varnock {

PreviewPage::PreviewPage(const QString& pageName, const QString& memoName, QWidget* parent) : QWidget(parent) {
  setObjectName(pageName);
  const QString stem = memoName.mid(3);
  stack_ = new QStackedWidget(this);
  memo_ = new PreviewMemo(memoName, stack_);
  picture_ = new PictureView(QStringLiteral("img") + stem, stack_);
  stack_->addWidget(memo_);
  stack_->addWidget(picture_);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("lb") + stem + QStringLiteral("Note"));
  note_->setTextFormat(Qt::PlainText);
  note_->setContentsMargins(4, 2, 4, 2);
  // The note takes the width beside the toggle, never more (the window's
  // size is fixed), and wraps onto as many lines as it needs there; the box
  // above gives up the height.
  QSizePolicy notePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  notePolicy.setHeightForWidth(true);
  note_->setSizePolicy(notePolicy);
  note_->setWordWrap(true);
  note_->hide();
  toggle_ = new QToolButton(this);
  toggle_->setObjectName(QStringLiteral("tb") + stem + QStringLiteral("Picture"));
  toggle_->setText(QString::fromLatin1(kPictureToggleCaption));
  toggle_->setCheckable(true);
  toggle_->setAutoRaise(true);
  toggle_->setFocusPolicy(Qt::NoFocus);
  toggle_->setToolTip(QString::fromLatin1(kPictureToggleTip));
  toggle_->setStatusTip(QString::fromLatin1(kPictureToggleHint));

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->setSpacing(0);
  bottom->addWidget(note_, 1);
  bottom->addWidget(toggle_, 0, Qt::AlignRight | Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(stack_, 1);
  layout->addLayout(bottom);

  connect(toggle_, &QToolButton::clicked, this, [this](bool checked) {
    // The toggle shows the picture only once the window has drawn it.
    if (checked) {
      toggle_->setChecked(false);
      emit pictureRequested();
    } else {
      ShowText();
    }
  });
  connect(memo_, &PreviewMemo::showPictureRequested, this, &PreviewPage::pictureRequested);
  connect(picture_, &PictureView::dismissed, this, &PreviewPage::ShowText);
  // New text (a Preview, a template loaded) makes the picture stale.
  connect(memo_, &PreviewMemo::textChanged, this, [this] {
    if (ShowingPicture()) ShowText();
  });
}

void PreviewPage::SetNote(const QString& note) {
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
}

QString PreviewPage::Note() const { return note_->text(); }

void PreviewPage::ShowPicture(const GreyPicture& picture, int lineHeight) {
  // The toolkit only shows the picture; the copy owns its pixels.
  const QImage image =
      QImage(picture.pixels.data(), picture.width, picture.height, picture.width, QImage::Format_Grayscale8).copy();
  // Shown first, so that the scroll range fits the picture when it is set.
  stack_->setCurrentWidget(picture_);
  picture_->SetImage(image, memo_->TopLine() * lineHeight);
  toggle_->setChecked(true);
  picture_->setFocus(Qt::OtherFocusReason);
}

void PreviewPage::ShowText() {
  const bool pictureHadFocus = picture_->hasFocus();
  stack_->setCurrentWidget(memo_);
  toggle_->setChecked(false);
  if (pictureHadFocus) memo_->setFocus(Qt::OtherFocusReason);
}

bool PreviewPage::ShowingPicture() const { return stack_->currentWidget() == picture_; }

}  // namespace varnock
