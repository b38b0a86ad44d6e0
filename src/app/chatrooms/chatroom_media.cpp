#include "app/chatrooms/chatroom_media.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/upload_media_form.h"
#include "app/people/upload_manager_params.h"

namespace qv::app {

UploadWire mediaUploadWire(Frame& frame) {
  UploadWire w;
  w.send = [&frame](const UploadFormSpec& spec, CompletionFn done, ProgressFn progress) -> Result<Handle> {
    UploadMediaForm form{.privacyType = spec.privacyType,
                         .mediaType = spec.mediaType,
                         .recordingDuration = spec.recordingDuration};
    if (spec.mediaType == 3) {
      form.videoPath = spec.filePath;
      form.videoMimeType = spec.mimeType;
    }
    auto body = form.build(frame);
    if (!body) return body.error();
    return postUploadMediaForm(frame, *body, std::move(done), std::move(progress));
  };
  w.read = [](const HttpResponse& r) -> std::optional<UploadAnswer> {
    auto reply = UploadReply::of(r);
    if (!reply) return std::nullopt;
    return UploadAnswer{reply->stored, reply->uploadID, reply->failureReason};
  };
  w.store = [&frame](const HttpResponse& r, int privacyType) {
    if (auto reply = UploadReply::of(r); reply && reply->stored)
      storeUploadedMedia(frame, *reply, privacyType);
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
