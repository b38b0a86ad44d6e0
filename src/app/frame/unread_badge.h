#pragma once
// The unread badge: the red count of unread private messages that the main screen, the chat room
// list, the inbox and the conversation show over their inbox or back buttons.
//
// `makeUnreadBadge` draws the look alone (a screen that counts differently, an inbox row, places
// it itself); `UnreadBadge` is the refresh the headers share: it waits for a complete launch,
// counts with getUnreadCount and draws the badge only when there is something unread.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/display/display_object.h"
#include "platform/loop/handle.h"

namespace qv::app {

class Frame;

// The badge's look: a box 17 high with corner radius 1, filled 255,0,0, as wide as the number
// plus 4 but at least 20, with the number in fontBold 15 centred on it (0.7 to the right while the
// box has its minimum width). The group's origin is the box's top-left corner.
struct UnreadBadgeLook {
  GroupPtr group;
  std::shared_ptr<RoundedRect> box;
  std::shared_ptr<Text> number;
};
UnreadBadgeLook makeUnreadBadge(Frame& frame, int64_t count);

inline constexpr float kUnreadBadgeHeight = 17;
inline constexpr float kUnreadBadgeMinWidth = 20;
// Retry interval of a refresh that comes before the launch has completed.
inline constexpr int64_t kUnreadBadgeRetryMs = 100;

class UnreadBadge {
 public:
  struct Options {
    // The badge's top-right corner, in the coordinates of the parent group.
    float right = 0, top = 0;
    // When set, a refresh draws nothing while this gives false. The chat room list passes "this
    // screen is current", where a screen counts as current from its will-enter until its exit.
    std::function<bool()> drawOnlyWhile;
  };

  // Draws into `parent`, which must outlive the badge (the screen's content group).
  UnreadBadge(Frame& frame, Group& parent, Options options);
  // The main screen's and the room list's badge: its top-right corner 2 left of the screen's right
  // edge and 2 below the status bar, over the inbox button.
  UnreadBadge(Frame& frame, Group& parent);
  ~UnreadBadge();
  UnreadBadge(const UnreadBadge&) = delete;
  UnreadBadge& operator=(const UnreadBadge&) = delete;

  // With 1: redraw the badge from the unread count (after the launch has completed: until then it
  // tries again every 100 ms). With anything else: remove it. Each call replaces a waiting retry.
  void unreadBadge(int show);

  // The number a redraw shows in place of getUnreadCount (the conversation leaves out its partner).
  void setCount(std::function<int64_t()> count) { count_ = std::move(count); }

  // The badge shown, or null.
  const UnreadBadgeLook* shown() const { return look_.group ? &look_ : nullptr; }

 private:
  void remove();
  void redraw();

  Frame& frame_;
  Group& parent_;
  Options options_;
  std::function<int64_t()> count_;
  UnreadBadgeLook look_;
  Handle retry_;
};

}  // namespace qv::app
