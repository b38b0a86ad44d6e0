#pragma once
// The conversation screen on the app harness after a launch: a signed-in user (7, "tester"), both
// databases open (memory, and the user's file) with their schema, `launchRequestCompleted` 1 and
// recording stand-ins for the screens it opens. Helpers store messages as the poll would, open
// the screen for a partner and read the stores.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/chatrooms/chatroom_fixture.h"
#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/write_database.h"
#include "app/messaging/message_thread_scene.h"
#include "support/app_harness.h"
#include "support/query_rows.h"

namespace qv::app::testing {

using nlohmann::json;

// A userData record as the service sends it (the chat room tests' record with the given status).
inline json threadUser(int64_t userid, const std::string& name, const std::string& profileimageid = "0",
                       int online = 1, int idle = 0) {
  json user = roomUser(userid, name, profileimageid);
  user["onlinestatus"] = online;
  user["isIdle"] = idle;
  return user;
}
// A private message record: the type as text, as the service sends it.
inline json privateMessage(int64_t serverid, int64_t userid, const std::string& text, int type = 0,
                           int userIsSender = 0, int duration = 0) {
  return {{"serverid", serverid},
          {"userid", userid},
          {"userIsSender", userIsSender},
          {"message", text},
          {"messagetype", std::to_string(type)},
          {"timestamp", 1700000000 + serverid},
          {"readStatus", 0},
          {"recordingDuration", duration}};
}

class ThreadTest : public ::testing::Test {
 protected:
  static constexpr int64_t kSelf = 7;
  static constexpr int64_t kAlice = 8;
  static constexpr int64_t kBob = 9;

  ThreadTest() {
    for (const char* s : {"messagingInbox", "viewProfile", "fullScreenImage", "uploadsManager", "settings"})
      h.addScreen(s);
    h.signIn(kSelf, "secret-token", "tester", "0");
    EXPECT_TRUE(h.openStore({.launched = true}));
    // Past the first write, which stores a user's history as read.
    f.poll.lastPrivateMessageID = 1;
    registerScreen<MessageThreadScene>(f);
    users(json::array({threadUser(kAlice, "alice", "a1"), threadUser(kBob, "bob", "b1", 1, 1)}));
  }

  void users(json list) {
    ASSERT_TRUE(
        writeDatabase(f, json::array({{{"databaseName", "userData"}, {"databaseData", std::move(list)}}})));
  }
  // Stores private messages into memory as the poll does (with their text heights).
  void poll(json messages) {
    ASSERT_TRUE(writeDatabase(
        f, json::array({{{"databaseName", "privateMessages"}, {"databaseData", std::move(messages)}}}), 1));
  }
  // Stores rows straight into the user's file (an earlier run's history), read and measured 0.
  void file(const std::vector<json>& messages) {
    auto st = f.store.globalFileDB->prepare(
        "INSERT INTO privateMessages (serverid, userid, userIsSender, message, messagetype, timestamp, "
        "readStatus, recordingDuration, textHeight) VALUES (?, ?, ?, ?, ?, 1, 1, 0, 0)");
    ASSERT_TRUE(st);
    for (const json& m : messages) {
      auto q = st->query();
      q.bindJson(1, m["serverid"]).bindJson(2, m["userid"]).bindJson(3, m["userIsSender"]);
      q.bindJson(4, m["message"]).bind(5, int64_t{std::stoll(m["messagetype"].get<std::string>())});
      ASSERT_TRUE(q.run());
    }
  }

  // Opens the conversation with `partner` at once (no slide).
  void open(int64_t partner = kAlice, const std::string& name = "alice", json extra = json::object()) {
    json p = ConversationParams{partner, name, 1, 0, "a1"}.write();
    p.update(extra);
    openWith(std::move(p));
  }
  // The screen is entered anew each time: when it shows, another screen is gone to first.
  void openWith(json params) {
    if (h.scenes().currentSceneName() == MessageThreadScene::kName) leave();
    SceneOptions o;
    o.params = std::move(params);
    h.scenes().gotoScene(MessageThreadScene::kName, std::move(o));
    h.settle();
  }
  void leave(const std::string& to = "settings") {
    h.scenes().gotoScene(to);
    h.settle();
  }
  MessageThreadScene& scene() {
    auto* s = dynamic_cast<MessageThreadScene*>(h.scenes().find(MessageThreadScene::kName));
    EXPECT_NE(s, nullptr);
    return *s;
  }
  // The messages of the list's message rows, in order.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const ThreadRow& r : scene().threadRows())
      if (r.kind == ThreadRowKind::Message) out.push_back(r.message);
    return out;
  }
  int64_t count(LocalDatabase& db, const std::string& where) {
    auto rows = test::queryRows(db, "SELECT COUNT(*) AS n FROM privateMessages WHERE " + where);
    return rows.empty() ? -1 : rows[0]["n"].get<int64_t>();
  }

  test::AppHarness h;
  Frame& f = h.frame();
};

}  // namespace qv::app::testing
