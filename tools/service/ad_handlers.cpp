// The client's notes of an ad shown (adView) and tapped (adClick), each for an ad it registered
// with checkAd.
#include "service/handlers.h"
#include "service/refusal.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
constexpr size_t kLongestSceneName = 64;

json noteAdEvent(Context& ctx, const char* kind, std::string_view sceneKey) {
  int64_t ad = ctx.fields.integer("adID");
  std::string scene = ctx.fields.text(sceneKey);
  checkLength(scene, kLongestSceneName, "screen name");
  if (ctx.db.scalar(0, "SELECT COUNT(*) FROM ads WHERE id = ?1", ad) == 0)
    throw Refusal("That ad does not exist.");
  ctx.db.run("INSERT INTO ad_events (ad_id, user_id, kind, scene, ts) VALUES (?1, ?2, ?3, ?4, ?5)", ad,
             ctx.user, kind, scene, ctx.now);
  return json::object();
}
}  // namespace

json adView(Context& ctx) {
  return noteAdEvent(ctx, "view", "viewedScene");
}

json adClick(Context& ctx) {
  return noteAdEvent(ctx, "click", "clickedScene");
}

}  // namespace qv::service::handlers
