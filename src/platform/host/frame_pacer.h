#pragma once
// When the host draws: only after the display changed (displayRevision()), and at most once per
// frame interval (60 a second).
#include <cstdint>

namespace qv {

class FramePacer {
 public:
  static constexpr int64_t kIntervalMs = 16;

  // True when the display changed since the last drawing.
  bool changed() const;
  // Milliseconds until the next drawing may happen (0: now), or -1 when nothing changed.
  int64_t waitMs(int64_t nowMs) const;
  // Records that the present state of the display was drawn at `nowMs`.
  void drawn(int64_t nowMs);
  int64_t framesDrawn() const { return frames_; }

 private:
  uint64_t drawnRevision_ = 0;
  bool drewOnce_ = false;
  int64_t lastDrawMs_ = 0;
  int64_t frames_ = 0;
};

}  // namespace qv
