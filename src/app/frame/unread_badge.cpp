#include "app/frame/unread_badge.h"

#include <utility>

#include "app/frame/frame.h"
#include "app/frame/local_store.h"

namespace qv::app {

namespace {

constexpr float kNumberSize = 15;
constexpr float kNumberPadding = 4;
constexpr float kMinWidthNudge = 0.7f;  // the number's shift to the right in a box of minimum width
constexpr float kCornerRadius = 1;
constexpr float kEdgeInset = 2;  // from the screen's right edge and below the status bar

}  // namespace

UnreadBadgeLook makeUnreadBadge(Frame& frame, int64_t count) {
  UnreadBadgeLook look;
  look.group = Group::make();
  look.group->name = "unreadBadge";
  look.number = Text::make(std::to_string(count), 0, 0, frame.look.fontBold, kNumberSize);
  look.number->name = "unreadBadgeNumber";
  float numberWidth = look.number->width();
  bool minimum = numberWidth + kNumberPadding <= kUnreadBadgeMinWidth;
  float width = minimum ? kUnreadBadgeMinWidth : numberWidth + kNumberPadding;
  look.box = RoundedRect::make(0, 0, width, kUnreadBadgeHeight, kCornerRadius);
  look.box->name = "unreadBadgeBox";
  look.box->setFillColor(rgb(255, 0, 0));
  float cx = width / 2 + (minimum ? kMinWidthNudge : 0);
  frame.look.textPlacement.setPosition(*look.number, cx, kUnreadBadgeHeight / 2, Anchor::Center);
  look.group->insert(look.box);
  look.group->insert(look.number);
  return look;
}

UnreadBadge::UnreadBadge(Frame& frame, Group& parent, Options options)
    : frame_(frame), parent_(parent), options_(std::move(options)) {}

UnreadBadge::UnreadBadge(Frame& frame, Group& parent, std::function<bool()> drawOnlyWhile)
    : UnreadBadge(frame, parent,
                  Options{frame.look.screen.right - kEdgeInset, frame.look.statusBarScreenTop + kEdgeInset,
                          std::move(drawOnlyWhile)}) {}

UnreadBadge::~UnreadBadge() {
  remove();
}

void UnreadBadge::unreadBadge(int show) {
  retry_.cancel();
  if (show != 1) {
    remove();
    return;
  }
  if (frame_.session.launchRequestCompleted != 1) {
    retry_ = frame_.platform.loop.after(kUnreadBadgeRetryMs, [this] { unreadBadge(1); });
    return;
  }
  redraw();
}

void UnreadBadge::redraw() {
  if (options_.drawOnlyWhile && !options_.drawOnlyWhile()) return;
  remove();
  int64_t count = count_ ? count_() : getUnreadCount(frame_);
  if (count <= 0) return;
  look_ = makeUnreadBadge(frame_, count);
  look_.group->setPosition(options_.right - look_.box->width(), options_.top);
  parent_.insert(look_.group);
}

void UnreadBadge::remove() {
  if (look_.group) look_.group->removeSelf();
  look_ = {};
}

}  // namespace qv::app
