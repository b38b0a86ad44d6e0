// launchRequest: the two start-up phases. The phase that carries the private message cursor gets the
// private messages and the inbox partners; the other gets the rooms, the uploads and the friends.
// Both carry the clock, the user update cursor, the own profile and the ad settings.
#include <limits>

#include "service/handlers.h"
#include "service/presence.h"
#include "service/records.h"
#include "service/refusal.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
constexpr int kLaunchPrivateMessageLimit = 2000;
constexpr size_t kInboxLimit = 100;

json commonLaunchData(Context& ctx) {
  Statement me = ctx.db.query(
      "SELECT profile_image, age, sex, profile_message, location FROM users WHERE id = ?1", ctx.user);
  if (!me.step()) throw Refusal("Your account no longer exists.");
  int64_t sex = me.integer(2);
  return {{"serverTimestamp", ctx.now},
          {"lastUserUpdateID", presence::updateCursor(ctx.db)},
          {"profileimageid", me.text(0)},
          {"profileAge", me.integer(1)},
          {"profileSex", sex},
          {"profileMessage", me.text(3)},
          {"profileLocation", me.text(4)},
          {"mmData",
           {{"age", std::to_string(me.integer(1))},
            {"gender", sex == 1 ? "M" : "F"},
            {"zip", ""},
            {"uip", "127.0.0.1"},
            {"apid", "quorvine-standin"}}},
          // Ads are live: the client asks this service's own ad network stand-in for them.
          {"adSettings",
           {{"liveAds", 1},
            {"chatroomMessageLimit", 100},
            {"privateMessageLimit", 100},
            {"privateMessagesThreadValue", 1}}}};
}
}  // namespace

json launchRequest(Context& ctx) {
  std::string mode = ctx.fields.text("launchMode");
  int64_t phase = ctx.fields.integerIn("launchType", 1, 2);
  if (phase == 1 && ctx.fields.integer("userVersion") < ctx.settings.minimumClientVersion)
    throw Refusal("This version of Quorvine is too old. Please update to the newest version.", 1);

  json data = commonLaunchData(ctx);
  std::set<int64_t> people{ctx.user};
  if (ctx.fields.has("lastPrivateMessageID") || ctx.fields.has("inboxUserList")) {
    int64_t after = ctx.fields.integerIn("lastPrivateMessageID", 0, std::numeric_limits<int64_t>::max());
    for (int64_t partner : ctx.fields.idList("inboxUserList", kInboxLimit)) people.insert(partner);
    data["privateMessages"] = records::privateMessages(ctx.db, ctx.user, after, kLaunchPrivateMessageLimit);
    records::collectUserIds(data["privateMessages"], people);
  } else {
    data["openChatrooms"] = records::openChatrooms(ctx.db);
    data["userUploads"] = records::uploads(ctx.db, ctx.user);
    data["friendsList"] = records::friends(ctx.db, ctx.user);
    records::collectUserIds(data["friendsList"], people);
  }
  data["userData"] = records::users(ctx.db, ctx.user, people);
  return {{"launchMode", mode}, {"launchType", std::to_string(phase)}, {"data", data}};
}

}  // namespace qv::service::handlers
