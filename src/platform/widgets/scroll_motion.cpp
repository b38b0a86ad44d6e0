/*
 * Moves one position through a small state machine: Rest, Drag, Fling, Overshoot, Settle and
 * Animate. release() picks what follows a drag; a fling is computed frame by frame from its start
 * values and may run into an overshoot and then a settle, while settles and animated moves are
 * tweens. Every change of position goes through set(). Each new motion first calls stop(), and the
 * completion that returns is run only after the new state is in place, so that a callback can
 * safely start another move.
 */
#include "platform/widgets/scroll_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/widgets/tween.h"

namespace qv {

namespace {
constexpr int64_t kVelocityWindowMs = 100;
constexpr float kOvershootMaxSpeed = 2.f;
constexpr float kOvershootStopSpeed = 0.05f;
}  // namespace

ScrollMotion::ScrollMotion(EventLoop& loop, std::function<void(float)> apply, Options options)
    : loop_(loop), apply_(std::move(apply)), opt_(options) {}

void ScrollMotion::set(float p) {
  pos_ = p;
  if (apply_) apply_(p);
}

float ScrollMotion::clampToLimits(float p) const {
  return std::clamp(p, min_, max_);
}

// Rows are counted from max_, and a result outside the limits moves inward by whole steps: with
// limits -100 to 0 and a step of 40, -100 rounds to -120 and becomes -80.
float ScrollMotion::snapped(float p) const {
  p = clampToLimits(p);
  if (opt_.snap <= 0) return p;
  float s = std::round((p - max_) / opt_.snap) * opt_.snap + max_;
  while (s < min_ - 0.01f) s += opt_.snap;
  while (s > max_ + 0.01f) s -= opt_.snap;
  return s;
}

void ScrollMotion::setLimits(float minPos, float maxPos) {
  min_ = std::min(minPos, maxPos);
  max_ = maxPos;
  // A moving position is left alone; the drag, the fling and release() apply the new limits
  // themselves.
  if (mode_ == Mode::Rest && (pos_ < min_ || pos_ > max_)) set(clampToLimits(pos_));
}

// Does not call onRest_, so jumpTo() and grab() do not report a rest.
std::function<void()> ScrollMotion::stop() {
  frames_.cancel();
  anim_.cancel();
  mode_ = Mode::Rest;
  return std::exchange(animDone_, nullptr);
}

void ScrollMotion::jumpTo(float p) {
  auto done = stop();
  set(snapped(p));
  if (done) done();
}

void ScrollMotion::animateTo(float p, int64_t ms, std::function<void()> done) {
  auto interrupted = stop();
  mode_ = Mode::Animate;
  animDone_ = std::move(done);
  anim_ = tween(
      loop_, pos_, snapped(p), ms, easing::outQuad, [this](float v) { set(v); },
      [this] {
        mode_ = Mode::Rest;
        auto d = std::exchange(animDone_, nullptr);
        if (onRest_) onRest_();
        if (d) d();
      });
  if (interrupted) interrupted();
}

// An animated move is not caught by a finger coming down; only beginDrag() interrupts it.
bool ScrollMotion::grab() {
  if (!coasting()) return false;
  stop();
  return true;
}

void ScrollMotion::beginDrag(float fingerY) {
  auto interrupted = stop();
  mode_ = Mode::Drag;
  anchorFinger_ = fingerY;
  // Undoes the resistance so content caught past an end does not jump: 20 points beyond max_ count
  // as 40 of finger travel, which rubber() halves to 20 again.
  anchorRaw_ = unrubber(pos_);
  samples_.clear();
  samples_.push_back({loop_.nowMs(), pos_});
  if (interrupted) interrupted();
}

float ScrollMotion::rubber(float raw) const {
  if (raw > max_) return opt_.bounce ? max_ + (raw - max_) * 0.5f : max_;
  if (raw < min_) return opt_.bounce ? min_ + (raw - min_) * 0.5f : min_;
  return raw;
}

float ScrollMotion::unrubber(float p) const {
  if (p > max_) return max_ + (p - max_) * 2;
  if (p < min_) return min_ + (p - min_) * 2;
  return p;
}

void ScrollMotion::dragTo(float fingerY) {
  if (mode_ != Mode::Drag) return;
  int64_t now = loop_.nowMs();
  set(rubber(anchorRaw_ + (fingerY - anchorFinger_)));
  samples_.push_back({now, pos_});
  while (samples_.size() > 2 && samples_.front().first < now - kVelocityWindowMs)
    samples_.erase(samples_.begin());
}

// Points per millisecond over the last 100 ms: from 0 to -20 in 40 ms is -0.5. Samples with equal
// times give 0 instead of a division by zero.
float ScrollMotion::releaseSpeed() const {
  if (samples_.size() < 2) return 0;
  int64_t now = loop_.nowMs();
  const auto& last = samples_.back();
  if (last.first < now - kVelocityWindowMs) return 0;  // the finger rested before it left
  auto first = std::find_if(samples_.begin(), samples_.end(),
                            [&](const auto& s) { return s.first >= now - kVelocityWindowMs; });
  if (first == samples_.end() || last.first <= first->first) return 0;
  return (last.second - first->second) / static_cast<float>(last.first - first->first);
}

void ScrollMotion::release() {
  float v = mode_ == Mode::Drag ? releaseSpeed() : 0;
  if (mode_ == Mode::Drag) mode_ = Mode::Rest;
  if (mode_ != Mode::Rest) return;  // an animated move goes on
  // Past an end the speed is ignored and the content goes straight back.
  if (pos_ > max_ || pos_ < min_) {
    startSettle(snapped(pos_), kSettleMs);
    return;
  }
  if (opt_.snap > 0) {
    // v * kTimeConstantMs is the whole distance a free fling would cover: from -40 at -0.5 it aims
    // at -202.5, and a step of 40 makes that -200.
    float target = snapped(pos_ + v * kTimeConstantMs);
    float dist = std::fabs(target - pos_);
    if (dist < 0.01f) {
      if (target != pos_) set(target);
      toRest();
      return;
    }
    float speed = std::fabs(v);
    // A cubic ease-out starts at 3 * dist / ms, so this duration carries on the finger's speed:
    // 160 points at 0.5 take 960 ms.
    int64_t ms = speed >= kMinFlickSpeed ? static_cast<int64_t>(std::clamp(3 * dist / speed, 150.f, 1000.f))
                                         : kSettleMs;
    startSettle(target, ms);
    return;
  }
  if (std::fabs(v) >= kMinFlickSpeed) {
    p0_ = pos_;
    v0_ = std::clamp(v, -kMaxFlickSpeed, kMaxFlickSpeed);
    t0_ = loop_.nowMs();
    mode_ = Mode::Fling;
    frames_ = loop_.onFrame([this](int64_t now) { frame(now); });
    return;
  }
  toRest();
}

void ScrollMotion::frame(int64_t now) {
  float dt = static_cast<float>(now - t0_);
  if (mode_ == Mode::Fling) {
    float e = std::exp(-dt / kTimeConstantMs);
    // The integral of a speed that decays exponentially; computed from the start values, so uneven
    // frame times do not change the path.
    float p = p0_ + v0_ * kTimeConstantMs * (1 - e);
    float v = v0_ * e;
    if (p > max_ || p < min_) {
      float edge = p > max_ ? max_ : min_;
      set(edge);
      if (!opt_.bounce) {
        toRest();
        return;
      }
      edge_ = edge;
      // The remaining speed carries the content past the edge, capped so that it goes less than 2
      // * 40 = 80 points beyond. The clock restarts because this decay is timed from the edge.
      v0_ = std::clamp(v, -kOvershootMaxSpeed, kOvershootMaxSpeed);
      t0_ = now;
      mode_ = Mode::Overshoot;
      return;
    }
    set(p);
    if (std::fabs(v) < kStopSpeed) toRest();
  } else if (mode_ == Mode::Overshoot) {
    float e = std::exp(-dt / kOvershootTimeMs);
    set(edge_ + v0_ * kOvershootTimeMs * (1 - e));
    if (std::fabs(v0_ * e) < kOvershootStopSpeed) startSettle(edge_, kSettleMs);
  }
}

void ScrollMotion::startSettle(float target, int64_t ms) {
  // Otherwise the frame callback would keep running beside the tween.
  frames_.cancel();
  mode_ = Mode::Settle;
  anim_ = tween(
      loop_, pos_, target, ms, easing::outCubic, [this](float v) { set(v); }, [this] { toRest(); });
}

void ScrollMotion::toRest() {
  frames_.cancel();
  // Set before the callback, which may start a new motion.
  mode_ = Mode::Rest;
  if (onRest_) onRest_();
}

}  // namespace qv
