#include "app/signin/registration_wizard.h"

#include "app/frame/app_transition.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/service_reply.h"
#include "app/signin/entry_box.h"
#include "app/signin/login_button.h"
#include "app/signin/login_form.h"
#include "app/signin/registration_rules.h"
#include "app/signin/signin_layout.h"
#include "platform/input/touch.h"
#include "platform/system/codecs.h"
#include "platform/widgets/picker_wheel.h"
#include "platform/widgets/spinner.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kLogoSize = 70;
constexpr float kBoxHeight = entry_box::kHeight;
constexpr float kBoxBorderWidth = entry_box::kBorderWidth;
constexpr float kMarkSize = 30;
constexpr float kRowGap = 7;
constexpr float kPickerColumnWidth = 150;
const Color kMirrorColor = entry_box::kMirrorColor;

struct StepTexts {
  const char* placeholder;
  const char* firstStatus;
  const char* prompt;
  const char* fieldName;
};
// Indexed by step - 1. The fourth step has no text field, so only its prompt is used.
constexpr std::array<StepTexts, 4> kTexts = {{
    {"Enter a Username", "Enter the username you would like to use", "Enter a Username", kRegisterUsername},
    {"Enter a Password", "Enter a password", "Enter a Password", kRegisterPassword},
    {"Enter your email address", "Enter your email address", "Enter your email address", kRegisterEmail},
    {"", "", "Select your age", ""},
}};

float headerTop(const Frame& f) {
  return f.look.statusBarScreenTop + 15;
}
float contentTop(const Frame& f) {
  return headerTop(f) + kLogoSize + kSigninGap;
}

}  // namespace

// blink, step and form are kept as references and must outlive the wizard. Username checks and
// registrations go through separate requesters, so cancelling a check never touches a registration
// under way.
RegistrationWizard::RegistrationWizard(Frame& frame, CursorBlink& blink, int& step, LoginForm& form,
                                       std::function<void()> back)
    : frame_(frame),
      blink_(blink),
      step_(step),
      form_(form),
      back_(std::move(back)),
      checks_(frame, [this](const HttpResponse& r) { usernameCheckListener(r); }),
      registrations_(frame, [this](const HttpResponse& r) { registrationListener(r); }) {
  build();
}

// The field listeners capture this, so the fields are muted first. The activity indicator was
// turned on by sendRegistration(); if the reply has not come by now, it is turned off here.
RegistrationWizard::~RegistrationWizard() {
  for (TextStep& s : steps_)
    if (s.field) s.field->mute();
  if (registrationPending_) frame_.platform.native.setActivityIndicator(false);
}

// Leaves 10 on each side when the screen starts at 0: a right edge of 320 gives 300.
float RegistrationWizard::width() const {
  return frame_.look.screen.right - 20;
}

void RegistrationWizard::build() {
  Frame& f = frame_;
  view_ = Group::make();
  view_->name = "registrationForm";

  auto logo =
      Image::make(f.platform.directories, "assets/largeLogo.png", BaseDir::Resources, kLogoSize, kLogoSize);
  logo->setReferencePoint(Anchor::TopLeft);
  logo->setPosition(0, headerTop(f));
  view_->insert(logo);
  auto title = Text::make("New User", 0, 0, f.look.fontStandard, 25);
  title->setColor(kWhite);
  view_->insert(title);
  f.look.textPlacement.setPosition(*title, kLogoSize + kSigninGap, headerTop(f) + 5, Anchor::TopLeft);
  prompt_ = Text::make(kTexts[0].prompt, 0, 0, f.look.fontStandard, 16);
  prompt_->setColor(kWhite);
  view_->insert(prompt_);
  f.look.textPlacement.setPosition(*prompt_, kLogoSize + kSigninGap, title->contentBounds().yMax + 5, Anchor::TopLeft);

  for (int step = 1; step <= 3; ++step) buildTextStep(step);
  buildPickerStep();
  buildButtons();
  mask_ = std::make_unique<PasswordMask>(f.platform.loop, steps_[1].mirror);
}

