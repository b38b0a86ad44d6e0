#pragma once
// The vertical scroll view: a clipped area whose content group the finger drags, flicks and
// bounces, with the content offset read and set at once or over a time.
//
// The content's height is what its objects cover (from its top at 0), or the height asked for
// when that is more; the bottom padding is added below. A child that handles its own touches
// can hand a touch to the scroll view (takeFocus), which scrolls with it from then on; the child
// hears no further phase of that touch.
#include <memory>

#include "platform/widgets/scroll_area.h"

namespace qv {

struct ScrollViewOptions : ScrollAreaOptions {
  float scrollHeight = 0;  // the content is at least this tall
};

class ScrollView : public ScrollArea {
 public:
  static std::shared_ptr<ScrollView> make(EventLoop& loop, ScrollViewOptions options);

  // The scrolled group: objects go in it, with (0, 0) at the content's top-left corner.
  Group& content() const { return ScrollArea::content(); }
  void insertContent(ObjectPtr obj) { content().insert(std::move(obj)); }
  // The content's height (without the padding), measured now.
  float contentHeight();
  void setScrollHeight(float h);

  // Takes over the touch of `e` (a child's touch): it is a scroll from now on.
  void takeFocus(const TouchEvent& e);
  // Takes it over once the finger has moved more than `distance` points vertically from where
  // it began; true when it did.
  bool takeFocusAfter(const TouchEvent& e, float distance);

 protected:
  ScrollView(EventLoop& loop, const ScrollViewOptions& options);
  void refreshExtent() override;

 private:
  float minHeight_;
};

}  // namespace qv
