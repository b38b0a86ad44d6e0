#pragma once
// Scripted answers to requests that a person would answer (a file chooser, a camera): each
// request takes the next pushed answer on a later turn of the loop, or waits until one is pushed.
// A new request while one waits ends the waiting one with the "cancelled" answer; dropping a
// request's handle ends it without a callback.
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "platform/loop/event_loop.h"
#include "platform/loop/handle.h"

namespace qv {

template <class Answer>
class ScriptedQueue {
 public:
  explicit ScriptedQueue(EventLoop& loop) : loop_(loop) {}
  ~ScriptedQueue() { *alive_ = false; }
  ScriptedQueue(const ScriptedQueue&) = delete;
  ScriptedQueue& operator=(const ScriptedQueue&) = delete;

  void push(Answer a) {
    answers_.push_back(std::move(a));
    if (pending_ && !post_) schedule();
  }
  [[nodiscard]] Handle request(std::function<void(Answer)> fn, Answer cancelled) {
    if (auto earlier = std::exchange(pending_, nullptr)) {
      post_.cancel();
      earlier(std::move(cancelled));
    }
    ++asked_;
    pending_ = std::move(fn);
    uint64_t id = ++pendingId_;
    if (!answers_.empty()) schedule();
    std::weak_ptr<bool> alive = alive_;
    return Handle([this, alive, id] {
      if (alive.expired() || id != pendingId_ || !pending_) return;
      pending_ = nullptr;
      post_.cancel();
    });
  }
  int asked() const { return asked_; }
  bool waiting() const { return static_cast<bool>(pending_); }
  size_t queued() const { return answers_.size(); }

 private:
  void schedule() {
    post_ = loop_.after(0, [this] {
      post_.release();
      if (!pending_ || answers_.empty()) return;
      Answer a = std::move(answers_.front());
      answers_.pop_front();
      auto fn = std::exchange(pending_, nullptr);
      fn(std::move(a));
    });
  }
  EventLoop& loop_;
  std::deque<Answer> answers_;
  std::function<void(Answer)> pending_;
  uint64_t pendingId_ = 0;
  Handle post_;
  int asked_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
