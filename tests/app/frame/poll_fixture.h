#pragma once
// The app after a launch, for the data poll's tests: a signed-in user (7), both databases open
// with their schema, `launchRequestCompleted` 1, recording screens for every screen the poll
// knows, and counters on the screens' load-new-data calls. Helpers answer the newest poll
// request and read the memory database back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/data_poll.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "support/app_harness.h"
#include "support/query_rows.h"

namespace qv::app::testing {

using nlohmann::json;

// Records as the service sends them: ids as numbers, message types as text.
inline json privateMessage(int64_t serverid, int64_t userid, int userIsSender = 0, std::string text = "hi") {
  return {{"serverid", serverid}, {"userid", userid},      {"userIsSender", userIsSender},
          {"message", text},      {"messagetype", "0"},    {"timestamp", 1700000000 + serverid},
          {"readStatus", 0},      {"recordingDuration", 0}};
}
inline json roomMessage(int64_t serverid, int64_t userid, std::string text = "hello room") {
  return {{"serverid", serverid},
          {"userid", userid},
          {"message", text},
          {"messagetype", "0"},
          {"timestamp", 1700000000 + serverid}};
}
// A successful reply in `room` with nothing new.
inline json quietReply(const std::string& room = "Lobby") {
  return {{"status", 1}, {"currentChatroom", room}};
}

class DataPollTest : public ::testing::Test {
 protected:
  DataPollTest() {
    for (const char* name :
         {"launch", "login", "mainScene", "messageThread", "messagingInbox", "chatroomList"})
      h.addScreen(name);
    h.signIn(7);
    Frame& f = h.frame();
    EXPECT_TRUE(h.openStore({.launched = true}));
    slotsSet.add(f.screenSlots.globalMainSceneLoadNewData.set([this] { ++told.main; }));
    slotsSet.add(f.screenSlots.globalMessageThreadLoadNewData.set([this] { ++told.thread; }));
    slotsSet.add(f.screenSlots.globalChatroomListLoadNewData.set([this] { ++told.roomList; }));
    slotsSet.add(f.screenSlots.globalMessagingInboxLoadNewData.set([this] { ++told.inbox; }));
  }

  Frame& f() { return h.frame(); }
  HandleBag slotsSet;  // the screens' fixed calls the test set

  // Opens a screen directly (no slide, no history entry).
  void show(const std::string& name) {
    f().platform.scenes.gotoScene(name);
    h.settle();
  }

  int polls() const { return h.countRequests("dataPoll"); }
  // The newest poll request's fields.
  json lastPoll() const { return h.requestJson(h.findRequest("dataPoll")); }
  // Answers the newest poll request (it must be pending).
  void answer(const json& reply) {
    int i = h.findRequest("dataPoll");
    ASSERT_GE(i, 0);
    ASSERT_TRUE(h.reply(i, reply));
  }

  json rows(const std::string& sql) { return test::queryRows(*f().store.globalDB, sql); }
  int64_t count(const std::string& table) { return rows("SELECT COUNT(*) AS n FROM " + table)[0]["n"]; }

  struct Told {
    int main = 0, thread = 0, roomList = 0, inbox = 0;
  } told;
  test::AppHarness h;
};

}  // namespace qv::app::testing
