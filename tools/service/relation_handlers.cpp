// Friends and ignores: addFriend, removeFriend, addUserBlock and removeUserBlock. A relation is kept
// as two rows, one as each user sees it; a friend request also travels as a private message of type
// 2 whose text records its outcome ("1" accepted or cancelled by its sender, "2" declined). Each
// change gives both users' records a new update number, so both see it with their next poll.
#include "service/handlers.h"
#include "service/presence.h"
#include "service/refusal.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
constexpr int64_t kNotFriend = 0;
constexpr int64_t kRequestSent = 1;
constexpr int64_t kRequestReceived = 2;
constexpr int64_t kFriends = 3;
constexpr int64_t kFriendRequestType = 2;
constexpr const char* kOpenRequest = "Friend Request";

int64_t friendStatus(Database& db, int64_t user, int64_t other) {
  return db.scalar(0, "SELECT friend_status FROM relations WHERE user_id = ?1 AND other_id = ?2", user,
                   other);
}

void setFriendStatus(Database& db, int64_t user, int64_t other, int64_t status) {
  db.run(
      "INSERT INTO relations (user_id, other_id, friend_status) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (user_id, other_id) DO UPDATE SET friend_status = excluded.friend_status",
      user, other, status);
}

void setFriends(Context& ctx, int64_t other, int64_t mine, int64_t theirs) {
  setFriendStatus(ctx.db, ctx.user, other, mine);
  setFriendStatus(ctx.db, other, ctx.user, theirs);
  presence::changed(ctx.db, ctx.user);
  presence::changed(ctx.db, other);
}

// Writes the outcome into the open request messages from `sender` to `recipient`.
void closeRequests(Database& db, int64_t sender, int64_t recipient, const char* outcome) {
  db.run(
      "UPDATE private_messages SET message = ?1 WHERE sender = ?2 AND recipient = ?3 AND type = ?4 "
      "AND message = ?5",
      outcome, sender, recipient, kFriendRequestType, kOpenRequest);
}

void setIgnored(Context& ctx, int64_t other, int64_t ignored) {
  ctx.db.run(
      "INSERT INTO relations (user_id, other_id, ignore_status) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (user_id, other_id) DO UPDATE SET ignore_status = excluded.ignore_status",
      ctx.user, other, ignored);
  presence::changed(ctx.db, other);
}
}  // namespace

json addFriend(Context& ctx) {
  int64_t other = otherUserField(ctx, "friendUser");
  switch (friendStatus(ctx.db, ctx.user, other)) {
    case kNotFriend:
      if (ignores(ctx.db, other, ctx.user))
        throw Refusal("This user is not accepting friend requests from you.");
      setFriends(ctx, other, kRequestSent, kRequestReceived);
      ctx.db.run(
          "INSERT INTO private_messages (sender, recipient, message, type, ts) VALUES (?1, ?2, ?3, ?4, ?5)",
          ctx.user, other, kOpenRequest, kFriendRequestType, ctx.now);
      break;
    case kRequestReceived:
      setFriends(ctx, other, kFriends, kFriends);
      closeRequests(ctx.db, other, ctx.user, "1");
      break;
    default:  // already asked, or already friends
      break;
  }
  return json::object();
}

json removeFriend(Context& ctx) {
  int64_t other = otherUserField(ctx, "friendUser");
  switch (friendStatus(ctx.db, ctx.user, other)) {
    case kRequestSent:
      closeRequests(ctx.db, ctx.user, other, "1");
      break;
    case kRequestReceived:
      closeRequests(ctx.db, other, ctx.user, "2");
      break;
    case kFriends:
      break;
    default:
      return json::object();  // nothing to remove
  }
  setFriends(ctx, other, kNotFriend, kNotFriend);
  return json::object();
}

json addUserBlock(Context& ctx) {
  setIgnored(ctx, otherUserField(ctx, "blockedUser"), 1);
  return json::object();
}

json removeUserBlock(Context& ctx) {
  setIgnored(ctx, otherUserField(ctx, "blockedUser"), 0);
  return json::object();
}

}  // namespace qv::service::handlers
