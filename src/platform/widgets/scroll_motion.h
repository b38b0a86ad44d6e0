#pragma once
// The vertical motion of a scrolling area's content, on the loop's clock.
//
// The position is the content's y in the view: 0 at the start, negative when scrolled down, and
// within [minPos, maxPos] at rest. A finger drags it (beyond the ends with resistance when
// bouncing), a release flicks it on with deceleration, a flick or a drag past an end bounces back,
// and code can move it at once or over a time. With a snap step every motion comes to rest on a
// multiple of the step (the picker wheel).
//
// Every animated move calls its completion exactly once: when it arrives, or at once when a
// finger, a new move or jumpTo() stops it first. Destroying the motion calls nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/loop/event_loop.h"

namespace qv {

class ScrollMotion {
 public:
  struct Options {
    bool bounce = true;
    float snap = 0;  // 0: rest anywhere
  };
  // `apply` gets every new position.
  ScrollMotion(EventLoop& loop, std::function<void(float)> apply, Options options);
  ScrollMotion(const ScrollMotion&) = delete;
  ScrollMotion& operator=(const ScrollMotion&) = delete;

  float position() const { return pos_; }
  float minPos() const { return min_; }
  float maxPos() const { return max_; }
  // New limits; a position at rest outside them is brought inside at once.
  void setLimits(float minPos, float maxPos);
  bool bounce() const { return opt_.bounce; }
  void setBounce(bool b) { opt_.bounce = b; }

  // Moves at once (within the limits) and stops every motion.
  void jumpTo(float p);
  // Moves to `p` (within the limits) over `ms`, then calls `done`.
  void animateTo(float p, int64_t ms, std::function<void()> done);

  // A finger came down: stops a flick or a bounce. True when the content was moving by itself.
  bool grab();
  // The finger starts dragging at `fingerY` (stage coordinates; only differences count).
  void beginDrag(float fingerY);
  void dragTo(float fingerY);
  // The finger left: flick on, bounce back, snap, or rest.
  void release();

  bool dragging() const { return mode_ == Mode::Drag; }
  // Moving by itself after a release (flick, bounce, snap).
  bool coasting() const { return mode_ == Mode::Fling || mode_ == Mode::Overshoot || mode_ == Mode::Settle; }
  bool animating() const { return mode_ == Mode::Animate; }
  bool atRest() const { return mode_ == Mode::Rest; }

  // Called whenever the content comes to rest after a motion.
  void setOnRest(std::function<void()> fn) { onRest_ = std::move(fn); }

  // Tuning, in points and milliseconds.
  static constexpr float kTimeConstantMs = 325;   // flick deceleration
  static constexpr float kMinFlickSpeed = 0.15f;  // points per ms
  static constexpr float kMaxFlickSpeed = 6.f;
  static constexpr float kStopSpeed = 0.01f;
  static constexpr float kOvershootTimeMs = 40;
  static constexpr int64_t kSettleMs = 300;  // bounce back / snap

 private:
  enum class Mode { Rest, Drag, Fling, Overshoot, Settle, Animate };
  void set(float p);
  float clampToLimits(float p) const;
  float snapped(float p) const;
  // Stops the present motion; returns the completion of an interrupted animated move.
  std::function<void()> stop();
  void startSettle(float target, int64_t ms);
  void frame(int64_t now);
  void toRest();
  float rubber(float raw) const;
  float unrubber(float p) const;
  float releaseSpeed() const;

  EventLoop& loop_;
  std::function<void(float)> apply_;
  Options opt_;
  float pos_ = 0, min_ = 0, max_ = 0;
  Mode mode_ = Mode::Rest;
  // Drag
  float anchorRaw_ = 0, anchorFinger_ = 0;
  std::vector<std::pair<int64_t, float>> samples_;  // (time, position)
  // Fling / overshoot
  float p0_ = 0, v0_ = 0, edge_ = 0;
  int64_t t0_ = 0;
  Handle frames_;
  Handle anim_;
  std::function<void()> animDone_;
  std::function<void()> onRest_;
};

}  // namespace qv
