/*
 * Keeps the scroll extent at the larger of a set minimum and the bottom of the content, measured
 * again on each height query, and lets a child hand over its touch.
 */
#include "platform/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace qv {

std::shared_ptr<ScrollView> ScrollView::make(EventLoop& loop, ScrollViewOptions options) {
  return std::shared_ptr<ScrollView>(new ScrollView(loop, options));
}

ScrollView::ScrollView(EventLoop& loop, const ScrollViewOptions& o)
    : ScrollArea(loop, o), minHeight_(std::max(0.f, o.scrollHeight)) {
  refreshExtent();
}

void ScrollView::refreshExtent() {
  float h = minHeight_;
  if (content().numChildren() > 0) h = std::max(h, content().localBounds().yMax);
  if (h != contentExtent()) setContentExtent(h);
}

float ScrollView::contentHeight() {
  refreshExtent();
  return contentExtent();
}

void ScrollView::setScrollHeight(float h) {
  minHeight_ = std::max(0.f, h);
  refreshExtent();
}

void ScrollView::takeFocus(const TouchEvent& e) {
  adoptTouch(e);
}

bool ScrollView::takeFocusAfter(const TouchEvent& e, float distance) {
  // The test is strict: with a distance of 10 and a start at 100, the child keeps the touch at 110
  // and loses it past that.
  if (e.phase != TouchPhase::Moved || std::fabs(e.y - e.yStart) <= distance) return false;
  takeFocus(e);
  return activeTouch() == e.id;
}

}  // namespace qv
