// A signed-in user signs out from the settings screen, end to end against the stand-in service:
// the service forgets the session of that user's token, the sign-in screen shows and the saved
// sign-in is gone.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>
#include <string>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/service_reply.h"
#include "app/frame/startup.h"
#include "app/signin/login_form.h"
#include "app/signin/login_scene.h"
#include "app/frame/saved_login.h"
#include "support/live_client.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

constexpr int kWaitMs = 20000;

// Whether the service takes (userid, token) as a session: a `dataPoll` of that pair is answered
// with success (nothing when no reply came).
std::optional<bool> sessionAccepted(Frame& f, const nlohmann::json& userid, const nlohmann::json& token) {
  std::optional<bool> accepted;
  DataRequestSender probe(f, [&accepted](const HttpResponse& r) {
    auto reply = ServiceReply::of(r);
    accepted = reply && reply->ok();
  });
  nlohmann::json savedId = f.session.globalUser.userid, savedToken = f.session.globalUser.token;
  f.session.globalUser.userid = userid;
  f.session.globalUser.token = token;
  probe.sendDataRequest({{"subaction", "dataPoll"},
                         {"lastchatid", 0},
                         {"lastimid", 0},
                         {"lastUserUpdateID", 0},
                         {"inboxUserList", ""}});
  f.session.globalUser.userid = savedId;
  f.session.globalUser.token = savedToken;
  test::spinUntil([&] { return accepted.has_value(); }, kWaitMs);
  return accepted;
}

TEST(SettingsEndToEndTest, ASignedInUserTapsLogout) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dir;
  test::LiveClient client(dir.path().toStdString(), service.baseAddress());
  Frame& f = client.frame();
  client.host().start();
  startApp(f);

  // Signed in as the seeded user through the sign-in screen.
  auto login = [&] { return dynamic_cast<LoginScene*>(client.scenes().find(kLoginScene)); };
  ASSERT_TRUE(test::spinUntil([&] { return client.currentScreen() == kLoginScene && login(); }, kWaitMs));
  ASSERT_TRUE(client.tap(*findByName(login()->view(), "welcomeScreen"), "Login"));
  ASSERT_TRUE(test::spinUntil([&] { return login()->loginFormShown() == 1; }, kWaitMs));
  ASSERT_TRUE(client.tap(*login()->loginForm()->view(), "loginUsernameBox"));
  client.type("demo");
  client.press("enter");
  client.type("demo1234");
  client.press("enter");
  ASSERT_TRUE(test::spinUntil([&] { return f.session.launchRequestCompleted == 1; }, kWaitMs));
  const nlohmann::json userid = f.session.globalUser.userid, token = f.session.globalUser.token;
  ASSERT_EQ(sessionAccepted(f, userid, token), true);
  ASSERT_TRUE(client.credentials().read(kSavedSignInFile).has_value());

  // The main menu's "Settings" entry is not built yet: the screen is opened as that entry will.
  sceneOpen(f, kSettingsScene);
  ASSERT_TRUE(test::spinUntil([&] { return client.currentScreen() == kSettingsScene; }, kWaitMs));
  ASSERT_TRUE(client.tap(client.scenes().find(kSettingsScene)->view(), "Logout"));

  ASSERT_TRUE(test::spinUntil(
      [&] { return client.currentScreen() == kLoginScene && !client.scenes().isTransitioning(); }, kWaitMs));
  EXPECT_FALSE(f.session.globalUser.signedIn());
  EXPECT_FALSE(client.credentials().read(kSavedSignInFile).has_value()) << "userData.json is gone";
  // The logout carried that user's token: the service no longer takes it.
  EXPECT_TRUE(test::spinUntil([&] { return sessionAccepted(f, userid, token) == false; }, kWaitMs));
}

}  // namespace
}  // namespace qv::app
