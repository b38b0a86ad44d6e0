// joinChatroom, sendChatroomMessage and createChatroom for signed-in users, and the sign-in screen's
// chatPoll of the public room.
#include <cctype>
#include <limits>

#include "service/handlers.h"
#include "service/presence.h"
#include "service/records.h"
#include "service/refusal.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
constexpr int kJoinMessageLimit = 50;
constexpr int kPreviewMessageLimit = 50;
constexpr const char* kPreviewRoom = "General Chat";
constexpr size_t kLongestRoomMessage = 1000;
constexpr size_t kLongestRoomName = 30;

// More than kFloodMessages messages within kFloodWindowSeconds start a penalty of
// kFloodPenaltySeconds, during which every message is refused with failureCode 1.
constexpr int64_t kFloodWindowSeconds = 10;
constexpr int64_t kFloodMessages = 8;
constexpr int64_t kFloodPenaltySeconds = 60;

[[noreturn]] void refuseFlooding(int64_t endTime) {
  throw Refusal("You are sending messages too quickly. Please wait a moment before you send again.", 1,
                {{"floodPenaltyEndTime", endTime}});
}

// The text stored for a room message of the given type.
std::string roomMessageText(Context& ctx, const std::string& message, int64_t type) {
  // Type 0 is plain text, stored as typed; the blank test only decides whether to refuse it. For
  // the other types, message carries the access id of an upload.
  if (type == 0) {
    if (message.find_first_not_of(" \t\r\n") == std::string::npos)
      throw Refusal("You cannot send an empty message.");
    checkLength(message, kLongestRoomMessage, "message");
    return message;
  }
  std::optional<MediaInfo> media = findMedia(ctx.db, message);
  // The upload must exist, belong to the sender and be of the type announced; all three failures
  // give the same answer.
  if (!media || media->owner != ctx.user || media->type != type)
    throw Refusal("That upload could not be found.");
  if (type == 1) return media->accessId;
  // Types 2 and 3 get the duration appended: access id ab12 with duration 7 is stored as ab12|7.
  return media->accessId + "|" + std::to_string(media->duration);
}
// A room name as the service keeps it: blanks at the ends dropped and runs of blanks made one.
// Letters, digits, blanks and a few marks are allowed.
std::string roomNameFrom(const std::string& typed) {
  std::string name;
  for (char c : typed) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isspace(u)) {
      // A blank is added only after a non-blank, so "  Late   Night " becomes "Late Night ", and
      // the last blank is dropped after the loop. Input of blanks alone yields an empty name,
      // which createChatroom refuses.
      if (!name.empty() && name.back() != ' ') name += ' ';
      continue;
    }
    if (!std::isalnum(u) && std::string_view("'&!?-_.").find(c) == std::string_view::npos)
      throw Refusal("A chat room name may hold only letters, numbers, blanks and ' & ! ? - _ .");
    name += c;
  }
  if (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}
}  // namespace

json joinChatroom(Context& ctx) {
  std::string name = ctx.fields.text("chatroom");
  std::optional<int64_t> room = roomNamed(ctx.db, name);
  if (!room) throw Refusal("That chat room is closed.");

  // Joining the room the user is already in skips the update and the change notice. A user without
  // a room compares unequal, since room holds a value here.
  if (currentRoom(ctx.db, ctx.user) != room) {
    ctx.db.run("UPDATE users SET current_room = ?1 WHERE id = ?2", *room, ctx.user);
    presence::changed(ctx.db, ctx.user);
  }
  presence::markActive(ctx.db, ctx.user, ctx.now);
  presence::refresh(ctx.db, ctx.now);

  json messages = records::roomMessages(ctx.db, *room, 0, kJoinMessageLimit, ctx.user);
  // Read after the move above, so the list is taken with the new room in place.
  json users = records::roomUserIds(ctx.db, *room);
  // Gathers message authors as well as the users present, so that a message from someone who has
  // left still finds its author in userData; the set drops duplicates.
  std::set<int64_t> people;
  records::collectUserIds(messages, people);
  for (const json& id : users) people.insert(id.get<int64_t>());
  return {{"data",
           {{"lastChatroomID", records::newestRoomMessage(ctx.db, *room)},
            {"chatroomUserCount", users.size()},
            {"chatroomUserList", users},
            {"userData", records::users(ctx.db, ctx.user, people)},
            {"chatroomMessages", messages}}}};
}

