// The chat room list as a user sees it: the seeded rooms with the unread badge over the inbox
// button, and the create panel with a typed name.
#include <gtest/gtest.h>

#include "room_list_fixture.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

using RoomListGolden = RoomListTest;

TEST_F(RoomListGolden, TheSeededRoomsWithTheBadgeAndTheCreatePanel) {
  storeRooms(json::array({openRoom(1, "General Chat", 3, "alice"), openRoom(2, "Anything Goes", 1, "bob"),
                          openRoom(3, "Night Owls", 1, "carol"), openRoom(4, "Book Club", 12, "demo")}));
  ASSERT_TRUE(f.store.globalDB->exec(
      "INSERT INTO privateMessagesInbox (serverid, userid, readStatus) VALUES (5, 8, 0), (6, 9, 0);"
      "INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (3, 8, 0), (4, 8, 0), (6, 9, 0);"));
  open();
  ASSERT_TRUE(scene().badge().shown());
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("chatrooms/room_list.png"), 8, 0.002));

  TextField& field = openPanel();
  field.setText("Weekend Hikers");
  EXPECT_TRUE(
      test::comparePng(h.app().render(), test::goldenPath("chatrooms/room_list_create_panel.png"), 8, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
