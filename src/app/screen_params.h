#pragma once
// The parameter records of the screens that are not built yet, so that the screens that open them
// already pass typed records. Each moves beside its screen when the screen is written. Values the
// service sent (ids, names, status) keep their JSON type until the screen that reads them decides.
// Parameter records are header-only: the frame and screens of other folders include them, and a
// record must not make one folder's library link another's.
#include <nlohmann/json.hpp>
#include <optional>

#include "app/frame/image_view_params.h"
#include "app/frame/params_io.h"
#include "app/messaging/conversation_params.h"

namespace qv::app {

// Opens `viewProfile`; `fromThread` 1 when opened from a conversation.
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

// Opens `uploadsManager`: mode 0 manage, 1 send to the chat room, 2 send to a user (with the
// conversation's fields), 3 pick the profile image.
struct UploadManagerParams {
  int uploadManagerMode = 0;
  std::optional<ConversationParams> conversation;  // mode 2

  static UploadManagerParams read(const nlohmann::json& p) {
    UploadManagerParams r;
    if (auto mode = params::at(p, "uploadManagerMode"); mode.is_number_integer())
      r.uploadManagerMode = mode.get<int>();
    if (r.uploadManagerMode == 2) r.conversation = ConversationParams::read(p);
    return r;
  }
  nlohmann::json write() const {
    nlohmann::json out = conversation ? conversation->write() : nlohmann::json::object();
    out["uploadManagerMode"] = uploadManagerMode;
    return out;
  }
};

// What the uploads library hands back to the main screen or a conversation.
struct MediaPickResult {
  nlohmann::json sendMediaID, sendMediaType, sendMediaRecordingDuration;

  static MediaPickResult read(const nlohmann::json& p) {
    return {params::at(p, "sendMediaID"), params::at(p, "sendMediaType"),
            params::at(p, "sendMediaRecordingDuration")};
  }
  nlohmann::json write() const {
    nlohmann::json out = nlohmann::json::object();
    params::putPresent(out, {{"sendMediaID", &sendMediaID},
                             {"sendMediaType", &sendMediaType},
                             {"sendMediaRecordingDuration", &sendMediaRecordingDuration}});
    return out;
  }
};

}  // namespace qv::app
