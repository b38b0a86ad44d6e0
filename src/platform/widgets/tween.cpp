/*
 * Moves a number over time with two loop registrations. Frame ticks feed eased values to `apply`,
 * while a one-shot timer gives the exact end value and then calls `done`. Both callbacks work on
 * one shared state, which lives as long as the returned handle.
 */
#include "platform/widgets/tween.h"

#include <algorithm>
#include <memory>

namespace qv {

namespace easing {
float linear(float t) {
  return t;
}
float outQuad(float t) {
  return t * (2 - t);
}
float outCubic(float t) {
  float u = 1 - t;
  return 1 - u * u * u;
}
// The halves meet at 0.5: a t of 0.25 gives 0.125, and 0.75 gives 0.875.
float inOutQuad(float t) {
  return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}
}  // namespace easing

namespace {
struct TweenState {
  float from, to;
  int64_t start, ms;
  EaseFn ease;
  std::function<void(float)> apply;
  std::function<void()> done;
  Handle frame, end;
};
}  // namespace

Handle tween(EventLoop& loop, float from, float to, int64_t ms, EaseFn ease, std::function<void(float)> apply,
             std::function<void()> done) {
  auto st = std::make_shared<TweenState>();
  st->from = from;
  st->to = to;
  st->start = loop.nowMs();
  st->ms = ms;
  st->ease = ease ? ease : easing::linear;
  st->apply = std::move(apply);
  st->done = std::move(done);
  // The callbacks capture a plain pointer: a shared one, stored inside the state's own handles,
  // would keep the state alive for good.
  TweenState* raw = st.get();
  if (ms <= 0) {
    if (raw->apply) raw->apply(to);
  } else {
    raw->frame = loop.onFrame([raw](int64_t now) {
      float t = std::clamp(static_cast<float>(now - raw->start) / static_cast<float>(raw->ms), 0.f, 1.f);
      if (t >= 1) return;  // the end timer gives the last value
      if (raw->apply) raw->apply(raw->from + (raw->to - raw->from) * raw->ease(t));
    });
  }
  raw->end = loop.after(ms <= 0 ? 0 : ms, [raw] {
    // The callbacks may destroy the owner's handle, and with it this state: take what is needed first.
    raw->frame.cancel();
    auto done = std::move(raw->done);
    // With no duration `to` was already applied before returning, so it isn't sent twice.
    if (raw->ms > 0 && raw->apply) {
      auto apply = raw->apply;
      float to = raw->to;
      apply(to);
    }
    if (done) done();
  });
  return Handle([st] {
    st->frame.cancel();
    st->end.cancel();
  });
}

}  // namespace qv
