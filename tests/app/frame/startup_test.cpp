#include "app/frame/startup.h"

#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "app/frame/options.h"
#include "platform/system/console.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using nlohmann::json;
using test::AppHarness;

TEST(StartupTest, OrdinaryStartOpensLaunchWithWasLogin0) {
  AppHarness h;
  h.addScreen("launch");
  h.writeDocument("keyboardHeight.json", R"({"keyboardHeight":321.5})");
  h.start();
  EXPECT_EQ(h.currentScreen(), "launch");
  EXPECT_EQ(h.screen("launch").enters, 1) << "directly, without a slide";
  EXPECT_EQ(h.screen("launch").enterParams, (json{{"wasLogin", 0}}));
  EXPECT_TRUE(h.frame().navigation.sceneHistory.empty());
  EXPECT_EQ(h.frame().options.globalOptions, defaultGlobalOptions());
  EXPECT_EQ(h.frame().keyboard.keyboardHeight, 321.5);
  EXPECT_EQ(h.http().count(), 0);
}

TEST(StartupTest, AStartFromATappedNotificationOpensTheInboxMode) {
  AppHarness h;
  h.addScreen("launch");
  h.notifications().setLaunchNotification(Notification{"remote", "", "inactive", nullptr});
  h.start();
  EXPECT_EQ(h.frame().session.launchedFromNotification, 1);
  EXPECT_EQ(h.screen("launch").enterParams, (json{{"launchScene", "messagingInbox"}}));
}

TEST(StartupTest, ALaunchRegistrationTokenIsKept) {
  AppHarness h;
  h.addScreen("launch");
  h.notifications().setLaunchNotification(Notification{"remoteRegistration", "tok", "", nullptr});
  h.start();
  EXPECT_EQ(h.frame().session.globalGCMID, "tok");
  EXPECT_EQ(h.screen("launch").enterParams, (json{{"wasLogin", 0}}));
}

TEST(StartupTest, WithoutALaunchScreenTheConsoleSaysSoAndNothingBreaks) {
  AppHarness h;
  std::vector<std::string> lines;
  setConsoleSink([&](const std::string& l) { lines.push_back(l); });
  h.start();
  setConsoleSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"launch\""), std::string::npos) << lines[0];
  EXPECT_EQ(h.currentScreen(), "");
  h.advance(1000);
}

TEST(StartupTest, TheFrameLetsGoOfTheSystemListenersWhenItGoes) {
  AppHarness h;
  h.addScreen("launch");
  h.start();
  Handle back = h.frame().screenSlots.globalBackKeyFunction.set([] {});
  h.restartFrame();  // the old frame is gone; its listeners must not reach it
  EXPECT_FALSE(h.notifications().hasListener());
  EXPECT_FALSE(h.app().pressKey("back"));
  h.app().host().systemEvent("applicationSuspend");
}

}  // namespace
}  // namespace qv::app
