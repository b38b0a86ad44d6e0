#pragma once
// The parameter records of the screens that are not built yet, so that the screens that open them
// already pass typed records. Each moves beside its screen when the screen is written. Values the
// service sent (ids, names, status) keep their JSON type until the screen that reads them decides.
// Parameter records are header-only: the frame and screens of other folders include them, and a
// record must not make one folder's library link another's.
#include <nlohmann/json.hpp>

#include "app/frame/image_view_params.h"
#include "app/frame/params_io.h"
#include "app/people/profile_view_params.h"

namespace qv::app {

// Opens `messageThread`.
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
