// The profile screen against the stand-in service: demo launches, opens bob's profile and accepts
// his friend request (the service records the friendship and its next userData row for bob says
// so), removes alice as a friend, and sends carol a friend request and ignores her; the service
// keeps each change. Then alice's Uploads pane lists what the service lets demo, her friend, see,
// and a picture tile opens the viewer with its id.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/navigation.h"
#include "app/people/profile_view.h"
#include "app/people/upload_tile.h"
#include "platform/store/database.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/segmented_control.h"
#include "platform/widgets/table_view.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/query_rows.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

constexpr int kWaitMs = 20000;

struct ProfileEndToEnd : ::testing::Test {
  test::ServiceProcess service;
  QTemporaryDir dir;
  std::unique_ptr<test::LiveClient> client;
  std::optional<Database> serviceDb;

  void SetUp() override {
    ASSERT_TRUE(service.running()) << service.errors();
    client = std::make_unique<test::LiveClient>(dir.path().toStdString(), service.baseAddress());
    ASSERT_TRUE(test::launchAs(*client, "demo", "demo1234"));
    auto db = Database::open(service.databasePath());
    ASSERT_TRUE(db);
    serviceDb.emplace(std::move(*db));
  }
  int64_t serviceId(const std::string& username) {
    json rows = test::queryRows(*serviceDb, "SELECT id FROM users WHERE username = '" + username + "'");
    EXPECT_EQ(rows.size(), 1u) << username;
    return rows.empty() ? 0 : rows[0]["id"].get<int64_t>();
  }
  // demo's relation to `other` as the service keeps it ("friend_status" or "ignore_status").
  json relation(int64_t other, const char* column) {
    json rows = test::queryRows(
        *serviceDb, std::string("SELECT ") + column + " FROM relations WHERE user_id = " +
                        std::to_string(serviceId("demo")) + " AND other_id = " + std::to_string(other));
    return rows.empty() ? json(0) : rows[0][column];
  }
  ProfileViewScene& open(int64_t userid) {
    sceneOpen(client->frame(), kViewProfileScene, ProfileViewParams{.openedUserID = userid});
    auto* s = dynamic_cast<ProfileViewScene*>(client->scenes().find(kViewProfileScene));
    EXPECT_NE(s, nullptr);
    EXPECT_TRUE(test::spinUntil(
        [&] { return client->currentScreen() == kViewProfileScene && s->slideLock() == 0; }, kWaitMs));
    // The panels scrolled into view.
    s->profilePane().scroll->setContentOffset(20 - s->profilePane().panelsTop);
    return *s;
  }
  std::string title(const GroupPtr& panel) {
    return static_cast<Text*>(findByName(*panel, "panelTitle"))->text();
  }
  bool tap(const GroupPtr& panel, const std::string& button) { return client->tap(*panel, button); }
  void leave() {
    sceneBack(client->frame());
    ASSERT_TRUE(test::spinUntil([&] { return !client->scenes().find(kViewProfileScene); }, kWaitMs));
  }
};

TEST_F(ProfileEndToEnd, FriendAndIgnoreChangesReachTheService) {
  Frame& f = client->frame();
  const int64_t bob = serviceId("bob"), alice = serviceId("alice"), carol = serviceId("carol");

  ProfileViewScene& bobs = open(bob);
  EXPECT_EQ(bobs.record().username, "bob");
  EXPECT_EQ(title(bobs.profilePane().friendPanel), "Received Friend Request");
  const int64_t updatesBefore = f.poll.lastUserUpdateID;
  ASSERT_TRUE(tap(bobs.profilePane().friendPanel, "Accept Request"));
  EXPECT_EQ(title(bobs.profilePane().friendPanel), "Friend");
  ASSERT_TRUE(test::spinUntil([&] { return relation(bob, "friend_status") == 3; }, kWaitMs));
  // The next poll brings bob's record from the service, which says the same.
  ASSERT_TRUE(test::spinUntil([&] { return f.poll.lastUserUpdateID > updatesBefore; }, kWaitMs));
  json stored = test::queryRows(*f.store.globalDB,
                                "SELECT friendStatus FROM userData WHERE userid = " + std::to_string(bob));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["friendStatus"], 3);
  leave();

  ProfileViewScene& alices = open(alice);
  EXPECT_EQ(title(alices.profilePane().friendPanel), "Friend");
  ASSERT_TRUE(tap(alices.profilePane().friendPanel, "Remove Friend"));
  EXPECT_EQ(title(alices.profilePane().friendPanel), "Not a Friend");
  ASSERT_TRUE(test::spinUntil([&] { return relation(alice, "friend_status") == 0; }, kWaitMs));
  leave();

  ProfileViewScene& carols = open(carol);
  ASSERT_TRUE(tap(carols.profilePane().friendPanel, "Send Friend Request"));
  ASSERT_TRUE(tap(carols.profilePane().ignorePanel, "Ignore User"));
  EXPECT_EQ(title(carols.profilePane().ignorePanel), "User Ignored");
  ASSERT_TRUE(test::spinUntil([&] { return relation(carol, "ignore_status") == 1; }, kWaitMs));
  // The two requests travel side by side; each arrives.
  EXPECT_TRUE(test::spinUntil([&] { return relation(carol, "friend_status") == 1; }, kWaitMs));
}

TEST_F(ProfileEndToEnd, AlicesUploadsAsHerFriendSeesThemAndAPictureOpensTheViewer) {
  const int64_t alice = serviceId("alice");
  json visible =
      test::queryRows(*serviceDb, "SELECT access_id FROM media WHERE owner = " + std::to_string(alice) +
                                      " AND privacy IN (1, 2) ORDER BY id DESC");
  json friendsOnly = test::queryRows(
      *serviceDb, "SELECT access_id FROM media WHERE owner = " + std::to_string(alice) + " AND privacy = 2");
  ASSERT_FALSE(friendsOnly.empty()) << "the seed gives alice a friends-only upload";

  ProfileViewScene& s = open(alice);
  ASSERT_TRUE(test::spinUntil([&] { return s.uploads() && !s.uploads()->spinner(); }, kWaitMs));
  const auto& items = s.uploads()->items();
  ASSERT_EQ(items.size(), visible.size());
  for (size_t k = 0; k < items.size(); ++k) EXPECT_EQ(items[k].mediaid, visible[k]["access_id"]) << k;

  // The pane slides in; the first picture tile opens the viewer with its id.
  s.segments().setActiveSegment(1);
  s.segmentPressed(1);
  ASSERT_TRUE(test::spinUntil([&] { return s.showingPane() == ProfileViewScene::Pane::Uploads; }, kWaitMs));
  int picture = -1;
  for (size_t k = 0; k < items.size() && picture < 0; ++k)
    if (items[k].uploadType <= 1) picture = static_cast<int>(k);
  ASSERT_GE(picture, 0);
  s.uploads()->list().setContentOffset(-s.uploads()->list().rowTop(picture / 3));
  Group* tile = s.uploads()->drawnTile(picture);
  ASSERT_NE(tile, nullptr);
  ASSERT_TRUE(client->tap(*tile, kUploadTileThumbnail));
  ASSERT_TRUE(test::spinUntil([&] { return client->currentScreen() == kFullScreenImageScene; }, kWaitMs));
  EXPECT_EQ(client->frame().navigation.sceneHistory.back().parameters,
            (json{{"imageid", items[static_cast<size_t>(picture)].mediaid}, {"ownerUsername", "alice"}}));
}

}  // namespace
}  // namespace qv::app
