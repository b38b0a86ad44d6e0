#pragma once
// Drives the EventLoop from Qt's event loop: one Qt timer waits for the loop's next due time, a
// frame timer of 16 ms runs only while the loop wants frames or the display waits to be drawn,
// and the draw callback is called only when displayRevision() changed, at most 60 times a second.
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/host/frame_pacer.h"
#include "platform/loop/event_loop.h"

namespace qv {

class QtLoopDriver {
 public:
  // `draw` paints the present display (null: nothing is drawn, frames still tick).
  QtLoopDriver(EventLoop& loop, std::function<void()> draw);
  ~QtLoopDriver();
  QtLoopDriver(const QtLoopDriver&) = delete;
  QtLoopDriver& operator=(const QtLoopDriver&) = delete;

  // Works out again when the next timer is due and when the next frame may come (the driver
  // also looks whenever Qt's loop is about to sleep).
  void poke();
  const FramePacer& pacer() const { return pacer_; }
  bool frameTimerActive() const { return frame_.isActive(); }

 private:
  void reschedule();
  void updateFrames();
  void onFrame();

  EventLoop& loop_;
  std::function<void()> draw_;
  FramePacer pacer_;
  QObject context_;
  QTimer due_;
  QTimer frame_;
  int64_t lastTickMs_ = 0;
  bool ticked_ = false;
};

}  // namespace qv
