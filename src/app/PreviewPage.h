// A preview page: one byte-holding preview box filling the page.
#pragma once

#include <QWidget>

namespace varnock {

class PreviewMemo;

class PreviewPage : public QWidget {
  Q_OBJECT

 public:
  PreviewPage(const QString& pageName, const QString& memoName, QWidget* parent);
  PreviewMemo* Memo() const { return memo_; }

 private:
  PreviewMemo* memo_;
};

}  // namespace varnock
