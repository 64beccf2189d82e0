// The NFO and DIZ preview pages.
#include "app/PreviewPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/PreviewMemo.h"

namespace varnock {

PreviewPage::PreviewPage(const QString& pageName, const QString& memoName, QWidget* parent) : QWidget(parent) {
  setObjectName(pageName);
  memo_ = new PreviewMemo(memoName, this);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("lb") + memoName.mid(3) + QStringLiteral("Note"));
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(false);
  note_->setContentsMargins(4, 2, 4, 2);
  // A long note is cut at the page's edge rather than widening the
  // fixed-size window; the tooltip holds it whole.
  note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  note_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(memo_, 1);
  layout->addWidget(note_);
}

void PreviewPage::SetNote(const QString& note) {
  note_->setText(note);
  note_->setToolTip(note);
  note_->setVisible(!note.isEmpty());
}

QString PreviewPage::Note() const { return note_->text(); }

}  // namespace varnock
