#pragma once
// The program's full-screen video player: a playbin whose frames come back through an app sink
// and are drawn into the display tree (an Image in the stage's native layer), so the headless
// host's pictures show them like everything else. Controls: play / pause, a position bar that
// seeks where it is touched, the elapsed and total time, and a close button; Back closes it.
#include <memory>

#include "platform/display/stage.h"
#include "platform/media/video_player.h"

namespace qv {

class GstVideoPlayer final : public VideoPlayer {
 public:
  // The controls lie below the status bar band, `statusBarHeight` points from the screen's top.
  GstVideoPlayer(Stage& stage, float statusBarHeight);
  ~GstVideoPlayer() override;

  Handle play(const std::string& path, std::function<void()> onClosed) override;
  bool isShowing() const override { return static_cast<bool>(session_); }

  // The showing player's state (tests and the controls).
  bool isPaused() const;
  int64_t positionMs() const;
  int64_t durationMs() const;
  // Frames drawn since the player opened.
  int framesShown() const;

 private:
  class Session;
  // Closes the showing player; `notify`: its callback runs.
  void close(bool notify);

  Stage& stage_;
  float statusBarHeight_;
  std::unique_ptr<Session> session_;
  uint64_t sessionId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
