/*
 * Ties each list mode to its table, its text name and its title word through one constant array,
 * and reads a mode's users by joining that table with `userData`. selectUserTiles checks that the
 * store and the table exist, takes the unfiltered count, then steps through the filtered rows. A
 * missing store or table gives an empty result without a console line, while a failed count or
 * query is reported there.
 */
#include "app/people/user_list_query.h"

#include "app/frame/frame.h"

namespace qv::app {

namespace {

struct ModeInfo {
  UserListMode mode;
  const char* name;
  const char* table;
  const char* title;
};

// The three search modes share one table and title word, so only the mode tells which kind of
// search filled `searchResults`.
constexpr ModeInfo kModes[] = {
    {UserListMode::Chatroom, "chatroom", "chatroomUserList", "Users"},
    {UserListMode::Friends, "friends", "friendsList", "Friends"},
    {UserListMode::SearchResultsActiveUsers, "searchResultsActiveUsers", "searchResults", "Results"},
    {UserListMode::SearchResultsFilters, "searchResultsFilters", "searchResults", "Results"},
    {UserListMode::SearchResultsUsername, "searchResultsUsername", "searchResults", "Results"},
};

const ModeInfo& info(UserListMode mode) {
  for (const ModeInfo& m : kModes)
    if (m.mode == mode) return m;
  // Reached only by a mode that has no row in kModes, which then reads as the chat room; a new
  // enumerator needs its row.
  return kModes[0];
}

// The ORDER BY clause, from fixed texts only.
std::string orderClause(const FilterParameters& filter, bool onlineFirst) {
  // Replaces the filter's order altogether. Written as (onlinestatus, isIdle), rows come as (1,0),
  // (1,1), (0,0), (0,1).
  if (onlineFirst) return " ORDER BY u.onlinestatus DESC, u.isIdle ASC, l.id ASC";
  std::string column = filter.orderBy == FilterOrder::Age ? "u.age" : "u.lastActivity";
  std::string direction = filter.orderDirection == FilterDirection::Asc ? " ASC" : " DESC";
  return " ORDER BY " + column + direction + ", l.id ASC";
}

// Looking in sqlite_master first keeps a list table that has not been made yet from ending as a
// failed count. A lookup that itself fails also counts as no table.
bool tableExists(LocalDatabase& db, const char* table) {
  auto st = db.cached("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  if (!st) return false;
  auto q = (*st)->query();
  q.bind(1, table);
  auto row = q.step();
  return row && *row;
}

}  // namespace

std::optional<UserListMode> userListModeFrom(const std::string& text) {
  for (const ModeInfo& m : kModes)
    if (text == m.name) return m.mode;
  return std::nullopt;
}

const char* userListModeName(UserListMode mode) {
  return info(mode).name;
}
const char* userListTable(UserListMode mode) {
  return info(mode).table;
}
const char* userListTitleWord(UserListMode mode) {
  return info(mode).title;
}

UserListResult selectUserTiles(Frame& frame, UserListMode mode, const FilterParameters& filter,
                               bool onlineFirst) {
  UserListResult result;
  if (!frame.store.globalDB) return result;
  LocalDatabase& db = *frame.store.globalDB;
  const std::string table = userListTable(mode);
  if (!tableExists(db, table.c_str())) return result;

  auto fail = [&](const std::string& message) { frame.platform.console("user grid: " + message); };
  {
    auto count = db.cached("SELECT COUNT(*) FROM " + table);
    if (!count) {
      fail("the count failed: " + count.error().message);
      return result;
    }
    auto q = (*count)->query();
    // If this step fails, `total` stays 0 and the tiles are still read.
    if (auto row = q.step(); row && *row) result.total = q.int64(0);
  }

  // The three exclusions are NULL-safe not-equal tests, so the sentinels leave nobody out; the
  // picture id is compared as text.
  const std::string sql =
      "SELECT u.userid, u.username, u.profileimageid, u.onlinestatus, u.isIdle FROM " + table +
      " l INNER JOIN userData u ON u.userid = l.userid"
      " WHERE u.sex LIKE ?1 AND u.age >= ?2 AND u.age <= ?3 AND CAST(u.profileimageid AS TEXT) IS NOT ?4"
      " AND u.onlinestatus IS NOT ?5 AND u.isIdle IS NOT ?6" +
      orderClause(filter, onlineFirst);
  auto st = db.cached(sql);
  if (!st) {
    fail("the query failed: " + st.error().message);
    return result;
  }
  // Only a capacity hint: `total` counts list rows before the join and the filter, so fewer tiles
  // may follow.
  result.tiles.reserve(static_cast<size_t>(result.total));
  auto q = (*st)->query();
  // Unlike the IS NOT tests, LIKE and the age comparisons give NULL for a NULL column, so a user
  // with no stored sex or age is left out. Both age limits are inclusive: 18 to 30 keeps 18 and
  // 30.
  q.bind(1, filter.sex);
  q.bind(2, filter.minAge);
  q.bind(3, filter.maxAge);
  q.bind(4, filter.profileImage);
  q.bind(5, filter.onlineStatus);
  q.bind(6, filter.isIdle);
  while (true) {
    auto more = q.step();
    if (!more) {
      fail("the query failed: " + more.error().message);
      // The tiles read before the failure stay in the result, so the caller can get a partial
      // list.
      break;
    }
    if (!*more) break;
    UserTile t;
    // The store writer gave each column its type: the key and the two states are numbers, the
    // name and the picture id texts.
    t.userid = q.int64(0);
    t.username = q.text(1);
    t.profileimageid = q.isNull(2) ? "0" : q.text(2);
    t.onlineStatus = q.int64(3);
    t.isIdle = q.int64(4);
    result.tiles.push_back(std::move(t));
  }
  return result;
}

}  // namespace qv::app
