// The profile editor against the stand-in service: demo signs in, opens "My Profile", saves a new
// message and the zip code 97201 through the sheets; the location shows the service's place, and
// the next launch's profile holds both.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/people/profile_manager_scene.h"
#include "support/live_client.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

constexpr int kWaitMs = 20000;

// Opens the sheet of `section`'s Edit, types `text` and presses Save.
bool saveThroughSheet(test::LiveClient& client, ProfileManagerScene& editor, ProfileSection section,
                      const std::string& text) {
  if (!client.tap(editor.sections().group(section), "profileSectionEditArea")) return false;
  if (!editor.textSheet()) return false;
  client.type(text);
  return client.tap(*editor.textSheet()->view(), "textEntrySubmitButton") && !editor.textSheet();
}

TEST(ProfileEditorEndToEnd, SavedMessageAndZipReachTheServiceAndTheNextLaunch) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dir, again;
  test::LiveClient demo(dir.path().toStdString(), service.baseAddress());
  ASSERT_TRUE(demo.startAndSignIn("demo", "demo1234"));

  sceneOpen(demo.frame(), kProfileManagerScene);
  ASSERT_TRUE(test::spinUntil([&] { return demo.currentScreen() == kProfileManagerScene; }, kWaitMs));
  auto& editor = *dynamic_cast<ProfileManagerScene*>(demo.scenes().find(kProfileManagerScene));
  const std::string message = "Weekend hikes and good coffee";
  ASSERT_TRUE(saveThroughSheet(demo, editor, ProfileSection::Message, message));
  EXPECT_EQ(editor.sections().bodyText(ProfileSection::Message)->text(), message);
  ASSERT_TRUE(saveThroughSheet(demo, editor, ProfileSection::Location, "97201"));
  EXPECT_EQ(editor.sections().bodyText(ProfileSection::Location)->text(), "Updating...");
  ASSERT_TRUE(test::spinUntil(
      [&] { return editor.sections().bodyText(ProfileSection::Location)->text() == "Portland, OR"; },
      kWaitMs));
  EXPECT_EQ(demo.frame().session.globalUser.profileLocation, "Portland, OR");

  // A new launch (a fresh install signing in as demo) gets the saved profile from the service.
  test::LiveClient next(again.path().toStdString(), service.baseAddress());
  ASSERT_TRUE(next.startAndSignIn("demo", "demo1234"));
  EXPECT_EQ(next.frame().session.globalUser.profileMessage, message);
  EXPECT_EQ(next.frame().session.globalUser.profileLocation, "Portland, OR");
}

}  // namespace
}  // namespace qv::app
