/*
 * Keeps timers in a map by id, beside a queue ordered by due time and sequence number. schedule()
 * enters a timer in both, cancelTimer() removes it from both, and runDue() takes entries from the
 * front, dropping a finished timer or queueing a repeating one again. Frame subscribers are kept
 * apart and called by tickFrame(). A driver sleeps until nextDueMs() and hears of changes through
 * notify(); with a ManualClock, advance() does the driver's work.
 */
#include "platform/loop/event_loop.h"

#include <chrono>
#include <climits>
#include <stdexcept>

namespace qv {

int64_t SystemClock::nowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::wallSeconds() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

EventLoop::EventLoop(Clock& clock) : clock_(clock), alive_(std::make_shared<bool>(true)) {}

// Stored callbacks may own handles that are destroyed along with the loop's members; the cleared
// flag keeps those from reaching into the maps.
EventLoop::~EventLoop() { *alive_ = false; }

void EventLoop::notify() {
  if (scheduleChanged_) scheduleChanged_();
}

void EventLoop::schedule(Timer t) {
  uint64_t id = t.id;
  t.seq = seq_++;
  queue_.emplace(std::make_pair(t.due, t.seq), id);
  timers_[id] = std::move(t);
  notify();
}

void EventLoop::cancelTimer(uint64_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // Drop the queue entry too, so that cancelled long timers do not pile up.
  auto range = queue_.equal_range(std::make_pair(it->second.due, it->second.seq));
  for (auto q = range.first; q != range.second; ++q) {
    if (q->second == id) {
      queue_.erase(q);
      break;
    }
  }
  timers_.erase(it);
}

Handle EventLoop::timerHandle(uint64_t id) {
  std::weak_ptr<bool> alive = alive_;
  return Handle([this, id, alive] {
    if (auto a = alive.lock(); a && *a) cancelTimer(id);
  });
}

Handle EventLoop::after(int64_t ms, std::function<void()> fn) {
  uint64_t id = nextId_++;
  schedule(Timer{id, nowMs() + (ms < 0 ? 0 : ms), 0, 1, 0, [f = std::move(fn)](int) { f(); }});
  return timerHandle(id);
}

Handle EventLoop::every(int64_t ms, std::function<void(int)> fn, int count) {
  uint64_t id = nextId_++;
  // A period of 0 would be due again at the same time and keep runDue() from ending, so the least
  // is 1 ms.
  int64_t period = ms < 1 ? 1 : ms;
  schedule(Timer{id, nowMs() + period, period, count <= 0 ? -1 : count, 0, std::move(fn)});
  return timerHandle(id);
}

// Without release() the temporary handle would cancel the timer at the end of this statement.
void EventLoop::post(std::function<void()> fn) { after(0, std::move(fn)).release(); }

Handle EventLoop::onFrame(std::function<void(int64_t)> fn) {
  uint64_t id = nextId_++;
  bool first = frameSubs_.empty();
  frameSubs_[id] = std::move(fn);
  if (first) notify();
  std::weak_ptr<bool> alive = alive_;
  return Handle([this, id, alive] {
    if (auto a = alive.lock(); a && *a) frameSubs_.erase(id);
  });
}

void EventLoop::tickFrame() {
  int64_t now = nowMs();
  lastFrame_ = now;
  // Copy the ids: a subscriber may unsubscribe itself or others while ticking.
  std::vector<uint64_t> ids;
  ids.reserve(frameSubs_.size());
  for (auto& [id, fn] : frameSubs_) ids.push_back(id);
  for (uint64_t id : ids) {
    auto it = frameSubs_.find(id);
    // A subscriber removed earlier in this tick is skipped; one added during it waits for the next
    // tick.
    if (it == frameSubs_.end()) continue;
    auto fn = it->second;  // keep the callable alive while it runs
    fn(now);
  }
}

void EventLoop::runDue() {
  // The time is read once, so slow callbacks do not stretch this pass to timers that come due
  // meanwhile.
  int64_t now = nowMs();
  while (!queue_.empty()) {
    auto it = queue_.begin();
    if (it->first.first > now) break;
    uint64_t id = it->second;
    queue_.erase(it);
    auto tit = timers_.find(id);
    if (tit == timers_.end()) continue;  // cancelled
    Timer& t = tit->second;
    t.ticks++;
    int tick = t.ticks;
    bool last = t.remaining == 1;
    // The callback may cancel its own timer: it runs from here. A last tick's timer is gone
    // anyway, so its callback moves out instead of being copied.
    auto fn = last ? std::move(t.fn) : t.fn;
    if (last) {
      timers_.erase(tit);
    } else {
      if (t.remaining > 0) t.remaining--;
      // Counted from the planned time, not the present, so delays do not add up. A 100 ms timer
      // due at 1000 but reached at 1250 runs for 1000, 1100 and 1200 in this call, then waits for
      // 1300.
      t.due += t.period;
      t.seq = seq_++;
      queue_.emplace(std::make_pair(t.due, t.seq), id);
    }
    fn(tick);
  }
  // Needed even when nothing ran, since a driver's single-shot timer has fired and must be armed
  // again.
  notify();
}

int64_t EventLoop::nextDueMs() const {
  for (auto& [key, id] : queue_) {
    if (timers_.count(id)) return key.first;
  }
  return -1;
}

void EventLoop::advance(int64_t ms) {
  auto* manual = dynamic_cast<ManualClock*>(&clock_);
  if (!manual) throw std::logic_error("EventLoop::advance needs a ManualClock");
  int64_t target = manual->nowMs() + (ms < 0 ? 0 : ms);
  // With a lasting subscriber, the last frame at 0 and a timer due at 20, advance(40) from 0 ticks
  // at 16, runs the timer at 20, ticks at 32 and ends with a tick at 40.
  runDue();
  while (true) {
    int64_t next = nextDueMs();
    int64_t frame = INT64_MAX;
    if (wantsFrames()) {
      frame = lastFrame_ == INT64_MIN ? manual->nowMs() : lastFrame_ + kFrameMs;
      // After a time without subscribers the last frame lies far back; without this the clock
      // would be set backwards.
      if (frame < manual->nowMs()) frame = manual->nowMs();
    }
    int64_t step = INT64_MAX;
    if (next >= 0) step = next;
    if (frame < step) step = frame;
    if (step > target) break;
    manual->set(step);
    if (step == frame) tickFrame();
    runDue();
  }
  manual->set(target);
  // A final tick at the target time, so that transitions show their state at exactly `target`.
  if (wantsFrames() && lastFrame_ != target) tickFrame();
  runDue();
}

}  // namespace qv
