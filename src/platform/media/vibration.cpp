#include "platform/media/vibration.h"

namespace qv {

Vibrator& Vibrator::instance() {
  static Vibrator v;
  return v;
}

void Vibrator::vibrate() {
  ++count_;
  if (listener_) {
    auto fn = listener_;  // the listener may replace itself
    fn();
  }
}

}  // namespace qv
