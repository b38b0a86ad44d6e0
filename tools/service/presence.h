// Who is online and idle, and the user update cursor. A user is online while signed in and heard
// from within the last two minutes, idle when online with no activity (a message, a join, a sign-in)
// for ten minutes. Every change to what others see of a user takes a new update number, so that
// `lastUserUpdateID` hands out exactly the users that changed.
#pragma once

#include <cstdint>

#include "service/database.h"

namespace qv::service::presence {

constexpr int64_t kOnlineWindowSeconds = 120;
constexpr int64_t kIdleAfterSeconds = 600;

// The user made an authenticated request.
void touch(Database& db, int64_t user, int64_t now);
// The user did something others see (sent, joined, signed in).
void markActive(Database& db, int64_t user, int64_t now);
// The user's visible data changed (room, profile): give the record a new update number.
void changed(Database& db, int64_t user);
// Publishes online and idle changes of every user, each with a new update number.
void refresh(Database& db, int64_t now);
// The newest update number handed out.
int64_t updateCursor(Database& db);

}  // namespace qv::service::presence
