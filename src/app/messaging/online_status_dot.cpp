#include "app/messaging/online_status_dot.h"

#include "app/frame/frame.h"

namespace qv::app {

Color statusDotTint(int64_t onlineStatus, int64_t isIdle, const StatusDotTints& tints) {
  if (onlineStatus != 1) return tints.offline;
  return isIdle == 1 ? tints.idle : tints.online;
}

std::shared_ptr<Image> onlineStatusDot(Frame& frame, int64_t onlineStatus, int64_t isIdle,
                                       const StatusDotTints& tints, float scale) {
  auto dot = Image::make(frame.platform.directories, kOnlineStatusDotImage);
  Size natural = dot->naturalSize();
  dot->setSize(natural.width * scale, natural.height * scale);
  retintStatusDot(*dot, onlineStatus, isIdle, tints);
  return dot;
}

void retintStatusDot(Image& dot, int64_t onlineStatus, int64_t isIdle, const StatusDotTints& tints) {
  dot.setFillColor(statusDotTint(onlineStatus, isIdle, tints));
}

}  // namespace qv::app
