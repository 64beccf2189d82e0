// Pack's progress dialog.
#include "app/QtPackProgress.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QProgressDialog>

#include "app/QtText.h"

namespace varnock {
namespace {

// Room the dialog's margins take from the label's width.
constexpr int kLabelMargins = 40;

}  // namespace

QtPackProgress::QtPackProgress(QWidget* owner, int showAfterMilliseconds)
    : owner_(owner), clock_(showAfterMilliseconds) {}

QtPackProgress::~QtPackProgress() { End(); }

void QtPackProgress::Begin() { clock_.Start(); }

QString QtPackProgress::LabelText(Step step, const std::string& fileName, int filePercent) const {
  const QString what = QString::fromLatin1(PackStepWord(step));
  if (fileName.empty()) return what + QStringLiteral("...");
  const QFontMetrics metrics(dialog_->font());
  const QString name = metrics.elidedText(FromUtf8(fileName), Qt::ElideMiddle,
                                          kDialogWidth - kLabelMargins - metrics.horizontalAdvance(what + u' '));
  return what + u' ' + name + u'\n' + QString::fromStdString(FilePercentText(filePercent));
}

void QtPackProgress::Show() {
  QWidget* window = owner_ != nullptr ? owner_->window() : nullptr;
  // A window of its own, with its title, kept above the main window.
  dialog_ = std::make_unique<QProgressDialog>(
      window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog_->setObjectName(QStringLiteral("PackProgress"));
  dialog_->setWindowTitle(QStringLiteral("Packing"));
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setRange(0, 100);
  // Shown now, by this class's own clock; the dialog's own timing and its
  // resets at 100% would fight it.
  dialog_->setMinimumDuration(0);
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  // Cancel, the close button and Escape all signal here; the answer stays,
  // whatever the dialog does with its own flag afterwards.
  QObject::connect(dialog_.get(), &QProgressDialog::canceled, dialog_.get(), [this] { clock_.Cancel(); });
  // Sized once, for a label of two lines, so that no label moves it.
  dialog_->setLabelText(LabelText(Step::Adding, "x", 100));
  dialog_->setFixedSize(kDialogWidth, dialog_->sizeHint().height());
  // Centred over the window, and created there before it is shown: a
  // window left for the window system to place could be mapped at the
  // screen's corner, without its frame, and stay there while Pack kept
  // the program too busy to see it moved.
  if (window != nullptr) {
    dialog_->move(window->frameGeometry().center() - QPoint(dialog_->width() / 2, dialog_->height() / 2));
  }
  dialog_->winId();
  // Shown and left to the window system: the events served at the next
  // reports map and paint it, while Pack goes on.
  dialog_->show();
}

bool QtPackProgress::Report(Step step, const std::string& fileName, int filePercent, int overallPercent) {
  const PackProgressClock::Turn turn = clock_.TurnOf(overallPercent, dialog_ != nullptr);
  if (turn == PackProgressClock::Turn::kSkip) return clock_.Cancelled();
  if (turn == PackProgressClock::Turn::kShow) Show();
  if (!dialog_) {
    // Keeps the window painted; clicks and keys wait until Pack is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return clock_.Cancelled();
  }
  if (!clock_.Cancelled()) {
    const QString text = LabelText(step, fileName, filePercent);
    if (dialog_->labelText() != text) dialog_->setLabelText(text);
    dialog_->setValue(overallPercent);
  }
  // The modal dialog blocks input to the window; only it is served here.
  QCoreApplication::processEvents();
  if (dialog_->wasCanceled()) clock_.Cancel();
  return clock_.Cancelled();
}

void QtPackProgress::End() noexcept {
  clock_.Stop();
  dialog_.reset();
}

}  // namespace varnock
