// The choice of how names are stored in the release archive: CP866 for DOS
// tools, or UTF-8 for every current reader.
#pragma once

#include <QGroupBox>

class QButtonGroup;
class QRadioButton;

namespace varnock {

class ArchiveNamesGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit ArchiveNamesGroup(QWidget* parent);

  // Item 0 is "cp866 (DOS)", item 1 "utf-8"; one of them is always chosen.
  bool Utf8Chosen() const;
  void ChooseUtf8(bool utf8);
  QRadioButton* Item(int index) const;

 private:
  QButtonGroup* buttons_;
};

}  // namespace varnock