void RegistrationWizard::buildTextStep(int step) {
  Frame& f = frame_;
  const StepTexts& texts = kTexts[step - 1];
  const float top = contentTop(f);
  TextStep& s = steps_[step - 1];
  s.group = Group::make();
  s.group->name = std::string("registrationStep") + std::to_string(step);
  if (step > 1) s.group->setPosition(f.look.screen.right - f.look.screen.left - kSigninGap, 0);

  s.box = entry_box::make(top, width());
  s.box->name = std::string(texts.fieldName) + "Box";
  s.box->setTouchListener([this, step](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) focusStep(step);
    return true;
  });
  s.group->insert(s.box);

  auto clip = Group::make();
  clip->setClip(Bounds{kBoxBorderWidth, top + kBoxBorderWidth, width() - kMarkSize - kSigninGap,
                       top + kBoxHeight - kBoxBorderWidth});
  s.group->insert(clip);
  s.placeholder = Text::make(texts.placeholder, 0, 0, f.look.fontStandard, 16);
  s.placeholder->setColor(kMirrorColor);
  s.placeholder->setAlpha(0.4f);
  clip->insert(s.placeholder);
  f.look.textPlacement.setPosition(*s.placeholder, kSigninGap, top + kBoxHeight / 2, Anchor::CenterLeft);
  s.mirror = Text::make("", 0, 0, f.look.fontStandard, 16);
  s.mirror->setColor(kMirrorColor);
  clip->insert(s.mirror);
  f.look.textPlacement.setPosition(*s.mirror, kSigninGap, top + kBoxHeight / 2, Anchor::CenterLeft);

  const float markLeft = width() - kMarkSize - 4, markTop = top + (kBoxHeight - kMarkSize) / 2;
  for (auto* mark : {&s.accept, &s.reject}) {
    *mark = Image::make(f.platform.directories, mark == &s.accept ? "assets/accept.png" : "assets/delete.png",
                        BaseDir::Resources, kMarkSize, kMarkSize);
    (*mark)->setReferencePoint(Anchor::TopLeft);
    (*mark)->setPosition(markLeft, markTop);
    (*mark)->setVisible(false);
    s.group->insert(*mark);
  }
  if (step == 1) {
    spinner_ = Spinner::make(f.platform.loop, {.left = markLeft, .top = markTop, .size = kMarkSize});
    spinner_->hide();
    s.group->insert(spinner_);
  }

  s.status = Text::make(texts.firstStatus, 0, 0, f.look.fontStandard, 14);
  s.status->setColor(kWhite);
  s.group->insert(s.status);
  f.look.textPlacement.setPosition(*s.status, 0, top + kBoxHeight + 5, Anchor::TopLeft);
  view_->insert(s.group);
}

void RegistrationWizard::buildPickerStep() {
  Frame& f = frame_;
  pickerStep_ = Group::make();
  pickerStep_->name = "registrationStep4";
  pickerStep_->setPosition(f.look.screen.right - f.look.screen.left - kSigninGap, 0);
  PickerColumn ages{.align = TextAlign::Center, .width = kPickerColumnWidth, .startIndex = 18 - 13};
  for (int age = 13; age <= 99; ++age) ages.labels.push_back(std::to_string(age));
  PickerColumn sexes{.labels = {"Male", "Female"}, .align = TextAlign::Left, .width = kPickerColumnWidth};
  picker_ = PickerWheel::make(f.platform.loop, {.left = (width() - 2 * kPickerColumnWidth) / 2,
                                                .top = contentTop(f),
                                                .columns = {std::move(ages), std::move(sexes)}});
  picker_->name = "registrationPicker";
  pickerStep_->insert(picker_);
  view_->insert(pickerStep_);
}

