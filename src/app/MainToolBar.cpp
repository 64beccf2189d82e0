// The tool bar and its buttons.
#include "app/MainToolBar.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <algorithm>

#include "app/ImageList.h"
#include "app/Looks.h"

namespace varnock {

MainToolBar::MainToolBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CoolBar"));
  // Captions stand under the images: beside them, the nine buttons would
  // need far more than the window's width.
  setFixedHeight(46);
  // A plain row of flat buttons: the widths are exactly the buttons' own,
  // with no extension button taking room at the end.
  toolBar_ = new QWidget(this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  row_ = new QHBoxLayout(toolBar_);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(0);
  normal_ = new ImageList(ImageForm::Normal, toolBar_);
  hot_ = new ImageList(ImageForm::Hot, toolBar_);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(toolBar_);

  int separators = 0;
  for (const ToolBarEntry& entry : kToolBarEntries) {
    if (entry.separator)
      AddSeparator(QStringLiteral("btSeparator") + QString::number(++separators));
    else
      buttons_[static_cast<size_t>(entry.command)] = AddButton(entry);
  }
  row_->addStretch(1);
}

QToolButton* MainToolBar::AddButton(const ToolBarEntry& entry) {
  auto* button = new QToolButton(toolBar_);
  const QString caption = QString::fromLatin1(entry.caption);
  const QString hint = QString::fromLatin1(entry.hint);
  button->setObjectName(QString::fromLatin1(entry.name));
  button->setText(caption);
  button->setFont(WindowFont());
  button->setToolTip(hint);
  button->setStatusTip(hint);
  button->setIcon(ImageList::ButtonIcon(*normal_, *hot_, entry.image));
  button->setIconSize(QSize(ImageList::kSize, ImageList::kSize));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  // As wide as image or caption, with a small margin: the style's own
  // margins would push the last buttons off the window.
  const int textWidth = QFontMetrics(button->font()).horizontalAdvance(caption);
  button->setFixedWidth(std::max(ImageList::kSize, textWidth) + 10);
  row_->addWidget(button);
  return button;
}

void MainToolBar::AddSeparator(const QString& name) {
  auto* separator = new QFrame(toolBar_);
  separator->setObjectName(name);
  separator->setFrameShape(QFrame::VLine);
  separator->setFrameShadow(QFrame::Sunken);
  separator->setFixedSize(20, 36);
  row_->addWidget(separator);
}

}  // namespace varnock
