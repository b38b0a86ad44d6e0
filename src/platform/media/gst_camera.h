#pragma once
// The desktop camera on GStreamer: the first video device (v4l2src), or the test pattern
// (videotestsrc) when the setting cameraSource is "test". A picture is one frame as JPEG; a video
// is H.264 in MP4, recorded for at most the maximum duration, into a file of its own in the
// capture directory (private to the user), removed once the capture is let go of.
// With a view (the window host), a capture shows the camera's screen (CaptureView): the live
// picture and "Take", or the elapsed time and "Stop", which ends the recording and hands it over;
// "Cancel" or Back cancel, and the maximum still ends a recording. Without one (headless runs and
// tests), a picture is the first frame and a recording runs to its maximum.
// Without a camera, a file chooser stands in: a chosen picture is written as JPEG, a chosen video
// is reported with its duration read from the file (and is never removed: it is the user's).
#include <QImage>
#include <map>
#include <memory>

#include "platform/display/stage.h"
#include "platform/media/camera.h"
#include "platform/media/file_chooser.h"
#include "platform/system/result.h"

namespace qv {

class GstCamera final : public Camera {
 public:
  struct Options {
    bool testSource = false;  // the test pattern stands in for a camera
    std::string captureDir;   // where videos go (made 0700 when missing)
    Stage* view = nullptr;    // where the camera's screen is shown; none: captures run unseen
    float statusBarHeight = 0;
  };
  GstCamera(FileChooser& chooser, Options options);
  ~GstCamera() override;

  bool hasCamera() const override;
  Handle takePicture(const std::string& path, std::function<void(const PictureResult&)> onDone) override;
  Handle recordVideo(int maxSeconds, VideoQuality quality,
                     std::function<void(const VideoCapture&)> onDone) override;

 private:
  struct Job;
  Handle keep(uint64_t id, std::unique_ptr<Job> job);
  // Ends job `id`: it leaves the table before its callback runs.
  std::unique_ptr<Job> take(uint64_t id);
  Job* find(uint64_t id);
  std::string sourceDescription(int maxFrames) const;
  // Capture `id` could not start: `fn` on a later turn, unless it was dropped meanwhile.
  void failLater(uint64_t id, std::function<void()> fn);
  // A new empty capture file of its own name in the capture directory.
  Result<std::string> newCaptureFile();
  void frameArrived(uint64_t id, QImage frame);
  void shutter(uint64_t id);
  void cancel(uint64_t id);
  void recordingEnded(uint64_t id, bool ok, const std::string& detail);

  FileChooser& chooser_;
  Options options_;
  uint64_t nextId_ = 1;
  int captures_ = 0;
  std::map<uint64_t, std::unique_ptr<Job>> jobs_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