void RegistrationWizard::buildButtons() {
  Frame& f = frame_;
  buttonRow_ = Group::make();
  buttonRow_->name = "registrationButtons";
  auto back = createLoginScreenButton(f, "Back", "registrationForm", [this] {
    if (auto fn = back_) fn();
  });
  buttonRow_->insert(back);
  const float w = loginScreenButtonWidth(f, "registrationForm");
  auto next = createLoginScreenButton(f, "Next", "registrationForm", [this] { registrationNext(); });
  next->setPosition(width() - w, 0);
  nextButton_ = next;
  nextText_ = loginScreenButtonLabel(*next);
  buttonRow_->insert(next);
  // The cover has no touch listener: a touch on it reaches "Next" beneath.
  cover_ = Rect::make(width() - w, 0, w, kLoginButtonHeight);
  cover_->name = "registrationNextCover";
  cover_->setFillColor(rgb(0, 0, 0));
  cover_->setAlpha(0.4f);
  buttonRow_->insert(cover_);
  buttonRow_->setPosition(0, contentBottom(1) + kRowGap);
  view_->insert(buttonRow_);
}

// The status line's height is read at the moment of the call. A status text set later does not
// move the button row until the next showStep().
float RegistrationWizard::contentBottom(int step) const {
  if (step == 4) return contentTop(frame_) + picker_->wheelHeight();
  const TextStep& s = steps_[step - 1];
  return contentTop(frame_) + kBoxHeight + 5 + s.status->height();
}

// --- focus -----------------------------------------------------------------------------------

void RegistrationWizard::createRegisterTextField(const std::string& name) {
  // A name that matches none of the three fields leaves the focus as it is.
  for (int step = 1; step <= 3; ++step)
    if (name == kTexts[step - 1].fieldName) focusStep(step);
}

void RegistrationWizard::focusStep(int step) {
  blink_.stop();
  // The previous field is muted before another takes the focus. If it is the same step again, its
  // field is given the listener back below.
  if (focused_ != 0 && steps_[focused_ - 1].field) steps_[focused_ - 1].field->mute();
  TextStep& s = steps_[step - 1];
  auto listener = [this, step](const TextFieldEvent& e) { registrationInputListener(step, e); };
  // A step's field is made on its first focus and reused afterwards; coming back to the step does
  // not create a second one.
  if (!s.field)
    s.field = std::make_unique<HiddenEntryField>(frame_, "next", listener);
  else
    s.field->setListener(listener);
  focused_ = step;
  s.field->takeFocus();
  blink_.start(s.mirror);
}

// Used on the way to the picker, which needs no keyboard. A focused_ of 0 means that no step has
// the focus.
void RegistrationWizard::resetRegisterTextFields() {
  blink_.stop();
  if (focused_ != 0 && steps_[focused_ - 1].field) steps_[focused_ - 1].field->mute();
  focused_ = 0;
  dropKeyboardFocus(frame_);
}

// --- keystrokes ------------------------------------------------------------------------------

void RegistrationWizard::registrationInputListener(int step, const TextFieldEvent& event) {
  // The keyboard's submit key goes through the same tests as the Next button.
  if (event.phase == TextFieldPhase::Submitted) {
    registrationNext();
    return;
  }
  if (event.phase != TextFieldPhase::Editing) return;
  if (step == 1) onUsernameEdit(event.text);
  if (step == 2) onPasswordEdit(event.text);
  if (step == 3) onEmailEdit(event.text);
}

void RegistrationWizard::setMarks(int step, bool accept, bool reject) {
  steps_[step - 1].accept->setVisible(accept);
  steps_[step - 1].reject->setVisible(reject);
}

// The cover only dims Next. registrationNext() tests the OK flags itself, so a press on the dimmed
// button explains what is missing.
void RegistrationWizard::setCover(bool shown) {
  cover_->setVisible(shown);
}

