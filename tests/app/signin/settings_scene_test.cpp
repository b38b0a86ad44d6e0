// The settings screens on the app harness: the cache size text, the switches and the options
// file, the keyboard reset, Logout, the cache measurement, the back key, and both pictures.
#include "app/signin/settings_scene.h"

#include <gtest/gtest.h>

#include "app/frame/image_cache.h"
#include "app/signin/cache_size_text.h"
#include "app/signin/debug_settings_scene.h"
#include "app/signin/developer_screen.h"
#include "app/frame/saved_login.h"
#include "platform/system/files.h"
#include "platform/widgets/switch.h"
#include "signin_fixture.h"

namespace qv::app::test {
namespace {

// Up to and including 1048576 bytes the value is in KB, above that in MB, so 1048576 gives "1024
// KB" and one byte more "1 MB". The quotient is rounded to two decimals and trailing zeros are
// dropped: 128 / 1024 = 0.125 becomes 0.13, 12800 / 1024 becomes 12.5, and 5 bytes, about 0.005 KB
// but just below it, become 0.
TEST(CacheSizeTextTest, SizesInKilobytesAndMegabytes) {
  struct Case {
    int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 KB"},         {128, "0.13 KB"},
      {12800, "12.5 KB"},  {1024, "1 KB"},
      {1572864, "1.5 MB"}, {1048576, "1024 KB"},
      {1048577, "1 MB"},   {3219128, "3.07 MB"},
      {5, "0 KB"},         {1048576 * 10 + 5243, "10.01 MB"},  // 10.005 MB rounds half up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(cacheSizeValue(c.bytes), c.text);
  }
  EXPECT_EQ(cacheSizeText(3219128), "Cache Size: 3.07 MB");
}

// Adds both settings screens to the started sign-in harness, with a signed-in user for Logout to
// sign out and a plain screen "other" to leave to and come back from.
struct SettingsTest : SignInTest {
  SettingsTest() {
    registerScreen<SettingsScene>(f());
    registerScreen<DebugSettingsScene>(f());
    h.addScreen("other");
    h.signIn(41, "settings-token", "demo", "3");
  }
  // The 200 ms let the screen change finish, so that taps reach the new screen. A failed ASSERT
  // here ends only this helper; the calling test runs on.
  void open(const char* name = kSettingsScene) {
    sceneOpen(f(), name);
    h.advance(200);
    ASSERT_EQ(h.currentScreen(), name);
  }
  Scene& screen(const char* name = kSettingsScene) { return *h.scenes().find(name); }
  Switch& toggle(const std::string& id, const char* name = kSettingsScene) {
    auto* s = dynamic_cast<Switch*>(findByName(screen(name).view(), id));
    EXPECT_NE(s, nullptr) << id;
    return *s;
  }
  // The inherited tap() searches the login screen by default; this one searches the named screen.
  // Settling afterwards runs the work the tap has queued, so the caller can check its effect at
  // once.
  void tapIn(const char* name, const std::string& part) {
    DisplayObject* obj = findByName(screen(name).view(), part);
    ASSERT_NE(obj, nullptr) << part;
    Bounds b = obj->contentBounds();
    h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    h.settle();
  }
  // Without a file this gives a null value, whose entries compare unequal to any number, so the
  // checks on options fail plainly instead of throwing.
  json optionsFile() { return h.readDocumentJson(kOptionsFile).value_or(json()); }
  void writeCache(const std::string& name, size_t bytes) {
    ASSERT_TRUE(files::write(h.cachesPath(name), std::string(bytes, 'x')).ok());
  }
};

TEST_F(SettingsTest, SwitchesShowOnOnlyForOneAndWriteTheFileOnPressAndOnRelease) {
  // Only the number 1 counts as on. The record holds another number, a 1, a text "1" and no
  // vibration key, one case for each of the four switches.
  f().options.globalOptions = {{"alwaysLaunchLoginScreen", 2},
                               {"saveUsernameAndPassword", 1},
                               {"appNotificationSound", "1"}};  // vibration absent
  open();
  EXPECT_FALSE(toggle("alwaysLaunchLoginScreenToggleSwitch").isOn()) << "2 acts as off";
  EXPECT_TRUE(toggle("saveUsernameAndPasswordToggleSwitch").isOn());
  EXPECT_FALSE(toggle("playNotificationSoundToggleSwitch").isOn()) << "a text acts as off";
  EXPECT_FALSE(toggle("vibrateNotificationToggleSwitch").isOn()) << "an absent key shows off";

  Switch& vibrate = toggle("vibrateNotificationToggleSwitch");
  Bounds b = vibrate.contentBounds();
  float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  // Press and release are sent apart so that the file can be examined between them.
  h.app().touch(1, TouchPhase::Began, x, y);
  EXPECT_EQ(optionsFile()["appNotificationVibrate"], 1) << "written on the press";
  // With the file gone, finding it after the release proves a second write. The value is still 1
  // there, so the release does not flip the switch again.
  ASSERT_TRUE(files::remove(h.documentsPath(kOptionsFile)));
  h.app().touch(1, TouchPhase::Ended, x, y);
  EXPECT_EQ(optionsFile()["appNotificationVibrate"], 1) << "and again on the release";
  EXPECT_EQ(optionsFile()["alwaysLaunchLoginScreen"], 2) << "the whole record is written";

  tapIn(kSettingsScene, "alwaysLaunchLoginScreenToggleSwitch");
  // The stored 2 showed as off, so the first tap turns it on and stores 1. The second stores 0;
  // the 2 does not come back.
  EXPECT_EQ(f().options.globalOptions["alwaysLaunchLoginScreen"], 1);
  tapIn(kSettingsScene, "alwaysLaunchLoginScreenToggleSwitch");
  EXPECT_EQ(optionsFile()["alwaysLaunchLoginScreen"], 0);
  // The three keys given at the start and the vibration key that its first press added.
  EXPECT_EQ(optionsFile().size(), 4u);

  // The developer screen's one switch works alike.
  open(kDebugSettingsScene);
  tapIn(kDebugSettingsScene, "debugClearMemoryOnUploadSelectionToggleSwitch");
  EXPECT_EQ(optionsFile()["debugClearMemoryOnUploadSelection"], 1);
}

TEST_F(SettingsTest, TurningSavedLoginOffKeepsItUntilTheNextSignOut) {
  ASSERT_TRUE(writeSavedLogin(h.credentials(), "demo", std::string(32, 'a'), 8));
  open();
  // The tap stores 0, so the option has to be on at this point. Switching it off touches the
  // options file only; the stored login is dealt with at sign-out.
  tapIn(kSettingsScene, "saveUsernameAndPasswordToggleSwitch");
  EXPECT_EQ(optionsFile()["saveUsernameAndPassword"], 0);
  EXPECT_TRUE(h.credentials().read(kSavedLoginFile).has_value()) << "kept for now";
  tapIn(kSettingsScene, "Logout");
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kLoginScene);
  EXPECT_FALSE(h.credentials().read(kSavedLoginFile).has_value()) << "the sign-out deletes it";
}

TEST_F(SettingsTest, ResetForgetsTheKeyboardHeightWithOrWithoutTheFile) {
  open();
  // The second round runs without a file, since the first reset deleted it. The reset must cope
  // with that and still clear the height held in memory.
  for (bool withFile : {true, false}) {
    SCOPED_TRACE(withFile);
    if (withFile) h.writeDocument(kKeyboardHeightFile, R"({"keyboardHeight":321.5})");
    readKeyboardHeight(f());
    EXPECT_EQ(f().keyboard.keyboardHeight.has_value(), withFile);
    f().keyboard.keyboardHeight = 300;  // also when only memory holds a height
    tapIn(kSettingsScene, "Reset Keyboard Adjustment");
    EXPECT_FALSE(f().keyboard.keyboardHeight.has_value());
    EXPECT_FALSE(files::exists(h.documentsPath(kKeyboardHeightFile)));
    // Reading again separates the two places: had the file survived, the height would return from
    // it.
    readKeyboardHeight(f());  // what the next keyboard adjustment finds
    EXPECT_FALSE(f().keyboard.keyboardHeight.has_value());
  }
}

TEST_F(SettingsTest, LogoutOpensTheSignInScreenWhoseBackStaysThere) {
  open();
  size_t history = f().navigation.sceneHistory.size();
  tapIn(kSettingsScene, "Logout");
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kLoginScene);
  EXPECT_EQ(f().navigation.sceneHistory.size(), history + 1) << "with a history entry";
  EXPECT_FALSE(f().session.globalUser.signedIn());
  // Waits 400 ms, twice the time given to a screen change elsewhere, so that a wrongly started
  // return to the settings would have finished and be seen.
  h.app().pressKey("back");
  h.advance(400);
  EXPECT_EQ(h.currentScreen(), kLoginScene);
}

