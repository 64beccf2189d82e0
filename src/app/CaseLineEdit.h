// An edit box with a lower-case mode: while it is on, every character that
// enters the box, typed or set, is stored in lower case.
#pragma once

#include <QLineEdit>

namespace varnock {

class CaseLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  CaseLineEdit(const QString& name, QWidget* parent);

  // Switching on lowers the text already there; switching off changes
  // nothing, capitals do not come back.
  void SetLowerMode(bool lower);
  bool LowerMode() const { return lower_; }

 private:
  void Lower();

  bool lower_ = false;
};

}  // namespace varnock
