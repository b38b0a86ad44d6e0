// The user grid end to end: the stand-in service runs as a child process on loopback; the client
// runs headless on the machine's clock with the real HTTP client. demo signs in and the main
// screen joins "General Chat"; the room's users show alice's tile, the friends grid shows alice,
// and a filter applied in the panel is saved in "userListFilters.json" and narrows the grid.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/chatrooms/main_scene.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/startup.h"
#include "app/people/user_filter_controls.h"
#include "app/people/user_filter_panel.h"
#include "app/people/user_grid_scene.h"
#include "platform/system/json.h"
#include "platform/widgets/segmented_control.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/query_rows.h"
#include "support/service_process.h"
#include "support/service_user.h"

namespace qv::app {
namespace {

using nlohmann::json;
constexpr int kLiveWaitMs = 20000;

bool showsUser(const UserListScene& s, const std::string& name) {
  for (const UserTile& t : s.tiles())
    if (t.username == name) return true;
  return false;
}

TEST(UserGridEndToEnd, TheRoomsUsersAndTheFriendsShowAliceAndAFilterIsSaved) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient client(service, "demo", "demo1234");
  Frame& f = client.frame();
  ASSERT_TRUE(client.signedIn());

  sceneOpen(f, kMainScene, json{{"wasLogin", 0}, {"skipSync", 1}});
  auto* main = dynamic_cast<MainScene*>(client.scenes().find(kMainScene));
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::spinUntil([&] { return main->shownChatroom() == "General Chat"; }, kLiveWaitMs));
  // alice comes online in the room; the poll brings the room's user list.
  test::ServiceUser alice(f, "alice", "alice1234");
  ASSERT_TRUE(alice.signedIn());
  ASSERT_EQ(alice.request({{"subaction", "joinChatroom"}, {"chatroom", "General Chat"}}).value("status", 0),
            1);
  ASSERT_TRUE(test::spinUntil(
      [&] {
        return !test::queryRows(
                    *f.store.globalDB,
                    "SELECT l.userid FROM chatroomUserList l JOIN userData u ON u.userid = l.userid "
                    "WHERE u.username = 'alice'")
                    .empty();
      },
      kLiveWaitMs))
      << test::queryRows(*f.store.globalDB, "SELECT * FROM chatroomUserList").dump() << "\n"
      << test::queryRows(*f.store.globalDB, "SELECT userid, username FROM userData").dump();

  // "Chat Room Users", as the main menu opens it.
  sceneOpen(f, kUserListScene, UserListParams{"chatroom"});
  ASSERT_TRUE(test::spinUntil([&] { return client.currentScreen() == kUserListScene; }, kLiveWaitMs));
  auto* grid = dynamic_cast<UserListScene*>(client.scenes().find(kUserListScene));
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(showsUser(*grid, "alice"));
  const std::string n = std::to_string(grid->tiles().size());
  EXPECT_EQ(grid->title(), "Users " + n + " of " + n);

  // A filter: women only, applied in the panel.
  grid->toggleFilterPanel();
  ASSERT_TRUE(test::spinUntil([&] { return grid->filterPanel().layer().alpha() == 1; }, kLiveWaitMs));
  SegmentedControl& sex = grid->filterPanel().controls().sexSegments();
  sex.setActiveSegment(1);
  ASSERT_EQ(sex.selectedLabel(), "Women");
  ASSERT_TRUE(client.tap(grid->filterPanel().layer(), kFilterParametersApplyButton));
  auto saved = readJsonFile(f.platform.directories.pathFor(kUserListFiltersFile, BaseDir::Documents));
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["sex"], "2");
  EXPECT_EQ(grid->filtersApplied(), 1);
  EXPECT_TRUE(showsUser(*grid, "alice")) << "alice is a woman";
  for (const UserTile& t : grid->tiles()) EXPECT_NE(t.username, "demo") << "demo is a man";

  // Back to the main screen, then "Online Friends": a new opening, freshly queried.
  ASSERT_TRUE(test::spinUntil([&] { return !grid->filterPanel().shown(); }, kLiveWaitMs));
  f.screenSlots.globalBackKeyFunction();
  ASSERT_TRUE(test::spinUntil([&] { return client.currentScreen() == kMainScene; }, kLiveWaitMs));
  sceneOpen(f, kUserListScene, UserListParams{"friends"});
  ASSERT_TRUE(test::spinUntil([&] { return client.currentScreen() == kUserListScene; }, kLiveWaitMs));
  grid = dynamic_cast<UserListScene*>(client.scenes().find(kUserListScene));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->mode(), UserListMode::Friends);
  EXPECT_EQ(grid->filtersApplied(), 0);
  EXPECT_TRUE(showsUser(*grid, "alice"));
  EXPECT_EQ(grid->title().rfind("Friends ", 0), 0u);
}

}  // namespace
}  // namespace qv::app
