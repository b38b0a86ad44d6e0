// The main screen after joining a quiet room: the header with the room's name, and the list with
// the Spacer row that pushes the three messages down to the bottom (row contents come from the row
// renderer plugged into the screen; without it the rows show their background and lines).
#include <gtest/gtest.h>

#include "app/frame/header_bar.h"
#include "chatroom_fixture.h"
#include "platform/system/files.h"
#include "platform/system/json.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

TEST_F(ChatroomTest, AQuietRoomAfterItsJoin) {
  f.look.globalTheme = readJsonFile(std::string(QV_TEST_SOURCE_DIR) + "/assets/defaultTheme.json").value();
  openJoined(3, json::array({roomMessage(1, 8, "Morning everyone!"),
                             roomMessage(2, 9, "Anyone up for a game later?"),
                             roomMessage(3, 8, std::string(120, 'w'))}));
  EXPECT_TRUE(
      test::comparePng(h.app().render(), test::goldenPath("chatrooms/main_scene_quiet_room.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
