/*
 * Copies a Move into the platform's transition spec, leaving unset values unset, and returns the
 * handle through which the caller can cancel the move.
 */
#include "app/frame/app_transition.h"

#include "app/frame/frame.h"

namespace qv::app {

Handle moveTo(Frame& frame, const ObjectPtr& obj, Move move) {
  TransitionSpec spec;
  spec.time = move.time;
  spec.x = move.x;
  spec.y = move.y;
  spec.alpha = move.alpha;
  spec.xScale = move.xScale;
  spec.yScale = move.yScale;
  spec.rotation = move.rotation;
  spec.onComplete = std::move(move.onComplete);
  return frame.platform.transitions.to(obj, std::move(spec));
}

}  // namespace qv::app
