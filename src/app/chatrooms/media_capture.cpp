#include "app/chatrooms/media_capture.h"

#include "app/frame/frame.h"
#include "platform/media/camera.h"
#include "platform/net/url.h"

namespace qv::app {

namespace {
constexpr std::string_view kFileScheme = "file://";
}  // namespace

MediaCapture::MediaCapture(Frame& frame, ChatroomUploader& uploader, int privacyType)
    : frame_(frame), uploader_(uploader), privacyType_(privacyType) {}

void MediaCapture::takePicture() {
  if (frame_.platform.device.isSimulator()) {
    uploader_.uploadChatroomMedia(UploadKind::Image, privacyType_);
    return;
  }
  capture_ = frame_.platform.camera.takePicture(
      frame_.platform.directories.pathFor(kUploadPictureFile, BaseDir::Documents), [this](bool taken) {
        if (taken) uploader_.uploadChatroomMedia(UploadKind::Image, privacyType_);
      });
}

void MediaCapture::recordVideo() {
  if (uploader_.busy()) {
    // The same refusal the uploader gives, before the camera opens.
    uploader_.uploadChatroomMedia(UploadKind::Video, privacyType_);
    return;
  }
  if (frame_.platform.device.isSimulator()) {
    uploader_.uploadChatroomMedia(UploadKind::VideoSimulator, privacyType_, {}, 1);
    return;
  }
  capture_ = frame_.platform.camera.recordVideo(
      kVideoCaptureSeconds, VideoQuality::Low, [this](const VideoCapture& c) {
        if (c.cancelled || c.durationSeconds <= 0) return;
        // Only a local file's location names what is sent; anything else fails as a missing file.
        std::string path;
        if (c.location.starts_with(kFileScheme)) path = percentDecode(c.location.substr(kFileScheme.size()));
        uploader_.uploadChatroomMedia(UploadKind::Video, privacyType_, path, c.durationSeconds);
      });
}

}  // namespace qv::app
