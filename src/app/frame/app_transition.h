#pragma once
// The app's moves of display objects: a transition over `globalTransitionTime` unless the move
// names its own time, linear, to the given values.
//
//   slide_ = moveTo(frame(), panel_, {.x = frame().look.screen.right, .onComplete = [this] { ... }});
#include <cstdint>
#include <functional>
#include <optional>

#include "app/frame/constants.h"
#include "platform/anim/transition.h"

namespace qv::app {

class Frame;

struct Move {
  std::optional<float> x = std::nullopt, y = std::nullopt, alpha = std::nullopt;
  std::optional<float> xScale = std::nullopt, yScale = std::nullopt, rotation = std::nullopt;
  std::function<void()> onComplete = nullptr;
  int64_t time = globalTransitionTime;
};

[[nodiscard]] Handle moveTo(Frame& frame, const ObjectPtr& obj, Move move);

}  // namespace qv::app
