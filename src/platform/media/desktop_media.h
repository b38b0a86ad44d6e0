#pragma once
// The program's media facilities on a host: audio clips, the video player, the recorder, the
// camera and the photo library, on GStreamer and the host's file chooser. The settings choose the
// test sources (audioSource / cameraSource "test") for machines without a microphone or camera.
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/media/audio_clips.h"
#include "platform/media/camera.h"
#include "platform/media/photo_library.h"
#include "platform/media/recorder.h"
#include "platform/media/video_player.h"
#include "platform/system/settings.h"

namespace qv {

class DesktopMedia {
 public:
  // Captured videos go into `captureDir` (a private folder of the user's; each capture is removed
  // once it has been used). The camera shows its screen when the host shows a window.
  DesktopMedia(Host& host, const Settings& settings, const std::string& captureDir);
  ~DesktopMedia();
  DesktopMedia(const DesktopMedia&) = delete;
  DesktopMedia& operator=(const DesktopMedia&) = delete;

  AudioClips& clips() { return *clips_; }
  VideoPlayer& video() { return *video_; }
  AudioRecorders& recorders() { return *recorders_; }
  Camera& camera() { return *camera_; }
  PhotoLibrary& photos() { return *photos_; }

 private:
  std::unique_ptr<AudioClips> clips_;
  std::unique_ptr<VideoPlayer> video_;
  std::unique_ptr<AudioRecorders> recorders_;
  std::unique_ptr<Camera> camera_;
  std::unique_ptr<PhotoLibrary> photos_;
};

}  // namespace qv
