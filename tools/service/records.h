// The rows the client stores, built from the service's tables with exactly the keys and value types
// the client reads: ids and counts as numbers; message types, media ids and names as text.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

#include "service/database.h"

namespace qv::service::records {

// `userData` records of the given users as `viewer` sees them (friend and ignore status).
nlohmann::json users(Database& db, int64_t viewer, const std::set<int64_t>& ids);
// Users whose visible data changed after `cursor`.
std::set<int64_t> usersChangedAfter(Database& db, int64_t cursor);

// The newest `limit` messages of a room with an id above `after`, oldest first, leaving out those of
// users `viewer` ignores.
nlohmann::json roomMessages(Database& db, int64_t room, int64_t after, int limit, int64_t viewer);
nlohmann::json roomMessage(Database& db, int64_t messageId);
// The newest message id of a room, 0 when it has none.
int64_t newestRoomMessage(Database& db, int64_t room);

// The private messages of `viewer` (sent or received) with an id above `after`, oldest first; not
// those received from users `viewer` ignores, nor those of conversations `viewer` deleted.
nlohmann::json privateMessages(Database& db, int64_t viewer, int64_t after, int limit);

nlohmann::json openChatrooms(Database& db);
// Online users in a room.
nlohmann::json roomUserIds(Database& db, int64_t room);
nlohmann::json uploads(Database& db, int64_t owner);
nlohmann::json friends(Database& db, int64_t user);

// Adds to `into` the `userid` of every record in `list`.
void collectUserIds(const nlohmann::json& list, std::set<int64_t>& into);

}  // namespace qv::service::records