void RegistrationWizard::onUsernameEdit(const std::string& text) {
  TextStep& s = steps_[0];
  s.placeholder->setVisible(false);
  if (text.size() > kUsernameMaxBytes) {
    // Refused: the field goes back to the mirror text, and an empty one stays empty as below.
    const std::string kept = mirrorValue(s.mirror->text());
    s.field->field().setText(kept);
    if (!kept.empty()) return;
  } else {
    s.mirror->setText(text);
  }
  const bool empty = mirrorValue(s.mirror->text()).empty();
  checks_.cancelAll();
  resendTimer_ = {};
  typingTimer_ = {};
  setMarks(1, false, false);
  setCover(true);
  usernameOK_ = 0;
  if (empty) {
    spinner_->stop();
    spinner_->hide();
    s.status->setText(kTexts[0].firstStatus);
    s.placeholder->setVisible(true);
    usernameRefusal_.reset();
    return;
  }
  spinner_->show();
  spinner_->start();
  s.status->setText("Checking Username...");
  usernameRefusal_ = kUsernameWaitText;
  typingTimer_ = frame_.platform.loop.after(kUsernameTypingMs, [this, text] { registrationRequest(text); });
}

void RegistrationWizard::onPasswordEdit(const std::string& text) {
  TextStep& s = steps_[1];
  passwordRefusal_.reset();
  // The mask receives the real text; sendRegistration() later takes the password from it, not from
  // the mirror.
  mask_->keystroke(text);
  const PasswordVerdict verdict = judgePassword(text, acceptedUsername_);
  const bool ok = verdict == PasswordVerdict::Ok, empty = verdict == PasswordVerdict::Empty;
  // An empty password shows neither mark. "abc" is too short: the reject mark shows, Next is
  // covered and the flag is 0.
  setMarks(2, ok, !ok && !empty);
  setCover(!ok);
  passwordOK_ = ok ? 1 : 0;
  s.placeholder->setVisible(empty);
  // The status line gets a short text and the refusal, shown when Next is pressed, may be longer.
  // Empty and Ok set no refusal; for an empty password registrationNext() uses its own default
  // text.
  switch (verdict) {
    case PasswordVerdict::Empty:
      s.status->setText(kTexts[1].firstStatus);
      break;
    case PasswordVerdict::TooShort:
      s.status->setText("Password must be at least 6 characters");
      passwordRefusal_ = "Password must be at least 6 characters";
      break;
    case PasswordVerdict::SameAsUsername:
      s.status->setText("Username and password must be different");
      passwordRefusal_ = "Your password cannot be the same as your username. Please enter a new password.";
      break;
    case PasswordVerdict::TooCommon:
      s.status->setText("Password too common. Add more characters");
      passwordRefusal_ =
          "Your password is too common. Please add more letters and numbers to make it more secure.";
      break;
    case PasswordVerdict::Ok:
      s.status->setText("Your password is ok!");
      break;
  }
}

void RegistrationWizard::onEmailEdit(const std::string& text) {
  TextStep& s = steps_[2];
  emailRefusal_.reset();
  const bool empty = text.empty(), ok = !empty && acceptableEmail(text);
  setMarks(3, ok, !ok && !empty);
  setCover(!ok);
  emailOK_ = ok ? 1 : 0;
  s.placeholder->setVisible(empty);
  if (empty) {
    s.status->setText(kTexts[2].firstStatus);
  } else if (!ok) {
    s.status->setText("Please enter a valid email address");
    emailRefusal_ = "The email address you entered is not valid. Please enter a valid email address";
  } else {
    s.status->setText("Your email address is ok!");
    // Only an acceptable address is stored. A later bad edit leaves email_ alone but clears
    // emailOK_, which stops Next.
    email_ = text;
  }
  s.mirror->setText(text);
}

// --- the username check ----------------------------------------------------------------------

void RegistrationWizard::registrationRequest(const std::string& username) {
  checks_.cancelAll();
  usernameRefusal_ = kUsernameWaitText;
  checks_.post({{"action", "checkUsername"}, {"username", username}}, frame_.endpoints.globalLoginScreenAPI);
  // Without an answer in kUsernameResendMs the same name is sent again, and so on until an answer
  // arrives or an edit clears the timer.
  resendTimer_ = frame_.platform.loop.after(kUsernameResendMs, [this, username] {
    checks_.cancelAll();
    registrationRequest(username);
  });
}

