/*
 * Moves display object properties and plain numbers over time on the event loop. `to`, `from` and
 * `tween` fill a `Running` record and give it to `Impl::start`, which stores it under a new id,
 * sets its timers and returns a cancelling handle. One shared frame callback writes the eased
 * values of the moving records, while a record's end timer writes the final value and calls the
 * completion. Callbacks may cancel transitions, so records are looked up again by id after calling
 * out.
 */
#include "platform/anim/transition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace qv {

// The early returns pin both ends, which the exponential curves miss by themselves: InExpo at 0
// would give 2^-10, about 0.001, and OutExpo at 1 about 0.999.
float ease(Easing e, float t) {
  if (!(t > 0)) return 0;  // NaN counts as the start
  if (t >= 1) return 1;
  switch (e) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return t * (2 - t);
    case Easing::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InCubic:
      return t * t * t;
    case Easing::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Easing::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Easing::InExpo:
      return std::exp2(10 * (t - 1));
    case Easing::OutExpo:
      return 1 - std::exp2(-10 * t);
    case Easing::InOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 1 - 0.5f * std::exp2(10 - 20 * t);
    case Easing::OutBounce: {
      // Four parabolas that meet at 1, because n equals d * d. The second has its low point 0.75
      // at t = 1.5/d; at t = 2/d it gives 0.25 + 0.75 = 1, where the third takes over.
      constexpr float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
      }
      if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
      }
      t -= 2.625f / d;
      return n * t * t + 0.984375f;
    }
  }
  return t;
}

namespace {

// These values index the array from `specValues`, so both must keep the same order; a new property
// also needs a case in `getProp` and `setProp`.
enum Prop { kX, kY, kXScale, kYScale, kRotation, kAlpha, kWidth, kHeight, kPropCount };

float getProp(const DisplayObject& o, int p) {
  switch (p) {
    case kX:
      return o.x();
    case kY:
      return o.y();
    case kXScale:
      return o.xScale();
    case kYScale:
      return o.yScale();
    case kRotation:
      return o.rotation();
    case kAlpha:
      return o.alpha();
    case kWidth:
      return o.width();
    case kHeight:
      return o.height();
  }
  return 0;
}

void setProp(DisplayObject& o, int p, float v) {
  switch (p) {
    case kX:
      o.setX(v);
      break;
    case kY:
      o.setY(v);
      break;
    case kXScale:
      o.setXScale(v);
      break;
    case kYScale:
      o.setYScale(v);
      break;
    case kRotation:
      o.setRotation(v);
      break;
    case kAlpha:
      o.setAlpha(v);
      break;
    case kWidth:
      o.setWidth(v);
      break;
    case kHeight:
      o.setHeight(v);
      break;
  }
}

std::array<std::optional<float>, kPropCount> specValues(const TransitionSpec& s) {
  return {s.x, s.y, s.xScale, s.yScale, s.rotation, s.alpha, s.width, s.height};
}

// std::lerp gives exactly `b` at 1, so a finished transition sits exactly on its target.
float mix(float a, float b, float e) {
  return e >= 1 ? b : std::lerp(a, b, e);
}

}  // namespace

struct Transitions::Impl {
  struct Channel {
    int prop;
    float start, end;
  };
  struct Running {
    // Tells a tween from an object run whose object has died; `obj` is empty in both cases.
    bool onObject = false;
    std::weak_ptr<DisplayObject> obj;
    std::vector<Channel> channels;
    bool captureStart = false;         // `to`: the start values are read when the movement begins
    std::function<void(float)> apply;  // tween
    float tweenStart = 0, tweenEnd = 0;
    int64_t startMs = 0, time = 0;
    Easing easing = Easing::Linear;
    // Stays false during the delay and for runs of time 0, which therefore get no frame ticks.
    bool moving = false;
    std::function<void()> onComplete;
    Handle startTimer, endTimer;
  };

  explicit Impl(EventLoop& l) : loop(l) {}

  // A run of `obj`'s properties with the spec's time, easing and completion; no channels yet.
  static Running objectRun(const ObjectPtr& obj, TransitionSpec& spec) {
    Running r;
    r.onObject = true;
    r.obj = obj;
    r.time = std::max<int64_t>(0, spec.time);
    r.easing = spec.easing;
    // Only the completion is moved out, so callers can still read the values and the delay from
    // `spec`.
    r.onComplete = std::move(spec.onComplete);
    return r;
  }

  EventLoop& loop;
  uint64_t nextId = 1;
  // By id, which is creation order: a later transition of the same property writes last.
  std::map<uint64_t, Running> running;
  Handle frames;
  // Handles watch this weakly, so cancelling one after the Impl is gone does nothing. Being the
  // last member it is destroyed first, before the records in `running`.
  std::shared_ptr<int> token = std::make_shared<int>(0);

  Handle start(Running r, int64_t delay) {
    uint64_t id = nextId++;
    // Map references survive other insertions, but `begin` and `applyFinal` may erase this record,
    // so `slot` is not used after them. With delay 200 and time 500 at clock 1000, movement begins
    // at 1200 and ends at 1700.
    Running& slot = running.emplace(id, std::move(r)).first->second;
    slot.startMs = loop.nowMs() + delay;
    // The end timer is made first, so that at equal due times the loop's order of creation holds.
    slot.endTimer = loop.after(delay + slot.time, [this, id] { finish(id); });
    // A run with a delay but no time needs neither branch: `finish` sets its values when the end
    // timer fires.
    if (slot.time > 0) {
      if (delay > 0)
        slot.startTimer = loop.after(delay, [this, id] { begin(id); });
      else
        begin(id);
    } else if (delay == 0) {
      applyFinal(id);  // instant: the values now, the completion on the next turn
    }
    std::weak_ptr<int> alive = token;
    return Handle([this, alive, id] {
      if (alive.lock()) cancel(id);
    });
  }

