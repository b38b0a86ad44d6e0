#include "app/chatrooms/chatroom_store.h"

#include "app/frame/frame.h"
#include "app/frame/store_values.h"

namespace qv::app {

using nlohmann::json;

namespace {

// The newest 50 rows by local id, returned in ascending id order: all of them for the full reload;
// for the incremental load only those above a `serverid` (`?1`) and not of the user `?2` (a NULL
// leaves no row out). The incremental read goes by the `serverid` index, so that it costs the
// same whatever the room's history holds.
constexpr const char* kAllRowsSql =
    "SELECT * FROM (SELECT c.id, c.userid, c.serverid, c.messagetype, c.message, c.timestamp, "
    "u.username, u.profileimageid, u.onlinestatus, u.isIdle FROM chatroomMessages c "
    "INNER JOIN userData u ON u.userid = c.userid "
    "ORDER BY c.id DESC LIMIT 50) ORDER BY id ASC";
constexpr const char* kNewRowsSql =
    "SELECT * FROM (SELECT c.id, c.userid, c.serverid, c.messagetype, c.message, c.timestamp, "
    "u.username, u.profileimageid, u.onlinestatus, u.isIdle FROM chatroomMessages c "
    "INDEXED BY serveridchatroomMessages INNER JOIN userData u ON u.userid = c.userid "
    "WHERE c.serverid > ?1 AND c.userid IS NOT ?2 "
    "ORDER BY c.id DESC LIMIT 50) ORDER BY id ASC";

ChatroomRow rowFrom(Frame& frame, const Query& q) {
  ChatroomRow r;
  r.userid = integerOf(q.json(1));
  r.serverid = integerOf(q.json(2));
  // A type that is no whole number counts as unknown (drawn without a message line).
  r.messagetype = static_cast<int>(storeInteger(q.json(3)).value_or(-1));
  r.message = textOf(q.json(4));
  r.timestamp = integerOf(q.json(5));
  r.username = textOf(q.json(6));
  r.profileimageid = textOf(q.json(7));
  r.onlineStatus = integerOf(q.json(8));
  r.isIdle = integerOf(q.json(9));
  r.rowHeight = chatroomMessageRowHeight(frame, r.messagetype, r.message);
  return r;
}

}  // namespace

std::vector<ChatroomRow> readChatroomRows(Frame& frame, const ChatroomQuery& query) {
  std::vector<ChatroomRow> rows;
  if (!frame.store.globalDB) return rows;
  const bool incremental = query.afterServerid.has_value();
  auto st = frame.store.globalDB->cached(incremental ? kNewRowsSql : kAllRowsSql);
  if (!st) {
    frame.platform.console("chat room: the message query failed: " + st.error().message);
    return rows;
  }
  auto q = (*st)->query();
  if (incremental) {
    q.bind(1, *query.afterServerid);
    if (query.excludeUserid)
      q.bind(2, *query.excludeUserid);
    else
      q.bind(2, nullptr);
  }
  while (true) {
    auto more = q.step();
    if (!more) {
      frame.platform.console("chat room: the message query failed: " + more.error().message);
      break;
    }
    if (!*more) break;
    rows.push_back(rowFrom(frame, q));
  }
  return rows;
}

void clearChatroomMessages(Frame& frame) {
  if (!frame.store.globalDB) return;
  if (auto s = frame.store.globalDB->exec("DELETE FROM chatroomMessages;"); !s)
    frame.platform.console("chat room: the old room's messages were not deleted: " + s.error().message);
}

}  // namespace qv::app
