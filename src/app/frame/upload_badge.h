#pragma once
// The upload progress badge: a small square in the header row, above every screen (the frame's
// overlay layer), with a turning spinner and the percentage shown, which glides towards the
// reported progress and never shows 100; when the upload ends a check mark grows, rests and
// shrinks, and the badge goes. A tap opens the uploads library. One badge at a time: the frame
// keeps it (UploadState::badge), and each badge owns its step timer and its animations, so a
// replaced badge never touches its successor.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display_object.h"
#include "platform/loop/handle.h"

namespace qv {
class Spinner;
}

namespace qv::app {

class Frame;

// The badge's place: 42 by 40, its left edge 84 from the screen's right edge.
inline constexpr float kUploadBadgeWidth = 42;
inline constexpr float kUploadBadgeHeight = 40;
inline constexpr float kUploadBadgeRightInset = 84;
// The step timer's period and the check mark's grow, rest and shrink.
inline constexpr int64_t kUploadBadgeStepMs = 200;
inline constexpr int64_t kUploadBadgeCheckMs = 1000;
// The highest value the badge shows before the reply.
inline constexpr double kUploadBadgeHighest = 99;

// The step a reported percentage `percent` gives the displayed value `displayed`, `elapsedMs`
// after the badge was shown; nothing when it changes nothing (the percentage is not above the
// displayed value). A step is never negative.
std::optional<double> planUploadBadge(double displayed, double percent, int64_t elapsedMs);
// The text of a displayed value: its whole part, at most "99".
std::string uploadBadgeText(double displayed);

class UploadBadge {
 public:
  // showUploadBadge: builds the badge into the overlay layer, at "1", its spinner turning.
  // `serial` tells this badge from the ones before and after it.
  UploadBadge(Frame& frame, uint64_t serial);
  // Takes the badge off the stage; its timer and animations stop.
  ~UploadBadge();
  UploadBadge(const UploadBadge&) = delete;
  UploadBadge& operator=(const UploadBadge&) = delete;

  // A progress event of `percent` (0 to 100): re-plans the glide.
  void plan(double percent);
  // advanceUploadBadge: one step of the glide.
  void advance();
  // finishUploadBadge: the check mark grows, rests and shrinks, then the frame drops the badge
  // (when it is still the frame's badge).
  void finish();

  uint64_t serial() const { return serial_; }
  double displayed() const { return displayed_; }
  double step() const { return step_; }
  bool finishing() const { return finishing_; }
  const std::string& text() const;
  const GroupPtr& view() const { return view_; }
  const std::shared_ptr<Image>& checkMark() const { return check_; }

 private:
  bool onTouch(const TouchEvent& e);

  Frame& frame_;
  uint64_t serial_;
  GroupPtr view_;
  std::shared_ptr<Rect> background_;
  std::shared_ptr<Spinner> spinner_;
  std::shared_ptr<Text> text_;
  std::shared_ptr<Image> check_;
  double displayed_ = 1, step_ = 0;
  int64_t startMs_ = 0;
  bool finishing_ = false;
  Handle stepTimer_, grow_, shrink_;
};

}  // namespace qv::app
