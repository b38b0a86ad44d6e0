/*
 * Turns a finger's x into a whole value and draws that value as a thumb, a halo and a filled part
 * of the track. Touches and setValue both store value_ and call show(), which derives the
 * positions from it; only touches reach the listener. touch_ holds the id of the finger in charge,
 * or -1.
 */
#include "platform/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.h"
#include "platform/widgets/look.h"
#include "platform/widgets/touch_follow.h"

namespace qv {

std::shared_ptr<Slider> Slider::make(SliderOptions options) {
  return std::shared_ptr<Slider>(new Slider(std::move(options)));
}

// The minimum width of 21 leaves the thumb at least one point of travel, so valueAt never divides
// by zero.
Slider::Slider(SliderOptions o)
    : width_(std::max(2 * kThumbRadius + 1, o.width)),
      value_(std::clamp(o.value, 0, 100)),
      listener_(std::move(o.listener)) {
  setPosition(o.left, o.top);
  // A clear box makes the whole height touchable.
  auto hit = Rect::make(0, 0, width_, kHeight);
  hit->setFill(Paint::none());
  insert(hit);
  track_ = Rect::make(kThumbRadius, kHeight / 2 - 1, width_ - 2 * kThumbRadius, 2);
  track_->setFillColor(look::kTrack);
  insert(track_);
  fill_ = Rect::make(kThumbRadius, kHeight / 2 - 1.5f, 1, 3);
  fill_->setFillColor(look::kAccent);
  insert(fill_);
  halo_ = Circle::make(0, kHeight / 2, kThumbRadius + 6);
  halo_->setFillColor(rgb(51, 181, 229, 70));
  halo_->setVisible(false);
  insert(halo_);
  thumb_ = Circle::make(0, kHeight / 2, kThumbRadius);
  thumb_->setFillColor(look::kAccent);
  insert(thumb_);
  show();
  setTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

float Slider::thumbXFor(int v) const {
  // The thumb's centre stays a radius away from both ends: at width 200, value 25 gives 10 + 180 *
  // 0.25 = 55.
  return kThumbRadius + (width_ - 2 * kThumbRadius) * static_cast<float>(std::clamp(v, 0, 100)) / 100.f;
}

void Slider::setValue(int v) {
  value_ = std::clamp(v, 0, 100);
  show();
}

void Slider::show() {
  float x = thumbXFor(value_);
  thumb_->setX(x);
  halo_->setX(x);
  float w = std::max(0.f, x - kThumbRadius);
  fill_->setWidth(w);
  // The x set here is the bar's centre, so half the width is added to keep its left end at the
  // track's start.
  fill_->setX(kThumbRadius + w / 2);
  fill_->setVisible(w > 0);
}

int Slider::valueAt(float stageX) const {
  float local = contentToLocal({stageX, 0}).x;
  float t = (local - kThumbRadius) / (width_ - 2 * kThumbRadius);
  // At width 200, a local x of 56 gives 46 / 180 = 0.256 and so 26; a finger beyond either end
  // gives 0 or 100.
  return static_cast<int>(std::lround(std::clamp(t, 0.f, 1.f) * 100));
}

bool Slider::onTouch(const TouchEvent& e) {
  auto self = shared_from_this();
  if (e.phase == TouchPhase::Began) {
    // Another finger's touch is consumed here without moving the thumb.
    if (busyWithAnother(*this, touch_, e.id)) return true;
    touch_ = e.id;
    if (Stage* st = stage()) st->setFocus(this, e.id);
    halo_->setVisible(true);
  } else if (e.id != touch_) {
    return false;  // not a touch that began here
  }
  value_ = valueAt(e.x);
  show();
  // Listeners are told of a cancelled touch as an ordinary end.
  TouchPhase phase = e.phase == TouchPhase::Cancelled ? TouchPhase::Ended : e.phase;
  if (phase == TouchPhase::Ended) {
    touch_ = -1;
    halo_->setVisible(false);
  }
  auto fn = listener_;
  if (fn) fn(SliderEvent{*this, phase, value_});
  return true;
}

}  // namespace qv
