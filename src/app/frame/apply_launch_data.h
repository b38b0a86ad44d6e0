#pragma once
// Takes the `data` record of a launch reply (`LaunchData`) into the shared state and the memory
// database: the service's clock, the user data cursor, the user's own profile, the ad targeting
// data and ad settings, and the lists the reply carries.
#include <nlohmann/json.hpp>

namespace qv::app {

class Frame;

// Applies, in this order and each only for the keys present: `serverTimestamp` (sets
// `serverTimeDifference`), `lastUserUpdateID`, the five profile keys of `globalUser`, the keys of
// `mmData` that it holds, the four `adSettings` (a value that holds no number leaves its setting as
// it was), then one `writeDatabase` (not from the poll) of those of `openChatrooms`,
// `userUploads`, `privateMessages`, `friendsList` and `userData` that are present. A `data` that is
// not an object changes nothing.
void applyLaunchData(Frame& frame, const nlohmann::json& data);

}  // namespace qv::app
