#include "app/signin/login_scene.h"

#include "app/frame/app_transition.h"
#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/header_bar.h"
#include "app/frame/loading_indicator.h"
#include "app/frame/options.h"
#include "app/frame/resource_image.h"
#include "app/frame/session.h"
#include "app/frame/touch_blocker.h"
#include "app/signin/chat_preview.h"
#include "app/signin/login_button.h"
#include "app/signin/login_form.h"
#include "app/signin/registration_wizard.h"
#include "app/signin/signin_layout.h"
#include "platform/net/url.h"
#include "platform/system/open_link.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr const char* kStorePageBase = "market://details?id=";

float bottomOf(const DisplayObject& obj) {
  return obj.contentBounds().yMax;
}

}  // namespace

// One cursor blink serves both the login form and the wizard; each is given a reference to it.
LoginScene::LoginScene(Frame& frame) : AppScene(frame), blink_(frame.platform.loop) {}

// Defined here because the header only forward-declares the form, the wizard and the preview, and
// unique_ptr needs their complete types to delete them.
LoginScene::~LoginScene() = default;

void LoginScene::create(const json& params) {
  const bool wrongVersion = LoginParams::read(params).wrongVersion == 1;

  createHeader();
  // Must come before the form is built, which takes savedLogin_ in its constructor. With the
  // option off it stays without a value.
  if (optionOn(frame(), "saveUsernameAndPassword"))
    savedLogin_ = readSavedLogin(frame().platform.credentials);
  createChatPreview();
  createDimmingOverlay();
  if (wrongVersion) {
    createUpdateScreen();
  } else {
    createWelcomeScreen();
    // The form exists on the welcome branch only. On the update page form_ stays null, which is
    // why loginBackAction() tests it; createRegistrationForm() dereferences it untested and is
    // reached only from a welcome page button.
    form_ = std::make_unique<LoginForm>(
        frame(), blink_, [this] { loginBackAction(); }, savedLogin_);
    view().insert(form_->view());
  }
  // Inserted last so that the wizard lies above the dimming overlay. The layer stays empty until
  // createRegistrationForm() fills it.
  registrationLayer_ = Group::make();
  registrationLayer_->name = "registrationLayer";
  view().insert(registrationLayer_);
}

void LoginScene::createHeader() {
  HeaderOptions options;
  options.title = "General Chat";
  StandardHeader h = buildStandardHeader(frame(), view(), std::move(options));
  // The main screen's look: the menu lines in place of the back arrow, and nothing reacts.
  showMenuLinesInBackArea(frame(), h);
}

void LoginScene::createChatPreview() {
  // The live chat preview (its list and the fake entry bar) is built into this layer and sends its
  // first poll from here.
  previewLayer_ = Group::make();
  previewLayer_->name = "chatPreviewLayer";
  view().insert(previewLayer_);
  preview_ = std::make_unique<ChatPreview>(frame(), *previewLayer_);
  preview_->pollLoginChat();
}

void LoginScene::stopLoginChatPoll() {
  if (preview_) preview_->stopLoginChatPoll();
}

void LoginScene::createDimmingOverlay() {
  const ScreenFrame& s = frame().look.screen;
  // The height is measured from the status bar's top, not from s.top: with a top of -20 and a
  // bottom of 480 it is 500.
  auto overlay = Rect::make(s.left, frame().look.statusBarScreenTop, s.right - s.left,
                            s.bottom - frame().look.statusBarScreenTop);
  overlay->name = "dimmingOverlay";
  overlay->setFillColor(rgb(0, 0, 0));
  overlay->setAlpha(0.75f);
  overlay->setTouchListener(globalPreventBleed);
  view().insert(overlay);
}

void LoginScene::createWelcomeScreen() {
  const ScreenFrame& s = frame().look.screen;
  const float middle = (s.left + s.right) / 2;
  welcome_ = Group::make();
  welcome_->name = "welcomeScreen";

  auto logo = resourceImage(frame(), "assets/largeLogo.png", 128, middle - 64, s.top + 75, Anchor::TopLeft);
  welcome_->insert(logo);
  auto text = Text::make("Welcome to Quorvine!", 0, 0, frame().look.fontStandard, 25);
  text->setColor(kWhite);
  welcome_->insert(text);
  frame().look.textPlacement.setPosition(*text, middle, bottomOf(*logo) + kSigninGap, Anchor::TopCenter);

  auto login = createLoginScreenButton(frame(), "Login", "welcomeScreen", [this] { slideLoginFormIn(); });
  float width = loginScreenButtonWidth(frame(), "welcomeScreen");
  login->setPosition(middle - width / 2, bottomOf(*text) + kSigninGap);
  welcome_->insert(login);
  auto create = createLoginScreenButton(frame(), "Create New Account", "welcomeScreen",
                                        [this] { createRegistrationForm(); });
  create->setPosition(middle - width / 2, login->y() + kLoginButtonHeight + kSigninGap);
  welcome_->insert(create);
  view().insert(welcome_);
}

