// sendPrivateMessage (a text, or an own upload sent by its media id) and the conversation and inbox
// actions: markThreadRead, markAllMessagesRead and deleteMessageThread.
#include "service/handlers.h"
#include "service/presence.h"
#include "service/refusal.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
constexpr size_t kLongestPrivateMessage = 10000;

// The upload type each private message type carries (text carries none).
std::optional<int64_t> uploadTypeFor(int64_t messageType) {
  // The two numberings differ from 3 on: message type 3 carries upload type 2, and 4 carries 3, so
  // they cannot be compared directly.
  switch (messageType) {
    case 1:
      return 1;  // picture
    case 3:
      return 2;  // audio
    case 4:
      return 3;  // video
    default:
      return {};
  }
}
}  // namespace

// Every check comes before the insert, so a refused message stores nothing. The reply is empty;
// the sender gets the stored message from dataPoll, whose query also covers messages sent by the
// user.
json sendPrivateMessage(Context& ctx) {
  int64_t recipient = ctx.fields.integer("recipient");
  std::string message = ctx.fields.text("message");
  int64_t type = ctx.fields.integer("messageType");
  if (type != 0 && type != 1 && type != 3 && type != 4) throw Refusal("That kind of message cannot be sent.");

  // The two sides must differ: a thread's partner is worked out as whichever side is not the user.
  if (recipient == ctx.user) throw Refusal("You cannot send a message to yourself.");
  if (ctx.db.scalar(0, "SELECT COUNT(*) FROM users WHERE id = ?1", recipient) == 0)
    throw Refusal("That user does not exist.");
  if (ignores(ctx.db, recipient, ctx.user)) throw Refusal("This user is not accepting messages from you.");

  int64_t duration = 0;
  if (type == 0) {
    // Also true for an empty string. The text is stored untrimmed.
    if (message.find_first_not_of(" \t\r\n") == std::string::npos)
      throw Refusal("You cannot send an empty message.");
    checkLength(message, kLongestPrivateMessage, "message");
  } else {
    // For an upload, the message text is its access id. A missing upload, somebody else's and one
    // of the wrong type get the same refusal, so the answer does not tell them apart.
    std::optional<MediaInfo> media = findMedia(ctx.db, message);
    if (!media || media->owner != ctx.user || media->type != uploadTypeFor(type))
      throw Refusal("That upload could not be found.");
    // Copied into the message row, so it remains there after deleteMedia removes the upload.
    duration = media->duration;
  }

  ctx.db.run(
      "INSERT INTO private_messages (sender, recipient, message, type, ts, read, duration) "
      "VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6)",
      ctx.user, recipient, message, type, ctx.now, duration);
  // Must precede refresh, which works from the stored times; an idle sender is then shown as
  // active at once.
  presence::markActive(ctx.db, ctx.user, ctx.now);
  presence::refresh(ctx.db, ctx.now);
  return json::object();
}

json markThreadRead(Context& ctx) {
  // The conversation with oneself holds nothing sent by another: nothing to mark, no refusal.
  if (ctx.fields.integer("recipient") == ctx.user) return json::object();
  int64_t partner = otherUserField(ctx, "recipient");
  ctx.db.run("UPDATE private_messages SET read = 1 WHERE sender = ?1 AND recipient = ?2 AND read = 0",
             partner, ctx.user);
  return json::object();
}

json markAllMessagesRead(Context& ctx) {
  ctx.db.run("UPDATE private_messages SET read = 1 WHERE recipient = ?1 AND read = 0", ctx.user);
  return json::object();
}

// Removes no message. A mark in thread_deletions hides the thread up to its newest id from this
// user alone; the partner still sees it, and later messages appear as usual.
json deleteMessageThread(Context& ctx) {
  int64_t partner = otherUserField(ctx, "recipient");
  // MAX over no rows is NULL, which the check below expects as 0.
  int64_t newest = ctx.db.scalar(0, R"sql(
    SELECT MAX(id) FROM private_messages
    WHERE (sender = ?1 AND recipient = ?2) OR (sender = ?2 AND recipient = ?1))sql",
                                 ctx.user, partner);
  if (newest == 0) throw Refusal("There is no conversation with this user.");
  // What is deleted is also read: it no longer counts as unread anywhere.
  ctx.db.run("UPDATE private_messages SET read = 1 WHERE sender = ?1 AND recipient = ?2 AND id <= ?3",
             partner, ctx.user, newest);
  // There is one mark for each user and partner: deleting at id 40 and again at 55 leaves a single
  // row with 55.
  ctx.db.run(
      "INSERT INTO thread_deletions (user_id, other_id, up_to) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (user_id, other_id) DO UPDATE SET up_to = excluded.up_to",
      ctx.user, partner, newest);
  return json::object();
}

}  // namespace qv::service::handlers
