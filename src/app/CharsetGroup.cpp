// The charset radio group.
#include "app/CharsetGroup.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

#include "release/ReleaseInfo.h"

namespace varnock {

CharsetGroup::CharsetGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Additional Options (Russian language only)"), parent) {
  setObjectName(QStringLiteral("rgrCharset"));
  buttons_ = new QButtonGroup(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 2, 12, 2);
  const QString captions[] = {QStringLiteral("cp1251 (Windows)"), QStringLiteral("cp866 (DOS)")};
  for (int index = 0; index < 2; ++index) {
    auto* button = new QRadioButton(captions[index], this);
    button->setObjectName(QStringLiteral("rgrCharsetItem%1").arg(index));
    buttons_->addButton(button, index);
    layout->addWidget(button, 1);
  }
  // Tab enters the group at its checked item, as a radio group does; the
  // arrow keys move between the items.
  connect(buttons_, &QButtonGroup::idToggled, this, [this] { FollowCheckedWithTab(); });
  FollowCheckedWithTab();
}

void CharsetGroup::FollowCheckedWithTab() {
  QAbstractButton* stop = buttons_->checkedButton();
  if (stop == nullptr) stop = buttons_->button(0);
  for (QAbstractButton* button : buttons_->buttons()) {
    button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void CharsetGroup::SelectItem(int item) {
  const int clamped = ClampCharsetItem(item);
  if (clamped < 0) {
    // An exclusive group refuses to uncheck its last checked button.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons()) {
      button->setChecked(false);
    }
    buttons_->setExclusive(true);
    FollowCheckedWithTab();
    return;
  }
  buttons_->button(clamped)->setChecked(true);
}

int CharsetGroup::SelectedItem() const { return buttons_->checkedId(); }

QRadioButton* CharsetGroup::Item(int index) const { return static_cast<QRadioButton*>(buttons_->button(index)); }

}  // namespace varnock
