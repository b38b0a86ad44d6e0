#include "app/messaging/thread_media.h"

#include <utility>

#include "app/chatrooms/message_entry_bar.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/store_values.h"
#include "app/messaging/thread_row.h"
#include "app/frame/screens/upload_manager_params.h"

namespace qv::app {

ScreenMediaOptions threadMediaOptions(Group& barParent) {
  ScreenMediaOptions o;
  o.clipPrivacy = kThreadClipPrivacy;
  o.capture = {.privacyType = kThreadCapturePrivacy};
  o.uploader.videoMimeType = kThreadVideoMimeType;
  o.uploader.progressLeadPoints = kThreadBarLeadPoints;
  o.uploader.alertUnreadableReply = false;
  o.uploader.networkErrorLine = kThreadUploadNetworkLine;
  o.window.buttonsTakeFocus = false;
  o.recordNewAudio = false;
  o.barParent = &barParent;
  return o;
}

// `media_` is declared last in the class, so `hooks_` and `recipient_` exist before the callbacks
// that use them and are destroyed after them.
ThreadMedia::ThreadMedia(Frame& frame, Group& windowPlace, Group& barParent, MessageEntryBar& bar,
                         ThreadMediaHooks hooks)
    : frame_(frame),
      hooks_(std::move(hooks)),
      media_(frame, windowPlace, mediaUploadWire(frame),
             ChatroomMediaHooks{.uploaded = [this](const UploadedMedia& m) { uploaded(m); },
                                .recordingWindowChanged = {},  // the header stays as it is
                                .uploadStarted =
                                    [this] {
                                      // The upload belongs to the partner shown as it starts.
                                      recipient_ = hooks_.partner
                                                       ? storeInteger(hooks_.partner().openedUserID)
                                                       : std::nullopt;
                                    }},
             threadMediaOptions(barParent)) {
  EntryBarMediaSeams& buttons = bar.media();
  buttons.postExistingUpload = [this] { openUploadsLibrary(); };
  buttons.recordAudio = [this] { media_.recordAudio(); };
  buttons.takePicture = [this] { media_.takePicture(); };
  buttons.recordVideo = [this] { media_.recordVideo(); };
  buttons.recordingWindowOpen = [this] { return media_.recordingWindowOpen(); };
  buttons.closeRecordingWindow = [this] { media_.closeRecordingWindow(); };
}

void ThreadMedia::openUploadsLibrary() {
  UploadManagerParams params;
  params.uploadManagerMode = static_cast<int>(UploadManagerMode::SendToUser);
  if (hooks_.partner) params.conversation = hooks_.partner();
  sceneOpen(frame_, kUploadsManagerScene, params, {.noHistory = true});
}

bool ThreadMedia::backStep() {
  if (!media_.recordingWindowOpen()) return false;
  media_.closeRecordingWindow();
  return true;
}

// Sends nothing when no recipient was fixed at the start, when the media type is not 1 to 3, or
// when there is no send hook. A stored clip of media type 2 goes out as message type 3, with the
// reply's duration if there is one and the local duration otherwise.
void ThreadMedia::uploaded(const UploadedMedia& m) {
  const std::optional<int> type = privateMessageTypeOf(m.mediaType);
  if (!recipient_ || !type || !hooks_.send) return;
  hooks_.send(*recipient_, m.uploadID, *type, m.replyDuration.value_or(m.duration));
}

}  // namespace qv::app
