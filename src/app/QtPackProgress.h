// The window's progress for Pack: a modal progress dialog owned by the main
// window, shown once a Pack has run for half a second, with a Cancel button.
#pragma once

#include <QString>
#include <memory>

#include "output/PackProgress.h"
#include "output/PackProgressClock.h"

class QProgressDialog;
class QWidget;

namespace varnock {

class QtPackProgress : public PackProgress {
 public:
  static constexpr int kShowAfterMilliseconds = PackProgressClock::kShowAfterMilliseconds;
  // The dialog's width; a long file name is shortened in the middle to fit,
  // so the dialog keeps its size and its place while a Pack runs.
  static constexpr int kDialogWidth = 420;

  // `owner` is the main window (or a widget in it); `showAfterMilliseconds`
  // is how long a Pack runs before the dialog appears.
  explicit QtPackProgress(QWidget* owner, int showAfterMilliseconds = kShowAfterMilliseconds);
  ~QtPackProgress() override;

  void Begin() override;
  // Updates and paints the dialog and lets its Cancel button be pressed,
  // on the reports the clock gives a turn (PackProgressClock::TurnOf); the
  // dialog is shown there, and nothing waits for it to be on screen. Until
  // it is up, input is held back: no other handler may run in the middle
  // of a Pack. Once Cancel has been pressed every later call answers true,
  // whatever the dialog does afterwards.
  bool Report(Step step, const std::string& fileName, int filePercent, int overallPercent) override;
  void End() noexcept override;

  // The dialog while it is shown, else null.
  QProgressDialog* Dialog() const { return dialog_.get(); }

 private:
  void Show();
  QString LabelText(Step step, const std::string& fileName, int filePercent) const;

  QWidget* owner_;
  PackProgressClock clock_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace varnock
