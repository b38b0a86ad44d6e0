/*
 * Flips on_ when a touch begins and lets show() bring the colours, text and thumb into line with
 * it, sliding for a touch and jumping for setState. The same touch's end or cancellation reports
 * the release, matched by the id in touch_.
 */
#include "platform/widgets/switch.h"

#include "platform/display/stage.h"
#include "platform/widgets/look.h"
#include "platform/widgets/touch_follow.h"
#include "platform/widgets/tween.h"

namespace qv {

namespace {
constexpr float kThumbW = 44;
constexpr float kInset = 2;
}  // namespace

std::shared_ptr<Switch> Switch::make(EventLoop& loop, SwitchOptions options) {
  return std::shared_ptr<Switch>(new Switch(loop, std::move(options)));
}

Switch::Switch(EventLoop& loop, SwitchOptions o) : loop_(loop), opt_(std::move(o)), on_(opt_.initialOn) {
  setPosition(opt_.left, opt_.top);
  track_ = RoundedRect::make(0, 0, kWidth, kHeight, 3);
  insert(track_);
  thumb_ = RoundedRect::make(kInset, kInset, kThumbW, kHeight - 2 * kInset, 2);
  insert(thumb_);
  label_ = Text::make("", thumb_->x(), kHeight / 2, look::kFontBold, 12);
  insert(label_);
  show(false);
  setTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

float Switch::thumbX(bool on) const {
  // These are centres, as setX expects: 88 - 2 - 22 = 64 when on, 2 + 22 = 24 when off.
  return on ? kWidth - kInset - kThumbW / 2 : kInset + kThumbW / 2;
}

void Switch::show(bool animated) {
  track_->setFillColor(on_ ? rgb(170, 222, 240) : look::kControlFill);
  thumb_->setFillColor(on_ ? look::kAccent : rgb(160, 160, 160));
  label_->setText(on_ ? "ON" : "OFF");
  label_->setColor(rgb(255, 255, 255));
  float target = thumbX(on_);
  if (!animated) {
    // A slide still running would go on moving the thumb after it was placed, so it is stopped
    // first.
    slide_.cancel();
    thumb_->setX(target);
    label_->setX(target);
    return;
  }
  // Starts from the thumb's present place, so a second flip in mid-slide turns back without a
  // jump.
  slide_ = tween(loop_, thumb_->x(), target, kSlideMs, easing::outQuad, [this](float x) {
    thumb_->setX(x);
    label_->setX(x);
  });
}

void Switch::setState(bool on) {
  // Setting the present state again leaves a running slide to finish.
  if (on == on_) return;
  on_ = on;
  show(false);
}

bool Switch::onTouch(const TouchEvent& e) {
  // Holds the switch through the handlers, which may release its last owner.
  auto self = shared_from_this();
  switch (e.phase) {
    case TouchPhase::Began:
      if (busyWithAnother(*this, touch_, e.id)) return true;
      touch_ = e.id;
      if (Stage* st = stage()) st->setFocus(this, e.id);
      on_ = !on_;
      show(true);
      // The state is already turned over here, so isOn() agrees with the event inside the handler.
      if (opt_.onPress) opt_.onPress(SwitchEvent{*this, on_});
      break;
    case TouchPhase::Moved:
      if (e.id != touch_) return false;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (e.id != touch_) return false;
      // Cleared before the handler runs, so the switch no longer counts this touch as its own by
      // then.
      touch_ = -1;
      if (opt_.onRelease) opt_.onRelease(SwitchEvent{*this, on_});
      break;
  }
  return true;
}

}  // namespace qv
