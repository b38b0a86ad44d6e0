// The service's tables: users and their sessions, relations, rooms, room and private messages,
// media, reports, and the counters the cursors come from.
#pragma once

#include "service/database.h"

namespace qv::service {

// Creates the tables when missing. Returns true when the database was new (nothing stored yet).
bool createSchema(Database& db);

}  // namespace qv::service
