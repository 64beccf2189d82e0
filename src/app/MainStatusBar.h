// The status bar: the hint of the control under the mouse, a clock and the
// date, refreshed by a one-second timer.
#pragma once

#include <QStatusBar>
#include <QStringList>

class QLabel;

class QTimer;

namespace varnock {

class MainStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit MainStatusBar(QWidget* parent);

  void SetHint(const QString& hint);
  QString PanelText(int panel) const;
  QTimer* Timer() const { return timer_; }

  // The clock tick: panel 1 gets the time, panel 2 the date.
  void TimerTimer();

  // Every date text the locale can give, one per month and weekday, with a
  // two-digit day: the date panel is as wide as the widest of them.
  static QStringList LocaleDateSamples();
  QLabel* Panel(int panel) const { return panels_[panel]; }

 private:
  QLabel* panels_[3];
  QTimer* timer_;
};

}  // namespace varnock
