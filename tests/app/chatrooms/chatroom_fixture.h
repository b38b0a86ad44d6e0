#pragma once
// The main screen on the app harness after a launch: a signed-in user (7, "tester"), the memory
// store with its schema, `launchRequestCompleted` 1, a recording `chatroomList`, and the real
// poll behind the frame's hooks. Helpers build the service's records, answer the join and send
// requests, and count what the seams were handed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/chatrooms/main_scene.h"
#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/write_database.h"
#include "support/app_harness.h"
#include "support/query_rows.h"

namespace qv::app::testing {

using nlohmann::json;

// A userData record as the service sends it.
inline json roomUser(int64_t userid, const std::string& name, const std::string& profileimageid = "0") {
  return {{"userid", userid},
          {"username", name},
          {"age", 30},
          {"sex", 1},
          {"location", "Here"},
          {"joinDate", "2020"},
          {"profileMessage", ""},
          {"onlinestatus", 1},
          {"isIdle", 0},
          {"lastonline", 0},
          {"lastActivity", 0},
          {"currentroom", "General Chat"},
          {"profileimageid", profileimageid},
          {"friendStatus", 0},
          {"ignoreStatus", 0},
          {"uploadCount", 0}};
}
// A chat room message record: ids as numbers, the type as text.
inline json roomMessage(int64_t serverid, int64_t userid, const std::string& text = "hello",
                        std::string type = "0") {
  return {{"serverid", serverid},
          {"userid", userid},
          {"message", text},
          {"messagetype", std::move(type)},
          {"timestamp", 1700000000 + serverid}};
}

class ChatroomTest : public ::testing::Test {
 protected:
  static constexpr int64_t kSelf = 7;

  ChatroomTest() {
    h.addScreen("chatroomList");
    h.signIn(kSelf, "secret-token", "tester", "0");
    EXPECT_TRUE(h.openStore({.launched = true}));
    registerScreen<MainScene>(f);
  }

  // Opens the main screen directly with `params`, and hands its seams to the counters below.
  void open(json params = {{"wasLogin", 0}, {"skipSync", 1}}) {
    SceneOptions o;
    o.params = std::move(params);
    h.scenes().gotoScene(MainScene::kName, std::move(o));
    h.settle();
  }
  // Builds the screen without entering it (its create event only).
  void build() {
    h.scenes().loadScene(MainScene::kName);
    h.settle();
  }
  MainScene& scene() {
    auto* s = dynamic_cast<MainScene*>(h.scenes().find(MainScene::kName));
    EXPECT_NE(s, nullptr);
    return *s;
  }
  void watchSeams() {
    MainSceneSeams& s = scene().seams();
    s.autoScrollChatroom = [this](const std::vector<float>& t) { targets.push_back(t); };
    s.stopAllAudio = [this] { ++audioStops; };
    s.unreadBadge = [this](int show) { badges.push_back(show); };
  }

  // The newest request of `subaction` (a test failure when there is none).
  int request(const std::string& subaction) {
    int i = h.findRequest(subaction);
    EXPECT_GE(i, 0) << subaction;
    return i;
  }
  // Answers the newest join with a successful reply.
  void joined(int64_t lastID, json messages = json::array(), json users = json::array()) {
    h.reply(request("joinChatroom"), {{"datatype", "joinChatroom"},
                                      {"status", 1},
                                      {"data",
                                       {{"lastChatroomID", lastID},
                                        {"chatroomUserCount", 3},
                                        {"chatroomUserList", json::array({kSelf})},
                                        {"userData", std::move(users)},
                                        {"chatroomMessages", std::move(messages)}}}});
  }
  // Opens the screen and enters "General Chat" with `messages` of the users 7, 8 and 9.
  void openJoined(int64_t lastID, json messages = json::array()) {
    open();
    watchSeams();
    joined(lastID, std::move(messages),
           json::array({roomUser(kSelf, "tester"), roomUser(8, "alice"), roomUser(9, "bob")}));
    h.advance(101);
  }
  // Stores messages as the poll would and moves the room cursor.
  void pollIn(json messages, int64_t lastID) {
    ASSERT_TRUE(writeDatabase(
        f, json::array({{{"databaseName", "chatroomMessages"}, {"databaseData", std::move(messages)}}}), 1));
    f.poll.lastChatroomID = lastID;
  }
  // The rows' messages in list order.
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const ChatroomRow& r : scene().chatroomRows()) out.push_back(r.message);
    return out;
  }

  test::AppHarness h;
  Frame& f = h.frame();
  std::vector<std::vector<float>> targets;
  std::vector<int> badges;
  int audioStops = 0;
};

}  // namespace qv::app::testing
