#pragma once
// The profile editor on the app harness: a signed-in user with a message, a location, an age and a
// sex, recording screens around it (the uploads library among them), and helpers that open the
// editor, touch its sections and sheets, and answer its requests.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/people/profile_manager_scene.h"
#include "support/app_harness.h"

namespace qv::app::testing {

using nlohmann::json;

class ProfileEditorTest : public ::testing::Test {
 protected:
  ProfileEditorTest() {
    for (const char* s : {"mainScene", "uploadsManager", "settings"}) h.addScreen(s);
    h.signIn(7, "secret-token", "demo", "0");
    GlobalUser& u = f.session.globalUser;
    u.profileMessage = "Hello there";
    u.profileLocation = "Seattle, WA";
    u.profileAge = 30;
    u.profileSex = 1;
    f.session.launchRequestCompleted = 1;
    registerScreen<ProfileManagerScene>(f);
  }

  // Opens the editor from the settings screen, as the menu would from the main screen.
  void open() {
    sceneOpen(f, "settings", nullptr, {.instant = true});
    h.settle();
    sceneOpen(f, kProfileManagerScene);
    h.advance(200);
  }
  ProfileManagerScene* found() {
    return dynamic_cast<ProfileManagerScene*>(h.scenes().find(kProfileManagerScene));
  }
  ProfileManagerScene& scene() {
    ProfileManagerScene* s = found();
    EXPECT_NE(s, nullptr);
    return *s;
  }
  ProfileEditorSections& sections() { return scene().sections(); }
  std::string text(ProfileSection s) { return sections().bodyText(s)->text(); }

  void tapMiddle(const DisplayObject& obj) {
    Bounds b = obj.contentBounds();
    h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void edit(ProfileSection s) { tapMiddle(*sections().editArea(s)); }
  void remove(ProfileSection s) { tapMiddle(*sections().removeArea(s)); }
  // Types `text` into the open text sheet and presses Save.
  void saveInSheet(const std::string& text) {
    ProfileTextSheet* sheet = scene().textSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->field()->setText(text);
    tapMiddle(*findByName(*sheet->view(), "textEntrySubmitButton"));
  }
  json lastRequest(const std::string& subaction) {
    int i = h.findRequest(subaction);
    EXPECT_GE(i, 0) << subaction;
    return i >= 0 ? h.requestJson(i) : json();
  }

  test::AppHarness h;
  Frame& f = h.frame();
};

}  // namespace qv::app::testing
