// The main screen as a user sees it with the menu open: seeded rows behind it, the counters a poll
// brought, and the unread badge over the inbox button.
#include <gtest/gtest.h>

#include "app/frame/data_poll.h"
#include "chatroom_fixture.h"

namespace qv::app::testing {
namespace {

using MainMenuGolden = ChatroomTest;

TEST_F(MainMenuGolden, TheOpenMenuOverTheRoomWithCountersAndBadge) {
  ASSERT_TRUE(f.store.globalDB->exec(
      "INSERT INTO privateMessagesInbox (serverid, userid, readStatus) VALUES (9, 8, 0);"
      "INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (3, 8, 0), (4, 8, 0), (5, 8, 0),"
      " (6, 8, 0), (7, 8, 0), (8, 8, 0), (9, 8, 0);"));
  openJoined(4, json::array({roomMessage(1, 8, "Morning, everyone!"), roomMessage(2, 9, "Hi alice"),
                             roomMessage(3, 7, "Hello from the tester"),
                             roomMessage(4, 8, "Who is up for a game?")}));
  processPollResponse(f, json{{"status", 1},
                              {"currentChatroom", "General Chat"},
                              {"chatroomdata", {{"usercount", 3}, {"chatroomsLastID", 4}}},
                              {"activeUserCount", 42},
                              {"onlineFriendsCount", 1}}
                             .dump());
  MainSceneFrame& mf = scene().mainFrame();
  ASSERT_TRUE(mf.badge().shown());
  mf.openMainMenu();
  h.advance(200);
  EXPECT_EQ(mf.menu().entries()[0].textObject->text(), "Chat Room Users (3)");
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("chatrooms/main_menu_open.png"), 8, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
