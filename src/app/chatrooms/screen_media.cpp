#include "app/chatrooms/screen_media.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/store_values.h"
#include "app/frame/upload_media_form.h"
#include "app/frame/screens/upload_manager_params.h"

namespace qv::app {

std::pair<std::string, int> chatroomMessageOf(const UploadedMedia& media) {
  if (media.mediaType == 1) return {media.uploadID, 1};
  return {media.uploadID + "|" + std::to_string(media.duration), media.mediaType};
}

UploadWire mediaUploadWire(Frame& frame) {
  UploadWire w;
  w.send = [&frame](const UploadFormSpec& spec, CompletionFn done, ProgressFn progress) -> Result<Handle> {
    UploadMediaForm form{.privacyType = spec.privacyType,
                         .mediaType = spec.mediaType,
                         .recordingDuration = spec.recordingDuration,
                         .fileName = spec.fileName};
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
    return UploadAnswer{reply->stored, reply->uploadID, reply->failureReason,
                        storeInteger(reply->recordingDuration)};
  };
  w.store = [&frame](const HttpResponse& r, int privacyType) {
    if (auto reply = UploadReply::of(r); reply && reply->stored)
      storeUploadedMedia(frame, *reply, privacyType);
  };
  return w;
}

ScreenMedia::ScreenMedia(Frame& frame, Group& parent, UploadWire wire, ChatroomMediaHooks hooks,
                             ScreenMediaOptions options)
    : frame_(frame),
      window_(frame, parent,
              {[this, privacy = options.clipPrivacy](int64_t seconds) {
                 uploader_.uploadChatroomMedia(UploadKind::Audio, privacy, {}, seconds);
               },
               hooks.recordingWindowChanged},
              options.window),
      uploader_(frame, options.barParent ? *options.barParent : parent, std::move(options.uploader),
                std::move(wire),
                {std::move(hooks.uploadStarted),
                 [this, uploaded = std::move(hooks.uploaded),
                  recordNewAudio = options.recordNewAudio](const UploadedMedia& media) {
                   if (uploaded) uploaded(media);
                   if (media.mediaType == 2 && recordNewAudio && window_.recordingWindowOpen())
                     window_.setText(kRecordNewAudioText);
                 }}),
      capture_(frame, uploader_, options.capture) {}

void ScreenMedia::postExistingUpload() {
  UploadManagerParams params;
  params.uploadManagerMode = 1;  // send to the chat room
  sceneOpen(frame_, kUploadsManagerScene, params);
}

}  // namespace qv::app
