#pragma once
// A number moved from one value to another over a time, for the widgets' own motions (scrolling,
// sliding a thumb, raising the keyboard panel). Intermediate values come on the loop's frame ticks;
// the end value and the completion come from a one-shot timer at the exact end time, so a manual
// clock sees the completion at the right moment relative to other timers.
#include <cstdint>
#include <functional>

#include "platform/loop/event_loop.h"

namespace qv {

using EaseFn = float (*)(float);

namespace easing {
float linear(float t);
float outQuad(float t);
float outCubic(float t);
float inOutQuad(float t);
}  // namespace easing

// Runs `apply` with values from `from` to `to` over `ms`, then `done` once. A time of 0 or less
// applies `to` at once and calls `done` on the next turn of the loop. Destroying the handle stops
// the motion without completion.
[[nodiscard]] Handle tween(EventLoop& loop, float from, float to, int64_t ms, EaseFn ease,
                           std::function<void(float)> apply, std::function<void()> done = nullptr);

}  // namespace qv
