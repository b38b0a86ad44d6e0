/*
 * Turns a stored record and an elapsed-time text into what the picture bar shows, and answers
 * separately how the join button looks and whether it works.
 */
#include "app/people/profile_online.h"

#include "app/people/profile_record.h"

namespace qv::app {

OnlineState profileOnlineState(const ProfileRecord& r, const ElapsedTime& age) {
  // Tested before plain online, because an idle user also has onlineStatus 1.
  if (r.onlineStatus == 1 && r.isIdle == 1)
    return {"Online", rgb(0, 116, 244), (age.isDate ? "Last Active: " : "Inactive for ") + age.text};
  if (r.onlineStatus == 1)
    return {"Online", rgb(16, 171, 16),
            r.currentroom == "0" ? std::string("Not in a Chat Room") : r.currentroom};
  return {"Offline", rgb(200, 25, 25), (age.isDate ? "Last Online: " : "Offline for ") + age.text};
}

bool joinRoomDimmed(const ProfileRecord& r) {
  return r.currentroom == "0";
}

bool joinRoomActs(const ProfileRecord& r) {
  return r.onlineStatus == 1 && r.currentroom != "0";
}

}  // namespace qv::app
