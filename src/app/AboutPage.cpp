// The About page.
#include "app/AboutPage.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/Looks.h"
#include "app/QtText.h"
#include "session/AboutArt.h"

namespace varnock {

std::string AboutPage::AboutBytes() { return std::string(AboutArt()); }

AboutPage::AboutPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageAbout"));
  memAbout_ = new QTextEdit(this);
  memAbout_->setObjectName(QStringLiteral("memAbout"));
  memAbout_->setFont(FixedFont());
  SetSilverOnBlack(*memAbout_);
  memAbout_->setFrameShape(QFrame::NoFrame);
  memAbout_->setReadOnly(true);
  memAbout_->setFocusPolicy(Qt::ClickFocus);
  memAbout_->setLineWrapMode(QTextEdit::NoWrap);
  memAbout_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memAbout_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memAbout_->viewport()->setCursor(Qt::ArrowCursor);
  memAbout_->setPlainText(MemoTextFromBytes(AboutBytes(), CodePage::Cp866));

  QTextCursor cursor(memAbout_->document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.mergeBlockFormat(centred);

  // A line step of the scroll bar is one line of the art, as for the
  // preview boxes, not the editor's default pixel step.
  memAbout_->verticalScrollBar()->setSingleStep(QFontMetrics(memAbout_->font()).lineSpacing());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memAbout_);
}

}  // namespace varnock
