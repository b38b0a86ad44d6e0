#pragma once
// The online status dot: a white dot picture tinted by a partner's online and idle flags. The
// inbox, the conversation header and the user grid each give their own three tints and size.
#include <cstdint>
#include <memory>

#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

inline constexpr const char* kOnlineStatusDotImage = "assets/onlineStatusWhite.png";

struct StatusDotTints {
  Color idle, online, offline;
};

// The inbox's tints and the scale it draws the dot at.
inline constexpr StatusDotTints kInboxStatusDotTints{rgb(0, 137, 208), rgb(50, 200, 50), rgb(255, 50, 50)};
inline constexpr float kInboxStatusDotScale = 0.8f;

// The idle tint when `onlineStatus` is 1 and `isIdle` is 1, the online tint when `onlineStatus`
// is 1 and `isIdle` anything else, the offline tint for any other `onlineStatus` (callers pass
// 0 for an absent one).
Color statusDotTint(int64_t onlineStatus, int64_t isIdle, const StatusDotTints& tints);

// The dot, `scale` times the picture's own size, tinted by the rule above.
std::shared_ptr<Image> onlineStatusDot(Frame& frame, int64_t onlineStatus, int64_t isIdle,
                                       const StatusDotTints& tints, float scale = 1);

// Re-tints an existing dot by the same rule.
void retintStatusDot(Image& dot, int64_t onlineStatus, int64_t isIdle, const StatusDotTints& tints);

}  // namespace qv::app
