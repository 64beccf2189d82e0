// Scrolling of the preview and About boxes from anywhere in the window: the
// window sees every key and wheel turn before its controls do, and while a
// page with a box is shown, Page Up/Down, Up/Down and the wheel scroll it.
#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

class QAbstractScrollArea;
class QTabWidget;
class QWheelEvent;
class QWidget;

namespace varnock {

class ScrollNavigator : public QObject {
  Q_OBJECT

 public:
  // Scroll requests, as a click on the box's own scroll bar would make them.
  enum class ScrollCode { LineUp, LineDown, PageUp, PageDown };

  ScrollNavigator(QWidget& window, QTabWidget& pageControl, QObject* parent);

  // The box scrolled while `page` is shown.
  void AddTarget(QWidget* page, QAbstractScrollArea* box);
  // Watches the whole application from now on (the window's key preview).
  void Enable();

  // Handlers: a key pressed, and one wheel notch towards (down) or away
  // from (up) the user. The key or wheel goes on to the control as usual.
  void FormKeyDown(int key);
  void FormMouseWheelDown();
  void FormMouseWheelUp();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractScrollArea* Target() const;
  void Send(ScrollCode code);
  bool InWindow(QObject* watched) const;
  bool IsPropagation(QObject* watched, const QEvent* event, quint64 timestamp);
  // The same wheel turn seen again: passed on to a parent, or forwarded by
  // a scroll area to its scroll bar (which is no ancestor of the viewport).
  bool IsSameTurn(const QWheelEvent& wheel);
  // True when the wheel is over the box that the window scrolls but the box
  // has no focus: the window's three lines are all the turn does there.
  bool OverUnfocusedTarget(QObject* watched) const;

  QWidget& window_;
  QTabWidget& pageControl_;
  QHash<QWidget*, QAbstractScrollArea*> targets_;
  // The control that first saw the last key or wheel event: the same event
  // passed on to its parents must not scroll again.
  QPointer<QWidget> lastReceiver_;
  int lastType_ = 0;
  quint64 lastTimestamp_ = 0;
  int wheelRest_ = 0;
  struct Turn {
    quint64 timestamp = 0;
    QPoint angle;
    QPointF global;
  } lastTurn_;
  bool lastTurnSwallowed_ = false;
};

}  // namespace varnock
