#pragma once
// The parameter record of the user search `userSearch`: `activeUsers` 1 asks at once for the users
// who are active now (no form), 0 shows the search form.
#include <nlohmann/json.hpp>

#include "app/frame/params_io.h"

namespace qv::app {

struct UserSearchParams {
  int activeUsers = 0;

  static UserSearchParams read(const nlohmann::json& p) { return {params::flag(p, "activeUsers")}; }
  nlohmann::json write() const { return {{"activeUsers", activeUsers}}; }
};

}  // namespace qv::app
