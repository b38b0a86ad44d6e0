/*
 * Turns database rows into the JSON arrays sent to the client, empty when nothing matches. Message
 * lists name people only by id: a caller such as dataPoll gathers those ids with collectUserIds,
 * joins them with usersChangedAfter and passes the set to users for the full records. The viewer's
 * ignore list and deleted threads are applied inside the message queries, so two viewers can get
 * different lists. The functions only read, and share no state.
 */
#include "service/records.h"

namespace qv::service::records {

using nlohmann::json;

// An id without a user is left out, so the list can be shorter than the set; its order is
// ascending by id. Friend and ignore status are the viewer's side of the relation, 0 when there is
// no row, and the upload count covers public uploads only.
json users(Database& db, int64_t viewer, const std::set<int64_t>& ids) {
  // Both joins are LEFT JOINs so that a user in no room, or with no relation to the viewer, still
  // yields a row; the room is then the text "0".
  Statement stmt = db.prepare(R"sql(
    SELECT u.id, u.username, u.age, u.sex, u.location, u.join_date, u.profile_message, u.shown_online,
           u.shown_idle, u.last_seen, u.last_activity, COALESCE(r.name, '0'), u.profile_image,
           COALESCE(rel.friend_status, 0), COALESCE(rel.ignore_status, 0),
           (SELECT COUNT(*) FROM media m WHERE m.owner = u.id AND m.privacy = 1)
    FROM users u
    LEFT JOIN rooms r ON r.id = u.current_room
    LEFT JOIN relations rel ON rel.user_id = ?1 AND rel.other_id = u.id
    WHERE u.id = ?2)sql");
  json list = json::array();
  for (int64_t id : ids) {
    stmt.bindAll(viewer, id);
    if (stmt.step()) {
      list.push_back({{"userid", stmt.integer(0)},
                      {"username", stmt.text(1)},
                      {"age", stmt.integer(2)},
                      {"sex", stmt.integer(3)},
                      {"location", stmt.text(4)},
                      {"joinDate", stmt.text(5)},
                      {"profileMessage", stmt.text(6)},
                      {"onlinestatus", stmt.integer(7)},
                      {"isIdle", stmt.integer(8)},
                      {"lastonline", stmt.integer(9)},
                      {"lastActivity", stmt.integer(10)},
                      {"currentroom", stmt.text(11)},
                      {"profileimageid", stmt.text(12)},
                      {"friendStatus", stmt.integer(13)},
                      {"ignoreStatus", stmt.integer(14)},
                      {"uploadCount", stmt.integer(15)}});
    }
    // The statement is prepared once and run for each id. SQLite wants a reset before new values
    // are bound, also when no row was found.
    stmt.reset();
  }
  return list;
}

// The comparison is strict, so a client that sends back the cursor it was given does not receive
// the same changes again.
std::set<int64_t> usersChangedAfter(Database& db, int64_t cursor) {
  std::set<int64_t> ids;
  Statement stmt = db.query("SELECT id FROM users WHERE update_seq > ?1", cursor);
  while (stmt.step()) ids.insert(stmt.integer(0));
  return ids;
}

namespace {
// The type goes out as a string while the ids and the time stay numbers.
json roomMessageRow(const Statement& stmt) {
  return {{"serverid", stmt.integer(0)},
          {"userid", stmt.integer(1)},
          {"message", stmt.text(2)},
          {"messagetype", std::to_string(stmt.integer(3))},
          {"timestamp", stmt.integer(4)}};
}
}  // namespace

// The inner query takes the newest messages and the outer one restores ascending order. With ids 1
// to 120 in the room, after = 30 and limit = 50, the result is 71 to 120, and 31 to 70 are
// skipped. Ignored senders are filtered before the limit, so they use up none of it.
json roomMessages(Database& db, int64_t room, int64_t after, int limit, int64_t viewer) {
  Statement stmt = db.query(R"sql(
    SELECT id, user_id, message, type, ts FROM (
      SELECT * FROM room_messages WHERE room_id = ?1 AND id > ?2
        AND user_id NOT IN (SELECT other_id FROM relations WHERE user_id = ?4 AND ignore_status = 1)
      ORDER BY id DESC LIMIT ?3)
    ORDER BY id ASC)sql",
                            room, after, limit, viewer);
  json list = json::array();
  while (stmt.step()) list.push_back(roomMessageRow(stmt));
  return list;
}

// Gives an array of one or no entries, in the same form as roomMessages, but without its ignore
// filter.
json roomMessage(Database& db, int64_t messageId) {
  Statement stmt =
      db.query("SELECT id, user_id, message, type, ts FROM room_messages WHERE id = ?1", messageId);
  json list = json::array();
  while (stmt.step()) list.push_back(roomMessageRow(stmt));
  return list;
}

