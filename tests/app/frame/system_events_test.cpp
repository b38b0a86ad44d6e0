#include "app/frame/system_events.h"

#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/startup.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using nlohmann::json;
using test::AppHarness;

// The frame started, with the hooks and the recorder callbacks counted.
struct SystemEventsTest : ::testing::Test {
  AppHarness h;
  int disables = 0, enables = 0, backs = 0, mainStops = 0, threadStops = 0;
  std::vector<int> dumps;

  SystemEventsTest() {
    for (const char* name :
         {"launch", "login", "mainScene", "messageThread", "messagingInbox", "chatroomList"})
      h.addScreen(name);
    Frame& f = h.frame();
    f.hooks.disableGlobalPoll = [this] { ++disables; };
    f.hooks.enableGlobalPoll = [this] { ++enables; };
    f.hooks.dumpMemoryToFile = [this](int onlyInbox) { dumps.push_back(onlyInbox); };
    slotsSet.add(f.screenSlots.globalMainScreenStopAudioRecorder.set([this] { ++mainStops; }));
    slotsSet.add(f.screenSlots.globalMessageThreadStopAudioRecorder.set([this] { ++threadStops; }));
    h.start();
  }
  Frame& f() { return h.frame(); }
  HandleBag slotsSet;  // the screens' fixed calls the test set
  void show(const std::string& name) { sceneOpen(f(), name, nullptr, {.noHistory = true, .instant = true}); }
  void system(const std::string& type) { h.app().host().systemEvent(type); }
  void tapNotification(const std::string& state = "inactive") {
    h.notifications().deliver(Notification{"remote", "", state, nullptr});
  }
};

TEST_F(SystemEventsTest, BackKeyReleaseIsAlwaysHandled) {
  EXPECT_TRUE(h.app().key("back", KeyPhase::Up)) << "handled without a back action";
  slotsSet.add(f().screenSlots.globalBackKeyFunction.set([this] { ++backs; }));
  EXPECT_FALSE(h.app().key("back", KeyPhase::Down));
  EXPECT_EQ(backs, 0) << "the press does nothing";
  EXPECT_TRUE(h.app().key("back", KeyPhase::Up));
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(h.app().key("enter", KeyPhase::Up));
  EXPECT_FALSE(h.app().key("a", KeyPhase::Down));
  EXPECT_EQ(backs, 1);
}

TEST_F(SystemEventsTest, ABackActionMayReplaceItself) {
  slotsSet.add(f().screenSlots.globalBackKeyFunction.set([this] {
    ++backs;
    f().screenSlots.globalBackKeyFunction.clear();  // as a screen's exit handler does
  }));
  EXPECT_TRUE(h.app().pressKey("back"));
  EXPECT_TRUE(h.app().pressKey("back"));
  EXPECT_EQ(backs, 1);
}

TEST(SystemEventsPlatformTest, TheBackKeyListenerIsAndroidOnly) {
  AppHarness h(DeviceProfile::named("ios"));
  h.addScreen("launch");
  int backs = 0;
  Handle back = h.frame().screenSlots.globalBackKeyFunction.set([&] { ++backs; });
  h.start();
  EXPECT_FALSE(h.app().pressKey("back"));
  EXPECT_EQ(backs, 0);
}

TEST_F(SystemEventsTest, SuspendWhileSignedOutStopsAndSendsNothing) {
  show("login");
  system("applicationSuspend");
  system("applicationExit");
  EXPECT_EQ(disables, 0);
  EXPECT_TRUE(dumps.empty());
  EXPECT_EQ(h.http().count(), 0);
  system("applicationResume");
  EXPECT_EQ(enables, 0);
}

