#pragma once
// The activity spinner: a turning arc in the platform's look. Start and stop turn it; it is shown
// and hidden like any object (setVisible). Its top-left corner is at its position.
#include <memory>

#include "platform/display/display_object.h"
#include "platform/loop/event_loop.h"

namespace qv {

struct SpinnerOptions {
  float left = 0, top = 0;
  float size = 36;
  Color color = rgb(51, 181, 229);
  int64_t turnMs = 1000;  // one full turn
};

class Spinner : public Group {
 public:
  static std::shared_ptr<Spinner> make(EventLoop& loop, SpinnerOptions options = {});
  void start();
  void stop();
  bool isRunning() const { return static_cast<bool>(frames_); }
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  float size() const { return size_; }
  // The arc's present angle in degrees.
  float angle() const;
  Bounds localBounds() const override { return Bounds{0, 0, size_, size_}; }

 private:
  Spinner(EventLoop& loop, const SpinnerOptions& o);
  EventLoop& loop_;
  float size_;
  int64_t turnMs_;
  int64_t started_ = 0;
  GroupPtr arc_;
  Handle frames_;
};

}  // namespace qv
