#pragma once
// The sign-in screen `login` (the example screen of the kit: app/frame/app_scene.h says how it is
// put together): everything a signed-out user sees. Entering it signs the current
// user out. It shows the main screen's look (its header and, behind a dark overlay that swallows
// every touch, the live chat preview) and in front of that either the welcome page, from which
// the login form and the registration wizard slide in, or the update-required page.
//
// Display tree, bottom to top: the header and the content background, the live chat preview's
// layer, the dimming overlay, the welcome page and the login form (or the update page), and the
// registration wizard's layer. The wizard lies in that layer with its left edge at the layer's x,
// which the slides move.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/hidden_field.h"
#include "app/frame/screens/login_params.h"
#include "app/frame/saved_login.h"
#include "platform/display/display_object.h"

namespace qv::app {

class LoginForm;
class RegistrationWizard;
class ChatPreview;

class LoginScene final : public AppScene {
 public:
  static constexpr const char* kName = kLoginScene;

  explicit LoginScene(Frame& frame);
  ~LoginScene() override;

  void create(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void exit(const std::string& nextScene) override;

  // The screen's back action: lowers the raised form, else slides the form or the wizard's first
  // step away, else steps the wizard back; on the welcome and update pages it does nothing.
  void loginBackAction();
  // The `logout` request of the user who is leaving; its reply is not waited for.
  void logoutRequest();

  // State, for the screen's parts and tests.
  int loginFormShown() const { return loginFormShown_; }
  int registrationStep() const { return registrationStep_; }
  bool showsUpdatePage() const { return updatePage_ != nullptr; }
  LoginForm* loginForm() const { return form_.get(); }
  RegistrationWizard* registrationForm() const { return wizard_.get(); }
  CursorBlink& cursorBlink() { return blink_; }
  ChatPreview* chatPreview() const { return preview_.get(); }

 private:
  void createHeader();
  void createChatPreview();
  void stopLoginChatPoll();
  void createDimmingOverlay();
  void createWelcomeScreen();
  void createUpdateScreen();
  void createRegistrationForm();
  void registrationStepBack();
  void slideLoginFormIn();
  void slideLoginFormOut();
  void slideRegistrationOut();
  void openStorePage();

  CursorBlink blink_;
  std::optional<SavedLogin> savedLogin_;
  GroupPtr previewLayer_, welcome_, updatePage_, registrationLayer_;
  std::unique_ptr<ChatPreview> preview_;
  std::unique_ptr<LoginForm> form_;
  std::unique_ptr<RegistrationWizard> wizard_;
  int loginFormShown_ = 0;
  int registrationStep_ = 0;
  Handle welcomeSlide_, panelSlide_;
};

}  // namespace qv::app
