#pragma once
// The chat room list on the app harness: a signed-in user with the memory store open and the
// launch completed, recording main, inbox and menu screens around it, and helpers that store
// rooms as the launch or the poll would, open the list and work its create panel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/chatrooms/room_list_scene.h"
#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/write_database.h"
#include "platform/store/database.h"
#include "support/app_harness.h"

namespace qv::app::testing {

using nlohmann::json;

inline json openRoom(int64_t serverid, const std::string& name, int64_t usercount,
                     const std::string& owner = "alice") {
  return {{"serverid", serverid}, {"chatroom", name}, {"owner", owner}, {"usercount", usercount}};
}

class RoomListTest : public ::testing::Test {
 protected:
  RoomListTest() {
    for (const char* s : {"mainScene", "messagingInbox", "settings"}) h.addScreen(s);
    h.signIn(7, "secret-token", "tester", "0");
    EXPECT_TRUE(h.openStore({.launched = true}));
    registerScreen<ChatroomListScene>(f);
  }

  // Replaces `openChatrooms` as the launch and the poll do.
  void storeRooms(json rooms) {
    ASSERT_TRUE(writeDatabase(
        f, json::array({{{"databaseName", "openChatrooms"}, {"databaseData", std::move(rooms)}}}), 1));
  }
  // The seeded service's rooms.
  void storeSeededRooms() {
    storeRooms(json::array({openRoom(1, "General Chat", 3), openRoom(2, "Anything Goes", 1, "bob"),
                            openRoom(3, "Night Owls", 1, "carol")}));
  }
  // Opens the list as the start-up does (launch flag 1) or as the menu does (null).
  void open(json params = {{"launchScene", 1}}) {
    sceneOpen(f, kChatroomListScene, params, {.instant = true});
    h.settle();
  }
  ChatroomListScene* found() { return dynamic_cast<ChatroomListScene*>(h.scenes().find(kChatroomListScene)); }
  ChatroomListScene& scene() {
    ChatroomListScene* s = found();
    EXPECT_NE(s, nullptr);
    return *s;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const ChatroomListEntry& e : scene().entries()) out.push_back(e.chatroom);
    return out;
  }
  void tapMiddle(const DisplayObject& obj) {
    Bounds b = obj.contentBounds();
    h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // The create button opens the panel; the field is there after the transition time.
  TextField& openPanel() {
    tapMiddle(*scene().header().titlebarRightButtonBackground);
    h.advance(200);
    TextField* field = scene().panel().field();
    EXPECT_NE(field, nullptr);
    return *field;
  }
  void pressCreate() { tapMiddle(*scene().panel().submitButton()); }
  // The newest request of `subaction`.
  int request(const std::string& subaction) {
    int i = h.findRequest(subaction);
    EXPECT_GE(i, 0) << subaction;
    return i;
  }

  test::AppHarness h;
  Frame& f = h.frame();
};

}  // namespace qv::app::testing
