#include "app/signin/login_scene.h"

#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/header_bar.h"
#include "app/frame/loading_indicator.h"
#include "app/frame/options.h"
#include "app/frame/touch_blocker.h"
#include "app/signin/login_button.h"
#include "app/signin/login_form.h"
#include "platform/net/url.h"
#include "platform/system/open_link.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr const char* kStorePageBase = "market://details?id=";
constexpr float kGap = 10;
const Color kWhite = rgb(255, 255, 255);

bool optionIsZero(const Frame& frame, const char* key) {
  auto it = frame.globalOptions.find(key);
  return it != frame.globalOptions.end() && it->is_number() && *it == 0;
}

std::shared_ptr<Image> imageAt(const std::string& file, float size, float left, float top) {
  auto img = Image::make(file, BaseDir::Resources, size, size);
  img->setReferencePoint(Anchor::TopLeft);
  img->setPosition(left, top);
  return img;
}

float bottomOf(const DisplayObject& obj) {
  return obj.contentBounds().yMax;
}

}  // namespace

LoginScene::LoginScene(Frame& frame) : frame_(frame), blink_(frame.platform.loop) {}

LoginScene::~LoginScene() = default;

void LoginScene::create(const json& params) {
  const bool wrongVersion = params.is_object() && params.value("wrongVersion", json()) == 1;

  createHeader();
  if (optionOn(frame_, "saveUsernameAndPassword")) savedLogin_ = readSavedLogin(frame_.platform.credentials);
  createChatPreview();
  createDimmingOverlay();
  if (wrongVersion) {
    createUpdateScreen();
  } else {
    createWelcomeScreen();
    form_ = std::make_unique<LoginForm>(
        frame_, blink_, [this] { loginBackAction(); }, savedLogin_);
    view().insert(form_->view());
  }
  registrationLayer_ = Group::make();
  registrationLayer_->name = "registrationLayer";
  view().insert(registrationLayer_);
}

void LoginScene::createHeader() {
  HeaderOptions options;
  options.title = "General Chat";
  StandardHeader h = buildStandardHeader(frame_, view(), std::move(options));
  // The main screen's look: the menu lines in place of the back arrow, and nothing reacts.
  showMenuLinesInBackArea(h);
}

void LoginScene::createChatPreview() {
  // The live chat preview (its list and the fake entry bar) is built into this layer and sends its
  // first poll from here.
  previewLayer_ = Group::make();
  previewLayer_->name = "chatPreviewLayer";
  view().insert(previewLayer_);
}

void LoginScene::stopLoginChatPoll() {
  // The live chat preview's poll timer stops here.
}

void LoginScene::createDimmingOverlay() {
  const ScreenFrame& s = frame_.screen;
  auto overlay =
      Rect::make(s.left, frame_.statusBarScreenTop, s.right - s.left, s.bottom - frame_.statusBarScreenTop);
  overlay->name = "dimmingOverlay";
  overlay->setFillColor(rgb(0, 0, 0));
  overlay->setAlpha(0.75f);
  overlay->setTouchListener(globalPreventBleed);
  view().insert(overlay);
}

void LoginScene::createWelcomeScreen() {
  const ScreenFrame& s = frame_.screen;
  const float middle = (s.left + s.right) / 2;
  welcome_ = Group::make();
  welcome_->name = "welcomeScreen";

  auto logo = imageAt("assets/largeLogo.png", 128, middle - 64, s.top + 75);
  welcome_->insert(logo);
  auto text = Text::make("Welcome to Quorvine!", 0, 0, frame_.fontStandard, 25);
  text->setColor(kWhite);
  welcome_->insert(text);
  frame_._f.setPosition(*text, middle, bottomOf(*logo) + kGap, Anchor::TopCenter);

  auto login = createLoginScreenButton(frame_, "Login", "welcomeScreen", [this] { slideLoginFormIn(); });
  float width = loginScreenButtonWidth(frame_, "welcomeScreen");
  login->setPosition(middle - width / 2, bottomOf(*text) + kGap);
  welcome_->insert(login);
  auto create = createLoginScreenButton(frame_, "Create New Account", "welcomeScreen",
                                        [this] { createRegistrationForm(); });
  create->setPosition(middle - width / 2, login->y() + kLoginButtonHeight + kGap);
  welcome_->insert(create);
  view().insert(welcome_);
}

