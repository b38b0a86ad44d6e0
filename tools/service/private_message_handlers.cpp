// sendPrivateMessage: a text, or an own upload sent by its media id.
#include "service/handlers.h"
#include "service/presence.h"
#include "service/refusal.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
// The upload type each private message type carries (text carries none).
std::optional<int64_t> uploadTypeFor(int64_t messageType) {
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

json sendPrivateMessage(Context& ctx) {
  int64_t recipient = ctx.fields.integer("recipient");
  std::string message = ctx.fields.text("message");
  int64_t type = ctx.fields.integer("messageType");
  if (type != 0 && type != 1 && type != 3 && type != 4) throw Refusal("That kind of message cannot be sent.");

  if (recipient == ctx.user) throw Refusal("You cannot send a message to yourself.");
  if (ctx.db.scalar(0, "SELECT COUNT(*) FROM users WHERE id = ?1", recipient) == 0)
    throw Refusal("That user does not exist.");

  int64_t duration = 0;
  if (type == 0) {
    if (message.find_first_not_of(" \t\r\n") == std::string::npos)
      throw Refusal("You cannot send an empty message.");
  } else {
    std::optional<MediaInfo> media = findMedia(ctx.db, message);
    if (!media || media->owner != ctx.user || media->type != uploadTypeFor(type))
      throw Refusal("That upload could not be found.");
    duration = media->duration;
  }

  ctx.db.run(
      "INSERT INTO private_messages (sender, recipient, message, type, ts, read, duration) "
      "VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6)",
      ctx.user, recipient, message, type, ctx.now, duration);
  presence::markActive(ctx.db, ctx.user, ctx.now);
  presence::refresh(ctx.db, ctx.now);
  return json::object();
}

}  // namespace qv::service::handlers
