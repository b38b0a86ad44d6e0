#pragma once
// The full-screen viewer's gestures on its picture: one finger drags it (its centre kept within
// -2000..2000 on both axes), two fingers pinch it by the ratio of their distances, and two taps
// within 400 ms zoom it to 3 about the tapped spot, or back home to 1 when it is zoomed. Every
// touch is handled; each tracked touch holds the touch focus on the picture.
//
// The picture's reference point is its centre. The gesture owns its tap timer and its zoom.
#include <map>
#include <memory>

#include "platform/display/display_object.h"
#include "platform/input/touch.h"
#include "platform/loop/handle.h"

namespace qv::app {

class Frame;

inline constexpr float kDragLimit = 2000;
inline constexpr float kTapTolerance = 5;
inline constexpr int64_t kDoubleTapMs = 400;
inline constexpr float kZoomFactor = 3;

class PictureGesture {
 public:
  // Attaches itself as `picture`'s touch listener; `home` is the picture's fitted centre.
  PictureGesture(Frame& frame, std::shared_ptr<DisplayObject> picture, Point home);
  ~PictureGesture();
  PictureGesture(const PictureGesture&) = delete;
  PictureGesture& operator=(const PictureGesture&) = delete;

  bool onTouch(const TouchEvent& e);

  int tapCount() const { return taps_; }
  bool holdsGesture() const { return holds_; }
  bool pinching() const { return pinching_; }
  bool zooming() const { return zoom_.active(); }

 private:
  float distanceToOther(int id, Point p) const;
  // The tap test and the double tap, when the last tracked touch ended at `at`.
  void lastTouchEnded(Point at);
  void doubleTap(Point tap);
  void clear();

  Frame& frame_;
  std::shared_ptr<DisplayObject> picture_;
  Point home_;
  // At the latest touch-down.
  float downX_ = 0, downY_ = 0, downXScale_ = 1, downYScale_ = 1;
  bool holds_ = false;
  Point offset_{};  // the first finger from the centre
  std::map<int, Point> tracked_;
  bool pinching_ = false;
  float pinchDistance_ = 0, pinchXScale_ = 1, pinchYScale_ = 1;
  int taps_ = 0;
  Handle tapTimer_, zoom_;
};

}  // namespace qv::app
