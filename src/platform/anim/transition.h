#pragma once
// Transitions: a property of a display object (or any number) moves to a target over a time,
// after a delay, with an easing, and calls its completion once at the end. Values are computed
// from the clock on every frame tick, so a manual clock sees exact intermediate values.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/display/display_object.h"
#include "platform/loop/event_loop.h"

namespace qv {

enum class Easing {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InExpo, OutExpo, InOutExpo,
  OutBounce,
};

// The eased fraction for `t` in [0, 1]; every easing gives exactly 0 at 0 and 1 at 1.
float ease(Easing e, float t);

struct TransitionSpec {
  int64_t time = 500;
  int64_t delay = 0;
  Easing easing = Easing::Linear;
  // The properties to move; the unset ones stay as they are.
  std::optional<float> x, y, xScale, yScale, rotation, alpha, width, height;
  std::function<void()> onComplete;
};

class Transitions {
 public:
  explicit Transitions(EventLoop& loop);
  ~Transitions();
  Transitions(const Transitions&) = delete;
  Transitions& operator=(const Transitions&) = delete;

  // Moves `obj`'s properties to the spec's values. The object is held weakly: when it is
  // destroyed the transition ends without its completion. A time of 0 sets the values and
  // completes on the next turn of the loop. The start values are read when the movement begins
  // (after the delay). The final values and the completion come from a timer at the exact end
  // time. Several transitions of one property all run; the one made last writes last.
  [[nodiscard]] Handle to(const ObjectPtr& obj, TransitionSpec spec);
  // Moves from the spec's values to the object's present ones; the object takes the spec's
  // values at once (also while a delay runs).
  [[nodiscard]] Handle from(const ObjectPtr& obj, TransitionSpec spec);
  // A plain number from `start` to `end`: `apply` gets every intermediate value (`start` when the
  // movement begins, exactly `end` at the end).
  [[nodiscard]] Handle tween(float start, float end, int64_t time, Easing easing, std::function<void(float)> apply,
                             std::function<void()> onComplete = nullptr, int64_t delay = 0);

  // How many transitions are running.
  size_t active() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv
