#pragma once
// The parameter records of the screens that are not built yet, so that the screens that open them
// already pass typed records. Each moves beside its screen when the screen is written. Values the
// service sent (ids, names, status) keep their JSON type until the screen that reads them decides.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/image_view_params.h"

namespace qv::app {

// Opens `messageThread`.
struct ConversationParams {
  nlohmann::json openedUserID, openedUsername, onlineStatus, isIdle, profileimageid;
  static ConversationParams read(const nlohmann::json& p);
  nlohmann::json write() const;
};

// Opens `viewProfile`; `fromThread` 1 when opened from a conversation.
struct ProfileViewParams {
  nlohmann::json openedUserID;
  int fromThread = 0;
  static ProfileViewParams read(const nlohmann::json& p);
  nlohmann::json write() const;
};

// Opens `uploadsManager`: mode 0 manage, 1 send to the chat room, 2 send to a user (with the
// conversation's fields), 3 pick the profile image.
struct UploadManagerParams {
  int uploadManagerMode = 0;
  std::optional<ConversationParams> conversation;  // mode 2
  static UploadManagerParams read(const nlohmann::json& p);
  nlohmann::json write() const;
};

// What the uploads library hands back to the main screen or a conversation.
struct MediaPickResult {
  nlohmann::json sendMediaID, sendMediaType, sendMediaRecordingDuration;
  static MediaPickResult read(const nlohmann::json& p);
  nlohmann::json write() const;
};

}  // namespace qv::app
