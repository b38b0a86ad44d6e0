#pragma once
// The padding rule every scrolling list (table view or scroll view) follows: a blank bottom
// padding of half its visible height, so its last rows can be scrolled up into the middle of
// the view. A list read from top to bottom is put back at its start after each fill.
#include "platform/widgets/scroll_area.h"

namespace qv::app {

// The bottom padding of a list `visibleHeight` high.
inline float halfHeightPadding(float visibleHeight) { return visibleHeight / 2; }

// Sets the options' bottom padding from their height; call before making the list.
inline void withHalfHeightPadding(ScrollAreaOptions& options) {
  options.bottomPadding = halfHeightPadding(options.height);
}

// After a top-to-bottom list (room list, user grid, upload grid, a profile's uploads) has been
// filled or refilled: at its start at once, without animation, its first row at the top.
inline void showListStart(ScrollArea& list) { list.setContentOffset(0); }

}  // namespace qv::app
