#include "app/signin/login_button.h"

#include "app/frame/frame.h"
#include "platform/input/touch.h"

namespace qv::app {

namespace {

constexpr const char* kLabelName = "loginButtonLabel";

}  // namespace

float loginScreenButtonWidth(const Frame& frame, const std::string& style) {
  float right = frame.look.screen.right;
  // Two of these fit side by side with a gap of 10: at right = 320 each is 145 wide, filling 300.
  if (style == "loginScreen") return right / 2 - 15;
  if (style == "forgotPasswordButton") return right - 20;
  if (style == "registrationForm") return 110;
  return right - 80;  // "welcomeScreen" and the update page's default
}

GroupPtr createLoginScreenButton(Frame& frame, const std::string& label, const std::string& style,
                                 std::function<void()> action) {
  float w = loginScreenButtonWidth(frame, style);
  auto button = Group::make();
  button->name = label;
  auto back = Rect::make(0, 0, w, kLoginButtonHeight);
  back->setFillColor(rgb(30, 144, 255));
  back->setTouchListener([action = std::move(action)](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended && action) {
      auto fn = action;  // the action may take the button away
      fn();
    }
    return true;
  });
  button->insert(back);
  auto text = Text::make(label, 0, 0, frame.look.fontStandard, 20);
  text->name = kLabelName;
  text->setColor(rgb(255, 255, 255));
  button->insert(text);
  frame.look.textPlacement.setPosition(*text, w / 2, kLoginButtonHeight / 2, Anchor::Center);
  return button;
}

std::shared_ptr<Text> loginScreenButtonLabel(const Group& button) {
  for (size_t i = 0; i < button.numChildren(); ++i)
    if (auto child = button.child(i); child->name == kLabelName)
      return std::dynamic_pointer_cast<Text>(child);
  return nullptr;
}

}  // namespace qv::app
