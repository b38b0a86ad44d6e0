/*
 * Decides when a drawing is due by comparing the display's revision with the one last drawn.
 */
#include "platform/host/frame_pacer.h"

#include <algorithm>

#include "platform/display/display_object.h"

namespace qv {

bool FramePacer::changed() const {
  return !drewOnce_ || displayRevision() != drawnRevision_;
}

int64_t FramePacer::waitMs(int64_t nowMs) const {
  if (!changed()) return -1;
  if (!drewOnce_) return 0;
  // Drawn at 100 and asked at 105, the wait is 100 + 16 - 105 = 11.
  return std::max<int64_t>(0, lastDrawMs_ + kIntervalMs - nowMs);
}

void FramePacer::drawn(int64_t nowMs) {
  drawnRevision_ = displayRevision();
  drewOnce_ = true;
  lastDrawMs_ = nowMs;
  ++frames_;
}

}  // namespace qv
