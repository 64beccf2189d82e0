// Key and wheel scrolling of the preview and About boxes.
#include "app/ScrollNavigator.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>

namespace varnock {
namespace {

constexpr int kNotch = 120;
constexpr int kLinesPerNotch = 3;

}  // namespace

ScrollNavigator::ScrollNavigator(QWidget& window, QTabWidget& pageControl, QObject* parent)
    : QObject(parent), window_(window), pageControl_(pageControl) {
  setObjectName(QStringLiteral("KeyPreview"));
}

void ScrollNavigator::AddTarget(QWidget* page, QAbstractScrollArea* box) { targets_.insert(page, box); }

void ScrollNavigator::Enable() { qApp->installEventFilter(this); }

QAbstractScrollArea* ScrollNavigator::Target() const {
  // Pages put away for a file view scroll nothing: the view takes the keys.
  if (pageControl_.isHidden()) return nullptr;
  return targets_.value(pageControl_.currentWidget(), nullptr);
}

void ScrollNavigator::Send(ScrollCode code) {
  QAbstractScrollArea* target = Target();
  if (target == nullptr) {
    return;
  }
  QScrollBar* bar = target->verticalScrollBar();
  switch (code) {
    case ScrollCode::LineUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case ScrollCode::LineDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case ScrollCode::PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case ScrollCode::PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
  }
}

void ScrollNavigator::FormKeyDown(int key) {
  // Modifiers are not looked at: Ctrl+Down scrolls like Down.
  switch (key) {
    case Qt::Key_PageUp: Send(ScrollCode::PageUp); break;
    case Qt::Key_PageDown: Send(ScrollCode::PageDown); break;
    case Qt::Key_Up: Send(ScrollCode::LineUp); break;
    case Qt::Key_Down: Send(ScrollCode::LineDown); break;
    default: break;
  }
}

void ScrollNavigator::FormMouseWheelDown() {
  for (int i = 0; i < kLinesPerNotch; ++i) {
    Send(ScrollCode::LineDown);
  }
}

void ScrollNavigator::FormMouseWheelUp() {
  for (int i = 0; i < kLinesPerNotch; ++i) {
    Send(ScrollCode::LineUp);
  }
}

bool ScrollNavigator::InWindow(QObject* watched) const {
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget != nullptr && widget->window() == &window_;
}

bool ScrollNavigator::IsPropagation(QObject* watched, const QEvent* event, quint64 timestamp) {
  auto* widget = static_cast<QWidget*>(watched);
  if (lastReceiver_ != nullptr && lastType_ == event->type() && lastTimestamp_ == timestamp &&
      widget != lastReceiver_ && widget->isAncestorOf(lastReceiver_)) {
    return true;
  }
  lastReceiver_ = widget;
  lastType_ = event->type();
  lastTimestamp_ = timestamp;
  return false;
}

bool ScrollNavigator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && InWindow(watched)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsPropagation(watched, event, key->timestamp())) {
      FormKeyDown(key->key());
    }
  } else if (event->type() == QEvent::Wheel && InWindow(watched)) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (IsSameTurn(*wheel)) {
      // A turn swallowed over the box stays swallowed wherever Qt passes it.
      return lastTurnSwallowed_;
    }
    // Fine-grained wheels deliver parts of a notch; whole notches count.
    wheelRest_ += wheel->angleDelta().y();
    while (wheelRest_ >= kNotch) {
      wheelRest_ -= kNotch;
      FormMouseWheelUp();
    }
    while (wheelRest_ <= -kNotch) {
      wheelRest_ += kNotch;
      FormMouseWheelDown();
    }
    // The toolkit's own wheel handling belongs to the focused control; Qt
    // would give it to the box under the mouse instead, scrolling it twice.
    lastTurnSwallowed_ = OverUnfocusedTarget(watched);
    return lastTurnSwallowed_;
  }
  return false;
}

bool ScrollNavigator::IsSameTurn(const QWheelEvent& wheel) {
  const Turn turn{wheel.timestamp(), wheel.angleDelta(), wheel.globalPosition()};
  const bool same = turn.timestamp == lastTurn_.timestamp && turn.angle == lastTurn_.angle &&
                    turn.global == lastTurn_.global && turn.timestamp != 0;
  lastTurn_ = turn;
  return same;
}

bool ScrollNavigator::OverUnfocusedTarget(QObject* watched) const {
  QAbstractScrollArea* target = Target();
  auto* widget = qobject_cast<QWidget*>(watched);
  if (target == nullptr || widget == nullptr) return false;
  if (widget != target && !target->isAncestorOf(widget)) return false;
  return !target->hasFocus();
}

}  // namespace varnock
