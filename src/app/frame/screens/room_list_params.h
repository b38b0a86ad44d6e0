#pragma once
// `ChatroomListParams`, the parameter record that opens `chatroomList`: `launchScene` 1 when the
// start-up or a refused join opens it (Back then goes to "General Chat"), else 0.
#include <nlohmann/json.hpp>

#include "app/frame/params_io.h"

namespace qv::app {

struct ChatroomListParams {
  int launchScene = 0;

  static ChatroomListParams read(const nlohmann::json& p) {
    return {.launchScene = params::flag(p, "launchScene")};
  }
  nlohmann::json write() const { return {{"launchScene", launchScene}}; }
};

}  // namespace qv::app
