// The status bar and its clock.
#include "app/MainStatusBar.h"

#include <QLabel>
#include <QTimer>
#include <ctime>

#include "app/ClockFormat.h"
#include "app/QtText.h"

namespace varnock {
namespace {
// The bar's usable width inside the fixed window, less its own margins.
constexpr int kOuterWidthForDate = 574;
}  // namespace

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("StatusBar"));
  setSizeGripEnabled(false);
  setFixedHeight(19);
  const int widths[3] = {370, 80, 100};
  const Qt::Alignment alignments[3] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                       Qt::AlignRight | Qt::AlignVCenter};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    // The last panel runs to the window's edge, as status bars do, so a
    // long localized date is not cut.
    if (i < 2) {
      panels_[i]->setFixedWidth(widths[i]);
    } else {
      // The last panel fills the rest of the bar, as a status bar's last
      // panel does, which is what a long localized date needs.
      panels_[i]->setMinimumWidth(kOuterWidthForDate - widths[0] - widths[1]);
    }
    panels_[i]->setAlignment(alignments[i]);
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    panels_[i]->setContentsMargins(2, 0, 2, 0);
    addWidget(panels_[i], i == 2 ? 1 : 0);
  }
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer"));
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, &MainStatusBar::TimerTimer);
  timer_->start();
}

void MainStatusBar::SetHint(const QString& hint) { panels_[0]->setText(hint); }

QString MainStatusBar::PanelText(int panel) const { return panels_[panel]->text(); }

void MainStatusBar::TimerTimer() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library gives names in the locale's own encoding, UTF-8 here.
  panels_[1]->setText(FromUtf8(ClockText(local)));
  panels_[2]->setText(FromUtf8(DateText(local)));
}

}  // namespace varnock
