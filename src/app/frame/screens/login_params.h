#pragma once
// The parameters of the sign-in screen `login`, read once when it is built: `wrongVersion` 1
// selects the update-required page; anything else, or none, the welcome page.
#include <nlohmann/json.hpp>

#include "app/frame/params_io.h"

namespace qv::app {

struct LoginParams {
  int wrongVersion = 0;

  static LoginParams read(const nlohmann::json& p) { return {params::flag(p, "wrongVersion")}; }
  nlohmann::json write() const { return {{"wrongVersion", wrongVersion}}; }
};

}  // namespace qv::app
