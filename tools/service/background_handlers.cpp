// The frame's background requests: updateGCMID, enableSystemNotifications, reportMedia, reportUser.
#include "service/handlers.h"
#include "service/refusal.h"

namespace qv::service::handlers {

using nlohmann::json;

// A user row holds one token, so a later registration replaces the earlier one, while an empty
// token is refused and leaves the stored one as it was.
json updateGCMID(Context& ctx) {
  std::string token = ctx.fields.text("gcmID");
  if (token.empty()) throw Refusal("The push registration is empty.");
  ctx.db.run("UPDATE users SET push_token = ?1 WHERE id = ?2", token, ctx.user);
  return json::object();
}

json enableSystemNotifications(Context& ctx) {
  ctx.db.run("UPDATE users SET notifications_enabled = 1 WHERE id = ?1", ctx.user);
  return json::object();
}

// The access id is resolved to the media row first, and the report keeps that row's id with a
// reason code of 1 to 3. The insert leaves out reported_user and description; reportUser fills
// those and leaves out the media columns.
json reportMedia(Context& ctx) {
  std::string accessId = ctx.fields.text("accessid");
  int64_t reason = ctx.fields.integerIn("reasonCode", 1, 3);
  std::optional<MediaInfo> media = findMedia(ctx.db, accessId);
  if (!media) throw Refusal("That picture or video no longer exists.");
  ctx.db.run("INSERT INTO reports (reporter, media_id, reason_code, ts) VALUES (?1, ?2, ?3, ?4)", ctx.user,
             media->id, reason, ctx.now);
  return json::object();
}

json reportUser(Context& ctx) {
  std::string username = ctx.fields.text("reportedUsername");
  std::string description = ctx.fields.text("reasonDescription");
  std::optional<int64_t> reported = userNamed(ctx.db, username);
  // The name must resolve, because the report stores the user's id and not the name typed.
  if (!reported) throw Refusal("That user does not exist.");
  ctx.db.run("INSERT INTO reports (reporter, reported_user, description, ts) VALUES (?1, ?2, ?3, ?4)",
             ctx.user, *reported, description, ctx.now);
  return json::object();
}

}  // namespace qv::service::handlers
