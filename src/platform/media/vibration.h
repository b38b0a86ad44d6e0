#pragma once
// Vibration as a platform event: the window host listens and shakes its content briefly; tests
// count the events.
#include <functional>
#include <utility>

namespace qv {

class Vibrator {
 public:
  // The process-wide vibrator.
  static Vibrator& instance();

  // Vibrates once: counts and tells the listener.
  void vibrate();
  int count() const { return count_; }
  void resetCount() { count_ = 0; }
  // The one listener (the window host); nullptr removes it.
  void setListener(std::function<void()> fn) { listener_ = std::move(fn); }

 private:
  Vibrator() = default;
  int count_ = 0;
  std::function<void()> listener_;
};

}  // namespace qv
