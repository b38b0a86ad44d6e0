#pragma once
// The one event loop of the program: timers by due time, posted calls, and frame ticks.
//
// In the program the Qt event loop drives it (see QtLoopDriver in host/): a single Qt timer waits
// for nextDueMs(), then runDue() runs everything due. In tests a ManualClock stands behind it and
// advance(ms) runs everything due in time order, without any Qt loop.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/loop/clock.h"
#include "platform/loop/handle.h"

namespace qv {

class EventLoop {
 public:
  explicit EventLoop(Clock& clock);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  Clock& clock() const { return clock_; }
  int64_t nowMs() const { return clock_.nowMs(); }

  // A one-shot timer after `ms` (0 runs on the next turn of the loop).
  [[nodiscard]] Handle after(int64_t ms, std::function<void()> fn);
  // A repeating timer every `ms`, `count` times (0 = without end). The callback gets the
  // 1-based number of the tick.
  [[nodiscard]] Handle every(int64_t ms, std::function<void(int)> fn, int count = 0);
  // Runs `fn` on the next turn of the loop; cannot be cancelled.
  void post(std::function<void()> fn);

  // Frame ticks: a subscriber gets onFrame(now) at most 60 times a second while it is
  // subscribed (transitions), and the loop asks for a drawing after each tick.
  [[nodiscard]] Handle onFrame(std::function<void(int64_t nowMs)> fn);
  bool wantsFrames() const { return !frameSubs_.empty(); }
  // Runs one frame tick now (the driver calls it; advance() calls it itself).
  void tickFrame();

  // Runs every timer due at the clock's present time, in due order (a timer that a callback
  // makes due now runs too).
  void runDue();
  // Due time of the next timer, or -1 when none waits.
  int64_t nextDueMs() const;

  // Manual clock only: moves time forward by `ms`, stopping at every due time and frame tick
  // on the way, so that everything happens in the order and at the time it would for real.
  void advance(int64_t ms);
  // Manual clock only: runs what is due now (posted calls and zero timers) without moving time.
  void settle() { advance(0); }

  // The driver is told whenever the next due time may have changed or frames start.
  void setScheduleListener(std::function<void()> fn) { scheduleChanged_ = std::move(fn); }

  static constexpr int64_t kFrameMs = 16;

 private:
  struct Timer {
    uint64_t id;
    int64_t due;
    int64_t period;
    int remaining;  // -1 = without end
    int ticks = 0;
    std::function<void(int)> fn;
    uint64_t seq = 0;  // the queue entry's tie-breaker, to find it again on cancel
  };
  void schedule(Timer t);
  void cancelTimer(uint64_t id);
  // The handle whose destruction cancels timer `id` (nothing once the loop is gone).
  Handle timerHandle(uint64_t id);
  void notify();

  Clock& clock_;
  uint64_t nextId_ = 1;
  uint64_t seq_ = 0;
  // (due, sequence) -> timer id; ties run in the order they were scheduled.
  std::multimap<std::pair<int64_t, uint64_t>, uint64_t> queue_;
  std::map<uint64_t, Timer> timers_;
  std::map<uint64_t, std::function<void(int64_t)>> frameSubs_;
  int64_t lastFrame_ = INT64_MIN;
  std::function<void()> scheduleChanged_;
  std::shared_ptr<bool> alive_;
};

}  // namespace qv
