#pragma once
// The horizontal slider: a track with a thumb, for a value from 0 to 100. A touch that begins on
// it puts the thumb under the finger and reports "began" with that value, then "moved" on every
// move and "ended" when the touch ends, each with the value under the finger. A value set from
// code fires nothing. Its top-left corner is at its position.
#include <functional>
#include <memory>

#include "platform/display/display_object.h"
#include "platform/input/touch.h"

namespace qv {

class Slider;

struct SliderEvent {
  Slider& target;
  TouchPhase phase;  // Began, Moved or Ended
  int value;
};

struct SliderOptions {
  float left = 0, top = 0, width = 200;
  int value = 50;
  std::function<void(const SliderEvent&)> listener{};
};

class Slider : public Group {
 public:
  static std::shared_ptr<Slider> make(SliderOptions options);
  int value() const { return value_; }
  // Held within 0..100; fires nothing.
  void setValue(int v);
  float sliderWidth() const { return width_; }
  // The thumb's centre in the slider's own coordinates for a value.
  float thumbXFor(int value) const;
  Bounds localBounds() const override { return Bounds{0, 0, width_, kHeight}; }

  static constexpr float kHeight = 32;
  static constexpr float kThumbRadius = 10;

 private:
  explicit Slider(SliderOptions options);
  bool onTouch(const TouchEvent& e);
  int valueAt(float stageX) const;
  void show();
  float width_;
  int value_;
  int touch_ = -1;
  std::function<void(const SliderEvent&)> listener_;
  std::shared_ptr<Rect> track_, fill_;
  std::shared_ptr<Circle> thumb_, halo_;
};

}  // namespace qv
