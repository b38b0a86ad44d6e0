#include "platform/widgets/segmented_control.h"

#include <algorithm>

#include "platform/input/touch.h"
#include "platform/widgets/look.h"

namespace qv {

std::shared_ptr<SegmentedControl> SegmentedControl::make(SegmentedControlOptions options) {
  return std::shared_ptr<SegmentedControl>(new SegmentedControl(std::move(options)));
}

SegmentedControl::SegmentedControl(SegmentedControlOptions o)
    : width_(std::max(1.f, o.width)),
      height_(std::max(1.f, o.height)),
      labels_(std::move(o.segments)),
      selected_(o.defaultSegment >= 0 && o.defaultSegment < static_cast<int>(labels_.size())
                    ? o.defaultSegment
                    : 0),
      onPress_(std::move(o.onPress)) {
  setPosition(o.left, o.top);
  auto frame = RoundedRect::make(0, 0, width_, height_, 3);
  frame->setFill(Paint::solid(look::kControlFill));
  frame->setStroke(Paint::solid(look::kControlEdge), 1);
  insert(frame);
  size_t n = labels_.size();
  float segW = n ? width_ / static_cast<float>(n) : width_;
  for (size_t i = 0; i < n; ++i) {
    float x = segW * static_cast<float>(i);
    auto box = Rect::make(x + 1, 1, segW - 2, height_ - 2);
    int index = static_cast<int>(i);
    box->setTouchListener([this, index](const TouchEvent& e) {
      if (e.phase != TouchPhase::Began) {
        // The rest of a touch that began on a segment stops here; others pass.
        if (e.id != touch_) return false;
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) touch_ = -1;
        return true;
      }
      auto self = shared_from_this();
      touch_ = e.id;
      selected_ = index;
      show();
      auto fn = onPress_;
      if (fn) fn(SegmentEvent{*this, index, labels_[static_cast<size_t>(index)]});
      return true;
    });
    insert(box);
    boxes_.push_back(box);
    if (i > 0) {
      auto divider = Rect::make(x, 4, 1, height_ - 8);
      divider->setFillColor(look::kControlEdge);
      insert(divider);
    }
    auto text = Text::make(labels_[i], x + segW / 2, height_ / 2, o.labelFont, o.labelSize);
    insert(text);
    texts_.push_back(text);
  }
  show();
}

std::string SegmentedControl::selectedLabel() const {
  // With no segments selected_ is still 0, so the empty case must be caught before indexing.
  return labels_.empty() ? std::string() : labels_[static_cast<size_t>(selected_)];
}

void SegmentedControl::setActiveSegment(int index) {
  if (index < 0 || index >= segmentCount()) return;
  selected_ = index;
  show();
}

void SegmentedControl::show() {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    bool on = static_cast<int>(i) == selected_;
    boxes_[i]->setFill(on ? Paint::solid(look::kAccent) : Paint::none());
    texts_[i]->setColor(on ? rgb(255, 255, 255) : look::kDarkText);
  }
}

}  // namespace qv
