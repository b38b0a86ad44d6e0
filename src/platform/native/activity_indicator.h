#pragma once
// The platform's activity indicator: a turning spinner in a dark box in the middle of the screen,
// over a clear layer that takes every touch while it shows. NativeUI switches it on and off.
#include <memory>

#include "platform/display/display_object.h"
#include "platform/loop/event_loop.h"
#include "platform/widgets/spinner.h"

namespace qv {

class ActivityIndicator : public Group {
 public:
  // `area` is the visible screen in content coordinates.
  static std::shared_ptr<ActivityIndicator> make(EventLoop& loop, Bounds area);
  const std::shared_ptr<Spinner>& spinner() const { return spinner_; }

 private:
  ActivityIndicator(EventLoop& loop, Bounds area);
  std::shared_ptr<Spinner> spinner_;
};

}  // namespace qv
