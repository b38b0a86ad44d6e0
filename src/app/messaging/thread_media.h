#pragma once
// The conversation's media: the recording window, the in-screen uploader with its progress bar and
// the captures of the chat room (screen_media.h), configured for the conversation and wired to
// its entry bar's media buttons. Voice clips go with the privacy 4, pictures and videos with 3, a
// device video as "video/3gp"; the bar's re-plan heads 10 points past where the upload stands; a
// reply that is no usable answer shows nothing; the window changes nothing in the header, never
// says "Record New Audio", and its buttons act on release without the touch focus; a video's
// length counts in whole seconds rounded up. A stored upload is sent as a private message of the
// type 1, 3 or 4 to the partner it was started for, even when another conversation shows by then.
// The existing-media button opens the uploads library to send one of the user's uploads to the
// partner, without a history entry (the library comes back with the pick, which the screen sends).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/chatrooms/screen_media.h"
#include "app/frame/screens/conversation_params.h"
#include "platform/display/display_object.h"

namespace qv::app {

class Frame;
class MessageEntryBar;

// The privacies of the conversation's uploads.
inline constexpr int kThreadClipPrivacy = 4, kThreadCapturePrivacy = 3;
inline constexpr const char* kThreadVideoMimeType = "video/3gp";
// How far the bar's re-plan heads past where the upload stands.
inline constexpr float kThreadBarLeadPoints = 10;
inline constexpr const char* kThreadUploadNetworkLine = "Network error!";

struct ThreadMediaHooks {
  // The partner the conversation shows now.
  std::function<const ConversationParams&()> partner;
  // Sends a media message to `recipient`: the upload's access id, the message type (1, 3, 4) and
  // its length in whole seconds.
  std::function<void(int64_t recipient, const std::string& id, int type, int64_t seconds)> send;
};

// The conversation's configuration of the chat room's media pieces.
ScreenMediaOptions threadMediaOptions(Group& barParent);

class ThreadMedia {
 public:
  // The window goes into `windowPlace` (behind the bar), the progress bar into `barParent` (the
  // entry bar's group); the bar's media buttons are wired here.
  ThreadMedia(Frame& frame, Group& windowPlace, Group& barParent, MessageEntryBar& bar,
              ThreadMediaHooks hooks);

  // The existing-media button.
  void openUploadsLibrary();
  // The back action's media step: closes an open recording window (the clip is dropped).
  bool backStep();
  // `globalMessageThreadStopAudioRecorder`.
  void stopAudioRecorder() { media_.stopAudioRecorder(); }

  ScreenMedia& media() { return media_; }
  // The partner the running (or last) upload was started for.
  std::optional<int64_t> uploadRecipient() const { return recipient_; }

 private:
  void uploaded(const UploadedMedia& media);

  Frame& frame_;
  ThreadMediaHooks hooks_;
  std::optional<int64_t> recipient_;
  ScreenMedia media_;
};

}  // namespace qv::app
