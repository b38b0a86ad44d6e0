/*
 * Builds a touch-blocking layer, a dark rounded box and a spinner, stacked in that order and
 * centred in the given area. The spinner is already turning when make() returns.
 */
#include "platform/native/activity_indicator.h"

#include "platform/widgets/look.h"

namespace qv {

namespace {
constexpr float kBox = 76;
constexpr float kSpinner = 44;
}  // namespace

std::shared_ptr<ActivityIndicator> ActivityIndicator::make(EventLoop& loop, Bounds area) {
  return std::shared_ptr<ActivityIndicator>(new ActivityIndicator(loop, area));
}

ActivityIndicator::ActivityIndicator(EventLoop& loop, Bounds area) {
  name = "activityIndicator";
  auto blocker = Rect::make(area.xMin, area.yMin, area.width(), area.height());
  blocker->setFill(Paint::none());
  blocker->setTouchListener([](const TouchEvent&) { return true; });
  insert(blocker);
  // Both squares share this centre: in a 320 by 480 area at the origin it is (160, 240), putting
  // the box at (122, 202) and the spinner at (138, 218).
  float cx = area.xMin + area.width() / 2, cy = area.yMin + area.height() / 2;
  auto box = RoundedRect::make(cx - kBox / 2, cy - kBox / 2, kBox, kBox, 6);
  box->setFillColor(rgb(20, 20, 20, 210));
  insert(box);
  spinner_ =
      Spinner::make(loop, SpinnerOptions{cx - kSpinner / 2, cy - kSpinner / 2, kSpinner, look::kAccent});
  insert(spinner_);
  spinner_->start();
}

}  // namespace qv
