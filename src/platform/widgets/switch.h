#pragma once
// The on/off switch in the platform's look: a track with a thumb that stands right ("ON") or
// left ("OFF"). A touch that begins on it turns it over and reports the press with the new state;
// the end of that touch reports the release. A state set from code fires nothing. Its top-left
// corner is at its position.
#include <functional>
#include <memory>

#include "platform/display/display_object.h"
#include "platform/loop/event_loop.h"

namespace qv {

class Switch;

struct SwitchEvent {
  Switch& target;
  bool isOn;
};

struct SwitchOptions {
  float left = 0, top = 0;
  bool initialOn = false;
  std::function<void(const SwitchEvent&)> onPress{};
  std::function<void(const SwitchEvent&)> onRelease{};
};

class Switch : public Group {
 public:
  static std::shared_ptr<Switch> make(EventLoop& loop, SwitchOptions options);
  bool isOn() const { return on_; }
  // Fires nothing.
  void setState(bool on);
  Bounds localBounds() const override { return Bounds{0, 0, kWidth, kHeight}; }

  static constexpr float kWidth = 88;
  static constexpr float kHeight = 30;
  static constexpr int64_t kSlideMs = 120;

 private:
  Switch(EventLoop& loop, SwitchOptions options);
  bool onTouch(const TouchEvent& e);
  void show(bool animated);
  float thumbX(bool on) const;
  EventLoop& loop_;
  SwitchOptions opt_;
  bool on_;
  int touch_ = -1;
  std::shared_ptr<RoundedRect> track_, thumb_;
  std::shared_ptr<Text> label_;
  Handle slide_;
};

}  // namespace qv
