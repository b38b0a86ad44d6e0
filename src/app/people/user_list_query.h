#pragma once
// The store side of the user grid: the five list modes with their list tables and title words, and
// the query that reads one mode's users from the memory store under a filter. Every value is
// bound; the order column and direction come only from the filter's fixed sets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/people/user_filter.h"

namespace qv::app {

class Frame;

enum class UserListMode {
  Chatroom,
  Friends,
  SearchResultsActiveUsers,
  SearchResultsFilters,
  SearchResultsUsername
};

// The mode of a `userListMode` text, or nothing for another value.
std::optional<UserListMode> userListModeFrom(const std::string& text);
const char* userListModeName(UserListMode mode);
// "chatroomUserList", "friendsList" or "searchResults".
const char* userListTable(UserListMode mode);
// "Users", "Friends" or "Results".
const char* userListTitleWord(UserListMode mode);

// One entry of the grid.
struct UserTile {
  int64_t userid = 0;
  std::string username;
  std::string profileimageid;
  int64_t onlineStatus = 0;  // 1 online
  int64_t isIdle = 0;        // 1 idle
};

struct UserListResult {
  std::vector<UserTile> tiles;
  int64_t total = 0;  // every row of the list table, with no join and no filter
};

// The users of `mode`'s list table joined with `userData` that pass `filter`, in its order, or,
// with `onlineFirst`, online active users first, then online idle ones, then offline ones. Ties
// keep the list table's order. A search result table that does not exist yet gives no users.
UserListResult selectUserTiles(Frame& frame, UserListMode mode, const FilterParameters& filter,
                               bool onlineFirst = false);

}  // namespace qv::app
