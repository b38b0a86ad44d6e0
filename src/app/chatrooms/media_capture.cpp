#include "app/chatrooms/media_capture.h"

#include <string>

#include "app/chatrooms/voice_recorder.h"
#include "app/frame/capture_failure.h"
#include "app/frame/frame.h"
#include "platform/media/camera.h"

namespace qv::app {

MediaCapture::MediaCapture(Frame& frame, MediaUploader& uploader, MediaCaptureOptions options)
    : frame_(frame), uploader_(uploader), options_(options) {}

void MediaCapture::takePicture() {
  if (frame_.platform.device.isSimulator()) {
    uploader_.uploadChatroomMedia(UploadKind::Image, options_.privacyType);
    return;
  }
  capture_ = frame_.platform.camera.takePicture(
      frame_.platform.directories.pathFor(kUploadPictureFile, BaseDir::Documents),
      [this](const PictureResult& r) {
        if (r.taken)
          uploader_.uploadChatroomMedia(UploadKind::Image, options_.privacyType);
        else if (r.failed())
          showCaptureFailure(frame_, kCameraErrorTitle, r.failure);
      });
}

void MediaCapture::recordVideo() {
  if (uploader_.busy()) {
    // The same refusal the uploader gives, before the camera opens.
    uploader_.uploadChatroomMedia(UploadKind::Video, options_.privacyType);
    return;
  }
  if (frame_.platform.device.isSimulator()) {
    uploader_.uploadChatroomMedia(UploadKind::VideoSimulator, options_.privacyType, {}, 1);
    return;
  }
  capture_ = frame_.platform.camera.recordVideo(
      kVideoCaptureSeconds, VideoQuality::Low, [this](const VideoCapture& c) {
        // The measured length when the camera gives it; a part of a second counts as a whole one.
        const int64_t seconds = c.durationMs > 0 ? recordingSeconds(0, c.durationMs) : c.durationSeconds;
        if (!c.failure.empty()) showCaptureFailure(frame_, kCameraErrorTitle, c.failure);
        if (c.cancelled || seconds <= 0) return;
        // Only a local file's location names what is sent; anything else fails as a missing file.
        // The camera's own file is held until the upload has ended.
        uploader_.uploadChatroomMedia(UploadKind::Video, options_.privacyType,
                                      localPathOf(c.location).value_or(std::string()), seconds, c.ownFile);
      });
}

}  // namespace qv::app
