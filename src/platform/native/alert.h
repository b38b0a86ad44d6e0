#pragma once
// A native alert in the platform's dark dialog look: a title, a message and buttons, over a dim
// layer that takes every touch beneath it. Up to three buttons stand side by side in the order
// given; more are stacked, one per line. NativeUI shows alerts and hears their buttons.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.h"

namespace qv {

class Alert : public Group {
 public:
  // `area` is the visible screen in content coordinates; `onPress` gets the pressed button.
  static std::shared_ptr<Alert> make(const std::string& title, const std::string& message,
                                     std::vector<std::string> buttons, Bounds area,
                                     std::function<void(int)> onPress);
  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  const std::vector<std::string>& buttons() const { return buttons_; }
  // The box of button `i` in content coordinates.
  Bounds buttonBounds(int i) const;
  // The dialog box in content coordinates.
  Bounds dialogBounds() const;

  static constexpr float kMaxWidth = 288;
  static constexpr float kButtonHeight = 48;

 private:
  Alert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
        std::function<void(int)> onPress);
  void build(Bounds area);
  std::string title_, message_;
  std::vector<std::string> buttons_;
  std::function<void(int)> onPress_;
  std::shared_ptr<Rect> dialog_;
  std::vector<std::shared_ptr<Rect>> buttonRects_;
};

}  // namespace qv