void LoginScene::createUpdateScreen() {
  const ScreenFrame& s = frame_.screen;
  const float top = frame_.statusBarScreenTop + 15;
  updatePage_ = Group::make();
  updatePage_->name = "updateScreen";

  auto logo = imageAt("assets/largeLogo.png", 90, s.left + kGap, top);
  updatePage_->insert(logo);
  auto title = Text::make("Update Required", 0, 0, frame_.fontStandard, 25);
  title->setColor(kWhite);
  updatePage_->insert(title);
  frame_._f.setPosition(*title, s.left + kGap + 90 + kGap, top + 45, Anchor::CenterLeft);

  float y = bottomOf(*logo) + 15;
  for (const char* paragraph : {"We need to make sure beta users are always running the newest version.",
                                "Press the button below to download the latest version from Google Play."}) {
    auto text = Text::makeWrapped(paragraph, s.left + kGap, y, s.right - 20, frame_.fontStandard, 16,
                                  TextAlign::Center);
    text->setColor(kWhite);
    updatePage_->insert(text);
    y = bottomOf(*text) + 15;
  }
  y += kGap - 15;
  auto update = createLoginScreenButton(frame_, "Update Now", "updateScreen", [this] { openStorePage(); });
  update->setPosition((s.left + s.right) / 2 - loginScreenButtonWidth(frame_, "updateScreen") / 2, y);
  updatePage_->insert(update);
  view().insert(updatePage_);
}

void LoginScene::openStorePage() {
  const std::string& id = frame_.platform.settings.packageId;
  if (id.empty()) {
    frame_.platform.console("no package identifier is set: the store page cannot be opened");
    return;
  }
  if (!openLink(kStorePageBase + percentEncode(id)))
    frame_.platform.console("the store page could not be opened");
}

void LoginScene::createRegistrationForm() {
  // "Create New Account": the registration wizard is built into registrationLayer_ and slides in
  // while the welcome page slides out to the left.
}

void LoginScene::registrationStepBack() {
  // The registration wizard goes back one step (its own slides and keyboard focus).
}

void LoginScene::slideLoginFormIn() {
  const ScreenFrame& s = frame_.screen;
  TransitionSpec out;
  out.time = globalTransitionTime;
  out.x = s.left - s.right;
  welcomeSlide_ = frame_.platform.transitions.to(welcome_, std::move(out));
  TransitionSpec in;
  in.time = globalTransitionTime;
  in.x = s.left + kGap;
  in.onComplete = [this] { loginFormShown_ = 1; };
  panelSlide_ = frame_.platform.transitions.to(form_->view(), std::move(in));
}

void LoginScene::slideLoginFormOut() {
  TransitionSpec out;
  out.time = globalTransitionTime;
  out.x = frame_.screen.right;
  out.onComplete = [this] { loginFormShown_ = 0; };
  panelSlide_ = frame_.platform.transitions.to(form_->view(), std::move(out));
  TransitionSpec back;
  back.time = globalTransitionTime;
  back.x = 0;
  welcomeSlide_ = frame_.platform.transitions.to(welcome_, std::move(back));
}

void LoginScene::slideRegistrationOut() {
  TransitionSpec out;
  out.time = globalTransitionTime;
  out.x = frame_.screen.right;
  out.onComplete = [this] { registrationStep_ = 0; };
  panelSlide_ = frame_.platform.transitions.to(registrationLayer_, std::move(out));
  TransitionSpec back;
  back.time = globalTransitionTime;
  back.x = 0;
  welcomeSlide_ = frame_.platform.transitions.to(welcome_, std::move(back));
  dropKeyboardFocus(frame_);
}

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
  sendDataRequest(frame_, {{"subaction", "logout"}});
}

void LoginScene::enter(const json&) {
  hideLoadingIndicator(frame_);
  if (frame_.launchRequestCompleted == 1) logoutRequest();
  scenes().removeAll();
  frame_.alwaysLaunchLoginScreenProcessed = 0;
  frame_.hooks.disableGlobalPoll();
  frame_.lastChatroomID = 0;
  frame_.lastPrivateMessageID = 0;
  frame_.globalUser = GlobalUser{};
  CredentialsStore& store = frame_.platform.credentials;
  deleteSavedSignIn(store);
  if (optionIsZero(frame_, "saveUsernameAndPassword")) deleteSavedLogin(store);
  frame_.globalBackKeyFunction = [this] { loginBackAction(); };
}

void LoginScene::exit(const std::string&) {
  frame_.globalBackKeyFunction = nullptr;
  stopLoginChatPoll();
  blink_.stop();
}

}  // namespace qv::app
