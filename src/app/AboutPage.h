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
  // The distance between the art's rows: one character cell, as in the
  // previews.
  qreal RowHeight() const;

 protected:
  bool event(QEvent* event) override;

 private:
  void FitRowsToCells();

  QTextEdit* memAbout_;
  qreal rowHeight_ = 0;
};

}  // namespace varnock
