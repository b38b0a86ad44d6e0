#include "app/people/profile_record.h"

#include <string_view>

#include "app/frame/frame.h"
#include "app/frame/store_statement.h"
#include "app/frame/store_values.h"
#include "app/people/profile_editor_values.h"

namespace qv::app {

using nlohmann::json;

namespace {

// readProfileRecord fetches these columns by position, so adding or moving one means renumbering
// its q.json indexes.
constexpr const char* kRecordSql =
    "SELECT username, age, sex, location, joinDate, profileMessage, onlinestatus, isIdle, lastActivity, "
    "currentroom, profileimageid, friendStatus, ignoreStatus, uploadCount FROM userData WHERE userid = ?1 "
    "LIMIT 1";

std::string textOr(const json& v, std::string fallback = "") {
  return storeText(v).value_or(std::move(fallback));
}
int64_t integerOr(const json& v, int64_t fallback = 0) {
  return storeInteger(v).value_or(fallback);
}

void run(Frame& frame, std::string_view what, const char* sql, std::initializer_list<SqlValue> values) {
  runStatement(frame, frame.store.globalDB, sql, values,
               std::string("profile: ") + std::string(what) + " failed");
}

void fillFromOwnUser(const GlobalUser& u, ProfileRecord& r) {
  r.username = textOr(u.username);
  r.profileimageid = textOr(u.profileimageid, "0");
  r.profileMessage = textOr(u.profileMessage);
  r.age = textOr(u.profileAge);
  r.sex = integerOr(u.profileSex);
  r.location = textOr(u.profileLocation);
}

}  // namespace

// Text is limited to 18 digits because the largest such number still fits in int64_t, whose
// maximum has 19. Empty text, "-5" and "12a" give nullopt, as does a fractional JSON number; a
// whole JSON number skips the digit check.
std::optional<int64_t> profileUserId(const json& openedUserID) {
  if (openedUserID.is_string()) {
    const std::string& s = openedUserID.get_ref<const std::string&>();
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
  }
  if (!openedUserID.is_string() && !openedUserID.is_number_integer()) return std::nullopt;
  return storeInteger(openedUserID);
}

ProfileRecord readProfileRecord(Frame& frame, int64_t userid) {
  ProfileRecord r;
  r.userid = userid;
  if (frame.store.globalDB) {
    if (auto st = frame.store.globalDB->cached(kRecordSql); st) {
      auto q = (*st)->query();
      q.bind(1, userid);
      auto more = q.step();
      // step has three outcomes: a row, no row, or an error. Only the error is reported; a missing
      // row is a normal case.
      if (more && *more) {
        r.stored = true;
        r.username = textOr(q.json(0));
        r.age = textOr(q.json(1));
        r.sex = integerOr(q.json(2));
        r.location = textOr(q.json(3));
        r.joinDate = textOr(q.json(4));
        r.profileMessage = textOr(q.json(5));
        r.onlineStatus = integerOr(q.json(6));
        r.isIdle = integerOr(q.json(7));
        r.lastActivity = integerOr(q.json(8));
        r.currentroom = textOr(q.json(9), "0");
        r.profileimageid = textOr(q.json(10), "0");
        r.friendStatus = integerOr(q.json(11));
        r.ignoreStatus = integerOr(q.json(12));
        // Kept optional, unlike the fields above, so that a missing count stays distinct from a
        // count of 0.
        r.uploadCount = storeText(q.json(13));
      } else if (!more) {
        frame.platform.console("profile: the user's record could not be read: " + more.error().message);
      }
    } else {
      frame.platform.console("profile: the user's record could not be read: " + st.error().message);
    }
  }
  const GlobalUser& own = frame.session.globalUser;
  // Also reached when the store is absent or the read failed. An absent own id is an empty
  // optional, which equals no number.
  if (!r.stored && storeInteger(own.userid) == userid) fillFromOwnUser(own, r);
  r.sexText = sexLabel(r.sex);
  return r;
}

void saveRelationState(Frame& frame, const ProfileRecord& record) {
  // The two updates are independent: a failure of the first does not stop the second.
  run(frame, "saving the ignore state", "UPDATE userData SET ignoreStatus = ?1 WHERE userid = ?2",
      {SqlValue(record.ignoreStatus), SqlValue(record.userid)});
  run(frame, "saving the friend state", "UPDATE userData SET friendStatus = ?1 WHERE userid = ?2",
      {SqlValue(record.friendStatus), SqlValue(record.userid)});
}

void addFriendsListRow(Frame& frame, int64_t userid) {
  // The check and the insert are one statement, and ?1 is bound once for both places.
  run(frame, "adding the friend",
      "INSERT INTO friendsList (userid) SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM friendsList WHERE userid = "
      "?1)",
      {SqlValue(userid)});
}

void removeFriendsListRows(Frame& frame, int64_t userid) {
  run(frame, "removing the friend", "DELETE FROM friendsList WHERE userid = ?1", {SqlValue(userid)});
}

}  // namespace qv::app
