/*
 * Turns touches into scrolling and shows the result as the content's y and the bar's place. track_
 * holds the one finger being followed; its moves reach motion_ only once they count as a scroll,
 * and motion_ reports each new position back through applyOffset(). Limits depend on the content's
 * extent, so refreshExtent() runs before a touch or a programmed move uses them. The hooks let a
 * derived widget tell taps from scrolls, and may themselves end the touch.
 */
#include "platform/widgets/scroll_area.h"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.h"
#include "platform/widgets/look.h"
#include "platform/widgets/touch_follow.h"

namespace qv {

namespace {
constexpr float kBarWidth = 3;
constexpr float kBarMinHeight = 20;
constexpr int64_t kBarHideMs = 400;
}  // namespace

ScrollArea::ScrollArea(EventLoop& loop, const ScrollAreaOptions& o)
    : loop_(loop),
      viewW_(std::max(0.f, o.width)),
      viewH_(std::max(0.f, o.height)),
      padding_(std::max(0.f, o.bottomPadding)),
      hideBar_(o.hideScrollBar),
      motion_(
          loop, [this](float y) { applyOffset(y); }, ScrollMotion::Options{o.bounce, 0}) {
  setPosition(o.left, o.top);
  setClip(Bounds{0, 0, viewW_, viewH_});
  background_ = Rect::make(0, 0, viewW_, viewH_);
  background_->setFill(o.hideBackground ? Paint::none() : Paint::solid(o.backgroundColor));
  insert(background_);
  content_ = Group::make();
  insert(content_);
  bar_ = RoundedRect::make(viewW_ - kBarWidth - 2, 0, kBarWidth, kBarMinHeight, kBarWidth / 2);
  bar_->setFillColor(look::kScrollBar);
  bar_->setVisible(false);
  insert(bar_);
  // The bar stays up through a drag and the coasting after it, then hides 400 ms after rest;
  // showBar() cancels a pending hide.
  motion_.setOnRest([this] {
    if (!bar_->isVisible()) return;
    barHide_ = loop_.after(kBarHideMs, [this] { bar_->setVisible(false); });
  });
  setTouchListener([this](const TouchEvent& e) { return onTouch(e); });
  updateLimits();
}

ScrollArea::~ScrollArea() = default;

float ScrollArea::scrollHeight() const {
  return extent_ + padding_;
}

// A view of 480 with content of 1000 and padding of 20 gives -540.
float ScrollArea::endOffset() const {
  return std::min(0.f, viewH_ - scrollHeight());
}

// Shorter content can pull a resting offset back inside the limits, which calls offsetChanged()
// from here.
void ScrollArea::setContentExtent(float h) {
  extent_ = std::max(0.f, h);
  updateLimits();
}

void ScrollArea::updateLimits() {
  motion_.setLimits(endOffset(), 0);
}

void ScrollArea::setContentOffset(float y) {
  refreshExtent();
  motion_.jumpTo(y);
}

void ScrollArea::setContentOffset(float y, int64_t ms, std::function<void()> onComplete) {
  refreshExtent();
  motion_.animateTo(y, ms, std::move(onComplete));
}

void ScrollArea::applyOffset(float y) {
  content_->setY(y);
  if (bar_->isVisible()) updateBar();
  offsetChanged();
}

void ScrollArea::showBar() {
  if (hideBar_ || scrollHeight() <= viewH_) return;
  barHide_.cancel();
  bar_->setVisible(true);
  updateBar();
}

// The bar's height is the visible share of the view's height: a view of 480 over 960 gives 240,
// and at offset -240 the bar's y is 0.5 * 240 + 120 = 240.
void ScrollArea::updateBar() {
  float total = std::max(scrollHeight(), viewH_);
  float h = std::max(kBarMinHeight, viewH_ * viewH_ / total);
  float range = std::max(1.f, total - viewH_);
  float frac = std::clamp(-contentOffset() / range, 0.f, 1.f);
  bar_->setHeight(h);
  bar_->setY(frac * (viewH_ - h) + h / 2);
}

// The touch skips the threshold and gets neither touchBegan() nor scrollStarted(). Nothing happens
// while another touch is followed or without a stage.
void ScrollArea::adoptTouch(const TouchEvent& e) {
  if (track_.id != -1) return;
  Stage* st = stage();
  if (!st) return;
  refreshExtent();
  track_ = Track{e.id, e.yStart, true, motion_.grab()};
  st->setFocus(this, e.id);
  motion_.beginDrag(e.y);
  showBar();
}

void ScrollArea::abandonTouch() {
  Track t = track_;
  // Reset first, so whatever the release or the hook calls sees no active touch.
  track_ = Track{};
  motion_.release();
  touchAbandoned(t.scrolling);
}

bool ScrollArea::onTouch(const TouchEvent& e) {
  auto self = shared_from_this();  // a hook may drop the last other reference
  Stage* st = stage();
  switch (e.phase) {
    case TouchPhase::Began: {
      if (busyWithAnother(*this, track_.id, e.id)) return true;  // one finger at a time
      if (track_.id != -1) abandonTouch();
      refreshExtent();
      track_ = Track{e.id, e.y, false, motion_.grab()};
      if (st) st->setFocus(this, e.id);
      touchBegan(e, track_.caught);
      return true;
    }
    case TouchPhase::Moved: {
      if (e.id != track_.id) return false;
      if (st && st->focus(e.id) != this) st->setFocus(this, e.id);
      touchMoved(e);
      if (e.id != track_.id) return true;  // a hook ended the touch
      if (!track_.scrolling && std::fabs(e.y - track_.yStart) > kScrollThreshold) {
        track_.scrolling = true;
        // The drag is anchored at the finger's present y, not at yStart, so the content does not
        // leap by the threshold distance.
        motion_.beginDrag(e.y);
        showBar();
        scrollStarted(e);
      }
      if (track_.scrolling) motion_.dragTo(e.y);
      return true;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
      if (e.id != track_.id) return false;
      Track t = track_;
      track_ = Track{};
      // Needed after a plain tap too: the touch may have caught the content past an end, and this
      // sends it back.
      motion_.release();
      touchEnded(e, t.scrolling);
      return true;
    }
  }
  return false;
}

}  // namespace qv
