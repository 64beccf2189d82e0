// The names-in-archive radio group.
#include "app/ArchiveNamesGroup.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace varnock {

ArchiveNamesGroup::ArchiveNamesGroup(QWidget* parent) : QGroupBox(QStringLiteral("Names in archive:"), parent) {
  setObjectName(QStringLiteral("rgrArchiveNames"));
  buttons_ = new QButtonGroup(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 2, 12, 2);
  const QString captions[] = {QStringLiteral("cp866 (DOS)"), QStringLiteral("utf-8")};
  // Each button's id in the group is its index in `captions`, so `checkedId` gives 0 for cp866 and
  // 1 for utf-8. The group is exclusive, so checking one button unchecks the other.
  for (int index = 0; index < 2; ++index) {
    auto* button = new QRadioButton(captions[index], this);
    button->setObjectName(QStringLiteral("rgrArchiveNamesItem%1").arg(index));
    buttons_->addButton(button, index);
    layout->addWidget(button, 1);
  }
  // Checking cp866 here makes sure one item is chosen from the start, which `Utf8Chosen` and
  // `ChooseUtf8` rely on.
  buttons_->button(0)->setChecked(true);
}

bool ArchiveNamesGroup::Utf8Chosen() const { return buttons_->checkedId() == 1; }

void ArchiveNamesGroup::ChooseUtf8(bool utf8) { buttons_->button(utf8 ? 1 : 0)->setChecked(true); }

// The cast holds because only QRadioButtons are added; an index other than 0 or 1 gives null.
QRadioButton* ArchiveNamesGroup::Item(int index) const { return static_cast<QRadioButton*>(buttons_->button(index)); }

}  // namespace varnock
