/*
 * Builds a three-quarter arc once and turns it by setting its group's rotation from the loop's
 * clock on every frame. The frame handle doubles as the running flag: start() does nothing while
 * it is set.
 */
#include "platform/widgets/spinner.h"

#include <algorithm>
#include <cmath>

namespace qv {

std::shared_ptr<Spinner> Spinner::make(EventLoop& loop, SpinnerOptions options) {
  return std::shared_ptr<Spinner>(new Spinner(loop, options));
}

Spinner::Spinner(EventLoop& loop, const SpinnerOptions& o)
    : loop_(loop), size_(std::max(4.f, o.size)), turnMs_(std::max<int64_t>(1, o.turnMs)) {
  setPosition(o.left, o.top);
  // The arc turns about the group's origin, which sits at the spinner's centre.
  arc_ = Group::make();
  arc_->setPosition(size_ / 2, size_ / 2);
  float stroke = std::max(2.f, size_ / 10);
  // Half the stroke lies outside the radius: for size 36 the stroke is 3.6 and r is 16.2, so the
  // outer edge reaches exactly 18.
  float r = size_ / 2 - stroke / 2;
  std::vector<Point> pts;
  constexpr int kSteps = 36;
  constexpr float kPi = 3.14159265f;
  for (int i = 0; i <= kSteps * 3 / 4; ++i) {
    float a = static_cast<float>(i) * 2 * kPi / kSteps;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  auto line = Line::make(pts);
  line->setColor(o.color);
  line->setStrokeWidth(stroke);
  arc_->insert(line);
  insert(arc_);
}

void Spinner::start() {
  if (frames_) return;
  // Backdates the start so that the arc goes on from where it stopped: at 90 degrees with a 1000
  // ms turn, it counts as begun 250 ms ago.
  started_ = loop_.nowMs() - static_cast<int64_t>(arc_->rotation() / 360.f * static_cast<float>(turnMs_));
  frames_ = loop_.onFrame([this](int64_t now) {
    arc_->setRotation(static_cast<float>((now - started_) % turnMs_) * 360.f / static_cast<float>(turnMs_));
  });
}

void Spinner::stop() {
  frames_.cancel();
}

float Spinner::angle() const {
  return arc_->rotation();
}

}  // namespace qv
