// The status bar and its clock.
#include "app/MainStatusBar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <ctime>

#include "app/ClockFormat.h"
#include "app/QtText.h"
#include "platform/Path.h"

namespace varnock {
namespace {

constexpr int kClockWidth = 80;
constexpr int kMinimumDateWidth = 100;

// The date panel's width: the widest date of the locale with the panel's
// frame and margins; the hint panel takes what the fixed window leaves.
int DatePanelWidth(const QLabel& panel) {
  const QFontMetrics metrics(panel.font());
  int widest = 0;
  for (const QString& date : MainStatusBar::LocaleDateSamples())
    widest = std::max(widest, metrics.horizontalAdvance(date));
  const QMargins margins = panel.contentsMargins();
  return std::max(kMinimumDateWidth, widest + margins.left() + margins.right() + 2 * panel.frameWidth() + 4);
}

}  // namespace

QStringList MainStatusBar::LocaleDateSamples() {
  QStringList samples;
  std::tm day{};
  day.tm_year = 2026 - 1900;
  day.tm_mday = 28;
  for (int month = 0; month < 12; ++month) {
    for (int weekday = 0; weekday < 7; ++weekday) {
      day.tm_mon = month;
      day.tm_wday = weekday;
      samples.append(FromUtf8(DateText(day)));
    }
  }
  return samples;
}

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("StatusBar"));
  setSizeGripEnabled(false);
  setFixedHeight(19);
  const int widths[3] = {370, kClockWidth, kMinimumDateWidth};
  const Qt::Alignment alignments[3] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                       Qt::AlignRight | Qt::AlignVCenter};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panels_[i]->setAlignment(alignments[i]);
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    panels_[i]->setContentsMargins(2, 0, 2, 0);
    // The hint panel gives up what the longest date of the locale needs
    // beyond the date panel's own width: the window's width is fixed.
    if (i == 0) {
      panels_[i]->setMinimumWidth(1);
      panels_[i]->setMaximumWidth(widths[i]);
    } else if (i == 1) {
      panels_[i]->setFixedWidth(widths[i]);
    }
    addWidget(panels_[i], i == 0 ? 1 : 0);
  }
  panels_[2]->setFixedWidth(DatePanelWidth(*panels_[2]));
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
  const std::tm local = LocalTimeOf(now).value_or(std::tm{});
  // The C library gives names in the locale's own encoding, UTF-8 here.
  panels_[1]->setText(FromUtf8(ClockText(local)));
  panels_[2]->setText(FromUtf8(DateText(local)));
}

}  // namespace varnock
