// The chat room list against the stand-in service: demo signs in through the login form and lands
// on the list of the seeded rooms, enters "Anything Goes", comes back, creates a room and is joined
// to it, while alice's list shows the new room within one poll.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "app/chatrooms/main_scene.h"
#include "app/chatrooms/room_list_scene.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "support/live_client.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

constexpr int kWaitMs = 20000;

ChatroomListScene* shownList(test::LiveClient& client) {
  if (client.currentScreen() != kChatroomListScene) return nullptr;
  return dynamic_cast<ChatroomListScene*>(client.scenes().find(kChatroomListScene));
}

std::vector<std::string> names(const ChatroomListScene& list) {
  std::vector<std::string> out;
  for (const ChatroomListEntry& e : list.entries()) out.push_back(e.chatroom);
  return out;
}

bool inRoom(test::LiveClient& client, const std::string& room) {
  auto* main = dynamic_cast<MainScene*>(client.scenes().find(kMainScene));
  return client.currentScreen() == kMainScene && main && main->shownChatroom() == room &&
         main->header().titleText->text() == room;
}

TEST(RoomListEndToEnd, LandsOnTheSeededRoomsEntersOneAndCreatesOneThatOthersSee) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dirA, dirB;
  test::LiveClient demo(dirA.path().toStdString(), service.baseAddress());
  test::LiveClient alice(dirB.path().toStdString(), service.baseAddress());
  ASSERT_TRUE(demo.startAndSignIn("demo", "demo1234"));
  ASSERT_TRUE(alice.startAndSignIn("alice", "alice1234"));

  // The first screen after the launch: the seeded rooms, the pinned two first.
  ASSERT_TRUE(
      test::spinUntil([&] { return shownList(demo) && !shownList(demo)->entries().empty(); }, kWaitMs));
  ChatroomListScene* list = shownList(demo);
  EXPECT_EQ(names(*list), (std::vector<std::string>{"General Chat", "Anything Goes", "Night Owls"}));
  EXPECT_EQ(list->launchFlag(), 1);
  EXPECT_EQ(list->entries()[1].owner, "bob");

  // A tap on "Anything Goes" joins it on the main screen.
  ASSERT_NE(list->list().rowGroup(1), nullptr);
  ASSERT_TRUE(demo.tap(*list->list().rowGroup(1), "chatroomListCard"));
  ASSERT_TRUE(test::spinUntil([&] { return inRoom(demo, "Anything Goes"); }, kWaitMs));

  // Back to the list as the menu's "Change Chat Room" does, and a new room made there.
  sceneOpen(demo.frame(), kChatroomListScene);
  ASSERT_TRUE(test::spinUntil([&] { return shownList(demo) != nullptr; }, kWaitMs));
  list = shownList(demo);
  EXPECT_EQ(list->launchFlag(), 0);
  ASSERT_TRUE(demo.tap(*list->header().mainHeaderContainer, "titlebarRightButtonBackground"));
  ASSERT_TRUE(test::spinUntil([&] { return shownList(demo) && list->panel().field(); }, kWaitMs));
  demo.type("Book Club");
  ASSERT_TRUE(demo.tap(*list->panel().view(), "createChatroomSubmitButton"));
  ASSERT_TRUE(test::spinUntil([&] { return inRoom(demo, "Book Club"); }, kWaitMs));
  EXPECT_EQ(demo.frame().platform.native.alertCount(), 0u);

  // alice's list, built before the room was made, appends it after her next poll.
  ChatroomListScene* other = shownList(alice);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(test::spinUntil(
      [&] {
        auto n = names(*other);
        return std::find(n.begin(), n.end(), "Book Club") != n.end();
      },
      kWaitMs));
  EXPECT_EQ(names(*other).back(), "Book Club");
  EXPECT_EQ(other->entries().back().owner, "demo");
}

}  // namespace
}  // namespace qv::app
