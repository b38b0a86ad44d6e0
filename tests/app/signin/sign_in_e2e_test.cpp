// A new user signs in, end to end: the stand-in service runs as a child process on loopback; the
// client runs headless on the machine's clock with the real HTTP client, from its very start on a
// fresh data directory. The user taps "Login", types the seeded account's name and password on the
// keyboard, submits with the return key, and the launch completes with the data poll running.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <string>

#include "app/frame/frame.h"
#include "app/frame/local_schema.h"
#include "app/frame/startup.h"
#include "app/signin/login_form.h"
#include "app/signin/login_scene.h"
#include "platform/system/files.h"
#include "support/live_client.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

constexpr int kWaitMs = 20000;

// The sign-in screen of a live client.
LoginScene* loginOf(test::LiveClient& client) {
  return dynamic_cast<LoginScene*>(client.scenes().find(kLoginScene));
}

TEST(SignInEndToEndTest, ASeededUserTypesTheAccountAndTheLaunchCompletes) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  test::LiveClient client(root, service.baseAddress());
  Frame& f = client.frame();
  client.host().start();
  startApp(f);

  ASSERT_TRUE(
      test::spinUntil([&] { return client.currentScreen() == kLoginScene && loginOf(client); }, kWaitMs))
      << "a fresh client starts on the sign-in screen";
  LoginScene& login = *loginOf(client);
  ASSERT_TRUE(client.tap(*findByName(login.view(), "welcomeScreen"), "Login"));
  ASSERT_TRUE(test::spinUntil([&] { return login.loginFormShown() == 1; }, kWaitMs));

  LoginForm& form = *login.loginForm();
  ASSERT_TRUE(client.tap(*form.view(), "loginUsernameBox"));
  client.type("demo");
  client.press("enter");  // on to the password
  ASSERT_EQ(form.focusedField(), kLoginPassword);
  client.type("demo1234");
  client.press("enter");

  ASSERT_TRUE(test::spinUntil([&] { return f.session.launchRequestCompleted == 1; }, kWaitMs))
      << "the launch completes";
  EXPECT_EQ(f.session.globalUser.username, "demo");
  EXPECT_EQ(f.poll.globalPollEnabled, 1) << "the data poll runs";
  EXPECT_TRUE(test::spinUntil([&] { return f.poll.activeUserCountGlobal > 0; }, kWaitMs))
      << "its replies are taken";
  EXPECT_NE(client.currentScreen(), kLoginScene);

  auto database = userDatabasePath(f, f.session.globalUser.userid);
  ASSERT_TRUE(database);
  EXPECT_TRUE(files::exists(*database)) << *database;
  struct stat st {};
  ASSERT_EQ(stat((client.credentials().directory() + "/" + kSavedSignInFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((client.credentials().directory() + "/" + kSavedLoginFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace qv::app
