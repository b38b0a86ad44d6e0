#include "platform/media/desktop_media.h"

#include "platform/media/chooser_photo_library.h"
#include "platform/media/gst_audio_clips.h"
#include "platform/media/gst_camera.h"
#include "platform/media/gst_recorder.h"
#include "platform/media/gst_video_player.h"

namespace qv {

DesktopMedia::DesktopMedia(Host& host, const Settings& settings, const std::string& captureDir)
    : clips_(std::make_unique<GstAudioClips>()),
      video_(std::make_unique<GstVideoPlayer>(host.stage(), host.contentArea().statusBarHeight)),
      recorders_(std::make_unique<GstRecorders>(settings.audioSource == "test")),
      camera_(std::make_unique<GstCamera>(
          host.fileChooser(), GstCamera::Options{.testSource = settings.cameraSource == "test",
                                                 .captureDir = captureDir,
                                                 .view = host.showsWindow() ? &host.stage() : nullptr,
                                                 .statusBarHeight = host.contentArea().statusBarHeight})),
      photos_(std::make_unique<ChooserPhotoLibrary>(host.fileChooser())) {}

DesktopMedia::~DesktopMedia() = default;

}  // namespace qv
