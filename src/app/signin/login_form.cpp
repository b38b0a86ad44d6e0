#include "app/signin/login_form.h"

#include "app/frame/app_transition.h"
#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/screens/launch_params.h"
#include "app/frame/loading_indicator.h"
#include "app/frame/navigation.h"
#include "app/frame/options.h"
#include "app/frame/service_reply.h"
#include "app/signin/entry_box.h"
#include "app/signin/login_button.h"
#include "app/signin/signin_layout.h"
#include "platform/input/touch.h"
#include "platform/system/codecs.h"
#include "platform/system/open_link.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kLogoSize = 90;
constexpr float kBoxHeight = entry_box::kHeight;
constexpr float kBoxBorderWidth = entry_box::kBorderWidth;
const Color kMirrorColor = entry_box::kMirrorColor;

// What the user is told when a reply claims success but names no usable user.
constexpr const char* kUnusableReply = "The service sent a reply that could not be used. Please try again.";

float logoTop(const Frame& f) {
  return f.look.statusBarScreenTop + 15;
}
float usernameTop(const Frame& f) {
  return logoTop(f) + kLogoSize + kSigninGap;
}
float passwordTop(const Frame& f) {
  return usernameTop(f) + kBoxHeight + kSigninGap;
}
float buttonsTop(const Frame& f) {
  return passwordTop(f) + kBoxHeight + kSigninGap;
}

}  // namespace

LoginForm::LoginForm(Frame& frame, CursorBlink& blink, std::function<void()> back,
                     const std::optional<SavedLogin>& saved)
    : frame_(frame),
      blink_(blink),
      back_(std::move(back)),
      requests_(frame, [this](const HttpResponse& r) { loginListener(r); }) {
  // The saved values must be in place before build(), which copies the placeholders into the
  // mirrors. The password itself is not restored: its digest is held for sending and a row of
  // stars stands in for it.
  if (saved) {
    if (saved->username) {
      usernamePlaceholder_ = *saved->username;
      values_.username = *saved->username;
    }
    if (saved->password) heldDigest_ = saved->password;
    values_.charCount = saved->charCount;
    passwordPlaceholder_ = stars(static_cast<size_t>(saved->charCount));
  }
  build();
}

LoginForm::~LoginForm() = default;

void LoginForm::build() {
  Frame& f = frame_;
  const float width = f.look.screen.right - 20;
  view_ = Group::make();
  view_->name = "loginForm";
  view_->setPosition(f.look.screen.right, 0);
  baseY_ = 0;

  auto logo =
      Image::make(f.platform.directories, "assets/largeLogo.png", BaseDir::Resources, kLogoSize, kLogoSize);
  logo->setReferencePoint(Anchor::TopLeft);
  logo->setPosition(0, logoTop(f));
  view_->insert(logo);
  auto title = Text::make("Quorvine Login", 0, 0, f.look.fontStandard, 25);
  title->setColor(rgb(255, 255, 255));
  view_->insert(title);
  f.look.textPlacement.setPosition(*title, kLogoSize + kSigninGap, logoTop(f) + kLogoSize / 2, Anchor::CenterLeft);

  usernameBox_ = makeBox("loginUsernameBox", usernameTop(f), kLoginUsername);
  usernameMirror_ = makeMirror(usernameTop(f), usernamePlaceholder_);
  passwordBox_ = makeBox("loginPasswordBox", passwordTop(f), kLoginPassword);
  passwordMirror_ = makeMirror(passwordTop(f), passwordPlaceholder_);
  mask_ = std::make_unique<PasswordMask>(f.platform.loop, passwordMirror_);

  auto cancel = createLoginScreenButton(f, "Cancel", "loginScreen", [this] {
    if (auto back = back_) back();
  });
  cancel->setPosition(0, buttonsTop(f));
  view_->insert(cancel);
  auto login = createLoginScreenButton(f, "Login", "loginScreen", [this] { submitLogin(); });
  login->setPosition(width - loginScreenButtonWidth(f, "loginScreen"), buttonsTop(f));
  view_->insert(login);
  auto forgot =
      createLoginScreenButton(f, "Forgot Password", "forgotPasswordButton", [this] { openForgotPassword(); });
  forgot->setPosition(0, buttonsTop(f) + kLoginButtonHeight + kSigninGap);
  view_->insert(forgot);
}

