// The user search end to end against the stand-in service: demo searches "ali" by username and
// lands on alice's tile; a search for women by filter shows alice and carol; "Active Users" ends in
// the grid of the active users.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/people/user_filter_controls.h"
#include "app/people/user_grid_scene.h"
#include "app/frame/screens/user_search_params.h"
#include "app/people/user_search_scene.h"
#include "platform/native/text_field.h"
#include "platform/widgets/segmented_control.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

// Every wait gets up to 20 seconds, since the answers here come in real time and not on a manual
// clock.
constexpr int kWaitMs = 20000;

// A set drops the order of the tiles, so a comparison checks who is shown and not how they are
// sorted.
std::set<std::string> shown(const UserListScene& s) {
  std::set<std::string> names;
  for (const UserTile& t : s.tiles()) names.insert(t.username);
  return names;
}

TEST(UserSearchEndToEnd, ByUsernameByFiltersAndTheActiveUsers) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient client(service, "demo", "demo1234");
  Frame& f = client.frame();
  ASSERT_TRUE(client.signedIn());

  auto openSearch = [&](int activeUsers) -> UserSearchScene* {
    sceneOpen(f, kUserSearchScene, UserSearchParams{activeUsers}, {.noHistory = activeUsers == 1});
    // Opening the scene is not taken as having arrived: the lambda waits for the screen and gives
    // null on a time-out, which the callers assert on.
    if (!test::spinUntil([&] { return client.currentScreen() == kUserSearchScene; }, kWaitMs)) return nullptr;
    return dynamic_cast<UserSearchScene*>(client.scenes().find(kUserSearchScene));
  };
  // Waits for the transition to end as well as for the screen to change, so the tiles are read on
  // a settled grid. Null means a time-out.
  auto grid = [&]() -> UserListScene* {
    if (!test::spinUntil(
            [&] { return client.currentScreen() == kUserListScene && !client.scenes().isTransitioning(); },
            kWaitMs))
      return nullptr;
    return dynamic_cast<UserListScene*>(client.scenes().find(kUserListScene));
  };

  // By username.
  UserSearchScene* s = openSearch(0);
  ASSERT_NE(s, nullptr);
  // "Search By Username", the right half of the segments.
  Bounds b = s->searchBySegments()->contentBounds();
  TouchEvent e;
  // Three quarters of the width is the middle of the right half: bounds from 0 to 200 give x =
  // 150. The start point equals the current point, so the touch has no movement in it.
  e.x = e.xStart = b.xMin + b.width() * 0.75f;
  e.y = e.yStart = (b.yMin + b.yMax) / 2;
  for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
    e.phase = phase;
    client.host().stage().dispatchTouch(e);
  }
  // The field exists only once the slide to the username pane has ended, and the typing below
  // needs it.
  ASSERT_TRUE(test::spinUntil([&] { return s->usernameField() != nullptr; }, kWaitMs));
  client.type("ali");
  ASSERT_EQ(s->usernameField()->text(), "ali");
  ASSERT_TRUE(client.tap(s->view(), kSearchByUsernameSearchButton));
  UserListScene* g = grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->mode(), UserListMode::SearchResultsUsername);
  EXPECT_TRUE(shown(*g).count("alice"));

  // Women by filter.
  sceneOpen(f, kMainScene, json{{"wasLogin", 0}, {"skipSync", 1}});
  s = openSearch(0);
  ASSERT_NE(s, nullptr);
  s->filterControls()->sexSegments().setActiveSegment(1);
  ASSERT_TRUE(client.tap(s->view(), kFilterParametersApplyButton));
  g = grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->mode(), UserListMode::SearchResultsFilters);
  EXPECT_EQ(shown(*g), (std::set<std::string>{"alice", "carol"})) << "eve, ignored, is left out";

  // The active users.
  sceneOpen(f, kMainScene, json{{"wasLogin", 0}, {"skipSync", 1}});
  ASSERT_TRUE(test::spinUntil([&] { return client.currentScreen() == kMainScene; }, kWaitMs));
  ASSERT_NE(openSearch(1), nullptr);
  g = grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->mode(), UserListMode::SearchResultsActiveUsers);
  // With position 0, rfind matches only at the start, so this is a prefix test that leaves the
  // counts open.
  EXPECT_EQ(g->title().rfind("Results ", 0), 0u);
}

}  // namespace
}  // namespace qv::app
