#pragma once
// The login form of the sign-in screen: the username and password boxes with their mirror texts,
// "Cancel", "Login" and "Forgot Password", the raise for the keyboard, the `login` request and
// its reply, and the saved login. The form types through the hidden entry fields (hidden_field.h).
//
// It is built off-screen to the right (its left edge at `screen.right`); the sign-in screen
// slides it in and out and owns its back action ("Cancel").
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/envelope.h"
#include "app/frame/hidden_field.h"
#include "app/frame/saved_login.h"
#include "platform/display/display_object.h"
#include "platform/net/http_client.h"

namespace qv::app {

class Frame;

inline constexpr const char* kLoginUsername = "loginUsername";
inline constexpr const char* kLoginPassword = "loginPassword";
inline constexpr const char* kForgotPasswordPath = "/forgotPasswordMobile.php";

class LoginForm {
 public:
  // The values a login sends: the username, the password digest (none while no password was typed
  // or saved) and `charCount`, the password's byte length (none until known).
  struct LoginValues {
    std::string username;
    std::optional<std::string> digest;
    std::optional<int64_t> charCount;
  };

  // Builds the form (`createLoginForm`); `saved` fills it when the saved login was read. `back` is
  // the sign-in screen's back action, which "Cancel" calls.
  LoginForm(Frame& frame, CursorBlink& blink, std::function<void()> back,
            const std::optional<SavedLogin>& saved);
  ~LoginForm();
  LoginForm(const LoginForm&) = delete;
  LoginForm& operator=(const LoginForm&) = delete;

  const GroupPtr& view() const { return view_; }

  void focusLoginField(const std::string& name);
  void releaseLoginField();
  void submitLogin();
  void loginInputListener(const std::string& name, const TextFieldEvent& event);
  // Shows the "Logging In" box and posts `fields` to the data endpoint; the reply goes to
  // loginListener. The registration wizard calls it too, after setting the values to send.
  void loginRequest(nlohmann::json fields);
  void loginListener(const HttpResponse& response);
  void setLoginValues(LoginValues values) { values_ = std::move(values); }

  // The raise for the keyboard (`loginFormRaised`): lowering is the back action's.
  int loginFormRaised() const { return raised_; }
  void lowerLoginForm();
  // The top of the username box minus `statusBarScreenTop` minus 10.
  float raiseDistance() const;

  // For the screen and its tests.
  const std::string& focusedField() const { return focused_; }
  int submitGuard() const { return submitGuard_; }
  const LoginValues& loginValues() const { return values_; }
  const std::shared_ptr<Text>& usernameMirror() const { return usernameMirror_; }
  const std::shared_ptr<Text>& passwordMirror() const { return passwordMirror_; }

 private:
  void build();
  std::shared_ptr<Rect> makeBox(const std::string& name, float top, const std::string& field);
  std::shared_ptr<Text> makeMirror(float boxTop, const std::string& placeholder);
  void restorePlaceholder(const std::shared_ptr<Text>& mirror);
  void openForgotPassword();

  Frame& frame_;
  CursorBlink& blink_;
  std::function<void()> back_;
  GroupPtr view_;
  std::shared_ptr<Rect> usernameBox_, passwordBox_;
  std::shared_ptr<Text> usernameMirror_, passwordMirror_;
  std::string usernamePlaceholder_ = "Username";
  std::string passwordPlaceholder_ = "Password";
  std::unique_ptr<HiddenEntryField> hidden_;
  std::string focused_;
  std::unique_ptr<PasswordMask> mask_;
  // The digest of the held password (or the saved one); 1 once the password field was typed in.
  std::optional<std::string> heldDigest_;
  int edited_ = 0;
  LoginValues values_;
  int submitGuard_ = 0;
  int raised_ = 0;
  float baseY_ = 0;
  Handle raise_;
  DataRequestSender requests_;
  // Set once a login succeeded and the app went on to the launch: later replies change nothing.
  bool handedOver_ = false;
};

}  // namespace qv::app
