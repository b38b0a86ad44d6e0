// The user's own uploads and profile: changeMediaPrivacyType, deleteMedia, setMainProfileImage,
// removeMainProfileImage, changeProfileMessage, saveProfileLocation and saveProfileAgeSex. Each
// change gives the user's record a new update number, so others see it with their next poll.
#include <cctype>

#include "service/handlers.h"
#include "service/presence.h"
#include "service/refusal.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
constexpr size_t kLongestProfileMessage = 500;

// The signed-in user's upload named by the field "accessid".
MediaInfo ownUpload(Context& ctx) {
  std::optional<MediaInfo> media = findMedia(ctx.db, ctx.fields.text("accessid"));
  if (!media) throw Refusal("That upload could not be found.");
  if (media->owner != ctx.user) throw Refusal("You can change only your own uploads.");
  return *media;
}

std::string currentLocation(Context& ctx) {
  Statement me = ctx.db.query("SELECT location FROM users WHERE id = ?1", ctx.user);
  return me.step() ? me.text(0) : std::string();
}

// The places of the zip codes the stand-in knows; any other five digits are refused as unknown.
struct Place {
  const char* zip;
  const char* name;
};
constexpr Place kPlaces[] = {
    {"10001", "New York, NY"},      {"60601", "Chicago, IL"},       {"73301", "Austin, TX"},
    {"90210", "Beverly Hills, CA"}, {"94103", "San Francisco, CA"}, {"97201", "Portland, OR"},
    {"98101", "Seattle, WA"},       {"02108", "Boston, MA"},        {"33101", "Miami, FL"},
    {"80202", "Denver, CO"},
};
}  // namespace

json changeMediaPrivacyType(Context& ctx) {
  MediaInfo media = ownUpload(ctx);
  int64_t privacy = ctx.fields.integerIn("newPrivacyType", 1, 3);
  ctx.db.run("UPDATE media SET privacy = ?1 WHERE id = ?2", privacy, media.id);
  presence::changed(ctx.db, ctx.user);
  return json::object();
}

json deleteMedia(Context& ctx) {
  MediaInfo media = ownUpload(ctx);
  ctx.db.run("UPDATE users SET profile_image = '0' WHERE id = ?1 AND profile_image = ?2", ctx.user,
             media.accessId);
  ctx.db.run("UPDATE reports SET media_id = NULL WHERE media_id = ?1", media.id);
  ctx.db.run("DELETE FROM media WHERE id = ?1", media.id);
  presence::changed(ctx.db, ctx.user);
  return json::object();
}

json setMainProfileImage(Context& ctx) {
  MediaInfo media = ownUpload(ctx);
  if (media.type != 1) throw Refusal("Only a picture can be your profile image.");
  ctx.db.run("UPDATE users SET profile_image = ?1 WHERE id = ?2", media.accessId, ctx.user);
  // The profile image is seen by everyone: the picture becomes public, as the client shows it.
  ctx.db.run("UPDATE media SET privacy = 1 WHERE id = ?1", media.id);
  presence::changed(ctx.db, ctx.user);
  return json::object();
}

json removeMainProfileImage(Context& ctx) {
  ctx.db.run("UPDATE users SET profile_image = '0' WHERE id = ?1", ctx.user);
  presence::changed(ctx.db, ctx.user);
  return json::object();
}

json changeProfileMessage(Context& ctx) {
  std::string message = ctx.fields.text("newProfileMessage");
  checkLength(message, kLongestProfileMessage, "profile message");
  ctx.db.run("UPDATE users SET profile_message = ?1 WHERE id = ?2", message, ctx.user);
  presence::changed(ctx.db, ctx.user);
  return json::object();
}

json saveProfileLocation(Context& ctx) {
  std::string zip = ctx.fields.text("newLocation");
  std::string place;
  if (zip != "0") {
    bool fiveDigits = zip.size() == 5;
    for (char c : zip) fiveDigits = fiveDigits && std::isdigit(static_cast<unsigned char>(c));
    // A refusal still names the place shown, which stays as it was.
    json unchanged = {{"locationText", currentLocation(ctx)}};
    if (!fiveDigits) throw Refusal("Please enter a 5 digit zip code.", std::nullopt, unchanged);
    for (const Place& p : kPlaces)
      if (zip == p.zip) place = p.name;
    if (place.empty()) throw Refusal("That zip code could not be found.", std::nullopt, unchanged);
  }
  ctx.db.run("UPDATE users SET location = ?1 WHERE id = ?2", place, ctx.user);
  presence::changed(ctx.db, ctx.user);
  return {{"locationText", place}};
}

json saveProfileAgeSex(Context& ctx) {
  int64_t age = ctx.fields.integerIn("newAge", 13, 99);
  int64_t sex = ctx.fields.integerIn("newSex", 1, 2);
  ctx.db.run("UPDATE users SET age = ?1, sex = ?2 WHERE id = ?3", age, sex, ctx.user);
  presence::changed(ctx.db, ctx.user);
  return json::object();
}

}  // namespace qv::service::handlers
