#pragma once
// The parameter record that opens the conversation screen `messageThread`: the partner as the
// opener knows it. The inbox, the chat room rows, the profile view and the uploads library pass it;
// the uploads library adds the picked upload (MediaPickResult) when it returns. Values keep their
// JSON type: the screen decides what it takes (the partner's id only as a whole number).
// Header-only, as every parameter record, so that the folders that open the screen link nothing
// of it.
#include <nlohmann/json.hpp>

#include "app/frame/params_io.h"

namespace qv::app {

struct ConversationParams {
  nlohmann::json openedUserID, openedUsername, onlineStatus, isIdle, profileimageid;

  static ConversationParams read(const nlohmann::json& p) {
    return {params::at(p, "openedUserID"), params::at(p, "openedUsername"), params::at(p, "onlineStatus"),
            params::at(p, "isIdle"), params::at(p, "profileimageid")};
  }
  nlohmann::json write() const {
    nlohmann::json out = nlohmann::json::object();
    params::putPresent(out, {{"openedUserID", &openedUserID},
                             {"openedUsername", &openedUsername},
                             {"onlineStatus", &onlineStatus},
                             {"isIdle", &isIdle},
                             {"profileimageid", &profileimageid}});
    return out;
  }
};

}  // namespace qv::app
