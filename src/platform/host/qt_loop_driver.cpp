/*
 * Runs an EventLoop on two single-shot Qt timers. due_ waits for the next due time and calls
 * runDue(), while frame_ serves both frame ticks and drawing and is armed again by updateFrames().
 * The loop's schedule listener re-arms due_; Qt's aboutToBlock signal picks up frame or drawing
 * demand that arose since. The destructor still calls the loop, so the loop must outlive the
 * driver.
 */
#include "platform/host/qt_loop_driver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <algorithm>

namespace qv {

QtLoopDriver::QtLoopDriver(EventLoop& loop, std::function<void()> draw)
    : loop_(loop), draw_(std::move(draw)) {
  due_.setSingleShot(true);
  due_.setTimerType(Qt::PreciseTimer);
  frame_.setSingleShot(true);
  frame_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&due_, &QTimer::timeout, &context_, [this] {
    loop_.runDue();
    updateFrames();
  });
  QObject::connect(&frame_, &QTimer::timeout, &context_, [this] { onFrame(); });
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &context_,
                     [this] { updateFrames(); });
  }
  loop_.setScheduleListener([this] { reschedule(); });
  reschedule();
  updateFrames();
}

QtLoopDriver::~QtLoopDriver() {
  loop_.setScheduleListener(nullptr);
}

void QtLoopDriver::poke() {
  reschedule();
  frame_.stop();  // its wait is worked out again from the present time
  updateFrames();
}

void QtLoopDriver::reschedule() {
  int64_t next = loop_.nextDueMs();
  if (next < 0) {
    due_.stop();
    return;
  }
  int64_t wait = std::max<int64_t>(0, next - loop_.nowMs());
  // QTimer takes an int, so a wait of 30 days (2,592,000,000 ms) is cut to 2,147,483,647. The
  // early firing finds nothing due, and the notify() at the end of runDue() arms the timer for the
  // rest.
  due_.start(static_cast<int>(std::min<int64_t>(wait, INT32_MAX)));
}

void QtLoopDriver::updateFrames() {
  if (frame_.isActive()) return;
  int64_t now = loop_.nowMs();
  int64_t wait = -1;
  if (loop_.wantsFrames()) {
    // With the last tick at 1000, a call at 1010 waits 6 ms and one at 1020 waits 0. The very
    // first tick does not wait.
    wait = ticked_ ? std::max<int64_t>(0, lastTickMs_ + EventLoop::kFrameMs - now) : 0;
  }
  if (draw_) {
    int64_t drawWait = pacer_.waitMs(now);
    // A negative wait means no demand, so the sooner of the two real waits wins: tick in 6 ms and
    // drawing in 3 gives 3.
    if (drawWait >= 0 && (wait < 0 || drawWait < wait)) wait = drawWait;
  }
  if (wait >= 0) frame_.start(static_cast<int>(wait));
}

void QtLoopDriver::onFrame() {
  int64_t now = loop_.nowMs();
  // A drawing that is due may wake the timer between two ticks; ticks stay 16 ms apart.
  if (loop_.wantsFrames() && (!ticked_ || now >= lastTickMs_ + EventLoop::kFrameMs)) {
    lastTickMs_ = now;
    ticked_ = true;
    loop_.tickFrame();
    // Timers that the tick made due run before the drawing below, not a turn later.
    loop_.runDue();
  }
  if (draw_ && pacer_.waitMs(now) == 0) {
    pacer_.drawn(now);
    draw_();
  }
  updateFrames();
}

}  // namespace qv
