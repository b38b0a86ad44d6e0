#include "app/people/user_filter_panel.h"

#include <algorithm>

#include "app/frame/app_transition.h"
#include "app/frame/frame.h"
#include "app/frame/text_button.h"
#include "app/frame/touch_blocker.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scroll_view.h"

namespace qv::app {

namespace {

constexpr float kSideInset = 25;
constexpr float kTopGap = 10;
constexpr float kBottomGap = 10;
constexpr float kPadding = 10;
constexpr float kButtonHeight = 40;

}  // namespace

UserFilterPanel::UserFilterPanel(Frame& frame, Group& parent, const FilterControlSettings& initial,
                                 std::function<void()> onApply)
    : frame_(frame), onApply_(std::move(onApply)) {
  const ScreenFrame& s = frame.look.screen;
  const float top = frame.look.contentTop;
  layer_ = Group::make();
  layer_->name = kFilterPanelName;
  layer_->setAlpha(0);
  parent.insert(layer_);

  blocker_ = touchBlocker(s.left, top, s.right - s.left, s.bottom - top, [this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended && shown_) hide();
    return true;
  });
  blocker_->name = kFilterPanelBlocker;
  layer_->insert(blocker_);

  const float boxLeft = s.left + kSideInset;
  const float boxWidth = s.right - s.left - 2 * kSideInset;
  const float boxTop = top + kTopGap;
  const float maxHeight = s.bottom - kBottomGap - boxTop;

  // The contents, in the scrolled group's coordinates.
  auto content = Group::make();
  auto title = Text::make("User List Filters", 0, 0, frame.look.fontBold, 18);
  title->setColor(rgb(255, 255, 255));
  frame.look.textPlacement.setPosition(*title, boxWidth / 2, kPadding, Anchor::TopCenter);
  content->insert(title);
  controls_ = std::make_unique<FilterControls>(frame, *content, kPadding, kPadding + 30,
                                               boxWidth - 2 * kPadding, rgb(255, 255, 255), initial);
  const float buttonsTop = controls_->bottom() + 15;
  auto button = [&](const char* label, const char* name, float left, std::function<void()> action) {
    auto b = textButton(
        frame, label,
        {.left = left, .top = buttonsTop, .width = boxWidth / 2, .height = kButtonHeight, .fontSize = 18},
        std::move(action));
    b->name = name;
    content->insert(b);
  };
  button("Cancel", kFilterParametersCancelButton, 0, [this] { hide(); });
  button("Apply", kFilterParametersApplyButton, boxWidth / 2, [this] {
    if (onApply_) onApply_();
  });
  const float contentHeight = buttonsTop + kButtonHeight + kPadding;
  const float boxHeight = std::min(maxHeight, contentHeight);

  auto box = RoundedRect::make(boxLeft, boxTop, boxWidth, boxHeight, 15);
  box->name = kFilterPanelBox;
  box->setFillColor(rgb(50, 50, 50, 230));  // alpha 0.9
  box->setTouchListener(globalPreventBleed);
  layer_->insert(box);

  ScrollViewOptions o;
  o.left = boxLeft;
  o.top = boxTop;
  o.width = boxWidth;
  o.height = boxHeight;
  o.hideBackground = true;
  o.hideScrollBar = true;
  scroll_ = ScrollView::make(frame.platform.loop, o);
  layer_->insert(scroll_);
  scroll_->insertContent(content);

  // Takes every touch while the panel fades out.
  focus_ = touchBlocker(s.left, s.top, s.right - s.left, s.bottom - s.top);
  focus_->setHitTestable(false);
  layer_->insert(focus_);
}

UserFilterPanel::~UserFilterPanel() {
  // The fade's completion captures this object, so its handle is dropped before the object goes.
  fade_ = {};
  layer_->removeSelf();
}

void UserFilterPanel::show() {
  // A call during the fade-out passes this test and brings the panel back; one while it is open or
  // opening does nothing.
  if (shown_ && !hiding_) return;
  shown_ = true;
  hiding_ = false;
  focus_->setHitTestable(false);
  fade_ = moveTo(frame_, layer_, {.alpha = 1});
}

void UserFilterPanel::hide() {
  // toggle calls hide even while the panel is fading out, since shown_ is still true then, and
  // this test makes that call do nothing.
  if (!shown_ || hiding_) return;
  hiding_ = true;
  focus_->setHitTestable(true);
  fade_ = moveTo(frame_, layer_, {.alpha = 0, .onComplete = [this] {
                                    hiding_ = false;
                                    shown_ = false;
                                    focus_->setHitTestable(false);
                                  }});
}

}  // namespace qv::app
