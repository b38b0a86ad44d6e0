#include "app/frame/upload_badge.h"

#include <algorithm>
#include <cmath>

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/upload_media.h"
#include "app/frame/screens/upload_manager_params.h"
#include "platform/input/touch.h"
#include "platform/widgets/spinner.h"

namespace qv::app {

namespace {

constexpr float kSpinnerSize = 36;
constexpr float kCheckSize = 30;
constexpr float kHidden = 0.01f;
// Below this estimate of the time left, the display glides to 99 in that time and a second more.
constexpr double kGlideBelowMs = 2000;
constexpr double kGlideExtraMs = 1000;
// Otherwise it reaches the reported value in this many steps.
constexpr double kCatchUpSteps = 5;

}  // namespace

std::optional<double> planUploadBadge(double d, double p, int64_t elapsedMs) {
  p = std::clamp(p, 0.0, 100.0);
  if (d >= p) return std::nullopt;
  // The time left at the pace so far: elapsed time per displayed point, times the points still
  // missing from the report. With d 50, p 90 and 5000 ms elapsed it is 10 * 100 = 1000 ms. d must
  // not be 0.
  double r = (100 - p) * (static_cast<double>(elapsedMs) / d);
  double step;
  if (r < kGlideBelowMs) {
    r += kGlideExtraMs;
    // The 1000 ms of that example become 2000, so 10 steps of 200 ms and a step of (99 - 50) / 10
    // = 4.9.
    const double n = std::ceil(r / static_cast<double>(kUploadBadgeStepMs));
    step = (kUploadBadgeHighest - d) / n;
  } else {
    // From 1 to a reported 11 the step is 2, which takes 5 ticks or one second.
    step = (p - d) / kCatchUpSteps;
  }
  // A d above 99 with p at 100 would make the glide's step negative; 0 holds the number still
  // instead.
  return std::max(step, 0.0);
}

std::string uploadBadgeText(double displayed) {
  return std::to_string(static_cast<int>(std::floor(std::clamp(displayed, 0.0, kUploadBadgeHighest))));
}

UploadBadge::UploadBadge(Frame& frame, uint64_t serial)
    : frame_(frame), serial_(serial), startMs_(frame.platform.loop.nowMs()) {
  const LookState& look = frame.look;
  const float left = look.screen.right - kUploadBadgeRightInset;
  const float top = look.statusBarScreenTop;
  const float cx = left + kUploadBadgeWidth / 2, cy = top + kUploadBadgeHeight / 2;
  view_ = Group::make();
  view_->name = "uploadProgressBadge";

  background_ = Rect::make(left, top, kUploadBadgeWidth, kUploadBadgeHeight);
  background_->name = "globalUploadMediaBackground";
  background_->setFill(look.headerBackgroundColor);
  background_->setTouchListener([this](const TouchEvent& e) { return onTouch(e); });
  view_->insert(background_);

  SpinnerOptions o;
  o.size = kSpinnerSize;
  o.left = cx - kSpinnerSize / 2;
  o.top = cy - kSpinnerSize / 2;
  spinner_ = Spinner::make(frame.platform.loop, o);
  spinner_->name = "uploadBadgeSpinner";
  view_->insert(spinner_);
  spinner_->start();

  text_ = Text::make(uploadBadgeText(displayed_), cx, cy, look.fontStandard, 16);
  text_->name = "uploadBadgeText";
  view_->insert(text_);

  check_ = Image::make(frame.platform.directories, "assets/accept.png", BaseDir::Resources, kCheckSize,
                       kCheckSize);
  check_->name = "uploadBadgeCheckMark";
  check_->setPosition(cx, cy);
  check_->setScale(kHidden, kHidden);
  check_->setVisible(false);
  view_->insert(check_);

  frame.platform.stage.overlayLayer()->insert(view_);
}

UploadBadge::~UploadBadge() {
  view_->removeSelf();
}

const std::string& UploadBadge::text() const {
  return text_->text();
}

bool UploadBadge::onTouch(const TouchEvent& e) {
  // A tap opens the library, unless it shows already or nobody is signed in (it would show the
  // last user's uploads).
  if (e.phase == TouchPhase::Ended && frame_.session.globalUser.signedIn() &&
      frame_.platform.scenes.currentSceneName() != kUploadsManagerScene)
    sceneOpen(frame_, kUploadsManagerScene,
              UploadManagerParams{.uploadManagerMode = 0, .conversation = std::nullopt});
  return true;
}

void UploadBadge::plan(double percent) {
  if (finishing_) return;
  const int64_t elapsed = frame_.platform.loop.nowMs() - startMs_;
  auto step = planUploadBadge(displayed_, percent, elapsed);
  // Without a new step the running timer goes on with the old one.
  if (!step) return;
  step_ = *step;
  stepTimer_ = frame_.platform.loop.every(kUploadBadgeStepMs, [this](int) { advance(); });
}

void UploadBadge::advance() {
  displayed_ = std::min(displayed_ + step_, kUploadBadgeHighest);
  text_->setText(uploadBadgeText(displayed_));
}

void UploadBadge::finish() {
  if (finishing_) return;
  finishing_ = true;
  stepTimer_.cancel();
  text_->setVisible(false);
  spinner_->stop();
  spinner_->hide();
  check_->setVisible(true);
  TransitionSpec grow;
  grow.time = kUploadBadgeCheckMs;
  grow.easing = Easing::OutBounce;
  grow.xScale = grow.yScale = 1;
  grow_ = frame_.platform.transitions.to(check_, std::move(grow));
  TransitionSpec shrink;
  shrink.time = kUploadBadgeCheckMs;
  // Both animations are started now, so the delay counts from here: grow until 1000 ms, rest until
  // 2000, shrink until 3000.
  shrink.delay = 2 * kUploadBadgeCheckMs;
  shrink.easing = Easing::OutBounce;
  shrink.xScale = shrink.yScale = kHidden;
  // The reset destroys this badge, so the callback reaches the frame through its own reference and
  // uses `this` only to compare.
  Frame& frame = frame_;
  shrink.onComplete = [&frame, this] {
    if (frame.uploads.badge.get() == this) frame.uploads.badge.reset();
  };
  shrink_ = frame_.platform.transitions.to(check_, std::move(shrink));
}

}  // namespace qv::app
