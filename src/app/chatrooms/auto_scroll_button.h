#pragma once
// The Auto-Scroll button over the chat room message list's lower right corner: a black rounded box with
// the expand icon and the words "Auto" and "Scroll", at alpha 0.7, hidden while the list follows
// new rows. A touch that begins on it takes the touch's focus; when that touch ends, `onTap`
// runs (the list's animated jump to its end, which hides the button again).
#include <functional>
#include <memory>

#include "platform/display/display_object.h"
#include "platform/input/touch.h"

namespace qv::app {

class Frame;

inline constexpr const char* kAutoScrollButton = "autoScrollButton";
inline constexpr const char* kExpandIcon = "assets/ic_action_expand.png";

class AutoScrollButton {
 public:
  // Builds the button into `parent`, hidden.
  AutoScrollButton(const Frame& frame, Group& parent, std::function<void()> onTap);
  ~AutoScrollButton();
  AutoScrollButton(const AutoScrollButton&) = delete;
  AutoScrollButton& operator=(const AutoScrollButton&) = delete;

  void show();
  void hide();
  bool shown() const { return group_->isVisible(); }
  // Gives up the focus of a touch that is still on the button.
  void releaseFocus();
  Group& group() const { return *group_; }

 private:
  bool onTouch(const TouchEvent& e);

  GroupPtr group_;
  std::function<void()> onTap_;
  int focusedTouch_ = -1;
};

}  // namespace qv::app
