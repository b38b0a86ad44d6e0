#pragma once
// The launch screen on the app harness: recording screens stand in for the screens it opens, the
// poll and ad hooks count their calls, and helpers write the saved sign-in, fill the user's file
// before the launch, and answer the launch phases.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/frame/frame.h"
#include "app/frame/launch_scene.h"
#include "app/frame/local_schema.h"
#include "app/frame/saved_login.h"
#include "support/app_harness.h"

namespace qv::app::testing {

using nlohmann::json;

class LaunchScreenTest : public ::testing::Test {
 protected:
  LaunchScreenTest() {
    registerScreen<LaunchScene>(frame);
    for (const char* name : {"login", "chatroomList", "messagingInbox", "messageThread"}) h.addScreen(name);
    frame.hooks.enableGlobalPoll = [this] {
      ++pollStarts;
      completedAtPollStart = frame.session.launchRequestCompleted;
    };
    frame.hooks.requestAd = [this] {
      ++adRequests;
      completedAtAdRequest = frame.session.launchRequestCompleted;
    };
  }

  void saveSignIn(json userid = 7, const std::string& token = "secret-token") {
    json doc = {
        {"username", "tester"}, {"userid", std::move(userid)}, {"token", token}, {"profileimageid", "0"}};
    ASSERT_TRUE(h.credentials().write(kSavedSignInFile, doc).ok());
  }

  // Runs `sql` on user `userid`'s database file (made with the local schema when new).
  void seedFile(int64_t userid, const std::string& sql) {
    auto path = userDatabasePath(frame, userid).value();
    frame.store.globalDB.emplace(Database::openInMemory().value());
    frame.store.globalFileDB.emplace(Database::open(path).value());
    ASSERT_TRUE(createLocalSchema(frame));
    ASSERT_TRUE(frame.store.globalFileDB->exec(sql)) << sql;
    frame.store.globalDB.reset();
    frame.store.globalFileDB.reset();
  }

  // Opens `launch` directly, as the start-up and the login form do.
  void openLaunch(json params = {{"wasLogin", 0}}) {
    SceneOptions o;
    o.params = std::move(params);
    h.scenes().gotoScene("launch", std::move(o));
    h.settle();
  }

  static json reply(const std::string& mode, json type, json data = json::object()) {
    return {{"status", 1}, {"launchMode", mode}, {"launchType", std::move(type)}, {"data", std::move(data)}};
  }

  // The decoded launch requests, in the order sent.
  std::vector<int> launchRequests() {
    std::vector<int> out;
    for (int i = 0; i < h.http().count(); ++i) {
      auto d = qv::test::AppHarness::decodeEnvelope(h.http().request(i).body);
      if (d && d->value("subaction", json()) == "launchRequest") out.push_back(i);
    }
    return out;
  }
  // Request `i`'s keys.
  std::set<std::string> keysOf(int i) {
    std::set<std::string> keys;
    json request = h.requestJson(i);
    for (auto& [k, v] : request.items()) keys.insert(k);
    return keys;
  }
  // Sends phase 1 in `mode`'s launch and answers it; the index of phase 2.
  int answerFirstPhase(const std::string& mode, json data = json::object()) {
    auto sent = launchRequests();
    EXPECT_EQ(sent.size(), 1u);
    if (sent.empty()) return -1;
    h.reply(sent[0], reply(mode, "1", std::move(data)));
    h.settle();
    sent = launchRequests();
    EXPECT_EQ(sent.size(), 2u);
    return sent.size() == 2 ? sent[1] : -1;
  }

  std::vector<std::string> historyNames() {
    std::vector<std::string> out;
    for (auto& e : frame.navigation.sceneHistory) out.push_back(e.sceneName);
    return out;
  }

  qv::test::AppHarness h;
  Frame& frame = h.frame();
  int pollStarts = 0, adRequests = 0;
  int completedAtPollStart = -1, completedAtAdRequest = -1;
};

}  // namespace qv::app::testing