TEST_F(SystemEventsTest, SuspendAndExitWhileSignedIn) {
  h.signIn(7, "secret-token");
  for (const char* type : {"applicationSuspend", "applicationExit"}) {
    int before = h.http().count();
    disables = 0;
    dumps.clear();
    system(type);
    EXPECT_EQ(disables, 1) << type;
    EXPECT_EQ(dumps, std::vector<int>{0}) << type << ": all rows, not only the inbox";
    ASSERT_EQ(h.http().count(), before + 1) << type;
    json sent = h.requestJson(before);
    EXPECT_EQ(sent["subaction"], "enableSystemNotifications");
    EXPECT_EQ(sent["userid"], 7);
    EXPECT_EQ(sent["token"], "secret-token");
    // The reply goes to the frame's background listener and changes nothing.
    h.reply(before, {{"status", 1}, {"datatype", "enableSystemNotifications"}});
  }
  EXPECT_EQ(f().session.globalGCMID, 0);
  system("applicationResume");
  EXPECT_EQ(enables, 1);
  system("somethingElse");
  EXPECT_EQ(h.http().count(), 2);
}

TEST_F(SystemEventsTest, SuspendDropsTheShowingScreensRecording) {
  struct Case {
    const char* screen;
    int mainStops, threadStops;
  } cases[] = {{"mainScene", 1, 0}, {"messageThread", 0, 1}, {"messagingInbox", 0, 0}};
  for (const Case& c : cases) {
    show(c.screen);
    mainStops = threadStops = 0;
    system("applicationSuspend");
    EXPECT_EQ(mainStops, c.mainStops) << c.screen;
    EXPECT_EQ(threadStops, c.threadStops) << c.screen;
  }
  // A screen that has no recorder callback set is fine too.
  show("mainScene");
  f().screenSlots.globalMainScreenStopAudioRecorder.clear();
  system("applicationSuspend");
}

TEST_F(SystemEventsTest, SuspendClosesTheKeyboardAndResumeGivesTheFocusBack) {
  NativeUI& native = h.native();
  auto field = native.newTextField(TextFieldOptions{});
  native.setKeyboardFocus(field.get());
  f().keyboard.keyboardFocusedObject = field.get();

  system("applicationSuspend");  // signed out: nothing else happens, but the keyboard closes
  EXPECT_EQ(native.keyboardFocus(), nullptr);
  EXPECT_EQ(f().keyboard.keyboardFocusedObject, field.get());
  system("applicationResume");
  EXPECT_EQ(native.keyboardFocus(), field.get());

  // A field that went away while the app was suspended is not brought back.
  system("applicationSuspend");
  field.reset();
  system("applicationResume");
  EXPECT_EQ(native.keyboardFocus(), nullptr);
}

TEST_F(SystemEventsTest, RegistrationTokenIsKeptUntilAcknowledged) {
  h.notifications().deliver(Notification{"remoteRegistration", "push-token-1", "", nullptr});
  EXPECT_EQ(f().session.globalGCMID, "push-token-1");
}

TEST_F(SystemEventsTest, TappedNotificationOpensTheInboxOnlyAfterTheLaunch) {
  // Before the first launch completed: only the flag.
  h.signIn();
  tapNotification();
  EXPECT_EQ(f().session.launchedFromNotification, 1);
  EXPECT_EQ(h.currentScreen(), "launch");

  f().session.launchRequestCompleted = 1;
  show("chatroomList");
  tapNotification("active");
  EXPECT_EQ(h.currentScreen(), "chatroomList") << "a notification in the foreground is ignored";
  h.notifications().deliver(Notification{"local", "", "inactive", nullptr});
  EXPECT_EQ(h.currentScreen(), "chatroomList");

  tapNotification();
  EXPECT_EQ(h.currentScreen(), "messagingInbox");
  EXPECT_EQ(h.screen("messagingInbox").enters, 1) << "instantly";
  ASSERT_EQ(f().navigation.sceneHistory.size(), 1u);
  EXPECT_EQ(f().navigation.sceneHistory[0].sceneName, "messagingInbox");
  EXPECT_TRUE(f().navigation.sceneHistory[0].parameters.is_null());

  tapNotification();
  EXPECT_EQ(f().navigation.sceneHistory.size(), 1u) << "the inbox already shows";
  EXPECT_EQ(h.screen("messagingInbox").enters, 1);

  // Signed out on the sign-in screen after an earlier launch: nothing.
  show("login");
  f().session.globalUser = {};
  f().session.launchedFromNotification = 0;
  tapNotification();
  EXPECT_EQ(h.currentScreen(), "login");
  EXPECT_EQ(f().session.launchedFromNotification, 0);
}

}  // namespace
}  // namespace qv::app
