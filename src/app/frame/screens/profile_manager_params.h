#pragma once
// `ProfileManagerParams`, the parameter record of `profileManager`: `newProfileImageID`, the
// `accessid` of the picture picked in the uploads library (mode 3), given when the library comes
// back with a pick and absent when the user backed out. It keeps the JSON type it was given.
#include <nlohmann/json.hpp>

#include "app/frame/params_io.h"

namespace qv::app {

struct ProfileManagerParams {
  nlohmann::json newProfileImageID = nullptr;

  static ProfileManagerParams read(const nlohmann::json& p) { return {params::at(p, "newProfileImageID")}; }
  nlohmann::json write() const {
    nlohmann::json out = nlohmann::json::object();
    if (!newProfileImageID.is_null()) out["newProfileImageID"] = newProfileImageID;
    return out;
  }
};

}  // namespace qv::app
