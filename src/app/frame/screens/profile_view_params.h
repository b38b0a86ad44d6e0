#pragma once
// `ProfileViewParams`, the parameter record that opens `viewProfile`: the viewed user's id as its
// opener passed it, and `fromThread` 1 when the profile was opened from a conversation. Header-only,
// like every parameter record, so that its openers in other folders link nothing of this one.
#include <nlohmann/json.hpp>

#include "app/frame/params_io.h"

namespace qv::app {

struct ProfileViewParams {
  nlohmann::json openedUserID;
  int fromThread = 0;

  static ProfileViewParams read(const nlohmann::json& p) {
    return {params::at(p, "openedUserID"), params::flag(p, "fromThread")};
  }
  nlohmann::json write() const {
    nlohmann::json out = nlohmann::json::object();
    params::putPresent(out, {{"openedUserID", &openedUserID}});
    if (fromThread == 1) out["fromThread"] = 1;
    return out;
  }
};

}  // namespace qv::app
