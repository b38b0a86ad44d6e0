#pragma once
// The camera: a still picture into a named file (JPEG), or a video of at most a given length into
// a capture file of the platform. A video is reported as a location whose first 7 characters are
// "file://" (the rest is the file's path, percent-encoded) and its duration in whole seconds (and,
// where measured, in milliseconds).
// Without a camera (hasCamera() false) the desktop offers a file chooser instead: a chosen picture
// is written as JPEG into the named file, a chosen video is reported as a captured one.
//
//   Handle h = camera.takePicture(documentsPath("newUploadImage.jpg"), [](const PictureResult& r) { ... });
//   Handle v = camera.recordVideo(300, VideoQuality::Low, [](const VideoCapture& c) { ... });
//   // dropping a handle ends the capture; its callback never comes
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/loop/handle.h"
#include "platform/media/picture_result.h"

namespace qv {

enum class VideoQuality { Low, Medium, High };

// A video file the camera made itself (not one the user chose): it is removed when the last
// holder lets it go, so a capture lives until its upload has ended, or goes at once when nothing
// takes it up.
class CaptureFile {
 public:
  explicit CaptureFile(std::string path) : path_(std::move(path)) {}
  ~CaptureFile();
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct VideoCapture {
  bool cancelled = true;
  std::string location;  // "file://" + the percent-encoded path; empty when cancelled
  int64_t durationSeconds = 0;
  int64_t durationMs = 0;  // the measured length, when known (0: only the whole seconds are)
  // The camera's own file, held while the capture is used (none: a file the user chose).
  std::shared_ptr<const CaptureFile> ownFile = nullptr;
  // Why the capture failed, in words for the user (empty: taken, or cancelled by the user).
  std::string failure = {};
};

class Camera {
 public:
  virtual ~Camera() = default;
  virtual bool hasCamera() const = 0;
  // `onDone` once: taken when the picture is in `path` (replacing an earlier file of the name),
  // else cancelled or failed with the reason; `path` is then left as it was.
  [[nodiscard]] virtual Handle takePicture(const std::string& path,
                                           std::function<void(const PictureResult&)> onDone) = 0;
  // Records at most `maxSeconds`; `onDone` once with the capture or a cancelled one.
  [[nodiscard]] virtual Handle recordVideo(int maxSeconds, VideoQuality quality,
                                           std::function<void(const VideoCapture&)> onDone) = 0;
};

// The location of a local file as the camera reports it: "file://" + the percent-encoded path.
std::string fileLocation(const std::string& path);
// The reverse: the local path a location names (the rest after "file://", percent-decoded), or
// nothing for any other location (another scheme, or no path).
std::optional<std::string> localPathOf(std::string_view location);

}  // namespace qv
