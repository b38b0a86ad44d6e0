#pragma once
// The profile screen on the app harness: a signed-in user (1, "demo"), the memory store with its
// schema, recording screens for everything the profile opens, and helpers to store users, open
// the profile and touch its parts (scrolled into view first).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/write_database.h"
#include "app/people/profile_view.h"
#include "platform/widgets/scroll_view.h"
#include "support/app_harness.h"
#include "support/query_rows.h"

namespace qv::app::testing {

using nlohmann::json;

// A userData record as the service sends it.
inline json profileUser(int64_t userid, const std::string& name, json changes = json::object()) {
  json r = {{"userid", userid},
            {"username", name},
            {"age", 29},
            {"sex", 2},
            {"location", "Seattle, WA"},
            {"joinDate", "2024-03-01"},
            {"profileMessage", "Coffee, hiking and bad puns."},
            {"onlinestatus", 1},
            {"isIdle", 0},
            {"lastonline", 0},
            {"lastActivity", 1700000000},
            {"currentroom", "General Chat"},
            {"profileimageid", "0"},
            {"friendStatus", 0},
            {"ignoreStatus", 0},
            {"uploadCount", 4}};
  // Keys in `changes` replace the defaults and unknown keys are added, so a test names only what
  // matters to it: {"friendStatus", 3} gives a friend with everything else unchanged.
  r.update(changes);
  return r;
}

class ProfileTest : public ::testing::Test {
 protected:
  static constexpr int64_t kSelf = 1;

  ProfileTest() {
    h.signIn(kSelf, "secret-token", "demo", "0");
    EXPECT_TRUE(h.openStore());
    for (const char* name : {"other", kMessageThreadScene, kMainScene, kFullScreenImageScene})
      h.addScreen(name);
    registerScreen<ProfileViewScene>(f);
    sceneOpen(f, "other");
    h.advance(200);
  }

  void store(const json& users) {
    // A failed assert ends only this helper and not the calling test, though the test is still
    // marked as failed.
    ASSERT_TRUE(writeDatabase(f, json::array({{{"databaseName", "userData"}, {"databaseData", users}}})));
  }
  // Opens the profile of `userid` and lets the slide end.
  void open(json userid, int fromThread = 0) {
    sceneOpen(f, kViewProfileScene,
              ProfileViewParams{.openedUserID = std::move(userid), .fromThread = fromThread});
    h.advance(200);
  }
  ProfileViewScene* scene() { return dynamic_cast<ProfileViewScene*>(h.scenes().find(kViewProfileScene)); }
  ProfileViewScene& profile() {
    ProfileViewScene* s = scene();
    EXPECT_NE(s, nullptr);
    return *s;
  }
  // The named part of the showing profile, scrolled into view.
  DisplayObject& part(const std::string& name, const DisplayObject* root = nullptr) {
    ProfileViewScene& s = profile();
    // Object names win over shown text. The text search runs only when no object has that name.
    DisplayObject* obj = findByName(root ? *root : s.view(), name);
    if (!obj) obj = findText(root ? *root : s.view(), name);
    EXPECT_NE(obj, nullptr) << name;
    ScrollView& scroll = *s.profilePane().scroll;
    Bounds view = scroll.contentBounds();
    Bounds b = obj->contentBounds();
    if (b.yMax > view.yMax || b.yMin < view.yMin)
      scroll.setContentOffset(scroll.contentOffset() - (b.yMin - view.yMin) + 10);
    return *obj;
  }
  Point centre(const DisplayObject& obj) {
    Bounds b = obj.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tap(const std::string& name, const DisplayObject* root = nullptr) {
    // The centre is computed after `part` has scrolled, so the tap uses the part's new position.
    Point c = centre(part(name, root));
    h.app().tap(c.x, c.y);
    h.settle();
  }
  const Group& friendPanel() { return *profile().profilePane().friendPanel; }
  const Group& ignorePanel() { return *profile().profilePane().ignorePanel; }
  std::string panelTitle(const Group& panel) {
    return static_cast<Text*>(findByName(panel, "panelTitle"))->text();
  }
  Color panelTitleColor(const Group& panel) {
    return static_cast<Text*>(findByName(panel, "panelTitle"))->color();
  }
  json column(const char* name, int64_t userid) {
    auto rows =
        test::queryRows(*f.store.globalDB, std::string("SELECT ") + name +
                                               " FROM userData WHERE userid = " + std::to_string(userid));
    // A missing row gives JSON null, as does a stored NULL, so this alone does not tell the two
    // apart.
    return rows.empty() ? json() : rows[0][name];
  }
  int64_t friendsListRows(int64_t userid) {
    return static_cast<int64_t>(
        test::queryRows(*f.store.globalDB,
                        "SELECT id FROM friendsList WHERE userid = " + std::to_string(userid))
            .size());
  }

  // `h` must stay declared before `f`, because members are initialised in declaration order and
  // `f` refers to the harness's frame.
  test::AppHarness h;
  Frame& f = h.frame();
};

}  // namespace qv::app::testing
