/*
 * Merges a launch reply into the frame key by key, so that a missing, null or unusable value
 * leaves the current one standing. Scalars go straight into the session, poll and ads records
 * after a range check where they are converted. The lists are gathered first and handed to
 * writeDatabase in a single call at the end.
 */
#include "app/frame/apply_launch_data.h"

#include <cmath>
#include <optional>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/store_values.h"
#include "app/frame/write_database.h"

namespace qv::app {

using nlohmann::json;

namespace {

// Treats a null value like a missing key. The pointer refers into `record` and is valid only as
// long as that is.
const json* member(const json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return nullptr;
  return &*it;
}

// A finite number held by `record[key]` (a JSON number or a text holding one).
std::optional<double> finiteNumber(const json& record, const char* key) {
  const json* v = member(record, key);
  if (!v) return std::nullopt;
  auto n = numberIn(*v);
  if (!n || !std::isfinite(*n)) return std::nullopt;
  return n;
}

void applyAdSettings(Frame& frame, const json& ads) {
  if (!ads.is_object()) return;
  // The bound keeps the cast within int's range, outside which it is undefined. Fractions are cut
  // off, and requestAd runs only for exactly 1.
  if (auto n = finiteNumber(ads, "liveAds"); n && std::fabs(*n) < 1e9)
    frame.ads.globalLiveAdsEnabled = static_cast<int>(*n);
  if (auto n = finiteNumber(ads, "chatroomMessageLimit")) frame.ads.chatroomShowAdAfter = *n;
  if (auto n = finiteNumber(ads, "privateMessageLimit")) frame.ads.privateMessagesShowAdAfter = *n;
  if (auto n = finiteNumber(ads, "privateMessagesThreadValue"))
    frame.ads.privateMessagesOpenThreadWorthMessages = *n;
}

}  // namespace

void applyLaunchData(Frame& frame, const json& data) {
  if (!data.is_object()) return;

  // The bound keeps the cast to int64_t defined. The result is the device's clock minus the
  // service's: 1000 here against 1010.7 there gives 1000 - 1010 = -10.
  if (auto seconds = finiteNumber(data, "serverTimestamp"); seconds && std::fabs(*seconds) < 1e15) {
    frame.session.serverTimeDifference =
        frame.platform.loop.clock().wallSeconds() - static_cast<int64_t>(std::floor(*seconds));
  }
  if (const json* cursor = member(data, "lastUserUpdateID")) {
    // A negative or unreadable cursor is ignored and the old one kept.
    if (auto id = storeInteger(*cursor); id && *id >= 0) frame.poll.lastUserUpdateID = *id;
  }

  GlobalUser& user = frame.session.globalUser;
  // The profile values are stored as the JSON they arrive as, without conversion.
  for (auto [key, slot] :
       {std::pair{"profileimageid", &user.profileimageid}, std::pair{"profileAge", &user.profileAge},
        std::pair{"profileSex", &user.profileSex}, std::pair{"profileMessage", &user.profileMessage},
        std::pair{"profileLocation", &user.profileLocation}}) {
    if (const json* v = member(data, key)) *slot = *v;
  }

  if (const json* mm = member(data, "mmData"); mm && mm->is_object()) {
    // Assigning by key throws on JSON that is neither an object nor null, so anything else is
    // replaced first. Only the five keys adRequestAddress reads are taken over, and those absent
    // from the reply keep their earlier values.
    if (!frame.ads.mmData.is_object()) frame.ads.mmData = json::object();
    for (const char* key : {"age", "gender", "zip", "uip", "apid"}) {
      if (const json* v = member(*mm, key)) frame.ads.mmData[key] = *v;
    }
  }

  if (const json* ads = member(data, "adSettings")) applyAdSettings(frame, *ads);

  json list = json::array();
  for (const char* table : {"openChatrooms", "userUploads", "privateMessages", "friendsList", "userData"}) {
    if (const json* records = member(data, table))
      list.push_back({{"databaseName", table}, {"databaseData", *records}});
  }
  if (!list.empty()) writeDatabase(frame, list);
}

}  // namespace qv::app
