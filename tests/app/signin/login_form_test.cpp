/*
 * Drives the login form by taps and keys, then checks what its text mirrors show, which login
 * request is sent and what the credential files hold afterwards. A test usually opens the form,
 * fills it, and answers the newest request, found at index count() - 1. Time moves through
 * advance(), so the cursor blink and the password mask can be checked to the millisecond. Saved
 * logins and options must be set before openForm, because the form is filled, and a forbidden
 * saved login deleted, on entry.
 */
#include "app/signin/login_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/frame/hidden_field.h"
#include "app/frame/saved_login.h"
#include "platform/native/keyboard_panel.h"
#include "platform/system/codecs.h"
#include "signin_fixture.h"

namespace qv::app::test {
namespace {

// The digest of a text of 12 characters, which is why the tests save it with a count of 12. It is
// compared as it stands and must never be hashed a second time.
const std::string kSavedDigest = md5Hex("saved-secret");

struct LoginFormTest : SignInTest {
  void openForm() {
    openLogin();
    showForm();
  }
  // Settling lets the form finish rising and the focus move before keys are typed.
  void tapBox(const char* name) {
    tap(name);
    h.settle();
  }
  std::string shown(const std::shared_ptr<Text>& mirror) { return mirrorValue(mirror->text()); }
  // Counts the login requests since the test began, whether answered, failed or pending, so the
  // expected numbers only go up. Bodies that cannot be decoded and other actions are skipped.
  int logins() {
    int n = 0;
    for (int i = 0; i < h.http().count(); ++i)
      if (auto d = qv::test::AppHarness::decodeEnvelope(h.http().request(i).body);
          d && (*d)["action"] == "login")
        ++n;
    return n;
  }
  // The id is taken as JSON rather than as an int so that a test can pass a text in its place.
  json success(json userid = 5) {
    return {{"status", 1},
            {"username", "demo"},
            {"userid", userid},
            {"token", "fresh-token"},
            {"profileimageid", "0"}};
  }
  // The alert takes the Back key before the form does, so the form stays up with what it shows.
  void closeAlert() { h.app().pressKey("back"); }
};

TEST_F(LoginFormTest, TheFormIsLaidOutUnderItsLogo) {
  openForm();
  const float top = f().look.statusBarScreenTop;
  Bounds user = part("loginUsernameBox")->contentBounds();
  Bounds pass = part("loginPasswordBox")->contentBounds();
  // The boxes' borders lie inside their outlines, 1.5 in from the outer edge.
  EXPECT_FLOAT_EQ(user.yMin - 1.5f, top + 115) << "10 below the 90-high logo";
  // Each border is inset by 1.5, so the gap between the visible borders is 3 more than the 10
  // between the outer edges.
  EXPECT_FLOAT_EQ(pass.yMin - user.yMax - 3, 10);
  EXPECT_FLOAT_EQ(user.width() + 3, f().look.screen.right - 20);
  EXPECT_FLOAT_EQ(form().raiseDistance(), 105);
  Bounds cancel = findByName(*form().view(), "Cancel")->contentBounds();
  Bounds login = findByName(*form().view(), "Login")->contentBounds();
  // The two buttons and their gap fill the same width as the full-width button: with a right edge
  // of 320 that is 145 + 10 + 145 = 300.
  EXPECT_FLOAT_EQ(cancel.width(), f().look.screen.right / 2 - 15) << "style loginScreen";
  EXPECT_FLOAT_EQ(login.xMin - cancel.xMax, 10);
  EXPECT_FLOAT_EQ(findByName(*form().view(), "Forgot Password")->contentBounds().width(),
                  f().look.screen.right - 20);
  EXPECT_EQ(form().usernameMirror()->text(), "Username");
  EXPECT_EQ(form().passwordMirror()->text(), "Password");
}

TEST_F(LoginFormTest, TheReturnKeysLeadFromNameToPasswordAndSendOnce) {
  openForm();
  tapBox("loginUsernameBox");
  EXPECT_EQ(form().usernameMirror()->text(), kCursorSuffix) << "an empty field with a cursor";
  EXPECT_EQ(h.platform().native.keyboardPanel()->returnKeyLabel(), "next");
  type("demo");
  EXPECT_EQ(form().usernameMirror()->text(), "demo");
  // A key press hides the cursor and restarts the blink: it shows after 530 ms and is hidden again
  // after 1060.
  h.advance(530);
  EXPECT_EQ(form().usernameMirror()->text(), std::string("demo") + kCursorSuffix) << "the blink";
  h.advance(530);
  EXPECT_EQ(form().usernameMirror()->text(), "demo");

  // Enter on the name only moves the focus. The same key on the password sends the form.
  h.app().pressKey("enter");
  EXPECT_EQ(form().focusedField(), kLoginPassword);
  EXPECT_EQ(h.platform().native.keyboardPanel()->returnKeyLabel(), "go");
  EXPECT_EQ(f().keyboard.keyboardFocusedObject, h.platform().native.keyboardFocus());
  type("pw12");
  h.app().pressKey("enter");
  // The second press comes while the first request is unanswered and must be swallowed, since a
  // refusal or a network error is what frees the key again.
  h.app().pressKey("enter");
  ASSERT_EQ(logins(), 1) << "the return key sends once";

  json sent = h.requestJson(h.http().count() - 1);
  EXPECT_EQ(h.http().last().url, f().endpoints.globalDataRequestAddress);
  EXPECT_EQ(sent["username"], "demo");
  EXPECT_EQ(sent["password"], md5Hex("pw12"));
  EXPECT_EQ(sent["deviceType"], 3);
  EXPECT_EQ(sent["deviceLanguageCode"], h.platform().device.languageCode());
  EXPECT_EQ(sent["deviceID"], f().session.deviceID);
  // Nobody is signed in yet, so the request must carry no session fields.
  for (const char* absent : {"userid", "token", "subaction"}) EXPECT_FALSE(sent.contains(absent)) << absent;
  EXPECT_NE(h.app().findText("Logging In"), nullptr);

  // A refusal shows the service's text and lets the return key send again.
  h.reply(h.http().count() - 1, {{"status", 0}, {"failureReason", "The password is wrong."}});
  EXPECT_EQ(h.app().findText("Logging In"), nullptr);
  EXPECT_EQ(alertTitle(), "Login Error");
  EXPECT_EQ(alertText(), "The password is wrong.");
  closeAlert();
  EXPECT_EQ(form().usernameMirror()->text(), "demo") << "the form keeps what it shows";
  h.app().pressKey("enter");
  ASSERT_EQ(logins(), 2);

  // A network error shows nothing and lets it send again too.
  h.http().fail(h.http().count() - 1);
  EXPECT_EQ(h.platform().native.alertCount(), 0u);
  EXPECT_EQ(h.app().findText("Logging In"), nullptr);
  h.app().pressKey("enter");
  EXPECT_EQ(logins(), 3);

  // A reply that is not JSON (an error page with status 200, a value nested too deep) is a failed
  // login, not silence.
  for (const std::string& body :
       {std::string("<html><body>Service unavailable</body></html>"),
        R"({"status":1,"userid":7,"data":)" + std::string(150000, '[') + std::string(150000, ']') + "}"}) {
    // Each turn answers the login still pending from the step before, then sends the next one for
    // the following turn. Two turns therefore raise the count from 3 to 5.
    h.http().respond(h.http().count() - 1, 200, body);
    EXPECT_EQ(h.app().findText("Logging In"), nullptr);
    EXPECT_EQ(alertTitle(), "Login Error");
    EXPECT_NE(alertText(), "");
    closeAlert();
    h.app().pressKey("enter");
  }
  EXPECT_EQ(logins(), 5);
}

TEST_F(LoginFormTest, APasswordIsMaskedAsItIsTyped) {
  openForm();
  tapBox("loginPasswordBox");
  std::vector<std::string> seen;
  for (const char* key : {"a", "b", "c"}) {
    h.app().pressKey(key);
    seen.push_back(form().passwordMirror()->text());
  }
  // Only the newest character stays readable; typing the next one masks it at once, without
  // waiting for the timer.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "*b", "**c"}));
  h.advance(499);
  EXPECT_EQ(form().passwordMirror()->text(), "**c");
  h.advance(1);
  EXPECT_EQ(form().passwordMirror()->text(), "***") << "500 ms after the last key";
  // The blink also counts from the last key: 500 + 30 = 530 ms.
  h.advance(30);
  EXPECT_EQ(form().passwordMirror()->text(), std::string("***") + kCursorSuffix) << "the next blink";

  h.app().pressKey("backspace");
  EXPECT_EQ(form().passwordMirror()->text(), "**") << "a deletion shows stars at once";
  h.app().pressKey("é");
  EXPECT_EQ(form().passwordMirror()->text(), "**é") << "a character of two bytes shows as typed";
  // Two stars stood for b and a, and é takes two bytes in UTF-8, so the mask grows to 2 + 2 = 4.
  h.advance(500);
  EXPECT_EQ(shown(form().passwordMirror()), "****") << "then one star per byte";

  // Moving to the username box within the 500 ms still masks the password box.
  h.app().pressKey("x");
  tapBox("loginUsernameBox");
  EXPECT_EQ(form().passwordMirror()->text(), "****x");
  // The mask timer belongs to the password text and must survive the loss of focus, or the last
  // character would stay readable.
  h.advance(500);
  EXPECT_EQ(form().passwordMirror()->text(), "*****");
}

TEST_F(LoginFormTest, DeletingThePasswordSendsTheDigestOfTheEmptyText) {
  openForm();
  tapBox("loginUsernameBox");
  type("demo");
  tapBox("loginPasswordBox");
  type("ab");
  h.app().pressKey("backspace");
  h.app().pressKey("backspace");
  // While the box keeps the focus an emptied field shows nothing; the placeholder comes back only
  // on release.
  EXPECT_EQ(form().passwordMirror()->text(), "");
  h.app().pressKey("back");  // lowers the form and releases the field
  EXPECT_EQ(form().passwordMirror()->text(), "Password") << "the placeholder on release";
  // Long enough for both the 500 ms mask and the 530 ms blink, either of which could overwrite the
  // placeholder.
  h.advance(1000);
  EXPECT_EQ(form().passwordMirror()->text(), "Password")
      << "the wait of the typed keys writes nothing over it";
  tap("Login", form().view().get());
  ASSERT_EQ(logins(), 1);
  // A password typed and then deleted is still sent, as the digest of no characters, and is not
  // refused as a missing one.
  EXPECT_EQ(h.requestJson(h.http().count() - 1)["password"], md5Hex(""));
}

TEST_F(LoginFormTest, ARefocusedBoxForgetsWhatItShowedButNotTheHeldPassword) {
  openForm();
  tapBox("loginUsernameBox");
  type("demo");
  tapBox("loginPasswordBox");
  EXPECT_EQ(form().usernameMirror()->text(), "demo");
  type("pw12");
  h.advance(500);
  // Focusing a box clears what it showed, so leaving it untouched brings back the placeholder. For
  // the name this also drops the value; for the password the digest is kept.
  tapBox("loginUsernameBox");  // again, and away without typing
  tapBox("loginPasswordBox");
  EXPECT_EQ(form().usernameMirror()->text(), "Username");
  tapBox("loginUsernameBox");
  EXPECT_EQ(form().passwordMirror()->text(), "Password");

  tap("Login", form().view().get());
  // The missing name is caught before anything is sent, so the count stays at 0.
  EXPECT_EQ(logins(), 0);
  EXPECT_EQ(alertTitle(), "Login Error");
  EXPECT_EQ(alertText(), "You didn't enter a username.");
  closeAlert();

  type("Username");  // refused like an empty name
  tap("Login", form().view().get());
  EXPECT_EQ(logins(), 0);
  EXPECT_EQ(alertText(), "You didn't enter a username.");
  closeAlert();

  tapBox("loginUsernameBox");
  type("demo");
  tap("Login", form().view().get());
  ASSERT_EQ(logins(), 1);
  EXPECT_EQ(h.requestJson(h.http().count() - 1)["password"], md5Hex("pw12")) << "the held digest";
}

TEST_F(LoginFormTest, TheSavedLoginFillsTheFormAndIsSentAndKeptUnchanged) {
  ASSERT_TRUE(writeSavedLogin(h.credentials(), "demo", kSavedDigest, 12));
  openForm();
  EXPECT_EQ(form().usernameMirror()->text(), "demo");
  // The stars come from the saved count, since the digest says nothing about the length of the
  // password.
  EXPECT_EQ(form().passwordMirror()->text(), std::string(12, '*'));

  tap("Login", form().view().get());
  ASSERT_EQ(logins(), 1);
  json sent = h.requestJson(h.http().count() - 1);
  EXPECT_EQ(sent["username"], "demo");
  EXPECT_EQ(sent["password"], kSavedDigest);

  h.reply(h.http().count() - 1, success());
  // Success writes the login back with the same digest and count; hashing the digest or counting
  // its 32 characters would spoil the next start.
  EXPECT_EQ(h.credentials().read(kSavedLoginFile),
            (json{{"username", "demo"}, {"password", kSavedDigest}, {"charCount", 12}}));
  // The sign-in file takes its values from the reply and leaves out the status.
  EXPECT_EQ(h.credentials().read(kSavedSignInFile),
            (json{{"username", "demo"}, {"userid", 5}, {"token", "fresh-token"}, {"profileimageid", "0"}}));
  struct stat st {};
  ASSERT_EQ(stat((h.credentials().directory() + "/" + kSavedSignInFile).c_str(), &st), 0);
  // The mask keeps the permission bits alone: the token may be read and written by the owner and
  // nobody else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(f().session.alwaysLaunchLoginScreenProcessed, 1);
  EXPECT_EQ(h.currentScreen(), "launch");
  EXPECT_EQ(h.screen("launch").enterParams, (json{{"wasLogin", 1}}));
  EXPECT_TRUE(f().navigation.sceneHistory.empty()) << "directly, without a history entry";
}

TEST_F(LoginFormTest, ASavedLoginWithoutACountShowsNoStarsAndSendsTheDigest) {
  ASSERT_TRUE(
      h.credentials().write(kSavedLoginFile, {{"username", "demo"}, {"password", kSavedDigest}}).ok());
  openForm();
  // An empty mirror, not the placeholder: a password is held, but its length is unknown.
  EXPECT_EQ(form().passwordMirror()->text(), "");
  tap("Login", form().view().get());
  EXPECT_EQ(h.requestJson(h.http().count() - 1)["password"], kSavedDigest);
}

TEST_F(LoginFormTest, WithTheOptionOffNoSavedLoginIsReadOrWritten) {
  ASSERT_TRUE(writeSavedLogin(h.credentials(), "demo", kSavedDigest, 12));
  // Must be set before the form opens, because the entry to the screen reads it.
  f().options.globalOptions["saveUsernameAndPassword"] = 0;
  openForm();  // the entry deletes it
  EXPECT_EQ(form().usernameMirror()->text(), "Username");
  tapBox("loginUsernameBox");
  type("alice");
  tapBox("loginPasswordBox");
  type("alice1234");
  h.app().pressKey("enter");
  h.reply(h.http().count() - 1, success(9));
  EXPECT_FALSE(h.credentials().read(kSavedLoginFile));
  // The option governs the saved name and password alone; the session is still written.
  EXPECT_TRUE(h.credentials().read(kSavedSignInFile));
}

TEST_F(LoginFormTest, AReplyWithoutAPlainUserIdIsRefusedAndNothingIsWritten) {
  ASSERT_TRUE(writeSavedLogin(h.credentials(), "demo", kSavedDigest, 12));
  openForm();
  tap("Login", form().view().get());
  // The id is a path instead of a number. It must be refused before any file is touched or any
  // screen changes.
  h.reply(h.http().count() - 1, success("../../etc/x"));
  EXPECT_EQ(alertTitle(), "Login Error");
  EXPECT_FALSE(alertText().empty());
  EXPECT_FALSE(h.credentials().read(kSavedSignInFile));
  EXPECT_EQ(h.credentials().read(kSavedLoginFile),
            (json{{"username", "demo"}, {"password", kSavedDigest}, {"charCount", 12}}))
      << "the saved login as it was";
  EXPECT_EQ(h.currentScreen(), "login");
  EXPECT_EQ(f().session.alwaysLaunchLoginScreenProcessed, 0);
}

TEST_F(LoginFormTest, OnlyTheFirstSuccessLeadsToTheLaunch) {
  ASSERT_TRUE(writeSavedLogin(h.credentials(), "demo", kSavedDigest, 12));
  openForm();
  // Calling submitLogin directly bypasses the return key's send-once rule, so two requests really
  // are in flight.
  form().submitLogin();
  form().submitLogin();  // a second press while the first is in flight
  ASSERT_EQ(logins(), 2);
  int first = h.http().count() - 2, second = h.http().count() - 1;
  int entersBefore = h.screen("launch").enters;
  h.reply(first, success(5));
  EXPECT_EQ(h.screen("launch").enters, entersBefore + 1);
  sceneOpen(f(), "mainScene", nullptr, {.instant = true});  // the launch has moved on meanwhile
  h.settle();
  // The first success wrote this file. Removing it makes any write by the second reply show up.
  ASSERT_TRUE(h.credentials().remove(kSavedSignInFile));
  h.reply(second, success(6));  // no second launch, whatever it answers
  h.settle();
  EXPECT_EQ(h.screen("launch").enters, entersBefore + 1);
  EXPECT_EQ(h.currentScreen(), "mainScene");
  EXPECT_FALSE(h.credentials().read(kSavedSignInFile)) << "nothing is written for it";
}

TEST_F(LoginFormTest, ForgotPasswordOpensTheServicePage) {
  openForm();
  tap("Forgot Password", form().view().get());
  EXPECT_EQ(links,
            (std::vector<std::string>{std::string(qv::test::AppHarness::kService) + kForgotPasswordPath}));
}

}  // namespace
}  // namespace qv::app::test
