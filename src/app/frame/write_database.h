#pragma once
// The writer that turns the lists of a service reply into rows of the memory database
// (`globalDB`), and raises the flags that tell the screens about new private and chat room
// messages. The launch reply, the data poll and the main screen's join and send replies write
// through it.
#include <nlohmann/json.hpp>

namespace qv::app {

class Frame;

// Applies a `databaseWriteList` (entries of `databaseName` and `databaseData`) in list order, all
// in one transaction. `fromPoll` is 1 when the data poll writes (only 1 means yes): polled text
// messages then get their text height, and other users' chat room messages raise
// `globalMainSceneLoadNewDataEnable`. Entries of unknown tables or without a list are ignored; a
// record that cannot be stored is skipped and the rest written. When the write fails as a whole
// it rolls back, and neither the cursor nor a flag moves; the result is then false (also when
// there is no memory database to write into), so that a caller can keep its own cursors.
bool writeDatabase(Frame& frame, const nlohmann::json& list, int fromPoll = 0);

// Writes a list of `userData` records by the same rule, inside a transaction the caller has begun
// on the memory database (the user search writes its results and their users in one). A record
// that cannot be stored is skipped; false when the write failed as a whole (the caller then rolls
// back).
bool writeUserDataRecords(Frame& frame, const nlohmann::json& records);

}  // namespace qv::app
