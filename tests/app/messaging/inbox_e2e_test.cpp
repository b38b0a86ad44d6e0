// The inbox end to end: the stand-in service runs as a child process on loopback; two clients run
// headless on the machine's clock with the real HTTP client. demo opens the inbox from the main
// screen's header and sees the seeded conversations with alice and bob; bob's new message arrives
// by the poll with its badge; demo marks everything read and deletes the conversation with alice,
// which the service records; then alice writes again and the conversation comes back on top.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/chatrooms/main_scene.h"
#include "app/frame/screens/main_scene_params.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/messaging/inbox_row_render.h"
#include "app/messaging/inbox_scene.h"
#include "platform/store/database.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/query_rows.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

constexpr int kWaitMs = 20000;

// The index of the shown row of `username`, or -1.
int rowOf(const InboxScene& s, const std::string& username) {
  for (size_t i = 0; i < s.rows().size(); ++i)
    if (s.rows()[i].username == username) return static_cast<int>(i);
  return -1;
}

// The text of the badge drawn on row `index`, or empty without one.
std::string badgeOf(const InboxScene& s, int index) {
  GroupPtr row = index >= 0 ? s.shownList()->rowGroup(index) : nullptr;
  auto* badge = row ? findByName(*row, kInboxRowBadge) : nullptr;
  if (!badge || !badge->isVisible()) return "";
  auto* group = dynamic_cast<Group*>(badge);
  for (const ObjectPtr& c : group->children())
    if (auto* t = dynamic_cast<Text*>(c.get())) return t->text();
  return "";
}

void send(test::LiveClient& from, const json& to, const std::string& text) {
  sendDataRequest(
      from.frame(),
      json{{"subaction", "sendPrivateMessage"}, {"recipient", to}, {"message", text}, {"messageType", 0}});
}

int64_t serviceCount(const test::ServiceProcess& service, const std::string& sql) {
  auto db = Database::open(service.databasePath());
  EXPECT_TRUE(db);
  return db ? test::queryRows(*db, sql)[0]["n"].get<int64_t>() : -1;
}

TEST(InboxEndToEnd, ConversationsShowNewMessagesArriveAndMarkAllReadAndDeleteReachTheService) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient demo(service, "demo", "demo1234");
  test::SignedInClient bob(service, "bob", "bob12345");
  test::SignedInClient alice(service, "alice", "alice1234");
  ASSERT_TRUE(demo.signedIn());
  ASSERT_TRUE(bob.signedIn());
  ASSERT_TRUE(alice.signedIn());
  Frame& f = demo.frame();
  const json demoID = f.session.globalUser.userid;

  // The main screen's inbox button opens the inbox.
  sceneOpen(f, kMainScene, MainSceneParams{.wasLogin = 0, .skipSync = 1});
  auto* main = dynamic_cast<MainScene*>(demo.scenes().find(kMainScene));
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::spinUntil([&] { return demo.currentScreen() == kMainScene; }, kWaitMs));
  ASSERT_TRUE(demo.tap(main->view(), "titlebarRightButtonBackground"));
  ASSERT_TRUE(test::spinUntil([&] { return demo.currentScreen() == kMessagingInboxScene; }, kWaitMs));
  auto* inbox = dynamic_cast<InboxScene*>(demo.scenes().find(kMessagingInboxScene));
  ASSERT_NE(inbox, nullptr);
  InboxScene& s = *inbox;
  ASSERT_TRUE(test::spinUntil([&] { return s.shownList() && rowOf(s, "alice") >= 0 && rowOf(s, "bob") >= 0; },
                              kWaitMs));
  // The latest seeded message of each: alice's video, bob's question; a first launch stores the
  // history as read.
  EXPECT_EQ(s.rows()[static_cast<size_t>(rowOf(s, "alice"))].message, "Video Message");
  EXPECT_EQ(s.rows()[static_cast<size_t>(rowOf(s, "bob"))].message, "Are you coming to Night Owls tonight?");
  EXPECT_LT(rowOf(s, "bob"), rowOf(s, "alice"));
  EXPECT_EQ(badgeOf(s, rowOf(s, "bob")), "");

  // bob writes: the poll brings it, the inbox rebuilds with bob on top and a badge of one.
  send(bob, demoID, "See you at ten?");
  ASSERT_TRUE(test::spinUntil(
      [&] {
        return !s.rows().empty() && s.rows()[0].username == "bob" && s.rows()[0].message == "See you at ten?";
      },
      kWaitMs));
  EXPECT_EQ(s.rows()[0].readStatus, 0);
  EXPECT_EQ(badgeOf(s, 0), "1");
  EXPECT_NE(findText(*s.shownList()->rowGroup(0), "See you at ten?"), nullptr);

  // Mark all read: no badge, and the service holds nothing unread for demo.
  ASSERT_TRUE(demo.tap(s.view(), "titlebarRightButtonBackground"));
  EXPECT_EQ(badgeOf(s, 0), "");
  const std::string unread =
      "SELECT COUNT(*) AS n FROM private_messages WHERE recipient = " + demoID.dump() + " AND read = 0";
  ASSERT_TRUE(test::spinUntil([&] { return serviceCount(service, unread) == 0; }, kWaitMs));

  // Delete the conversation with alice: it leaves the list and the service records the deletion.
  const int aliceRow = rowOf(s, "alice");
  ASSERT_TRUE(demo.tap(*s.shownList()->rowGroup(aliceRow), kInboxRowDeleteZone));
  ASSERT_TRUE(test::spinUntil([&] { return !s.busy() && rowOf(s, "alice") < 0; }, kWaitMs));
  const std::string deleted = "SELECT COUNT(*) AS n FROM thread_deletions WHERE user_id = " + demoID.dump();
  ASSERT_TRUE(test::spinUntil([&] { return serviceCount(service, deleted) == 1; }, kWaitMs));

  // alice writes again: the conversation comes back on top, unread.
  send(alice, demoID, "Still there?");
  ASSERT_TRUE(test::spinUntil(
      [&] {
        return !s.rows().empty() && s.rows()[0].username == "alice" && s.rows()[0].message == "Still there?";
      },
      kWaitMs));
  EXPECT_EQ(badgeOf(s, 0), "1");
}

}  // namespace
}  // namespace qv::app