TEST_F(SettingsTest, TheCacheSizeIsMeasuredWhenBuiltAndAfterClearCacheOnly) {
  writeCache("a_thumb.jpg", 1536);
  open();
  // This reference is used again after a visit to "other", which works because leaving the
  // settings keeps the screen loaded. 1536 bytes / 1024 give the 1.5 KB.
  auto& settings = static_cast<SettingsScene&>(screen());
  EXPECT_EQ(settings.cacheSizeShown(), "Cache Size: 1.5 KB");
  EXPECT_TRUE(static_cast<bool>(f().screenSlots.globalBackKeyFunction));

  open("other");
  EXPECT_FALSE(static_cast<bool>(f().screenSlots.globalBackKeyFunction)) << "cleared on exit";
  // With this file a new measurement would read "2 MB", so the unchanged text shows that coming
  // back does not measure again.
  writeCache("b.jpg", 2 * 1024 * 1024);
  open();
  EXPECT_EQ(settings.cacheSizeShown(), "Cache Size: 1.5 KB") << "the old measurement";

  // Clearing deletes the files and then measures again, so the text drops to 0 KB without the
  // screen being rebuilt.
  tapIn(kSettingsScene, "Clear Cache");
  EXPECT_EQ(settings.cacheSizeShown(), "Cache Size: 0 KB");
  EXPECT_FALSE(files::exists(h.cachesPath("b.jpg")));

  // The function was cleared on leaving, so calling it here also needs the second opening to have
  // set it again.
  f().screenSlots.globalBackKeyFunction();  // the back key goes back
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "other");
}

