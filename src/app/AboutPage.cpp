// The About page.
#include "app/AboutPage.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/CellLineLayout.h"
#include "app/Looks.h"
#include "app/QtText.h"
#include "session/AboutArt.h"

namespace varnock {

std::string AboutPage::AboutBytes() { return std::string(AboutArt()); }

AboutPage::AboutPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageAbout"));
  memAbout_ = new QTextEdit(this);
  memAbout_->setObjectName(QStringLiteral("memAbout"));
  // Unsmoothed, as in the previews: a smoothed full block leaves a faint
  // seam at its top and bottom.
  QFont font = FixedFont();
  font.setStyleStrategy(QFont::NoAntialias);
  memAbout_->setFont(font);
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
  FitRowsToCells();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memAbout_);
}

qreal AboutPage::RowHeight() const { return rowHeight_; }

void AboutPage::FitRowsToCells() {
  // The rows one character cell apart, as in the previews, so that block
  // and line art of neighbouring rows meets without a seam at any scale.
  const qreal cell = CellLineLayout::CellHeight(memAbout_->font(), memAbout_->devicePixelRatioF());
  if (cell == rowHeight_) return;
  rowHeight_ = cell;
  QTextCursor cursor(memAbout_->document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat rows;
  rows.setLineHeight(cell, QTextBlockFormat::FixedHeight);
  cursor.mergeBlockFormat(rows);
  // A line step of the scroll bar is one row of the art, as for the
  // preview boxes, not the editor's default pixel step.
  memAbout_->verticalScrollBar()->setSingleStep(qRound(cell));
}

bool AboutPage::event(QEvent* event) {
  // The rows fill whole device pixels of the screen the page is on.
  if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) FitRowsToCells();
  return QWidget::event(event);
}

}  // namespace varnock