// The room and the content are checked before the flood limits, so a message refused for those
// reasons does not start a penalty.
json sendChatroomMessage(Context& ctx) {
  std::string message = ctx.fields.text("message");
  int64_t type = ctx.fields.integerIn("messageType", 0, 3);
  std::optional<int64_t> room = currentRoom(ctx.db, ctx.user);
  if (!room) throw Refusal("You are not in a chat room.");
  std::string stored = roomMessageText(ctx, message, type);

  int64_t penaltyEnd = ctx.db.scalar(0, "SELECT flood_until FROM users WHERE id = ?1", ctx.user);
  if (penaltyEnd > ctx.now) refuseFlooding(penaltyEnd);
  // Counts stored messages in all rooms, so refused ones do not add to it. At time 100 those
  // stamped 91 or later count; with eight of them the next is refused and the penalty ends at 160,
  // when 160 > 160 no longer holds.
  int64_t recent = ctx.db.scalar(0, "SELECT COUNT(*) FROM room_messages WHERE user_id = ?1 AND ts > ?2",
                                 ctx.user, ctx.now - kFloodWindowSeconds);
  if (recent >= kFloodMessages) {
    ctx.db.run("UPDATE users SET flood_until = ?1 WHERE id = ?2", ctx.now + kFloodPenaltySeconds, ctx.user);
    refuseFlooding(ctx.now + kFloodPenaltySeconds);
  }

  ctx.db.run("INSERT INTO room_messages (room_id, user_id, message, type, ts) VALUES (?1, ?2, ?3, ?4, ?5)",
             *room, ctx.user, stored, type, ctx.now);
  // Taken at once, before the presence calls could insert anything and change it.
  int64_t id = ctx.db.lastInsertId();
  presence::markActive(ctx.db, ctx.user, ctx.now);
  presence::refresh(ctx.db, ctx.now);
  return {{"messageData", records::roomMessage(ctx.db, id)}};
}

json createChatroom(Context& ctx) {
  std::string name = roomNameFrom(ctx.fields.text("chatroomName"));
  if (name.empty()) throw Refusal("You must enter a chatroom name");
  // Length and duplicates are tested on the tidied name, which is also what gets stored;
  // finalChatroomName tells the client how it came out.
  if (name.size() > kLongestRoomName)
    throw Refusal("A chat room name can be at most " + std::to_string(kLongestRoomName) +
                  " characters long.");
  if (ctx.db.scalar(0, "SELECT COUNT(*) FROM rooms WHERE name = ?1", name) != 0)
    throw Refusal("A chat room named " + name + " already exists.");
  Statement me = ctx.db.query("SELECT username FROM users WHERE id = ?1", ctx.user);
  std::string owner = me.step() ? me.text(0) : std::string();
  me.reset();
  ctx.db.run("INSERT INTO rooms (name, owner) VALUES (?1, ?2)", name, owner);
  return {{"finalChatroomName", name}};
}

json chatPoll(Context& ctx) {
  int64_t after = ctx.fields.integerIn("lastchatid", 0, std::numeric_limits<int64_t>::max());
  std::optional<int64_t> room = roomNamed(ctx.db, kPreviewRoom);
  json messages = json::array();
  bool firstPoll = after == 0;
  if (room) {
    // A cursor that is too far behind gets the recent messages anew, as a first poll.
    int64_t waiting =
        ctx.db.scalar(0, "SELECT COUNT(*) FROM room_messages WHERE room_id = ?1 AND id > ?2", *room, after);
    // With lastchatid 100 and 60 newer messages, firstPoll turns true and the query starts from 0,
    // giving the newest 50; with 30 newer ones just those are sent and the flag stays 0.
    if (waiting > kPreviewMessageLimit) firstPoll = true;
    // The inner query picks the newest rows by descending id, and the outer one puts them back in
    // ascending order. A limit on an ascending query would keep the oldest instead.
    Statement stmt = ctx.db.query(R"sql(
      SELECT m.id, m.user_id, u.username, u.profile_image, m.type, m.message, m.ts FROM (
        SELECT * FROM room_messages WHERE room_id = ?1 AND id > ?2 ORDER BY id DESC LIMIT ?3) m
      JOIN users u ON u.id = m.user_id
      ORDER BY m.id ASC)sql",
                                  *room, firstPoll ? 0 : after, kPreviewMessageLimit);
    while (stmt.step())
      messages.push_back({{"serverid", stmt.integer(0)},
                          {"userid", stmt.integer(1)},
                          {"username", stmt.text(2)},
                          {"profileimageid", stmt.text(3)},
                          {"messagetype", std::to_string(stmt.integer(4))},
                          {"message", stmt.text(5)},
                          {"timestamp", stmt.integer(6)}});
  }
  return {{"firstPoll", firstPoll ? 1 : 0}, {"messages", messages}};
}

}  // namespace qv::service::handlers