TEST_F(SettingsTest, TheDebugBackButtonRestsInItsRedGradient) {
  // Opened first so that the back button has a screen to return to.
  open("other");
  open(kDebugSettingsScene);
  auto& back =
      dynamic_cast<Shape&>(*findByName(screen(kDebugSettingsScene).view(), "titlebarBackButtonBackground"));
  const Paint red = Paint::gradient(rgb(255, 0, 0), rgb(220, 0, 0), GradientDir::Down);
  EXPECT_EQ(back.fill(), red);
  Bounds b = back.contentBounds();
  // Ten units inside the corner, so both touches land on the button. Its fill turns to the
  // selected colour while held and is checked again right after the release, before the screen
  // change has run.
  h.app().touch(1, TouchPhase::Began, b.xMin + 10, b.yMin + 10);
  EXPECT_EQ(back.fill(), Paint::solid(f().look.headerSelectedButtonBackgroundColor));
  h.app().touch(1, TouchPhase::Ended, b.xMin + 10, b.yMin + 10);
  EXPECT_EQ(back.fill(), red);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "other") << "lifted on it: back";
  EXPECT_TRUE(h.scenes().isLoaded(kDebugSettingsScene)) << "it stays loaded";
}

TEST_F(SettingsTest, GoldenPictures) {
  // Default options and a cache of fixed size keep the switches and the size text, 3.07 MB, the
  // same in each run.
  f().options.globalOptions = defaultGlobalOptions();
  writeCache("a.jpg", 3219128);
  open();
  EXPECT_TRUE(qv::test::comparePng(h.app().render(), qv::test::goldenPath("signin/settings.png"), 2, 0.002));
  ASSERT_TRUE(openDeveloperScreen(f(), kDebugSettingsScene));
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kDebugSettingsScene);
  EXPECT_TRUE(
      qv::test::comparePng(h.app().render(), qv::test::goldenPath("signin/debug_settings.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::test
