#include "app/chatrooms/chatroom_media.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/people/upload_manager_params.h"

namespace qv::app {

UploadWire unjoinedUploadWire() {
  UploadWire w;
  w.send = [](const UploadFormSpec&, CompletionFn, ProgressFn) -> Result<Handle> {
    return Error{-1, "uploads are not joined to the media upload yet"};
  };
  return w;
}

ChatroomMedia::ChatroomMedia(Frame& frame, Group& parent, UploadWire wire, ChatroomMediaHooks hooks)
    : frame_(frame),
      window_(frame, parent,
              {[this](int64_t seconds) {
                 uploader_.uploadChatroomMedia(UploadKind::Audio, kVoiceClipPrivacy, {}, seconds);
               },
               hooks.recordingWindowChanged}),
      uploader_(frame, parent, {.barTop = frame.look.screen.bottom - 39}, std::move(wire),
                {std::move(hooks.post),
                 [this] {
                   if (window_.recordingWindowOpen()) window_.setText(kRecordNewAudioText);
                 }}),
      capture_(frame, uploader_) {}

void ChatroomMedia::postExistingUpload() {
  UploadManagerParams params;
  params.uploadManagerMode = 1;  // send to the chat room
  sceneOpen(frame_, kUploadsManagerScene, params);
}

}  // namespace qv::app
