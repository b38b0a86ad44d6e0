#pragma once
// The parameters of the screen `launch`: `launchScene` "messagingInbox" starts in the inbox (a
// start from a tapped notification); `wasLogin` 1 after a sign-in, 0 at a plain start.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/params_io.h"

namespace qv::app {

struct LaunchParams {
  std::optional<std::string> launchScene = std::nullopt;
  std::optional<int> wasLogin = std::nullopt;

  static LaunchParams read(const nlohmann::json& p) {
    LaunchParams r;
    r.launchScene = params::text(p, "launchScene");
    if (params::at(p, "wasLogin").is_number()) r.wasLogin = params::flag(p, "wasLogin");
    return r;
  }
  nlohmann::json write() const {
    nlohmann::json out = nlohmann::json::object();
    params::put(out, "launchScene", launchScene);
    params::put(out, "wasLogin", wasLogin);
    return out;
  }
};

}  // namespace qv::app
