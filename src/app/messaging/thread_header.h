#pragma once
// The conversation's header for its partner: the partner's thumbnail in the right button, the
// status dot just right of the back area in the conversation's tints, and the partner's name as
// the title beside it.
#include <cstdint>
#include <memory>

#include "app/frame/header_bar.h"
#include "app/frame/screens/conversation_params.h"
#include "app/messaging/online_status_dot.h"

namespace qv::app {

class Frame;

inline constexpr StatusDotTints kThreadStatusDotTints{rgb(101, 188, 255), rgb(100, 240, 100),
                                                      rgb(255, 25, 25)};
inline constexpr float kThreadHeaderImageSize = 35;

struct ThreadHeader {
  std::shared_ptr<Image> statusDot;  // made at the first partner
};

// Sets the header of `header` for the partner of `p` (`setThreadHeader`).
void setThreadHeader(Frame& frame, StandardHeader& header, ThreadHeader& state, const ConversationParams& p);

// Recolours the dot for the status state (0 offline, 1 online, 2 idle).
void recolourThreadStatusDot(ThreadHeader& state, int statusState);

}  // namespace qv::app
