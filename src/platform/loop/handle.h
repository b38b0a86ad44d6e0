#pragma once
// An owned handle to something that runs later (a timer, a transition, a request).
// Destroying or resetting the handle cancels the thing; a cancelled thing never calls back.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

class Handle {
 public:
  Handle() = default;
  explicit Handle(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Handle& operator=(Handle&& o) noexcept {
    if (this != &o) {
      cancel();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  ~Handle() { cancel(); }

  // Cancels now; safe to call twice and from inside the thing's own callback.
  void cancel() {
    if (auto c = std::exchange(cancel_, nullptr)) c();
  }
  // Lets the thing run on without an owner (it can no longer be cancelled).
  void release() { cancel_ = nullptr; }
  bool active() const { return static_cast<bool>(cancel_); }
  explicit operator bool() const { return active(); }

 private:
  std::function<void()> cancel_;
};

// A bag of handles that cancels all of them when it goes away (a screen's, an overlay's).
class HandleBag {
 public:
  void add(Handle h) {
    if (h) handles_.push_back(std::make_unique<Handle>(std::move(h)));
  }
  void cancelAll() {
    auto hs = std::move(handles_);
    handles_.clear();
    for (auto& h : hs) h->cancel();
  }
  ~HandleBag() { cancelAll(); }

 private:
  std::vector<std::unique_ptr<Handle>> handles_;
};

}  // namespace qv