std::shared_ptr<Rect> LoginForm::makeBox(const std::string& name, float top, const std::string& field) {
  auto box = entry_box::make(top, frame_.look.screen.right - 20);
  box->name = name;
  // The box takes no text itself; a finished tap only moves the focus, and typing arrives through
  // the hidden field.
  box->setTouchListener([this, field](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) focusLoginField(field);
    return true;
  });
  view_->insert(box);
  return box;
}

std::shared_ptr<Text> LoginForm::makeMirror(float boxTop, const std::string& placeholder) {
  // The mirror text stays inside its box, however long it grows.
  const float width = frame_.look.screen.right - 20;
  auto clip = Group::make();
  clip->setClip(Bounds{kBoxBorderWidth, boxTop + kBoxBorderWidth, width - kBoxBorderWidth,
                       boxTop + kBoxHeight - kBoxBorderWidth});
  view_->insert(clip);
  auto mirror = Text::make(placeholder, 0, 0, frame_.look.fontStandard, 16);
  mirror->setColor(kMirrorColor);
  clip->insert(mirror);
  frame_.look.textPlacement.setPosition(*mirror, kSigninGap, boxTop + kBoxHeight / 2, Anchor::CenterLeft);
  return mirror;
}

float LoginForm::raiseDistance() const {
  // Comes to 105 with the present sizes (115 - 10), which leaves the username box 10 below the
  // status bar's top while raised.
  return usernameTop(frame_) - frame_.look.statusBarScreenTop - 10;
}

void LoginForm::restorePlaceholder(const std::shared_ptr<Text>& mirror) {
  // Only an empty mirror gets its placeholder back; typed text stays when the focus moves on.
  if (mirror == usernameMirror_ && mirror->text().empty()) mirror->setText(usernamePlaceholder_);
  if (mirror == passwordMirror_ && mirror->text().empty()) mirror->setText(passwordPlaceholder_);
}

// Moves typing to the named field. The old hidden field goes first, then the blink is stopped and
// the mirror it left gets its placeholder if empty, and only then does the new field take over.
// The form is raised only if it is down, so switching between boxes does not move it again. The
// new mirror starts with just the cursor, dropping what it showed before.
void LoginForm::focusLoginField(const std::string& name) {
  hidden_.reset();
  if (raised_ == 0) {
    raise_ = moveTo(frame_, view_, {.y = baseY_ - raiseDistance()});
    raised_ = 1;
  }
  if (std::shared_ptr<Text> previous = blink_.stop()) restorePlaceholder(previous);

  const bool password = name == kLoginPassword;
  hidden_ = std::make_unique<HiddenEntryField>(
      frame_, password ? "go" : "next",
      [this, name](const TextFieldEvent& e) { loginInputListener(name, e); });
  focused_ = name;

  const std::shared_ptr<Text>& mirror = password ? passwordMirror_ : usernameMirror_;
  blink_.start(mirror);
  submitGuard_ = 0;
  mirror->setText(kCursorSuffix);
  hidden_->takeFocus();
}

// Ends typing without moving the form; lowerLoginForm is the separate step for that.
void LoginForm::releaseLoginField() {
  hidden_.reset();
  if (std::shared_ptr<Text> previous = blink_.stop()) restorePlaceholder(previous);
  submitGuard_ = 0;
  dropKeyboardFocus(frame_);
  focused_.clear();
}

void LoginForm::lowerLoginForm() {
  raise_ = moveTo(frame_, view_, {.y = baseY_});
  raised_ = 0;
}

