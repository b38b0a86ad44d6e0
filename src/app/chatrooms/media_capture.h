#pragma once
// The media buttons' captures of a screen that posts media (the main screen, the conversation):
// a picture taken with the camera into "newUploadImage.jpg", a video recorded at the low quality
// for at most 300 s, both handed to the screen's uploader; in the simulator the camera is skipped
// (the existing picture, or the simulator's test video of 1 s). A video's length goes in whole
// seconds rounded up, as a voice clip's does: 4.4 s go as 5, 0.3 s as 1. A capture that is
// cancelled, or that reports no length at all, uploads nothing. The video button refuses at once while an upload runs; the picture button
// only when the picture is taken (the uploader's busy alert).
#include <cstdint>
#include <string>

#include "app/chatrooms/media_uploader.h"
#include "platform/loop/handle.h"

namespace qv::app {

class Frame;

inline constexpr int kVideoCaptureSeconds = 300;

struct MediaCaptureOptions {
  // The screen's privacy for pictures and videos.
  int privacyType = 1;
};

class MediaCapture {
 public:
  MediaCapture(Frame& frame, MediaUploader& uploader, MediaCaptureOptions options = {});

  void takePicture();
  void recordVideo();

 private:
  Frame& frame_;
  MediaUploader& uploader_;
  MediaCaptureOptions options_;
  Handle capture_;
};

}  // namespace qv::app
