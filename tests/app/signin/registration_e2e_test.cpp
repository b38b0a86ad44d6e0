// A new user registers, end to end, against the stand-in service on loopback: "Create New
// Account", a fresh name (the service checks it as it is typed), a password, an e-mail address,
// 30 and "Female" on the picker, "Complete"; the wizard signs the new user in at once and the
// launch completes. A taken name is refused by the service's check.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/startup.h"
#include "app/signin/login_scene.h"
#include "app/signin/registration_wizard.h"
#include "app/frame/saved_login.h"
#include "platform/system/codecs.h"
#include "platform/widgets/picker_wheel.h"
#include "support/live_client.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

constexpr int kWaitMs = 20000;

LoginScene* loginOf(test::LiveClient& client) {
  return dynamic_cast<LoginScene*>(client.scenes().find(kLoginScene));
}

TEST(RegistrationEndToEndTest, ANewUserRegistersAndIsSignedIn) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dir;
  test::LiveClient client(dir.path().toStdString(), service.baseAddress());
  Frame& f = client.frame();
  client.host().start();
  startApp(f);

  ASSERT_TRUE(
      test::spinUntil([&] { return client.currentScreen() == kLoginScene && loginOf(client); }, kWaitMs));
  LoginScene& login = *loginOf(client);
  ASSERT_TRUE(client.tap(*findByName(login.view(), "welcomeScreen"), "Create New Account"));
  ASSERT_TRUE(test::spinUntil([&] { return login.registrationStep() == 1; }, kWaitMs));
  RegistrationWizard& wizard = *login.registrationForm();
  GroupPtr buttons =
      std::static_pointer_cast<Group>(findByName(*wizard.view(), "registrationButtons")->shared_from_this());

  client.type("demo");
  ASSERT_TRUE(test::spinUntil([&] { return wizard.rejectShown(1); }, kWaitMs)) << "a taken name";
  for (int i = 0; i < 4; ++i) client.press("backspace");

  const std::string name = "newcomer42";
  client.type(name);
  ASSERT_TRUE(test::spinUntil([&] { return wizard.usernameOK() == 1; }, kWaitMs)) << wizard.status(1);
  ASSERT_TRUE(client.tap(*buttons, "Next"));
  ASSERT_TRUE(test::spinUntil([&] { return login.registrationStep() == 2; }, kWaitMs));
  client.type("greenTea77");
  client.press("enter");
  ASSERT_TRUE(test::spinUntil([&] { return login.registrationStep() == 3; }, kWaitMs));
  client.type("newcomer@example.org");
  client.press("enter");
  ASSERT_TRUE(test::spinUntil([&] { return login.registrationStep() == 4; }, kWaitMs));
  wizard.picker().setIndex(0, 30 - 13);
  wizard.picker().setIndex(1, 1);
  ASSERT_TRUE(client.tap(*buttons, "Complete"));

  ASSERT_TRUE(test::spinUntil([&] { return f.session.launchRequestCompleted == 1; }, kWaitMs))
      << "the new user is signed in and the launch completes";
  EXPECT_EQ(f.session.globalUser.username, name);
  EXPECT_EQ(numberIn(f.session.globalUser.profileAge), 30);
  EXPECT_EQ(numberIn(f.session.globalUser.profileSex), 2) << "Female";
  EXPECT_EQ(f.poll.globalPollEnabled, 1);

  std::optional<SavedLogin> saved = readSavedLogin(client.credentials());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->username, name);
  EXPECT_EQ(saved->password, md5Hex("greenTea77"));
  EXPECT_EQ(saved->charCount, 10);
}

}  // namespace
}  // namespace qv::app
