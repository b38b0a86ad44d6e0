#include "app/signin/registration_wizard.h"

#include <gtest/gtest.h>

#include "app/frame/hidden_field.h"
#include "platform/native/keyboard_panel.h"
#include "platform/system/codecs.h"
#include "platform/widgets/picker_wheel.h"
#include "signin_fixture.h"

namespace qv::app::test {
namespace {

struct WizardTest : SignInTest {
  void openWizard() {
    openLogin();
    createAccount();
  }
  void createAccount() {
    tap("Create New Account", part("welcomeScreen"));
    // Waits out the slide. A press during a slide is ignored, so a test that went on at once would
    // lose its next step.
    h.advance(200);
  }
  // Looked up anew on each call, so it follows a rebuilt wizard. Needs createAccount() first, as
  // it dereferences the form.
  RegistrationWizard& w() { return *scene().registrationForm(); }
  // The requests of `action` sent so far, and the index of the last one.
  std::vector<int> sent(const std::string& action) {
    std::vector<int> out;
    for (int i = 0; i < h.http().count(); ++i)
      if (auto d = qv::test::AppHarness::decodeEnvelope(h.http().request(i).body);
          d && (*d)["action"] == action)
        out.push_back(i);
    return out;
  }
  // Dereferences the decoded envelope unchecked, so `i` should be an index that sent() returned;
  // sent() has already dropped the requests that do not decode.
  json body(int i) { return *qv::test::AppHarness::decodeEnvelope(h.http().request(i).body); }
  // Hands the listener the whole new text in one editing event, replacing what was there, while
  // type() adds one key after another. With it a test can go from "aLiCiA" to "QWERTY" without
  // deleting.
  void edit(int step, const std::string& text) {
    w().registrationInputListener(step, {w().field(step)->field(), TextFieldPhase::Editing, text});
  }
  void next() {
    // The button is found by its present label, which is "Next" on the text steps and "Complete"
    // on the picker, so a fixed name would miss it on step four.
    tap(w().nextLabel(), part("registrationButtons"));
    h.advance(200);
  }
  void closeAlert() { h.app().pressKey("back"); }
  void acceptName(const std::string& name) {
    type(name);
    // The check goes out 100 ms after typing. Before that sent() may be empty, and back() needs at
    // least one entry.
    h.advance(100);
    h.reply(sent("checkUsername").back(),
            {{"status", 1}, {"datatype", "usernameCheck"}, {"attemptedUsername", name}});
  }
  // Through the three text steps to the picker.
  void toStepFour() {
    // Each type() follows next() with no tap on a field, so this also relies on the new step
    // taking the keyboard focus. It starts from an empty first step, because typed keys are added
    // to the text present.
    acceptName("alicia");
    next();
    type("secret99");
    next();
    type("alicia@example.org");
    next();
  }
};

TEST_F(WizardTest, OpensOnAnEmptyFocusedFirstStep) {
  openWizard();
  EXPECT_EQ(scene().registrationStep(), 1);
  EXPECT_EQ(h.platform().native.keyboardPanel()->returnKeyLabel(), "next");
  EXPECT_EQ(w().status(1), "Enter the username you would like to use");
  EXPECT_TRUE(w().placeholderShown(1));
  EXPECT_TRUE(w().nextCovered());
  EXPECT_EQ(w().prompt(), "Enter a Username");
}

TEST_F(WizardTest, QuickKeysSendOneCheckThatIsResentUntilAnswered) {
  openWizard();
  type("ali");
  EXPECT_TRUE(w().spinnerTurning()) << "from the first key";
  EXPECT_EQ(w().status(1), "Checking Username...");
  // All three keys fall on the same moment of the clock. Nothing is sent at 99 ms and exactly one
  // check at 100 ms, with the full "ali" rather than one request per letter.
  h.advance(99);
  EXPECT_TRUE(sent("checkUsername").empty());
  h.advance(1);
  ASSERT_EQ(sent("checkUsername").size(), 1u);
  int first = sent("checkUsername")[0];
  EXPECT_EQ(h.http().request(first).url, f().endpoints.globalLoginScreenAPI);
  json b = body(first);
  EXPECT_EQ(b["username"], "ali");
  // Nobody is signed in yet, so the envelope must leave out both session fields.
  EXPECT_FALSE(b.contains("userid"));
  EXPECT_FALSE(b.contains("token"));

  next();
  EXPECT_EQ(alertText(), kUsernameWaitText);
  closeAlert();

  // Counting from the keys at 0, the check left at 100 and next() moved the clock to 300. The two
  // advances end at 5300 and 10300, just past resends due at 5100 and 10100. A resend cancels the
  // request before it, so one check at most is waiting.
  h.advance(5000);
  ASSERT_EQ(sent("checkUsername").size(), 2u);
  EXPECT_TRUE(h.http().isCancelled(first));
  h.advance(5000);
  ASSERT_EQ(sent("checkUsername").size(), 3u);

  // A network error stops the resending and keeps the wait.
  h.http().fail(sent("checkUsername").back());
  // Long enough for about four more resends if the timer had survived the failure.
  h.advance(20000);
  EXPECT_EQ(sent("checkUsername").size(), 3u);
  EXPECT_TRUE(w().spinnerTurning());
  EXPECT_EQ(w().status(1), "Checking Username...");
  next();
  EXPECT_EQ(alertText(), kUsernameWaitText);
  EXPECT_EQ(scene().registrationStep(), 1);
}

TEST_F(WizardTest, ATextOverTwentyBytesIsRefusedWithNoCheck) {
  openWizard();
  for (const std::string& extra : {std::string("b"), std::string("\xc3\xa9")}) {
    const std::string kept = extra.size() == 1 ? std::string(20, 'a') : std::string(19, 'a');
    edit(1, kept);
    h.advance(100);
    const size_t checks = sent("checkUsername").size();
    edit(1, kept + extra);
    h.advance(200);
    EXPECT_EQ(w().mirror(1), kept);
    EXPECT_EQ(w().field(1)->field().text(), kept);
    EXPECT_EQ(sent("checkUsername").size(), checks) << "no check for the refused text";
    EXPECT_FALSE(w().placeholderShown(1));
  }
  // 21 bytes pasted into the empty box: it stays empty, with its placeholder and first status.
  edit(1, "");
  edit(1, std::string(21, 'x'));
  h.advance(200);
  EXPECT_EQ(w().mirror(1), "");
  EXPECT_EQ(w().field(1)->field().text(), "");
  EXPECT_TRUE(w().placeholderShown(1));
  EXPECT_EQ(w().status(1), "Enter the username you would like to use");
}

TEST_F(WizardTest, CheckAnswersSetTheMarksAndNextsRefusal) {
  openWizard();
  type("demo");
  h.advance(100);
  h.reply(sent("checkUsername").back(), {{"status", 0},
                                         {"datatype", "usernameCheck"},
                                         {"failureReason", "Username taken"},
                                         {"failureReasonFull", "That username is already taken."}});
  EXPECT_TRUE(w().rejectShown(1));
  EXPECT_FALSE(w().spinnerTurning());
  EXPECT_EQ(w().status(1), "Username taken");
  next();
  EXPECT_EQ(alertTitle(), "Registration Error");
  EXPECT_EQ(alertText(), "That username is already taken.");
  closeAlert();

  // Emptying the field cancels the check in flight; an answer that arrives anyway is void.
  h.app().pressKey("backspace");
  // The first backspace leaves "dem", and the delay lets its check go out. Three more empty the
  // field while that check is unanswered.
  h.advance(100);
  const int check = sent("checkUsername").back();
  for (int i = 0; i < 3; ++i) h.app().pressKey("backspace");
  EXPECT_EQ(w().mirror(1), "");
  EXPECT_TRUE(h.http().isCancelled(check));
  HttpResponse late;
  late.status = 200;
  late.body = R"({"status":1,"datatype":"usernameCheck","attemptedUsername":"dem"})";
  // Calls the listener directly, because the request is cancelled and would bring no answer. The
  // reply is a success for "dem", yet the field is now empty, so it must not count as an
  // acceptance.
  w().usernameCheckListener(late);
  EXPECT_EQ(w().usernameOK(), 0);
  EXPECT_FALSE(w().acceptShown(1));
  EXPECT_TRUE(w().placeholderShown(1));

  type("Alicia");
  h.advance(100);
  h.reply(sent("checkUsername").back(),
          {{"status", 1}, {"datatype", "usernameCheck"}, {"attemptedUsername", "Alicia"}});
  EXPECT_TRUE(w().acceptShown(1));
  EXPECT_FALSE(w().nextCovered());
  EXPECT_EQ(w().status(1), "Your username is available!");
  EXPECT_EQ(w().acceptedUsername(), "Alicia");
}

TEST_F(WizardTest, PasswordAndEmailStepsShowTheirRules) {
  openWizard();
  acceptName("Alicia");
  next();
  ASSERT_EQ(scene().registrationStep(), 2);
  struct Case {
    const char* text;
    const char* status;
    const char* refusal;  // Next's answer, none when accepted
  } passwords[] = {
      {"alic", "Password must be at least 6 characters", "Password must be at least 6 characters"},
      {"aLiCiA", "Username and password must be different",
       "Your password cannot be the same as your username. Please enter a new password."},
      {"QWERTY", "Password too common. Add more characters",
       "Your password is too common. Please add more letters and numbers to make it more secure."},
      {"", "Enter a password", "You must enter a password"},
  };
  for (const Case& c : passwords) {
    edit(2, c.text);
    EXPECT_EQ(w().status(2), c.status);
    EXPECT_TRUE(w().nextCovered());
    // An empty field shows no reject mark although Next stays covered and refuses; only a wrong
    // text is marked.
    EXPECT_EQ(w().rejectShown(2), *c.text != '\0');
    next();
    EXPECT_EQ(alertText(), c.refusal) << c.text;
    closeAlert();
    EXPECT_EQ(scene().registrationStep(), 2);
  }
  // The last case left the field empty, so these keys form the whole password. Seven characters
  // give seven stars, and a password that merely begins with the username passes.
  type("alicia2");
  h.advance(500);
  EXPECT_EQ(w().mirror(2), "*******");
  EXPECT_EQ(w().status(2), "Your password is ok!");
  EXPECT_TRUE(w().acceptShown(2));
  next();
  ASSERT_EQ(scene().registrationStep(), 3);

  // The two addresses differ only in the length of the last part: one letter is refused, two are
  // accepted.
  edit(3, "a@b.c");
  EXPECT_EQ(w().status(3), "Please enter a valid email address");
  next();
  EXPECT_EQ(alertText(), "The email address you entered is not valid. Please enter a valid email address");
  closeAlert();
  edit(3, "a@b.co");
  EXPECT_EQ(w().status(3), "Your email address is ok!");
  EXPECT_EQ(w().mirror(3), "a@b.co");
  next();
  EXPECT_EQ(scene().registrationStep(), 4);
  EXPECT_EQ(w().nextLabel(), "Complete");
  EXPECT_FALSE(w().nextCovered());
  EXPECT_EQ(w().prompt(), "Select your age");
  // The picker takes no text, so the email field has to give up the keyboard.
  EXPECT_EQ(f().keyboard.keyboardFocusedObject, nullptr);
}

TEST_F(WizardTest, NextTwiceWithinASlideSkipsNothing) {
  openWizard();
  acceptName("alicia");
  // Taps directly because next() would wait for the slide to end. Enter then arrives at 100 of 200
  // ms; had it counted, the empty password step would have raised its alert.
  tap("Next", part("registrationButtons"));
  h.advance(100);
  h.app().pressKey("enter");
  h.advance(200);
  EXPECT_EQ(scene().registrationStep(), 2);
  EXPECT_EQ(h.platform().native.topAlert(), nullptr);
}

TEST_F(WizardTest, BackFromTheLastStepRestoresNextAndThePickerKeepsItsChoice) {
  openWizard();
  toStepFour();
  ASSERT_EQ(scene().registrationStep(), 4);
  EXPECT_EQ(w().picker().value(0).label, "18");
  EXPECT_EQ(w().picker().value(1).label, "Male");
  // The age column begins at 13, so age N sits at index N - 13: 30 is index 17, and the preset 18
  // is index 5.
  w().picker().setIndex(0, 30 - 13);
  tap("Back", part("registrationButtons"));
  h.advance(200);
  EXPECT_EQ(scene().registrationStep(), 3);
  EXPECT_EQ(w().nextLabel(), "Next");
  EXPECT_EQ(w().mirror(3), "alicia@example.org") << "the step's text is kept";
  EXPECT_EQ(w().status(3), "Your email address is ok!");
  next();
  EXPECT_EQ(w().picker().value(0).label, "30");
}

TEST_F(WizardTest, ARebuiltWizardIsEmptyAndAnswersForEmptySteps) {
  openWizard();
  toStepFour();
  // One back key per step, 4 to 3, 2, 1 and then 0, which is outside the wizard. Each slide must
  // end before the next key.
  for (int i = 0; i < 4; ++i) {
    h.app().pressKey("back");
    h.advance(200);
  }
  ASSERT_EQ(scene().registrationStep(), 0);
  createAccount();
  EXPECT_EQ(w().mirror(1), "");
  EXPECT_FALSE(w().acceptShown(1));
  EXPECT_EQ(w().status(1), "Enter the username you would like to use");
  // Each step's answer for an empty field, reached through the step-forward path.
  next();
  EXPECT_EQ(alertText(), "You must enter a username");
  closeAlert();
  acceptName("bob123");
  // The first press slides to the password step, and the second asks that still empty step for its
  // answer. The same pair follows for the email.
  next();
  next();
  EXPECT_EQ(alertText(), "You must enter a password");
  closeAlert();
  type("bobspass");
  next();
  next();
  EXPECT_EQ(alertText(), "You must enter your email address");
}

TEST_F(WizardTest, CompleteSendsOnceAtATimeThenSignsIn) {
  openWizard();
  toStepFour();
  w().picker().setIndex(0, 30 - 13);
  w().picker().setIndex(1, 1);
  next();
  // No reply has come yet, so this press must not send a second registration.
  next();
  ASSERT_EQ(sent("attemptRegistration").size(), 1u) << "a second press waits for the answer";
  EXPECT_TRUE(h.platform().native.isActivityIndicatorOn());
  int reg = sent("attemptRegistration")[0];
  EXPECT_EQ(h.http().request(reg).url, f().endpoints.globalDataRequestAddress);
  json b = body(reg);
  EXPECT_EQ(b["username"], "alicia");
  // The request carries the MD5 digest in place of the typed password. The age below is a number,
  // although the picker's label is text.
  EXPECT_EQ(b["password"], md5Hex("secret99"));
  EXPECT_EQ(b["email"], "alicia@example.org");
  EXPECT_EQ(b["age"], 30);
  EXPECT_EQ(b["sex"], "Female");
  EXPECT_FALSE(b.contains("userid"));

  h.http().fail(reg);  // a network error frees "Complete"
  EXPECT_FALSE(h.platform().native.isActivityIndicatorOn());
  // The entries survive a failure, so the same data can be sent again with one press, after a
  // network error as well as after a refusal.
  next();
  ASSERT_EQ(sent("attemptRegistration").size(), 2u);
  h.reply(sent("attemptRegistration").back(),
          {{"status", 0}, {"failureReason", "That name was just taken."}});
  EXPECT_EQ(alertTitle(), "Registration Error");
  EXPECT_EQ(alertText(), "That name was just taken.");
  closeAlert();
  next();
  h.reply(sent("attemptRegistration").back(), {{"status", 1}});
  // Success leads straight to a login request with the same name and digest. The digest has 32
  // characters whatever was typed, so the form is also given the typed length, 8 for "secret99".
  ASSERT_EQ(sent("login").size(), 1u);
  json login = body(sent("login")[0]);
  EXPECT_EQ(login["username"], "alicia");
  EXPECT_EQ(login["password"], md5Hex("secret99"));
  EXPECT_EQ(form().loginValues().charCount, 8);
}

TEST_F(WizardTest, RebuildingCancelsTheCheckAndItsTimers) {
  openWizard();
  type("alicia");
  h.advance(100);
  int check = sent("checkUsername")[0];
  h.app().pressKey("back");
  h.advance(200);
  createAccount();
  EXPECT_TRUE(h.http().isCancelled(check));
  type("x");  // the new wizard's own typing timer only
  // Counting from the "x" at 0, its check leaves at 100 and one resend near 5100; the next would
  // come near 10100, after the end. With the old name's single check that makes 3, and a surviving
  // old timer would add more.
  h.advance(10000);
  EXPECT_EQ(sent("checkUsername").size(), 3u) << "the new name's check and one resend, none of the old";
}

TEST_F(WizardTest, GoldenStepsAfterAnAcceptedNameAndOnThePicker) {
  openWizard();
  acceptName("alicia");
  h.advance(530);  // the cursor shows
  EXPECT_TRUE(qv::test::comparePng(h.app().render(), qv::test::goldenPath("signin/registration_step1.png"), 8,
                                   0.002));
  next();
  type("secret99");
  next();
  type("alicia@example.org");
  next();
  w().picker().setIndex(0, 30 - 13);
  EXPECT_TRUE(qv::test::comparePng(h.app().render(), qv::test::goldenPath("signin/registration_step4.png"), 8,
                                   0.002));
}

}  // namespace
}  // namespace qv::app::test
