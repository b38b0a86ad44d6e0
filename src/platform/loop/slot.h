#pragma once
// A slot: one callback that its owner sets and the system calls. set() returns the Handle that
// keeps it set; destroying that handle (or a later set()) clears it, so an owner that goes away is
// never called back. The slot may go first: a handle that outlives its slot does nothing.
//
//   Slot<> loadNewData;
//   own(loadNewData.set([this] { refresh(); }));   // cleared when the owner's handles go
//   loadNewData();                                  // runs the callback when one is set
#include <functional>
#include <memory>
#include <utility>

#include "platform/loop/handle.h"

namespace qv {

template <class... Args>
class Slot {
 public:
  using Fn = std::function<void(Args...)>;

  Slot() : state_(std::make_shared<State>()) {}
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  // Sets the callback (replacing an earlier one, whose handle then clears nothing).
  [[nodiscard]] Handle set(Fn fn) {
    uint64_t generation = ++state_->generation;
    state_->fn = std::move(fn);
    return Handle([weak = std::weak_ptr<State>(state_), generation] {
      if (auto s = weak.lock(); s && s->generation == generation) s->fn = nullptr;
    });
  }
  // Clears the callback, whoever set it.
  void clear() {
    ++state_->generation;
    state_->fn = nullptr;
  }
  bool isSet() const { return static_cast<bool>(state_->fn); }
  explicit operator bool() const { return isSet(); }

  // Runs a copy of the callback when one is set (so it may clear or replace itself).
  void operator()(Args... args) const {
    if (auto f = state_->fn) f(std::forward<Args>(args)...);
  }

 private:
  struct State {
    Fn fn;
    uint64_t generation = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace qv