// Takes no viewer, so it also counts messages that roomMessages leaves out for somebody.
int64_t newestRoomMessage(Database& db, int64_t room) {
  return db.scalar(0, "SELECT MAX(id) FROM room_messages WHERE room_id = ?1", room);
}

// Unlike roomMessages, this takes the oldest messages after the cursor first. A client 700 behind
// with a limit of 500 gets the first 500, and the other 200 with its next poll, because dataPoll
// sets the cursor to the last id returned.
json privateMessages(Database& db, int64_t viewer, int64_t after, int limit) {
  // The ignore filter applies to received messages only, so what the viewer sent to an ignored
  // user stays visible. The CASE picks the other side of each message to find the viewer's
  // deletion mark: with up_to = 55, id 55 is hidden and 56 is shown.
  Statement stmt = db.query(R"sql(
    SELECT id, sender, recipient, message, type, ts, read, duration FROM private_messages p
    WHERE (sender = ?1 OR recipient = ?1) AND id > ?2
      AND NOT (recipient = ?1 AND sender IN (SELECT other_id FROM relations
                                             WHERE user_id = ?1 AND ignore_status = 1))
      AND NOT EXISTS (SELECT 1 FROM thread_deletions d WHERE d.user_id = ?1 AND p.id <= d.up_to
                      AND d.other_id = CASE WHEN p.sender = ?1 THEN p.recipient ELSE p.sender END)
    ORDER BY id ASC LIMIT ?3)sql",
                            viewer, after, limit);
  json list = json::array();
  while (stmt.step()) {
    // The record names the partner in either direction, and userIsSender tells which way it went.
    // A sent message is reported as read, since the stored flag tells only whether the recipient
    // has read it.
    bool sent = stmt.integer(1) == viewer;
    list.push_back({{"serverid", stmt.integer(0)},
                    {"userid", sent ? stmt.integer(2) : stmt.integer(1)},
                    {"userIsSender", sent ? 1 : 0},
                    {"message", stmt.text(3)},
                    {"messagetype", std::to_string(stmt.integer(4))},
                    {"timestamp", stmt.integer(5)},
                    {"readStatus", sent ? 1 : stmt.integer(6)},
                    {"recordingDuration", stmt.integer(7)}});
  }
  return list;
}

// The count uses the same condition as roomUserIds, current room and shown online, so change both
// together. A room with nobody online is listed with 0.
json openChatrooms(Database& db) {
  Statement stmt = db.prepare(R"sql(
    SELECT r.id, r.name, r.owner,
           (SELECT COUNT(*) FROM users u WHERE u.current_room = r.id AND u.shown_online = 1)
    FROM rooms r ORDER BY r.id)sql");
  json list = json::array();
  while (stmt.step())
    list.push_back({{"serverid", stmt.integer(0)},
                    {"chatroom", stmt.text(1)},
                    {"owner", stmt.text(2)},
                    {"usercount", stmt.integer(3)}});
  return list;
}

json roomUserIds(Database& db, int64_t room) {
  Statement stmt =
      db.query("SELECT id FROM users WHERE current_room = ?1 AND shown_online = 1 ORDER BY id", room);
  json list = json::array();
  while (stmt.step()) list.push_back(stmt.integer(0));
  return list;
}

// Applies no privacy filter, unlike openPhotoList: private uploads are included whoever the caller
// is acting for.
json uploads(Database& db, int64_t owner) {
  Statement stmt = db.query(
      "SELECT id, access_id, privacy, type, duration FROM media WHERE owner = ?1 ORDER BY id", owner);
  json list = json::array();
  while (stmt.step())
    list.push_back({{"serverid", stmt.integer(0)},
                    {"accessid", stmt.text(1)},
                    {"privacyType", stmt.integer(2)},
                    {"uploadType", stmt.integer(3)},
                    {"recordingDuration", stmt.integer(4)}});
  return list;
}

// Reads the user's own side of each relation, where status 3 marks a friend.
json friends(Database& db, int64_t user) {
  Statement stmt = db.query(
      "SELECT other_id FROM relations WHERE user_id = ?1 AND friend_status = 3 ORDER BY other_id", user);
  json list = json::array();
  while (stmt.step()) list.push_back({{"userid", stmt.integer(0)}});
  return list;
}

// Adds to the set without clearing it, so one set can collect from several lists and repeated ids
// merge. Records without a userid are passed over.
void collectUserIds(const json& list, std::set<int64_t>& into) {
  for (const json& record : list)
    if (record.contains("userid")) into.insert(record["userid"].get<int64_t>());
}

}  // namespace qv::service::records
