#pragma once
// The online block of the profile's picture bar: its title, colour and text for the viewed
// user's state, computed once when the screen is built. The age or date of the last activity
// comes from the inbox's elapsed-time text (`formatElapsedTime`).
#include <string>

#include "app/messaging/elapsed_time.h"
#include "platform/display/types.h"

namespace qv::app {

struct ProfileRecord;

struct OnlineState {
  std::string title;
  Color color;
  std::string text;
};

// Online and idle: "Inactive for " / "Last Active: "; online: the room or "Not in a Chat Room";
// anything else counts as offline: "Offline for " / "Last Online: ".
OnlineState profileOnlineState(const ProfileRecord& record, const ElapsedTime& lastActivity);

// Whether "Join Chat Room" is dimmed (no room), and whether it joins (online and in a room).
bool joinRoomDimmed(const ProfileRecord& record);
bool joinRoomActs(const ProfileRecord& record);

}  // namespace qv::app
