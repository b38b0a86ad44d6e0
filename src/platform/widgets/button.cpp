/*
 * Builds a box with a label at its middle and lets one touch at a time drive it. The touch's id
 * stays in touch_ from Began until Ended or Cancelled, and in between Moved only switches the
 * colours as the finger leaves or returns. onRelease runs only when the touch ends inside the
 * bounds; a cancelled touch just restores the resting look.
 */
#include "platform/widgets/button.h"

#include "platform/display/stage.h"
#include "platform/widgets/touch_follow.h"

namespace qv {

std::shared_ptr<Button> Button::make(ButtonOptions options) {
  return std::shared_ptr<Button>(new Button(std::move(options)));
}

Button::Button(ButtonOptions o) : opt_(std::move(o)) {
  w_ = opt_.width;
  h_ = opt_.height;
  setPosition(opt_.left, opt_.top);
  box_ = RoundedRect::make(0, 0, w_, h_, opt_.cornerRadius);
  if (opt_.strokeWidth > 0) box_->setStroke(Paint::solid(opt_.strokeColor), opt_.strokeWidth);
  insert(box_);
  label_ = Text::make(opt_.label, w_ / 2, h_ / 2, opt_.font, opt_.fontSize);
  insert(label_);
  // Paints the resting colours, so box_ and label_ must both exist by now.
  setPressed(false);
  setTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

void Button::setPressed(bool p) {
  pressed_ = p;
  box_->setFill(p ? opt_.pressedFill : opt_.fill);
  label_->setColor(p ? opt_.pressedLabelColor : opt_.labelColor);
}

bool Button::onTouch(const TouchEvent& e) {
  auto self = shared_from_this();  // a callback may drop the last other reference
  if (e.phase != TouchPhase::Began && e.id != touch_) return false;  // not a touch that began here
  bool inside = contentBounds().contains({e.x, e.y});
  switch (e.phase) {
    case TouchPhase::Began:
      if (busyWithAnother(*this, touch_, e.id)) return true;
      touch_ = e.id;
      if (Stage* st = stage()) st->setFocus(this, e.id);
      setPressed(true);
      if (opt_.onPress) opt_.onPress(*this);
      break;
    case TouchPhase::Moved:
      setPressed(inside);
      break;
    case TouchPhase::Ended:
      // Cleared before the callback, so onRelease finds the button at rest and no longer following
      // a touch.
      touch_ = -1;
      setPressed(false);
      if (inside && opt_.onRelease) opt_.onRelease(*this);
      break;
    case TouchPhase::Cancelled:
      touch_ = -1;
      setPressed(false);
      break;
  }
  return true;
}

}  // namespace qv
