// The NFO and DIZ preview pages.
#include "app/PreviewPage.h"

#include <QVBoxLayout>

#include "app/PreviewMemo.h"

namespace varnock {

PreviewPage::PreviewPage(const QString& pageName, const QString& memoName, QWidget* parent) : QWidget(parent) {
  setObjectName(pageName);
  memo_ = new PreviewMemo(memoName, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memo_);
}

}  // namespace varnock
