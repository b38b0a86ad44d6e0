#pragma once
// Video frames of an app sink brought to the main thread: the streaming thread keeps the newest
// frame and posts one delivery at a time, so a slow main thread skips frames instead of queueing
// them. The video player and the camera's live picture draw them into the display tree.
#include <gst/gst.h>

#include <QImage>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace qv {

struct FrameSlot {
  std::mutex mutex;
  QImage frame;
  std::atomic<bool> posted{false};
  // Set and cleared on the main thread only; frames arriving while it is empty are dropped.
  std::function<void(QImage)> show;
};

// Makes `appsink` deliver BGRx frames into `slot` (`sync`: at the pipeline clock's pace). The
// owner stops the pipeline before the slot's last other holder goes.
void attachFrameSlot(GstElement* appsink, const std::shared_ptr<FrameSlot>& slot, bool sync);

}  // namespace qv
