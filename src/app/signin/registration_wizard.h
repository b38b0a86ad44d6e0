#pragma once
// The registration wizard of the sign-in screen: four steps (a username the service checks while
// it is typed, a password and an e-mail address checked on the device, age and sex on a picker
// wheel), "Back" and "Next" ("Complete" on the last step), the `checkUsername` and
// `attemptRegistration` requests, and the login with the new credentials through the login form.
// It types through the hidden entry fields (hidden_field.h), one kept field per text step.
//
// The sign-in screen builds it into its wizard layer (the wizard's left edge at the layer's x),
// slides that layer, and owns the step number, which the wizard changes when its slides end.
// Destroying the wizard cancels its timers, slides and requests.
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/envelope.h"
#include "app/frame/hidden_field.h"
#include "platform/display/display_object.h"
#include "platform/net/http_client.h"

namespace qv {
class PickerWheel;
class Spinner;
}  // namespace qv

namespace qv::app {

class Frame;
class LoginForm;

inline constexpr const char* kRegisterUsername = "registerUsername";
inline constexpr const char* kRegisterPassword = "registerPassword";
inline constexpr const char* kRegisterEmail = "registerEmail";
inline constexpr int64_t kUsernameTypingMs = 100;
inline constexpr int64_t kUsernameResendMs = 5000;
inline constexpr const char* kUsernameWaitText =
    "Please wait a moment while we make sure your username is available.";

class RegistrationWizard {
 public:
  // `step` is the sign-in screen's `registrationStep`; `form` does the login after a registration;
  // `back` is the screen's back action, which "Back" calls.
  RegistrationWizard(Frame& frame, CursorBlink& blink, int& step, LoginForm& form,
                     std::function<void()> back);
  ~RegistrationWizard();
  RegistrationWizard(const RegistrationWizard&) = delete;
  RegistrationWizard& operator=(const RegistrationWizard&) = delete;

  const GroupPtr& view() const { return view_; }

  // Gives the keyboard to the field of "registerUsername", "registerPassword" or "registerEmail".
  void createRegisterTextField(const std::string& name);
  void resetRegisterTextFields();
  void registrationInputListener(int step, const TextFieldEvent& event);
  void registrationRequest(const std::string& username);
  void usernameCheckListener(const HttpResponse& response);
  void registrationNext();
  // Goes back from the current step (2 to 4) to the one before it.
  void registrationStepBack();
  void sendRegistration();
  void registrationListener(const HttpResponse& response);

  // State, for the screen and tests.
  int usernameOK() const { return usernameOK_; }
  int passwordOK() const { return passwordOK_; }
  int emailOK() const { return emailOK_; }
  bool nextCovered() const;
  bool registrationPending() const { return registrationPending_; }
  bool checkInFlight() const { return checks_.inFlight() > 0; }
  const std::string& acceptedUsername() const { return acceptedUsername_; }
  std::string mirror(int step) const;
  std::string status(int step) const;
  bool acceptShown(int step) const;
  bool rejectShown(int step) const;
  bool placeholderShown(int step) const;
  bool spinnerTurning() const;
  std::string prompt() const;
  std::string nextLabel() const;
  PickerWheel& picker() const { return *picker_; }
  HiddenEntryField* field(int step) const { return steps_[step - 1].field.get(); }

 private:
  struct TextStep {
    GroupPtr group;
    std::shared_ptr<Rect> box;
    std::shared_ptr<Text> mirror, placeholder, status;
    std::shared_ptr<Image> accept, reject;
    std::unique_ptr<HiddenEntryField> field;
  };

  void build();
  void buildTextStep(int step);
  void buildPickerStep();
  void buildButtons();
  void focusStep(int step);
  void onUsernameEdit(const std::string& text);
  void onPasswordEdit(const std::string& text);
  void onEmailEdit(const std::string& text);
  void setMarks(int step, bool accept, bool reject);
  void setCover(bool shown);
  void setNextLabel(const std::string& label);
  bool acceptable(int step) const;
  void goForward(int from);
  void showStep(int step);
  float contentBottom(int step) const;
  float width() const;

  Frame& frame_;
  CursorBlink& blink_;
  int& step_;
  LoginForm& form_;
  std::function<void()> back_;
  GroupPtr view_, buttonRow_, nextButton_;
  std::shared_ptr<Text> prompt_, nextText_;
  std::shared_ptr<Rect> cover_;
  std::array<TextStep, 3> steps_;
  GroupPtr pickerStep_;
  std::shared_ptr<PickerWheel> picker_;
  std::shared_ptr<Spinner> spinner_;
  std::unique_ptr<PasswordMask> mask_;
  int focused_ = 0;

  int usernameOK_ = 0, passwordOK_ = 0, emailOK_ = 0;
  std::optional<std::string> usernameRefusal_, passwordRefusal_, emailRefusal_;
  std::string acceptedUsername_, email_, digest_;

  DataRequestSender checks_;
  Handle typingTimer_, resendTimer_;
  DataRequestSender registrations_;
  bool registrationPending_ = false;
  Handle slideOut_, slideIn_, rowSlide_;
};

}  // namespace qv::app
