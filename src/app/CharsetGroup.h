// The charset choice: a radio group of two items that can also have none.
#pragma once

#include <QGroupBox>

class QButtonGroup;
class QRadioButton;

namespace varnock {

class CharsetGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit CharsetGroup(QWidget* parent);

  // 0 selects "cp1251 (Windows)", 1 and above "cp866 (DOS)", below 0 none.
  void SelectItem(int item);
  // 0, 1, or -1 when no item is selected.
  int SelectedItem() const;
  QRadioButton* Item(int index) const;

 private:
  // Only the checked item (the first when none is) is a Tab stop.
  void FollowCheckedWithTab();

  QButtonGroup* buttons_;
};

}  // namespace varnock
