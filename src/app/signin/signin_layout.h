#pragma once
// The spacing the sign-in screens (the welcome screen, the login form and the registration steps)
// lay their parts out with.

namespace qv::app {

// Between the logo, the entry boxes and the buttons, and of the forms from the screen's side.
inline constexpr float kSigninGap = 10;

}  // namespace qv::app
