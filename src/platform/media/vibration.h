#pragma once
// Vibration: the device vibrates once. Each host has its own (Host::vibrator()): the window host
// shakes its content briefly, the headless host feels nothing. Tests give the app a recording one.
#include <functional>
#include <utility>

namespace qv {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  // Vibrates once.
  virtual void vibrate() = 0;
};

// A host's vibrator: each vibration runs the host's action (none: nothing happens).
class HostVibrator final : public Vibrator {
 public:
  void vibrate() override {
    if (action_) {
      auto fn = action_;  // the action may replace itself
      fn();
    }
  }
  void setAction(std::function<void()> fn) { action_ = std::move(fn); }

 private:
  std::function<void()> action_;
};

}  // namespace qv
