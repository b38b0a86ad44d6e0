// dataPoll: everything that changed since the client's three cursors, the room the service has the
// user in, the room list and the counters.
#include <algorithm>
#include <limits>

#include "service/handlers.h"
#include "service/presence.h"
#include "service/records.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
constexpr int kPollRoomMessageLimit = 50;
constexpr int kPollPrivateMessageLimit = 500;
constexpr size_t kInboxLimit = 100;
constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
}  // namespace

json dataPoll(Context& ctx) {
  int64_t lastChat = ctx.fields.integerIn("lastchatid", 0, kLargest);
  int64_t lastPrivate = ctx.fields.integerIn("lastimid", 0, kLargest);
  int64_t lastUserUpdate = ctx.fields.integerIn("lastUserUpdateID", 0, kLargest);
  // The inbox partners' changes reach the client through the user update cursor; the list is read so
  // that a malformed one is refused like any other field.
  ctx.fields.idList("inboxUserList", kInboxLimit);

  json reply = json::object();
  std::set<int64_t> people = records::usersChangedAfter(ctx.db, lastUserUpdate);

  if (std::optional<int64_t> room = currentRoom(ctx.db, ctx.user)) {
    json messages = records::roomMessages(ctx.db, *room, lastChat, kPollRoomMessageLimit, ctx.user);
    records::collectUserIds(messages, people);
    // Past the messages left out for this user too (older ones beyond the limit are skipped anyway).
    int64_t newest = std::max(lastChat, records::newestRoomMessage(ctx.db, *room));
    json users = records::roomUserIds(ctx.db, *room);
    reply["currentChatroom"] = roomName(ctx.db, *room);
    reply["chatroomdata"] = {
        {"usercount", users.size()}, {"chatroomsLastID", newest}, {"messages", messages}};
    reply["chatroomUserList"] = users;
  }

  json privateMessages = records::privateMessages(ctx.db, ctx.user, lastPrivate, kPollPrivateMessageLimit);
  records::collectUserIds(privateMessages, people);
  reply["lastPrivateMessagePollID"] =
      privateMessages.empty() ? lastPrivate : privateMessages.back()["serverid"].get<int64_t>();
  reply["privatemessagedata"] = privateMessages;

  reply["activeUserCount"] = ctx.db.scalar(0, "SELECT COUNT(*) FROM users WHERE shown_online = 1");
  reply["onlineFriendsCount"] = ctx.db.scalar(0, R"sql(
    SELECT COUNT(*) FROM relations r JOIN users u ON u.id = r.other_id
    WHERE r.user_id = ?1 AND r.friend_status = 3 AND u.shown_online = 1)sql",
                                              ctx.user);
  reply["lastUserUpdateID"] = presence::updateCursor(ctx.db);
  reply["userData"] = records::users(ctx.db, ctx.user, people);
  reply["openChatrooms"] = records::openChatrooms(ctx.db);
  return reply;
}

}  // namespace qv::service::handlers
