#pragma once
// The tables and indexes of the two local databases, and the name of the user's database file.
//
// `globalDB` (memory) holds everything of this run: private messages and the inbox, the current
// chat room's messages and users, friends, known users, open chat rooms and own uploads.
// `globalFileDB` (the user's file) keeps the private messages and the inbox across runs.
// Columns without a declared type keep the type of the bound value (see store_values.h).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/system/result.h"

namespace qv::app {

class Frame;

// Creates the missing tables and indexes of both open databases. In memory this runs in one
// transaction and also empties the per-run lists (uploads, open rooms, room messages, room users,
// friends); in the file an existing table or index stays as it is.
Status createLocalSchema(Frame& frame);

// The file name of a user's database: the user id, "_quorvine_v", the database version and
// ".sqlite". Only a plain number (digits alone, or a non-negative JSON integer) names a file;
// any other id gives nothing.
std::optional<std::string> userDatabaseFileName(const nlohmann::json& userid);
// The full path of that file in the documents directory (what `globalFileDBPath` holds).
std::optional<std::string> userDatabasePath(Frame& frame, const nlohmann::json& userid);

}  // namespace qv::app