  void begin(uint64_t id) {
    auto it = running.find(id);
    if (it == running.end()) return;
    Running& r = it->second;
    if (r.onObject) {
      auto obj = r.obj.lock();
      if (!obj) {
        cancel(id);
        return;
      }
      // Reads the starts again after the delay, as the object may have moved meanwhile; `from`
      // keeps the starts it was given.
      if (r.captureStart)
        for (auto& c : r.channels) c.start = getProp(*obj, c.prop);
    }
    r.moving = true;
    updateFrames();
    if (!r.onObject && r.apply) {
      auto apply = r.apply;  // the callback may cancel its own transition
      apply(r.tweenStart);
    }
  }

  // Applies the eased fraction `e`; false when the object is gone.
  bool applyAt(uint64_t id, float e) {
    auto it = running.find(id);
    // A missing record is not a dead object, so it returns true and the caller has nothing to
    // cancel.
    if (it == running.end()) return true;
    Running& r = it->second;
    if (r.onObject) {
      auto obj = r.obj.lock();
      if (!obj) return false;
      for (auto& c : r.channels) setProp(*obj, c.prop, mix(c.start, c.end, e));
    } else if (r.apply) {
      auto apply = r.apply;
      apply(mix(r.tweenStart, r.tweenEnd, e));
    }
    return true;
  }

  void applyFinal(uint64_t id) {
    if (!applyAt(id, 1)) cancel(id);
  }

  // Collects the ids first because a tween's callback may change the map during the loop. Records
  // cancelled midway are skipped, and new ones wait for the next tick.
  void tick(int64_t now) {
    std::vector<uint64_t> ids;
    for (auto& [id, r] : running)
      if (r.moving) ids.push_back(id);
    for (uint64_t id : ids) {
      auto it = running.find(id);
      if (it == running.end()) continue;
      Running& r = it->second;
      // Subtracts as integers before converting, since a large clock value would lose milliseconds
      // in a float. With start 1200 and time 500, a tick at 1450 gives 0.5.
      float t = r.time > 0 ? static_cast<float>(now - r.startMs) / static_cast<float>(r.time) : 1.f;
      if (!applyAt(id, ease(r.easing, std::clamp(t, 0.f, 1.f)))) cancel(id);
    }
  }

  void finish(uint64_t id) {
    auto it = running.find(id);
    if (it == running.end()) return;
    if (it->second.onObject && it->second.obj.expired()) {
      cancel(id);
      return;
    }
    applyAt(id, 1);
    it = running.find(id);  // a tween's callback may have cancelled it
    if (it == running.end()) return;
    // The record is erased before the completion runs, so the completion can start a new
    // transition and `active` no longer counts this one. Nothing here is touched after the call.
    auto done = std::move(it->second.onComplete);
    running.erase(it);
    updateFrames();
    if (done) done();
  }

  // Drops the record without its completion; an id that already finished is harmless.
  void cancel(uint64_t id) {
    running.erase(id);
    updateFrames();
  }

  // Call after changes to `running` or `moving`: it keeps the frame callback only while something
  // moves, so runs waiting out a delay cause no ticks.
  void updateFrames() {
    bool anyMoving = std::any_of(running.begin(), running.end(), [](auto& kv) { return kv.second.moving; });
    if (anyMoving && !frames)
      frames = loop.onFrame([this](int64_t now) { tick(now); });
    else if (!anyMoving && frames)
      frames.cancel();
  }
};

Transitions::Transitions(EventLoop& loop) : impl_(std::make_unique<Impl>(loop)) {}

Transitions::~Transitions() = default;

Handle Transitions::to(const ObjectPtr& obj, TransitionSpec spec) {
  if (!obj) return {};
  Impl::Running r = Impl::objectRun(obj, spec);
  r.captureStart = true;
  auto values = specValues(spec);
  for (int p = 0; p < kPropCount; ++p)
    if (values[p]) r.channels.push_back({p, getProp(*obj, p), *values[p]});
  return impl_->start(std::move(r), std::max<int64_t>(0, spec.delay));
}

Handle Transitions::from(const ObjectPtr& obj, TransitionSpec spec) {
  if (!obj) return {};
  Impl::Running r = Impl::objectRun(obj, spec);
  // The present values become the targets and must be read before the starts are written below. An
  // object at x = 100 with spec x = 0 gets the channel 0 to 100 and then jumps to 0.
  auto values = specValues(spec);
  for (int p = 0; p < kPropCount; ++p)
    if (values[p]) r.channels.push_back({p, *values[p], getProp(*obj, p)});
  // The object shows the start values at once, also while a delay runs.
  for (auto& c : r.channels) setProp(*obj, c.prop, c.start);
  return impl_->start(std::move(r), std::max<int64_t>(0, spec.delay));
}

Handle Transitions::tween(float start, float end, int64_t time, Easing easing,
                          std::function<void(float)> apply, std::function<void()> onComplete, int64_t delay) {
  Impl::Running r;
  r.apply = std::move(apply);
  r.tweenStart = start;
  r.tweenEnd = end;
  r.time = std::max<int64_t>(0, time);
  r.easing = easing;
  r.onComplete = std::move(onComplete);
  return impl_->start(std::move(r), std::max<int64_t>(0, delay));
}

// Includes runs still waiting for their delay and instant ones whose completion is due.
size_t Transitions::active() const {
  return impl_->running.size();
}

}  // namespace qv