void RegistrationWizard::usernameCheckListener(const HttpResponse& response) {
  // Any response ends the resending, even one that cannot be read as a reply.
  resendTimer_ = {};
  std::optional<ServiceReply> reply = ServiceReply::of(response);
  if (!reply) return;  // the spinner keeps turning and Next keeps the wait text
  // Replies of another kind are ignored, as is one that arrives when the name has been emptied.
  if (reply->at("datatype") != "usernameCheck" || mirrorValue(steps_[0].mirror->text()).empty()) return;
  spinner_->stop();
  spinner_->hide();
  TextStep& s = steps_[0];
  if (reply->ok()) {
    // The name as the service returned it is preferred to the typed one. It is the one compared
    // with the password and sent in the registration and the login.
    const json& name = reply->at("attemptedUsername");
    acceptedUsername_ = name.is_string() ? name.get<std::string>() : mirrorValue(s.mirror->text());
    setCover(false);
    usernameOK_ = 1;
    setMarks(1, true, false);
    s.status->setText("Your username is available!");
    usernameRefusal_.reset();
  } else {
    setCover(true);
    usernameOK_ = 0;
    setMarks(1, false, true);
    s.status->setText(reply->failureReason);
    // The status line shows the short reason; Next shows the full one, or the short one if no full
    // text came.
    const json& full = reply->at("failureReasonFull");
    usernameRefusal_ = full.is_string() ? full.get<std::string>() : reply->failureReason;
  }
}

// --- Next, the slides and Back ---------------------------------------------------------------

bool RegistrationWizard::acceptable(int step) const {
  switch (step) {
    case 1:
      return usernameOK_ == 1;
    case 2:
      return passwordOK_ == 1;
    case 3:
      return emailOK_ == 1;
    // The picker always counts as acceptable, so Next is never covered on step 4.
    default:
      return true;
  }
}

void RegistrationWizard::setNextLabel(const std::string& label) {
  nextText_->setText(label);
  nextButton_->name = label;
  frame_.look.textPlacement.setPosition(*nextText_, loginScreenButtonWidth(frame_, "registrationForm") / 2,
                                        kLoginButtonHeight / 2, Anchor::Center);
}

bool RegistrationWizard::nextCovered() const {
  return cover_->isVisible();
}

// step_ changes only when a slide has finished, so a second press during the slide repeats the
// same move and does not skip a step.
void RegistrationWizard::registrationNext() {
  auto refuse = [this](const std::string& text) { displayServerError(frame_, "registration", text); };
  switch (step_) {
    case 1:
      // An empty name is tested first because it has no refusal text of its own; the default would
      // be the wait text.
      if (mirrorValue(steps_[0].mirror->text()).empty())
        refuse("You must enter a username");
      else if (usernameOK_ == 0)
        refuse(usernameRefusal_.value_or(kUsernameWaitText));
      else {
        focusStep(2);
        goForward(1);
      }
      break;
    case 2:
      if (passwordOK_ == 0)
        refuse(passwordRefusal_.value_or("You must enter a password"));
      else {
        focusStep(3);
        goForward(2);
      }
      break;
    case 3:
      if (emailOK_ == 0)
        refuse(emailRefusal_.value_or("You must enter your email address"));
      else {
        // The next step has no text field, so the focus is given up here where the other steps
        // pass it on.
        resetRegisterTextFields();
        goForward(3);
        setNextLabel("Complete");
      }
      break;
    case 4:
      sendRegistration();
      break;
    default:
      break;
  }
}

void RegistrationWizard::showStep(int step) {
  // Recomputed from the stored flags: going back to a step already accepted leaves Next uncovered.
  setCover(!acceptable(step));
  prompt_->setText(kTexts[step - 1].prompt);
  rowSlide_ = moveTo(frame_, buttonRow_, {.y = contentBottom(step) + kRowGap});
}

