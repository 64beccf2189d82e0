// A preview page: one byte-holding preview box filling the page, and below
// it a one-line note that shows only while there is something to say about
// the text (a broken layout, characters lost to the code page).
#pragma once

#include <QWidget>

class QLabel;

namespace varnock {

class PreviewMemo;

class PreviewPage : public QWidget {
  Q_OBJECT

 public:
  // The note label is named after the box: "memNFOPreview" gets "lbNFOPreviewNote".
  PreviewPage(const QString& pageName, const QString& memoName, QWidget* parent);
  PreviewMemo* Memo() const { return memo_; }

  // An empty note hides the label, so the box has the page to itself.
  void SetNote(const QString& note);
  QString Note() const;

 private:
  PreviewMemo* memo_;
  QLabel* note_;
};

}  // namespace varnock
