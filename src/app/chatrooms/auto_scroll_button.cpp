/*
 * Draws the button once, hidden, and afterwards only switches its visibility. A touch that begins
 * takes the stage focus and leaves its id in focusedTouch_, where -1 means none. The end or
 * cancelling of a touch gives the focus back, and only an end goes on to the tap callback.
 */
#include "app/chatrooms/auto_scroll_button.h"

#include "app/frame/frame.h"
#include "platform/display/stage.h"
#include "platform/input/touch.h"

namespace qv::app {

namespace {
constexpr float kWidth = 60, kHeight = 75, kRadius = 9, kIconSize = 50, kIconRise = 6;
constexpr float kLabelSize = 16, kFirstLabelY = 52, kLabelGap = 15;
}  // namespace

AutoScrollButton::AutoScrollButton(const Frame& frame, Group& parent, std::function<void()> onTap)
    : group_(Group::make()), onTap_(std::move(onTap)) {
  group_->name = kAutoScrollButton;
  auto box = RoundedRect::make(0, 0, kWidth, kHeight, kRadius);
  box->setFillColor(rgb(0, 0, 0));
  group_->insert(box);
  auto icon = Image::make(frame.platform.directories, kExpandIcon, BaseDir::Resources, kIconSize, kIconSize);
  icon->setReferencePoint(Anchor::TopLeft);
  // Centred across the box, (60 - 50) / 2 = 5 from its left; the top at -6 rises above the box.
  icon->setPosition((kWidth - kIconSize) / 2, -kIconRise);
  group_->insert(icon);
  float y = kFirstLabelY;
  for (const char* word : {"Auto", "Scroll"}) {
    auto label = Text::make(word, kWidth / 2, y, frame.look.fontStandard, kLabelSize);
    label->setColor(rgb(255, 255, 255));
    group_->insert(label);
    y += kLabelGap;
  }
  group_->setPosition(frame.look.screen.right - 65, frame.look.screen.bottom - 125);
  group_->setAlpha(0.7f);
  group_->setVisible(false);
  group_->setTouchListener([this](const TouchEvent& e) { return onTouch(e); });
  parent.insert(group_);
}

AutoScrollButton::~AutoScrollButton() {
  releaseFocus();
  // The listener captures this, so it is cleared in case the group outlives the button.
  group_->setTouchListener(nullptr);
  group_->removeSelf();
}

void AutoScrollButton::show() {
  group_->setVisible(true);
}

void AutoScrollButton::hide() {
  group_->setVisible(false);
}

void AutoScrollButton::releaseFocus() {
  if (focusedTouch_ < 0) return;
  // Another object may have taken this touch's focus since; it then keeps it.
  if (Stage* stage = group_->stage(); stage && stage->focus(focusedTouch_) == group_.get())
    stage->setFocus(nullptr, focusedTouch_);
  focusedTouch_ = -1;
}

bool AutoScrollButton::onTouch(const TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      if (Stage* stage = group_->stage()) {
        stage->setFocus(group_.get(), e.id);
        focusedTouch_ = e.id;
      }
      return true;
    case TouchPhase::Moved:
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      // Comes before the callback, which may then call releaseFocus again without effect.
      releaseFocus();
      if (e.phase == TouchPhase::Ended && onTap_) onTap_();
      return true;
  }
  return false;
}

}  // namespace qv::app
