/*
 * Builds the media facilities once and owns them through their interfaces. They are handed the
 * host's stage and file chooser by reference, so the host must outlive this object.
 */
#include "platform/media/desktop_media.h"

#include "platform/media/chooser_photo_library.h"
#include "platform/media/gst_audio_clips.h"
#include "platform/media/gst_camera.h"
#include "platform/media/gst_recorder.h"
#include "platform/media/gst_video_player.h"

namespace qv {

// Only the exact text "test" picks a test source.
DesktopMedia::DesktopMedia(Host& host, const Settings& settings, const std::string& captureDir)
    : clips_(std::make_unique<GstAudioClips>()),
      video_(std::make_unique<GstVideoPlayer>(host.stage())),
      recorders_(std::make_unique<GstRecorders>(settings.audioSource == "test")),
      camera_(std::make_unique<GstCamera>(host.fileChooser(), settings.cameraSource == "test", captureDir)),
      photos_(std::make_unique<ChooserPhotoLibrary>(host.fileChooser())) {}

DesktopMedia::~DesktopMedia() = default;

}  // namespace qv
