/*
 * Checks what entering the login screen does to a running session and how its pages react to Back,
 * touches and parameters. On entry the poll stops, the user and the saved sign-in are cleared, and
 * other screens are removed; then either the welcome page with its login form or the update page
 * is shown. Tests that loop over cases call leaveLogin at the end of each turn, so that the next
 * openLogin is a real entry. Slides last 200 ms, and the tests step time to look before, during
 * and after them.
 */
#include "app/signin/login_scene.h"

#include <gtest/gtest.h>

#include "app/frame/data_poll.h"
#include "app/frame/saved_login.h"
#include "signin_fixture.h"

namespace qv::app::test {
namespace {

struct LoginSceneTest : SignInTest {
  // A signed-in user with the poll running and a poll request in flight.
  void seedSession() {
    // The values are all different from the cleared state, so each check after the entry proves
    // that something was reset.
    h.signIn(41, "leaving-token", "leaver", "3");
    f().poll.lastChatroomID = 900;
    f().poll.lastPrivateMessageID = 77;
    f().session.alwaysLaunchLoginScreenProcessed = 1;
    ASSERT_TRUE(h.credentials().write(kSavedSignInFile, {{"userid", 41}, {"token", "leaving-token"}}).ok());
    enableGlobalPoll(f());
    // The entry can only be seen to cancel the poll if its request is still unanswered here.
    ASSERT_TRUE(h.http().isPending(h.findRequest("dataPoll")));
  }
};

TEST_F(LoginSceneTest, EnteringSignsOutLocallyInEveryCase) {
  for (int completed : {0, 1}) {
    SCOPED_TRACE(completed);
    f().session.launchRequestCompleted = completed;
    // Opened again on each turn, so that there is another screen for the entry to remove.
    sceneOpen(f(), "mainScene", nullptr, {.instant = true});
    h.settle();
    seedSession();
    // The harness keeps its requests across both turns, so the count is compared with this one and
    // not with 0.
    int requestsBefore = h.countRequests("logout");
    // The index is taken before the entry so that the later check looks at this very poll.
    int poll = h.findRequest("dataPoll");
    openLogin();

    EXPECT_EQ(h.currentScreen(), "login");
    EXPECT_FALSE(h.scenes().isLoaded("mainScene")) << "every other screen is removed";
    EXPECT_EQ(f().poll.globalPollEnabled, 0) << "the poll is stopped";
    EXPECT_TRUE(h.http().isCancelled(poll)) << "with its request in flight";
    EXPECT_EQ(f().poll.lastChatroomID, 0);
    EXPECT_EQ(f().poll.lastPrivateMessageID, 0);
    EXPECT_EQ(f().session.alwaysLaunchLoginScreenProcessed, 0);
    EXPECT_FALSE(f().session.globalUser.signedIn());
    EXPECT_TRUE(f().session.globalUser.token.is_null());
    EXPECT_FALSE(h.credentials().read(kSavedSignInFile)) << "the saved sign-in is deleted";
    EXPECT_TRUE(static_cast<bool>(f().screenSlots.globalBackKeyFunction));

    if (completed == 0) {
      EXPECT_EQ(h.countRequests("logout"), requestsBefore) << "no logout before any launch completed";
    } else {
      ASSERT_EQ(h.countRequests("logout"), requestsBefore + 1);
      json logout = h.requestJson(h.findRequest("logout"));
      EXPECT_EQ(logout["subaction"], "logout");
      EXPECT_EQ(logout["action"], "datarequest");
      // The user is already cleared by now, so the logout must have taken the id and token before
      // the clearing.
      EXPECT_EQ(logout["userid"], 41) << "the leaving user's credentials";
      EXPECT_EQ(logout["token"], "leaving-token");
      EXPECT_EQ(h.http().last().url, f().endpoints.globalDataRequestAddress);
      // The local sign-out does not wait for the service, so a failed logout changes nothing.
      h.http().fail(h.http().count() - 1);  // ignored
    }
    int sent = h.http().count();
    h.advance(4000);
    EXPECT_EQ(h.http().count(), sent) << "no further poll ticks";
    leaveLogin();
  }
}

TEST_F(LoginSceneTest, TheSavedLoginIsDeletedOnlyWhenTheOptionIsZero) {
  // A null option stands for an absent setting, which counts as on. Only a plain 0 deletes the
  // saved login.
  struct Case {
    json option;
    bool kept;
  } cases[] = {{0, false}, {1, true}, {nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option.dump());
    if (c.option.is_null())
      f().options.globalOptions.erase("saveUsernameAndPassword");
    else
      f().options.globalOptions["saveUsernameAndPassword"] = c.option;
    // Written anew for each case, because the first one deletes it.
    ASSERT_TRUE(writeSavedLogin(h.credentials(), "demo", std::string(32, 'a'), 8));
    openLogin();
    EXPECT_EQ(h.credentials().read(kSavedLoginFile).has_value(), c.kept);
    leaveLogin();
  }
}

TEST_F(LoginSceneTest, TheWelcomePageShowsOverTheDimmedHeader) {
  openLogin();
  ASSERT_NE(part("welcomeScreen"), nullptr);
  EXPECT_EQ(part("updateScreen"), nullptr);
  EXPECT_NE(findText(scene().view(), "Welcome to Quorvine!"), nullptr);
  EXPECT_NE(findText(scene().view(), "General Chat"), nullptr);
  EXPECT_NE(part("titlebarMenuLinesImage"), nullptr);
  EXPECT_EQ(part("titlebarBackButtonArrowImage"), nullptr);

  // The overlay swallows every touch on the header and the content.
  DisplayObject* overlay = part("dimmingOverlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_FLOAT_EQ(overlay->alpha(), 0.75f);
  // The list starts with the topmost object. This point lies on the header, 20 below the status
  // bar, so the overlay must come before the header's own buttons.
  auto hits = h.app().stage().hitList({100, f().look.statusBarScreenTop + 20});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().get(), overlay);
  EXPECT_FLOAT_EQ(part("Login")->width(), f().look.screen.right - 80) << "style welcomeScreen";
}

TEST_F(LoginSceneTest, BackFollowsItsTable) {
  openLogin();
  const float formHome = f().look.screen.left + 10;
  auto back = [&] { EXPECT_TRUE(h.app().pressKey("back")); };

  back();  // the welcome page: nothing
  // A full slide takes 200 ms, so one started by mistake would be finished and visible in the
  // positions.
  h.advance(200);
  EXPECT_FLOAT_EQ(part("welcomeScreen")->x(), 0);
  EXPECT_FLOAT_EQ(form().view()->x(), f().look.screen.right);

  tap("Login", part("welcomeScreen"));
  // Halfway through the slide loginFormShown is still 0, so Back acts as it does on the welcome
  // page and the slide runs on to its end.
  h.advance(100);
  back();  // during the slide the state being left holds: nothing
  EXPECT_EQ(scene().loginFormShown(), 0);
  h.advance(100);
  EXPECT_EQ(scene().loginFormShown(), 1) << "set when the slide ends";
  EXPECT_FLOAT_EQ(form().view()->x(), formHome);
  EXPECT_LT(part("welcomeScreen")->contentBounds().xMax, f().look.screen.left + 0.5f);

  tap("loginUsernameBox");
  h.advance(200);
  EXPECT_EQ(form().loginFormRaised(), 1);
  // Raising moves the form up by its raise distance and leaves x alone; lowering brings y back to
  // 0.
  EXPECT_FLOAT_EQ(form().view()->y(), -form().raiseDistance());
  EXPECT_TRUE(h.platform().native.isKeyboardShown());

  back();  // raised: only lowered and released
  h.advance(200);
  EXPECT_EQ(form().loginFormRaised(), 0);
  EXPECT_FLOAT_EQ(form().view()->y(), 0);
  EXPECT_EQ(scene().loginFormShown(), 1);
  EXPECT_FLOAT_EQ(form().view()->x(), formHome);
  EXPECT_FALSE(h.platform().native.isKeyboardShown());
  EXPECT_EQ(f().keyboard.keyboardFocusedObject, nullptr);

  back();  // shown: slides away, the welcome page returns
  // One millisecond short of the end the flag still holds the old state; the next one ends the
  // slide and clears it.
  h.advance(199);
  EXPECT_EQ(scene().loginFormShown(), 1);
  h.advance(1);
  EXPECT_EQ(scene().loginFormShown(), 0);
  EXPECT_FLOAT_EQ(form().view()->x(), f().look.screen.right);
  EXPECT_FLOAT_EQ(part("welcomeScreen")->x(), 0);
  EXPECT_EQ(h.currentScreen(), "login") << "Back never leaves the screen";
}

TEST_F(LoginSceneTest, WrongVersionShowsOnlyTheUpdatePage) {
  openLogin({{"wrongVersion", 1}});
  ASSERT_TRUE(scene().showsUpdatePage());
  EXPECT_EQ(part("welcomeScreen"), nullptr);
  // The update page is built in place of the form, so code that uses loginForm() must allow for
  // null here.
  EXPECT_EQ(scene().loginForm(), nullptr);
  EXPECT_NE(findText(scene().view(), "Update Required"), nullptr);

  EXPECT_TRUE(h.app().pressKey("back"));
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "login");

  tap("Update Now");
  EXPECT_TRUE(links.empty()) << "no package identifier is set: nothing to open";

  // The package identifier is a setting (the harness's settings are the platform's).
  const_cast<Settings&>(h.platform().settings).packageId = "org.quorvine.client";
  tap("Update Now");
  // The button stays live after a tap: two taps give two links.
  tap("Update Now");
  EXPECT_EQ(links, (std::vector<std::string>{"market://details?id=org.quorvine.client",
                                             "market://details?id=org.quorvine.client"}));
  EXPECT_EQ(h.currentScreen(), "login") << "the page stays";
}

TEST_F(LoginSceneTest, AnyOtherParameterShowsTheWelcomePage) {
  // Only the number 1 asks for the update page. No parameters, the number 0 and the text "1" all
  // lead to the welcome page.
  for (json params : {json(), json{{"wrongVersion", 0}}, json{{"wrongVersion", "1"}}}) {
    SCOPED_TRACE(params.dump());
    openLogin(params);
    EXPECT_FALSE(scene().showsUpdatePage());
    EXPECT_NE(part("welcomeScreen"), nullptr);
    leaveLogin();
  }
}

}  // namespace
}  // namespace qv::app::test
