// The main screen against the stand-in service: two seeded users launch, each opens the main screen
// in "General Chat", and a message one of them posts reaches the other's store through the poll.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/chatrooms/main_scene.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/local_store.h"
#include "app/frame/navigation.h"
#include "live_room.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

TEST(ChatroomEndToEndTest, ASeededUserSeesTheRoomAndAPostReachesAnotherClient) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient demo(service, "demo", "demo1234");
  test::SignedInClient alice(service, "alice", "alice1234");
  ASSERT_TRUE(demo.signedIn());
  ASSERT_TRUE(alice.signedIn());

  MainScene* demoRoom = enterRoom(demo, "General Chat");
  ASSERT_NE(demoRoom, nullptr) << "the join was not answered";
  EXPECT_EQ(demoRoom->header().titleText->text(), "General Chat");
  for (const char* seeded :
       {"Morning everyone!", "Anyone up for a game later?", "Count me in & bring snacks <3"})
    EXPECT_TRUE(holds(*demoRoom, seeded)) << seeded;
  EXPECT_EQ(demo.frame().poll.globalPollEnabled, 1);
  MainScene* aliceRoom = enterRoom(alice, "General Chat");
  ASSERT_NE(aliceRoom, nullptr);

  const std::string text = "Hello from the end-to-end test";
  demoRoom->submitChatroomMessage(text, 0);
  EXPECT_TRUE(holds(*demoRoom, text)) << "the local copy shows at once";
  EXPECT_TRUE(test::spinUntil([&] { return stored(demo.frame(), text); }, test::kServiceWaitMs))
      << "the accepted post was not stored";
  EXPECT_TRUE(test::spinUntil([&] { return stored(alice.frame(), text) && holds(*aliceRoom, text); },
                              test::kServiceWaitMs))
      << "the post did not reach the other client";
  EXPECT_EQ(demo.frame().platform.native.alertCount(), 0u);
}

TEST(ChatroomEndToEndTest, UnreadMessagesShowOnTheBadgeAndAPollsCountsInTheMenu) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient demo(service, "demo", "demo1234");
  test::SignedInClient bob(service, "bob", "bob12345");
  ASSERT_TRUE(demo.signedIn());
  ASSERT_TRUE(bob.signedIn());
  MainScene* room = enterRoom(demo, "General Chat");
  ASSERT_NE(room, nullptr) << "the join was not answered";
  // A first launch stores the history as read: nothing to count yet.
  const UnreadBadge& badge = room->mainFrame().badge();
  EXPECT_FALSE(badge.shown());

  // bob writes twice; demo's poll stores both and the badge counts them.
  for (const char* text : {"Are you there?", "Night Owls at ten!"})
    sendDataRequest(bob.frame(), json{{"subaction", "sendPrivateMessage"},
                                      {"recipient", demo.frame().session.globalUser.userid},
                                      {"message", text},
                                      {"messageType", 0}});
  ASSERT_TRUE(test::spinUntil([&] { return badge.shown() && badge.shown()->number->text() == "2"; },
                              test::kServiceWaitMs))
      << "the badge did not count the new messages";
  EXPECT_EQ(getUnreadCount(demo.frame()), 2);

  // bob joins the room too: demo's next poll counts two users, and the menu button opens the menu
  // with that count.
  EXPECT_EQ(demo.frame().poll.chatroomUserCountGlobal, 1);
  ASSERT_NE(enterRoom(bob, "General Chat"), nullptr);
  ASSERT_TRUE(
      test::spinUntil([&] { return demo.frame().poll.chatroomUserCountGlobal == 2; }, test::kServiceWaitMs));
  ASSERT_TRUE(demo.tap(room->view(), "titlebarMenuButtonBackground"));
  MainMenu& menu = room->mainFrame().menu();
  EXPECT_TRUE(menu.menuOpen());
  EXPECT_EQ(menu.entries()[0].textObject->text(), "Chat Room Users (2)");
  EXPECT_EQ(menu.entries()[3].textObject->text(),
            "Active Users (" + std::to_string(demo.frame().poll.activeUserCountGlobal) + ")");
  EXPECT_GT(demo.frame().poll.activeUserCountGlobal, 0);
}

}  // namespace
}  // namespace qv::app