void LoginForm::loginInputListener(const std::string& name, const TextFieldEvent& event) {
  const bool password = name == kLoginPassword;
  if (event.phase == TextFieldPhase::Submitted) {
    // "next" on the username leads to the password, and "go" there submits. The guard stops a
    // repeated "go" from sending twice; focusing or releasing a field, or a failed reply, sets it
    // back to 0.
    if (!password) {
      focusLoginField(kLoginPassword);
    } else if (submitGuard_ == 0) {
      submitLogin();
      submitGuard_ = 1;
    }
    return;
  }
  if (event.phase != TextFieldPhase::Editing) return;
  if (password) {
    // From here on submitLogin takes the length from the mask instead of the saved login.
    edited_ = 1;
    mask_->keystroke(event.text);
    heldDigest_ = md5Hex(event.text);
  } else {
    usernameMirror_->setText(event.text);
  }
}

void LoginForm::submitLogin() {
  usernameMirror_->setText(mirrorValue(usernameMirror_->text()));
  passwordMirror_->setText(mirrorValue(passwordMirror_->text()));

  std::string username = usernameMirror_->text();
  // An empty mirror falls back to the placeholder, which is either the saved username or the
  // literal "Username". The check below refuses the literal, so a form with nothing saved or typed
  // sends no request.
  if (username.empty()) username = usernamePlaceholder_;
  values_.username = username;
  values_.digest = heldDigest_;
  if (edited_ == 1) values_.charCount = static_cast<int64_t>(mask_->held().size());

  if (username.empty() || username == "Username") {
    displayServerError(frame_, "login", "You didn't enter a username.");
    return;
  }
  json fields = {{"action", "login"},
                 {"username", values_.username},
                 {"deviceType", globalDeviceType},
                 {"deviceLanguageCode", frame_.platform.device.languageCode()}};
  // With neither a typed nor a saved password the field is left out, and the service decides on
  // the reply.
  if (values_.digest) fields["password"] = *values_.digest;
  loginRequest(std::move(fields));
}

void LoginForm::loginRequest(json fields) {
  // A successful reply saves values_, not these fields, so a caller that brings its own fields has
  // to set the values beforehand.
  showCustomLoadingIndicator(frame_, std::string("Logging In"), 0, 1);
  requests_.post(std::move(fields));
}

void LoginForm::loginListener(const HttpResponse& response) {
  if (handedOver_) return;
  hideCustomLoadingIndicator(frame_);
  if (response.networkError) {  // nothing shown: the user may simply send again
    submitGuard_ = 0;
    return;
  }
  std::optional<ServiceReply> reply = ServiceReply::of(response);
  if (!reply) {  // a body that is not JSON: a failed login like any other without status 1
    submitGuard_ = 0;
    displayServerError(frame_, "login", kUnusableReply);
    return;
  }
  // Success needs both an ok status and a plain user id. An ok reply without one counts as a
  // failure, and shows the general message because it has no failure reason to give.
  if (!reply->ok() || !isPlainUserId(reply->at("userid"))) {
    submitGuard_ = 0;
    displayServerError(frame_, "login", reply->ok() ? std::string(kUnusableReply) : reply->failureReason);
    return;
  }

  frame_.session.alwaysLaunchLoginScreenProcessed = 1;
  releaseLoginField();
  CredentialsStore& store = frame_.platform.credentials;
  // The username and digest are stored only if the option is on, whereas the sign-in from the
  // reply is stored regardless. A failed write is just logged and the login goes on.
  if (optionOn(frame_, "saveUsernameAndPassword") &&
      !writeSavedLogin(store, values_.username, values_.digest, values_.charCount))
    frame_.platform.console("the saved login could not be written");
  if (!writeSavedSignIn(store, reply->body))
    frame_.platform.console("the saved sign-in could not be written");

  // Set before the scene switch, so a reply arriving during or after it returns at the top of this
  // method.
  handedOver_ = true;
  openDirectly(frame_, kLaunchScene, LaunchParams{.wasLogin = 1});
}

void LoginForm::openForgotPassword() {
  const std::string& base = frame_.platform.settings.serviceBase;
  // An empty service base skips openLink altogether and ends in the same console line as a failed
  // open.
  if (base.empty() || !openLink(base + kForgotPasswordPath))
    frame_.platform.console("the forgot-password page could not be opened");
}

}  // namespace qv::app
