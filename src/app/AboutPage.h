// The About page: the program's CP866 art, centred, read-only.
#pragma once

#include <QWidget>
#include <string>

class QTextEdit;

namespace varnock {

class AboutPage : public QWidget {
  Q_OBJECT

 public:
  explicit AboutPage(QWidget* parent);
  QTextEdit* Memo() const { return memAbout_; }

  // The art as built into the program: CP866 bytes, CR LF line ends.
  static std::string AboutBytes();

 private:
  QTextEdit* memAbout_;
};

}  // namespace varnock