void LoginScene::createUpdateScreen() {
  const ScreenFrame& s = frame().look.screen;
  const float top = frame().look.statusBarScreenTop + 15;
  updatePage_ = Group::make();
  updatePage_->name = "updateScreen";

  auto logo = resourceImage(frame(), "assets/largeLogo.png", 90, s.left + kSigninGap, top, Anchor::TopLeft);
  updatePage_->insert(logo);
  auto title = Text::make("Update Required", 0, 0, frame().look.fontStandard, 25);
  title->setColor(kWhite);
  updatePage_->insert(title);
  frame().look.textPlacement.setPosition(*title, s.left + kSigninGap + 90 + kSigninGap, top + 45, Anchor::CenterLeft);

  float y = bottomOf(*logo) + 15;
  for (const char* paragraph : {"We need to make sure beta users are always running the newest version.",
                                "Press the button below to download the latest version from Google Play."}) {
    auto text = Text::makeWrapped(paragraph, s.left + kSigninGap, y, s.right - 20, frame().look.fontStandard,
                                  16, TextAlign::Center);
    text->setColor(kWhite);
    updatePage_->insert(text);
    y = bottomOf(*text) + 15;
  }
  y += kSigninGap - 15;
  auto update = createLoginScreenButton(frame(), "Update Now", "updateScreen", [this] { openStorePage(); });
  update->setPosition((s.left + s.right) / 2 - loginScreenButtonWidth(frame(), "updateScreen") / 2, y);
  updatePage_->insert(update);
  view().insert(updatePage_);
}

void LoginScene::openStorePage() {
  const std::string& id = frame().platform.settings.packageId;
  if (id.empty()) {
    frame().platform.console("no package identifier is set: the store page cannot be opened");
    return;
  }
  if (!openLink(kStorePageBase + percentEncode(id)))
    frame().platform.console("the store page could not be opened");
}

void LoginScene::createRegistrationForm() {
  // A new empty wizard replaces the earlier one (its fields, timers and check go with it).
  const ScreenFrame& s = frame().look.screen;
  if (wizard_) registrationLayer_->remove(wizard_->view().get());
  wizard_.reset();
  registrationStep_ = 0;
  wizard_ = std::make_unique<RegistrationWizard>(frame(), blink_, registrationStep_, *form_,
                                                 [this] { loginBackAction(); });
  registrationLayer_->insert(wizard_->view());
  registrationLayer_->setPosition(s.right, 0);
  welcomeSlide_ = moveTo(frame(), welcome_, {.x = s.left - s.right});
  panelSlide_ = moveTo(frame(), registrationLayer_,
                       {.x = s.left + kSigninGap, .onComplete = [this] { registrationStep_ = 1; }});
  wizard_->createRegisterTextField(kRegisterUsername);
}

void LoginScene::registrationStepBack() {
  if (wizard_) wizard_->registrationStepBack();
}

void LoginScene::slideLoginFormIn() {
  const ScreenFrame& s = frame().look.screen;
  welcomeSlide_ = moveTo(frame(), welcome_, {.x = s.left - s.right});
  panelSlide_ = moveTo(frame(), form_->view(),
                       {.x = s.left + kSigninGap, .onComplete = [this] { loginFormShown_ = 1; }});
}

// loginFormShown_ stays 1 until the form has left. The form's field is not released here;
// loginBackAction() does that first.
void LoginScene::slideLoginFormOut() {
  panelSlide_ = moveTo(frame(), form_->view(),
                       {.x = frame().look.screen.right, .onComplete = [this] { loginFormShown_ = 0; }});
  welcomeSlide_ = moveTo(frame(), welcome_, {.x = 0});
}

// The wizard is only moved away, not destroyed: it lives until createRegistrationForm() replaces
// it or the scene goes.
void LoginScene::slideRegistrationOut() {
  panelSlide_ = moveTo(frame(), registrationLayer_,
                       {.x = frame().look.screen.right, .onComplete = [this] { registrationStep_ = 0; }});
  welcomeSlide_ = moveTo(frame(), welcome_, {.x = 0});
  dropKeyboardFocus(frame());
}

// The order of the tests matters: with the form raised, the first back lowers it and the next one
// slides it away. Step 1 belongs to the scene, which slides the whole wizard out; steps 2 to 4 are
// passed to the wizard.
void LoginScene::loginBackAction() {
  if (loginFormShown_ == 1 && form_ && form_->loginFormRaised() == 1) {
    form_->lowerLoginForm();
    form_->releaseLoginField();
  } else if (loginFormShown_ == 1 && form_) {
    form_->releaseLoginField();
    slideLoginFormOut();
  } else if (registrationStep_ == 1) {
    slideRegistrationOut();
  } else if (registrationStep_ >= 2 && registrationStep_ <= 4) {
    registrationStepBack();
  }
}

void LoginScene::logoutRequest() {
  sendDataRequest(frame(), {{"subaction", "logout"}});
}

void LoginScene::enter(const json&) {
  hideLoadingIndicator(frame());
  if (frame().session.launchRequestCompleted == 1) logoutRequest();
  scenes().removeAll();
  localSignOut(frame());
  visit(frame().screenSlots.globalBackKeyFunction.set([this] { loginBackAction(); }));
  // The preview polls whenever this screen shows; leaving it stopped every poll.
  if (preview_) preview_->resumeLoginChatPoll();
}

void LoginScene::exit(const std::string&) {
  stopLoginChatPoll();
  blink_.stop();
}

}  // namespace qv::app
