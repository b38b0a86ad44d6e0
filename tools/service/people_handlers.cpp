// Finding people: openPhotoList (a profile's uploads), userSearch2 (by filters), usernameSearch2 (by
// a part of the name) and activeUsers. Searches never return the searcher, nor anybody the searcher
// ignores or who ignores the searcher.
#include <string>

#include "service/handlers.h"
#include "service/records.h"
#include "service/refusal.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
constexpr int kSearchLimit = 200;
constexpr size_t kLongestSearchedName = 20;

// The part of a user query that leaves out the searcher and the ignored either way; ?1 is the
// searcher.
constexpr const char* kVisibleToSearcher = R"sql(
  u.id != ?1
  AND u.id NOT IN (SELECT other_id FROM relations WHERE user_id = ?1 AND ignore_status = 1)
  AND u.id NOT IN (SELECT user_id FROM relations WHERE other_id = ?1 AND ignore_status = 1))sql";

json searchReply(Context& ctx, Statement& found) {
  json results = json::array();
  std::set<int64_t> ids;
  while (found.step()) {
    results.push_back({{"userid", found.integer(0)}});
    ids.insert(found.integer(0));
  }
  return {{"data", {{"searchResults", results}, {"userData", records::users(ctx.db, ctx.user, ids)}}}};
}

// `integer` of a field that must hold one of two values.
int64_t eitherOf(const Fields& fields, std::string_view key, int64_t a, int64_t b) {
  int64_t value = fields.integer(key);
  if (value != a && value != b) throw Refusal("The field \"" + std::string(key) + "\" is out of range.");
  return value;
}

std::string textOneOf(const Fields& fields, std::string_view key,
                      std::initializer_list<std::string_view> allowed) {
  std::string value = fields.text(key);
  for (std::string_view a : allowed)
    if (value == a) return value;
  throw Refusal("The field \"" + std::string(key) + "\" is out of range.");
}
}  // namespace

json openPhotoList(Context& ctx) {
  int64_t viewed = ctx.fields.integer("vieweduserid");
  if (ctx.db.scalar(0, "SELECT COUNT(*) FROM users WHERE id = ?1", viewed) == 0)
    throw Refusal("That user does not exist.");
  // The library's uploads (public, friends, private) as the viewer may see them, newest first.
  Statement stmt = ctx.db.query(R"sql(
    SELECT access_id, type, duration FROM media m
    WHERE m.owner = ?1 AND m.privacy IN (1, 2, 3)
      AND (?1 = ?2 OR m.privacy = 1
           OR (m.privacy = 2 AND EXISTS (SELECT 1 FROM relations WHERE user_id = ?1 AND other_id = ?2
                                         AND friend_status = 3)))
    ORDER BY m.id DESC)sql",
                                viewed, ctx.user);
  json list = json::array();
  while (stmt.step())
    list.push_back({{"id", stmt.text(0)},
                    {"uploadType", std::to_string(stmt.integer(1))},
                    {"recordingDuration", std::to_string(stmt.integer(2))}});
  return {{"data", list}};
}

json userSearch2(Context& ctx) {
  bool onlineOnly = eitherOf(ctx.fields, "onlineStatus", 0, -1) == 0;
  bool withPicture = textOneOf(ctx.fields, "profileImage", {"0", "-1"}) == "0";
  std::string sex = textOneOf(ctx.fields, "sex", {"1", "2", "%"});
  int64_t minAge = ctx.fields.integerIn("minAge", 13, 99);
  int64_t maxAge = ctx.fields.integerIn("maxAge", 13, 99);
  bool byAge = textOneOf(ctx.fields, "orderBy", {"lastping", "profileage"}) == "profileage";
  bool ascending = textOneOf(ctx.fields, "orderDirection", {"ASC", "DESC"}) == "ASC";

  // Only fixed SQL texts are chosen here; every value is bound.
  std::string sql = std::string("SELECT u.id FROM users u WHERE ") + kVisibleToSearcher +
                    " AND (?2 = 0 OR u.shown_online = 1) AND (?3 = 0 OR u.profile_image != '0')"
                    " AND (?4 = '%' OR u.sex = CAST(?4 AS INTEGER)) AND u.age BETWEEN ?5 AND ?6 ORDER BY " +
                    (byAge ? "u.age" : "u.last_activity") + (ascending ? " ASC" : " DESC") +
                    ", u.id LIMIT ?7";
  Statement found = ctx.db.query(sql.c_str(), ctx.user, onlineOnly ? 1 : 0, withPicture ? 1 : 0, sex, minAge,
                                 maxAge, kSearchLimit);
  return searchReply(ctx, found);
}

json usernameSearch2(Context& ctx) {
  std::string typed = ctx.fields.text("searchedUsername");
  size_t first = typed.find_first_not_of(' ');
  std::string name = first == std::string::npos
                         ? std::string()
                         : typed.substr(first, typed.find_last_not_of(' ') - first + 1);
  if (name.size() > kLongestSearchedName) name.resize(kLongestSearchedName);
  // Names that start with the text first, then those that hold it; an empty text finds nobody.
  std::string sql = std::string("SELECT u.id FROM users u WHERE ") + kVisibleToSearcher +
                    " AND ?2 != '' AND instr(lower(u.username), lower(?2)) > 0"
                    " ORDER BY instr(lower(u.username), lower(?2)) != 1, u.last_activity DESC, u.id LIMIT ?3";
  Statement found = ctx.db.query(sql.c_str(), ctx.user, name, kSearchLimit);
  return searchReply(ctx, found);
}

json activeUsers(Context& ctx) {
  std::string sql = std::string("SELECT u.id FROM users u WHERE ") + kVisibleToSearcher +
                    " AND u.shown_online = 1 ORDER BY u.last_activity DESC, u.id LIMIT ?2";
  Statement found = ctx.db.query(sql.c_str(), ctx.user, kSearchLimit);
  return searchReply(ctx, found);
}

}  // namespace qv::service::handlers
