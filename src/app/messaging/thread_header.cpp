/*
 * Rebuilds the shared header bar for one partner by swapping display objects in place. The right
 * button's picture and the title are made anew on each call, while the dot is made once and
 * afterwards only re-tinted and placed again. A swapped object goes back in at the index its
 * predecessor had, so the bar's stacking order holds. The dot must exist before the title is made,
 * because the title's left edge is worked out from the dot's width.
 */
#include "app/messaging/thread_header.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/image_queue.h"
#include "app/frame/store_values.h"

namespace qv::app {

namespace {
constexpr float kImageInset = 20;  // the image's centre, left of the screen's right edge
constexpr float kTitleGap = 3;     // the title's left edge, right of the dot
}  // namespace

void setThreadHeader(Frame& frame, StandardHeader& header, ThreadHeader& state, const ConversationParams& p) {
  Group& bar = *header.mainHeaderContainer;
  const float middle = frame.look.statusBarScreenTop + kHeaderBarHeight / 2;
  const int64_t online = storeInteger(p.onlineStatus).value_or(0), idle = storeInteger(p.isIdle).value_or(0);

  // The right button's picture: the partner's thumbnail.
  const std::string imageId = storeText(p.profileimageid).value_or("0");
  ImageSource src = loadImage(frame, imageId.empty() ? "0" : imageId, "thumb");
  auto image = Image::make(frame.platform.directories, src.file, src.dir, kThreadHeaderImageSize,
                           kThreadHeaderImageSize);
  image->name = "titlebarRightButtonImage";
  image->setPosition(frame.look.screen.right - kImageInset, middle);
  // The index has to be read while the old picture is still in the bar. `header` then takes the
  // new picture, so the next call finds and removes the right one.
  size_t at = bar.indexOf(header.titlebarRightButtonImage.get());
  header.titlebarRightButtonImage->removeSelf();
  bar.insert(at, image);
  header.titlebarRightButtonImage = image;
  if (src.downloading()) imageReplacement(frame, imageId, "thumb", image);

  // The dot, made once, and the title beside it.
  if (!state.statusDot) {
    state.statusDot = onlineStatusDot(frame, online, idle, kThreadStatusDotTints);
    state.statusDot->name = "threadStatusDot";
    bar.insert(state.statusDot);
  } else {
    retintStatusDot(*state.statusDot, online, idle, kThreadStatusDotTints);
  }
  Image& dot = *state.statusDot;
  dot.setPosition(frame.look.screen.left + kHeaderBackAreaWidth + dot.width() / 2, middle);

  auto& title = header.titleText;
  at = bar.indexOf(title.get());
  title->removeSelf();
  title = makeHeaderTitle(frame, storeText(p.openedUsername).value_or(""),
                          frame.look.screen.left + kHeaderBackAreaWidth + dot.width() + kTitleGap);
  bar.insert(at, title);
}

void recolourThreadStatusDot(ThreadHeader& state, int statusState) {
  if (!state.statusDot) return;
  // State 2 becomes the flags 1 and 1 (idle tint), state 1 becomes 1 and 0 (online), state 0
  // becomes 0 and 0 (offline).
  retintStatusDot(*state.statusDot, statusState >= 1 ? 1 : 0, statusState == 2 ? 1 : 0,
                  kThreadStatusDotTints);
}

}  // namespace qv::app
