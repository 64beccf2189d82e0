// Pack's progress dialog.
#include "app/QtPackProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "app/QtText.h"

namespace varnock {

QtPackProgress::QtPackProgress(QWidget* owner, int showAfterMilliseconds)
    : owner_(owner), showAfterMilliseconds_(showAfterMilliseconds) {}

QtPackProgress::~QtPackProgress() { End(); }

void QtPackProgress::Begin() {
  cancelled_ = false;
  clock_.start();
}

void QtPackProgress::Show() {
  dialog_ = std::make_unique<QProgressDialog>(owner_);
  dialog_->setObjectName(QStringLiteral("PackProgress"));
  dialog_->setWindowTitle(QStringLiteral("Packing"));
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setRange(0, 100);
  // Shown now, by this class's own clock; the dialog's own timing and its
  // resets at 100% would fight it.
  dialog_->setMinimumDuration(0);
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  dialog_->setMinimumWidth(420);
  dialog_->show();
}

bool QtPackProgress::Report(Step step, const std::string& fileName, int filePercent, int overallPercent) {
  if (!dialog_ && clock_.isValid() && clock_.elapsed() >= showAfterMilliseconds_) Show();
  if (!dialog_) {
    // Keeps the window painted; clicks and keys wait until Pack is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return cancelled_;
  }
  const QString what = step == Step::Adding ? QStringLiteral("Packing") : QStringLiteral("Testing");
  const QString text = fileName.empty() ? what + QStringLiteral("...")
                                        : what + QStringLiteral(" ") + FromUtf8(fileName) +
                                              QStringLiteral("\n%1% of this file").arg(filePercent);
  if (dialog_->labelText() != text) dialog_->setLabelText(text);
  dialog_->setValue(overallPercent);
  // The modal dialog blocks input to the window; only it is served here.
  QCoreApplication::processEvents();
  if (dialog_->wasCanceled()) cancelled_ = true;
  return cancelled_;
}

void QtPackProgress::End() noexcept {
  clock_.invalidate();
  dialog_.reset();
}

}  // namespace varnock
