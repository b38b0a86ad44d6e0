#pragma once
// The parameter record of the user grid `userList`: the list mode, one of "chatroom", "friends",
// "searchResultsActiveUsers", "searchResultsFilters" and "searchResultsUsername".
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/params_io.h"

namespace qv::app {

struct UserListParams {
  std::string userListMode;

  static UserListParams read(const nlohmann::json& p) {
    return {params::text(p, "userListMode").value_or("")};
  }
  nlohmann::json write() const { return {{"userListMode", userListMode}}; }
};

}  // namespace qv::app
