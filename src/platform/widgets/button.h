#pragma once
// The push button: a rounded box with a label, in colours at rest and while pressed. It takes
// the touch that begins on it, looks pressed while the finger is on it, and acts (onRelease) when
// that touch ends on it. Every phase of its touches stops at it. Its top-left corner is at its
// position.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display_object.h"

namespace qv {

class Button;

struct ButtonOptions {
  float left = 0, top = 0, width = 120, height = 40;
  std::string label{};
  std::string font = kFontRobotoRegular;
  float fontSize = 16;
  Paint fill = Paint::gradient(rgb(236, 236, 236), rgb(214, 214, 214));
  Paint pressedFill = Paint::solid(rgb(51, 181, 229));
  Color labelColor = rgb(33, 33, 33);
  Color pressedLabelColor = rgb(255, 255, 255);
  Color strokeColor = rgb(170, 170, 170);
  float strokeWidth = 1;
  float cornerRadius = 3;
  std::function<void(Button&)> onPress{};    // a touch began on it
  std::function<void(Button&)> onRelease{};  // a touch that began on it ended on it
};

class Button : public Group {
 public:
  static std::shared_ptr<Button> make(ButtonOptions options);
  const std::string& label() const { return label_->text(); }
  void setLabel(const std::string& text) { label_->setText(text); }
  bool isPressed() const { return pressed_; }
  Bounds localBounds() const override { return Bounds{0, 0, w_, h_}; }

 private:
  explicit Button(ButtonOptions options);
  bool onTouch(const TouchEvent& e);
  void setPressed(bool p);
  ButtonOptions opt_;
  std::shared_ptr<RoundedRect> box_;
  std::shared_ptr<Text> label_;
  bool pressed_ = false;
  int touch_ = -1;
};

}  // namespace qv
