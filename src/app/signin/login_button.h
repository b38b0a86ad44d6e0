#pragma once
// The buttons of the sign-in screen (`createLoginScreenButton`): a 45-high rectangle in 30,144,255
// with a centred white label in `fontStandard` 20, whose width follows a style name. A button
// acts when a touch ends on it.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

inline constexpr float kLoginButtonHeight = 45;

// The width of a button of `style`: "welcomeScreen" screen.right - 80, "loginScreen"
// screen.right / 2 - 15, "forgotPasswordButton" screen.right - 20, "registrationForm" 110, any other
// screen.right - 80.
float loginScreenButtonWidth(const Frame& frame, const std::string& style);

// The button as a group with its top-left corner at its position (0, 0 until the caller moves
// it), named after its label.
GroupPtr createLoginScreenButton(Frame& frame, const std::string& label, const std::string& style,
                                 std::function<void()> action);

// The label of a button made by createLoginScreenButton, for a caller that changes its text.
std::shared_ptr<Text> loginScreenButtonLabel(const Group& button);

}  // namespace qv::app
