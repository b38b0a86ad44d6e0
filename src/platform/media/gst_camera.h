#pragma once
// The desktop camera on GStreamer: the first video device (v4l2src), or the test pattern
// (videotestsrc) when the setting cameraSource is "test". A picture is one frame as JPEG; a video
// is H.264 in MP4, recorded for at most the maximum duration, into the capture directory. Without
// a camera, a file chooser stands in: a chosen picture is written as JPEG, a chosen video is
// reported with its duration read from the file.
#include <map>
#include <memory>

#include "platform/media/camera.h"
#include "platform/media/file_chooser.h"

namespace qv {

class GstCamera final : public Camera {
 public:
  // `testSource`: the test pattern stands in for a camera. Videos go into `captureDir`.
  GstCamera(FileChooser& chooser, bool testSource, std::string captureDir);
  ~GstCamera() override;

  bool hasCamera() const override;
  Handle takePicture(const std::string& path, std::function<void(bool)> onDone) override;
  Handle recordVideo(int maxSeconds, VideoQuality quality,
                     std::function<void(const VideoCapture&)> onDone) override;

 private:
  struct Job;
  Handle keep(std::unique_ptr<Job> job);
  // Ends job `id`: it leaves the table before its callback runs.
  std::unique_ptr<Job> take(uint64_t id);
  std::string sourceDescription() const;
  // Capture `id` could not start: `fn` on a later turn, unless it was dropped meanwhile.
  void failLater(uint64_t id, std::function<void()> fn);

  FileChooser& chooser_;
  bool testSource_;
  std::string captureDir_;
  uint64_t nextId_ = 1;
  int captures_ = 0;
  std::map<uint64_t, std::unique_ptr<Job>> jobs_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
