/*
 * Turns the touches on one picture into drags, pinches and double-tap zooms. `onTouch` keeps the
 * last point of each finger in `tracked_`, which decides between dragging and pinching. When the
 * last finger lifts, `lastTouchEnded` compares the picture with its state at the latest
 * touch-down, and two taps in time lead to `doubleTap`.
 */
#include "app/frame/picture_gesture.h"

#include <algorithm>
#include <cmath>

#include "app/frame/app_transition.h"
#include "app/frame/frame.h"

namespace qv::app {

PictureGesture::PictureGesture(Frame& frame, std::shared_ptr<DisplayObject> picture, Point home)
    : frame_(frame), picture_(std::move(picture)), home_(home) {
  picture_->setTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

PictureGesture::~PictureGesture() {
  // The listener captures `this`, and the picture is shared and may outlive the gesture. Touches
  // still down also give back their focus.
  picture_->setTouchListener(nullptr);
  if (Stage* stage = picture_->stage())
    for (const auto& [id, at] : tracked_) stage->setFocus(nullptr, id);
}

float PictureGesture::distanceToOther(int id, Point p) const {
  // With three fingers down this measures to the other finger with the lowest id.
  for (const auto& [other, at] : tracked_)
    if (other != id) return std::hypot(p.x - at.x, p.y - at.y);
  return 0;
}

bool PictureGesture::onTouch(const TouchEvent& e) {
  DisplayObject& pic = *picture_;
  const Point p{e.x, e.y};
  switch (e.phase) {
    case TouchPhase::Began: {
      downX_ = pic.x();
      downY_ = pic.y();
      downXScale_ = pic.xScale();
      downYScale_ = pic.yScale();
      if (!holds_) {
        holds_ = true;
        offset_ = {e.x - pic.x(), e.y - pic.y()};
        tracked_.clear();
      } else if (!pinching_ && tracked_.size() + 1 >= 2) {
        // A second finger exactly on the first gives distance 0, which `onTouch` could not divide
        // by later, so no pinch starts.
        const float d = distanceToOther(e.id, p);
        if (d > 0) {
          pinching_ = true;
          pinchDistance_ = d;
          pinchXScale_ = pic.xScale();
          pinchYScale_ = pic.yScale();
        }
      }
      if (Stage* stage = pic.stage()) stage->setFocus(&pic, e.id);
      tracked_[e.id] = p;
      break;
    }
    case TouchPhase::Moved:
      if (!holds_) break;
      if (pinching_ && tracked_.size() >= 2) {
        // The ratio is taken from the pinch's start, not from the last move: fingers 100 apart
        // that are now 150 apart give 1.5 times the starting scale.
        const float ratio = distanceToOther(e.id, p) / pinchDistance_;
        if (ratio > 0) {
          pic.setXScale(pinchXScale_ * ratio);
          pic.setYScale(pinchYScale_ * ratio);
        }
      } else if (!pinching_) {
        pic.setPosition(std::clamp(e.x - offset_.x, -kDragLimit, kDragLimit),
                        std::clamp(e.y - offset_.y, -kDragLimit, kDragLimit));
      }
      tracked_[e.id] = p;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (!holds_) break;
      tracked_.erase(e.id);
      if (Stage* stage = pic.stage()) stage->setFocus(nullptr, e.id);
      // Lifting one of several fingers ends the pinch but not the gesture, and the tap test waits
      // for the last finger.
      if (!tracked_.empty()) {
        pinching_ = false;
        break;
      }
      lastTouchEnded(p);
      clear();
      break;
  }
  return true;
}

void PictureGesture::lastTouchEnded(Point at) {
  const DisplayObject& pic = *picture_;
  const bool tap = std::abs(pic.x() - downX_) < kTapTolerance && std::abs(pic.y() - downY_) < kTapTolerance &&
                   pic.xScale() == downXScale_ && pic.yScale() == downYScale_;
  if (!tap) return;
  if (++taps_ == 1) {
    // Without a second tap in time the count returns to 0, so the next tap is a first one again.
    tapTimer_ = frame_.platform.loop.after(kDoubleTapMs, [this] { taps_ = 0; });
  } else {
    doubleTap(at);
  }
}

void PictureGesture::doubleTap(Point tap) {
  DisplayObject& pic = *picture_;
  if (pic.xScale() > 1 || pic.yScale() > 1) {
    zoom_ = moveTo(frame_, picture_, {.x = home_.x, .y = home_.y, .xScale = 1, .yScale = 1});
  } else {
    const float cx = pic.x(), cy = pic.y();
    // From scale 1 the tapped spot ends where the centre was: with the centre at 160 and a tap at
    // 200, the new centre is 40, and the spot, now 120 from it, lies at 160.
    zoom_ = moveTo(frame_, picture_,
                   {.x = cx + (cx - tap.x) * kZoomFactor,
                    .y = cy + (cy - tap.y) * kZoomFactor,
                    .xScale = kZoomFactor,
                    .yScale = kZoomFactor});
  }
  taps_ = 0;
  tapTimer_.cancel();
}

void PictureGesture::clear() {
  holds_ = false;
  tracked_.clear();
  pinching_ = false;
  pinchDistance_ = 0;
}

}  // namespace qv::app
