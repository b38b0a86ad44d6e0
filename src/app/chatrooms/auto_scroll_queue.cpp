/*
 * Serves scroll targets as a chain: run() starts a step, stepEnded() waits out the pause and calls
 * run() again, until nothing is left to serve. scrollToEnd() breaks into that chain with a single
 * jump, and jumpEnded() switches following back on. The running flag keeps a second chain from
 * starting, while the chain number tells a late completion that a jump has replaced it.
 */
#include "app/chatrooms/auto_scroll_queue.h"

#include <algorithm>

namespace qv::app {

AutoScrollQueue::AutoScrollQueue(EventLoop& loop, AutoScrollConstants constants, Hooks hooks)
    : loop_(loop),
      c_(constants),
      hooks_(std::move(hooks)),
      alive_(std::make_shared<AutoScrollQueue*>(this)) {}

AutoScrollQueue::~AutoScrollQueue() = default;

// Offsets are zero or negative. With a scroll height of 1000, padding of 20 and a view of 400 the
// rows take 980 and the target is -580; rows that fit in the view give 0.
float AutoScrollQueue::endTarget(const ScrollArea& list) {
  float rows = list.scrollHeight() - list.bottomPadding();
  return std::min(0.f, list.viewHeight() - rows);
}

float AutoScrollQueue::endTarget() const {
  auto list = list_.lock();
  return list ? endTarget(*list) : 0.f;
}

int AutoScrollQueue::waitingCount() const {
  return static_cast<int>(
      std::count_if(pending_.begin(), pending_.end(), [](const Target& t) { return t.state == 0; }));
}

void AutoScrollQueue::autoScroll(const std::vector<float>& targets) {
  for (float t : targets) pending_.push_back(Target{t, 0, listGeneration_});
  run(false);
}

void AutoScrollQueue::run(bool continuing) {
  if (!autoScroll_) {
    pending_.clear();
    running_ = false;
    return;
  }
  // The targets just appended stay pending, and the running chain reaches them in turn.
  if (running_ && !continuing) return;
  running_ = true;
  if (waitingCount() > c_.waitingLimit) {
    scrollToEnd(true);
    return;
  }
  auto list = list_.lock();
  auto next = std::find_if(pending_.begin(), pending_.end(), [](const Target& t) { return t.state == 0; });
  if (list && next != pending_.end() && !(c_.touchHolds && touched_)) {
    // A served target stays in the vector until the list is cleared; its state keeps it from being
    // found or counted again.
    next->state = 1;
    std::weak_ptr<AutoScrollQueue*> alive = alive_;
    uint64_t chain = chain_, generation = next->listGeneration;
    list->setContentOffset(next->targetY, c_.stepMs, [alive, chain, generation] {
      if (auto q = alive.lock()) (*q)->stepEnded(chain, generation);
    });
    return;
  }
  // Reached when nothing waits, when the list is gone or when a finger holds it; whatever still
  // waits is dropped.
  pending_.clear();
  running_ = false;
}

void AutoScrollQueue::stepEnded(uint64_t chain, uint64_t generation) {
  if (chain != chain_) return;  // a jump took over
  // A list emptied under the step (or during its pause, whichever order its owner empties the
  // rows and tells the queue in) ends the chain.
  // The targets taken before the emptying go with it.
  auto emptied = [this, generation] {
    if (!c_.checkTargetInList || generation == listGeneration_) return false;
    // Targets taken since the emptying stay waiting for the next run.
    std::erase_if(pending_, [this](const Target& t) { return t.listGeneration != listGeneration_; });
    running_ = false;
    return true;
  };
  if (emptied()) return;
  pause_ = loop_.after(c_.pauseMs, [this, emptied] {
    if (!emptied()) run(true);
  });
}

void AutoScrollQueue::scrollToEnd(bool animated) {
  // The new number silences a step still scrolling. The pause callback does not compare numbers,
  // so it has to be cancelled as well.
  ++chain_;
  pause_.cancel();
  if (!c_.emptyWhenJumpEnds) pending_.clear();
  running_ = true;
  auto list = list_.lock();
  float target = list ? endTarget(*list) : 0.f;
  if (hooks_.jumpStarted) hooks_.jumpStarted();
  if (!list) {
    // Finishing at once still clears the running flag and restores following.
    jumpEnded(chain_);
    return;
  }
  if (!animated) {
    list->setContentOffset(target);
    jumpEnded(chain_);
    return;
  }
  std::weak_ptr<AutoScrollQueue*> alive = alive_;
  uint64_t chain = chain_;
  list->setContentOffset(target, c_.jumpMs, [alive, chain] {
    if (auto q = alive.lock()) (*q)->jumpEnded(chain);
  });
}

void AutoScrollQueue::jumpEnded(uint64_t chain) {
  if (chain != chain_) return;  // a later jump runs
  if (c_.emptyWhenJumpEnds) pending_.clear();
  running_ = false;
  autoScroll_ = true;
  if (hooks_.jumpEnded) hooks_.jumpEnded();
}

void AutoScrollQueue::disableAutoScroll() {
  if (!autoScroll_) return;
  autoScroll_ = false;
  if (hooks_.followingStopped) hooks_.followingStopped();
}

void AutoScrollQueue::listTouch(const TableTouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      touchStartY_ = e.y;
      if (c_.touchHolds) touched_ = true;
      break;
    case TouchPhase::Moved:
      // With a distance of 30, a touch from y 100 switches following off at 131 but not at 130; an
      // upward drag gives a negative difference and never does.
      if (c_.dragOffDistance > 0 && e.y - touchStartY_ > c_.dragOffDistance) disableAutoScroll();
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      // Must be cleared before autoScroll(), or run() would take the list as held and drop the new
      // target.
      touched_ = false;
      autoScroll({endTarget()});
      break;
  }
}

}  // namespace qv::app
