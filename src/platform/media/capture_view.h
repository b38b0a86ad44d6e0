#pragma once
// The camera's screen while a capture runs, drawn into the stage's native layer over the app as a
// phone's camera shows itself: the live picture, a "Cancel" box at the top right (below the status
// bar band) and, at the bottom, the shutter: "Take" for a picture, or "Stop" with the elapsed time
// for a video. Cancel and the Back key cancel the capture; every touch stays with the view.
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/display_object.h"
#include "platform/display/stage.h"
#include "platform/loop/handle.h"

namespace qv {

class CaptureView {
 public:
  enum class Mode { Picture, Video };
  struct Actions {
    std::function<void()> shutter;  // "Take" or "Stop"
    std::function<void()> cancel;   // "Cancel" or Back
  };
  // Object names of the parts (tests and the console find them by these).
  static constexpr const char* kName = "cameraView";
  static constexpr const char* kShutter = "cameraShutter";
  static constexpr const char* kCancel = "cameraCancel";
  static constexpr const char* kElapsed = "cameraElapsed";

  CaptureView(Stage& stage, float statusBarHeight, Mode mode, Actions actions);
  ~CaptureView();
  CaptureView(const CaptureView&) = delete;
  CaptureView& operator=(const CaptureView&) = delete;

  // Shows the newest frame of the live picture.
  void showFrame(QImage frame);
  // The elapsed time of a video, as "m:ss".
  void setElapsedMs(int64_t ms);
  // The newest frame shown (null before the first).
  const QImage& latestFrame() const { return latest_; }
  int framesShown() const { return frames_; }

 private:
  void build(float statusBarHeight, Mode mode);

  Stage& stage_;
  Actions actions_;
  GroupPtr root_;
  std::shared_ptr<Image> picture_;
  std::shared_ptr<Text> elapsed_;
  Bounds area_;  // where the picture goes: below the band, above the shutter bar
  QImage latest_;
  int frames_ = 0;
  Handle keys_;
};

// A duration as the view and the player show it: "m:ss".
std::string clockText(int64_t ms);

}  // namespace qv