void RegistrationWizard::goForward(int from) {
  GroupPtr out = from == 4 ? pickerStep_ : steps_[from - 1].group;
  GroupPtr in = from + 1 == 4 ? pickerStep_ : steps_[from].group;
  slideOut_ = moveTo(frame_, out, {.x = -(width() + kSigninGap)});
  slideIn_ = moveTo(frame_, in, {.x = 0, .onComplete = [this, from] { step_ = from + 1; }});
  showStep(from + 1);
}

void RegistrationWizard::registrationStepBack() {
  const int from = step_;
  if (from < 2 || from > 4) return;
  focusStep(from - 1);
  GroupPtr out = from == 4 ? pickerStep_ : steps_[from - 1].group;
  GroupPtr in = steps_[from - 2].group;
  const ScreenFrame& s = frame_.look.screen;
  slideOut_ = moveTo(frame_, out, {.x = s.right - s.left - kSigninGap});
  slideIn_ = moveTo(frame_, in, {.x = 0, .onComplete = [this, from] { step_ = from - 1; }});
  showStep(from - 1);
  if (from == 4) setNextLabel("Next");
}

// --- Complete --------------------------------------------------------------------------------

void RegistrationWizard::sendRegistration() {
  // One registration at a time: a second press while one is unanswered sends nothing.
  if (registrationPending_) return;
  const std::vector<PickerValue> values = picker_->values();
  // The index counts from the youngest age: 5 gives 18.
  const int age = 13 + values[0].index;
  const std::string sex = values[1].label == "Female" ? "Female" : "Male";
  // Kept in a member because registrationListener() needs the same digest for the login.
  digest_ = md5Hex(mask_->held());
  registrationPending_ = true;
  frame_.platform.native.setActivityIndicator(true);
  registrations_.post({{"action", "attemptRegistration"},
                       {"username", acceptedUsername_},
                       {"password", digest_},
                       {"email", email_},
                       {"age", age},
                       {"sex", sex}});
}

void RegistrationWizard::registrationListener(const HttpResponse& response) {
  // Cleared before the reply is examined, so Complete can be pressed again after a refusal or an
  // unreadable reply; the latter shows no message.
  frame_.platform.native.setActivityIndicator(false);
  registrationPending_ = false;
  std::optional<ServiceReply> reply = ServiceReply::of(response);
  if (!reply) return;
  if (!reply->ok()) {
    displayServerError(frame_, "registration", reply->failureReason);
    return;
  }
  // The form receives the values before it is asked to log in. charCount is the password's length
  // in bytes, not in characters.
  form_.setLoginValues({.username = acceptedUsername_,
                        .digest = digest_,
                        .charCount = static_cast<int64_t>(mask_->held().size())});
  form_.loginRequest({{"action", "login"},
                      {"username", acceptedUsername_},
                      {"password", digest_},
                      {"deviceType", globalDeviceType},
                      {"deviceLanguageCode", frame_.platform.device.languageCode()}});
}

// --- for tests -------------------------------------------------------------------------------

std::string RegistrationWizard::mirror(int step) const {
  // This and the four step queries below take steps 1 to 3; the picker step has none of these
  // parts.
  return mirrorValue(steps_[step - 1].mirror->text());
}
std::string RegistrationWizard::status(int step) const {
  return steps_[step - 1].status->text();
}
bool RegistrationWizard::acceptShown(int step) const {
  return steps_[step - 1].accept->isVisible();
}
bool RegistrationWizard::rejectShown(int step) const {
  return steps_[step - 1].reject->isVisible();
}
bool RegistrationWizard::placeholderShown(int step) const {
  return steps_[step - 1].placeholder->isVisible();
}
bool RegistrationWizard::spinnerTurning() const {
  // Both are asked because hiding and stopping the spinner are separate calls.
  return spinner_->isVisible() && spinner_->isRunning();
}
std::string RegistrationWizard::prompt() const {
  return prompt_->text();
}
std::string RegistrationWizard::nextLabel() const {
  return nextText_->text();
}

}  // namespace qv::app
