#pragma once
// The parameter record of the uploads library `uploadsManager` and the values it is built on: the
// four purposes it is opened for, the privacy of an upload (its tabs), the media types, and the
// keys a pick hands to the screen it opens. Header-only, as every parameter record is.
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/frame/params_io.h"
#include "app/frame/screens/conversation_params.h"

namespace qv::app {

// Why the library is open; the title and what a tap on a tile does follow from it.
enum class UploadManagerMode {
  Manage = 0,            // view, change privacy, make the profile image, delete
  SendToChatRoom = 1,    // pick one to post in the current chat room
  SendToUser = 2,        // pick one to send in a conversation
  PickProfileImage = 3,  // pick an image as the main profile image
};

// `privacyType` of an upload. The first three are the library's tabs; the audio clips recorded in a
// conversation or a chat room carry the last two and are not listed.
enum PrivacyType : int {
  kPrivacyPublic = 1,
  kPrivacyFriends = 2,
  kPrivacyPrivate = 3,
  kPrivacyMessageAudio = 4,
  kPrivacyChatRoomAudio = 5,
};

// `uploadType` of an upload, `mediaType` of the upload form, `sendMediaType` of a pick.
enum MediaType : int { kMediaImage = 1, kMediaAudio = 2, kMediaVideo = 3 };

// Opens `uploadsManager`. In mode 2 the conversation's record travels under the keys
// `openedUserID`, `openedUsername`, `openedOnlineStatus`, `openedIsIdle` and
// `openedProfileimageid`, and the screen hands it back as the conversation's own record.
struct UploadManagerParams {
  int uploadManagerMode = 0;
  std::optional<ConversationParams> conversation;  // mode 2

  // The conversation's keys and the names they travel under here.
  static constexpr std::pair<const char*, const char*> kPartnerKeys[] = {
      {"openedUserID", "openedUserID"},           {"openedUsername", "openedUsername"},
      {"onlineStatus", "openedOnlineStatus"},     {"isIdle", "openedIsIdle"},
      {"profileimageid", "openedProfileimageid"},
  };

  static UploadManagerParams read(const nlohmann::json& p) {
    UploadManagerParams r;
    if (auto mode = params::at(p, "uploadManagerMode"); mode.is_number_integer())
      r.uploadManagerMode = mode.get<int>();
    if (r.uploadManagerMode == static_cast<int>(UploadManagerMode::SendToUser)) {
      nlohmann::json conversation = nlohmann::json::object();
      for (auto [own, travelling] : kPartnerKeys)
        if (const nlohmann::json& v = params::at(p, travelling); !v.is_null()) conversation[own] = v;
      r.conversation = ConversationParams::read(conversation);
    }
    return r;
  }
  nlohmann::json write() const {
    nlohmann::json out = nlohmann::json::object();
    if (conversation) {
      const nlohmann::json own = conversation->write();
      for (auto [key, travelling] : kPartnerKeys)
        if (own.contains(key)) out[travelling] = own[key];
    }
    out["uploadManagerMode"] = uploadManagerMode;
    return out;
  }
};

// What a pick adds to the record that opens the destination screen: the upload's access id, its
// media type and its recording duration in whole seconds, as stored.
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
