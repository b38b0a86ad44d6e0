#pragma once
// `MainSceneParams`, the parameter record that opens `mainScene`: a room to join (`newChatroom`),
// or an upload picked in the uploads library to post in the room shown (the `MediaPickResult`
// keys). Every opener also passes `wasLogin` 0 and `skipSync` 1, which the screen does not read.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/params_io.h"
#include "app/frame/screens/upload_manager_params.h"

namespace qv::app {

struct MainSceneParams {
  std::optional<std::string> newChatroom = std::nullopt;
  std::optional<int> wasLogin = std::nullopt, skipSync = std::nullopt;
  // Present when the record holds a `sendMediaID`.
  std::optional<MediaPickResult> pick = std::nullopt;

  static MainSceneParams read(const nlohmann::json& p) {
    MainSceneParams r;
    r.newChatroom = params::text(p, "newChatroom");
    if (params::at(p, "wasLogin").is_number()) r.wasLogin = params::flag(p, "wasLogin");
    if (params::at(p, "skipSync").is_number()) r.skipSync = params::flag(p, "skipSync");
    if (!params::at(p, "sendMediaID").is_null()) r.pick = MediaPickResult::read(p);
    return r;
  }
  nlohmann::json write() const {
    nlohmann::json out = pick ? pick->write() : nlohmann::json::object();
    params::put(out, "newChatroom", newChatroom);
    params::put(out, "wasLogin", wasLogin);
    params::put(out, "skipSync", skipSync);
    return out;
  }
};

}  // namespace qv::app
