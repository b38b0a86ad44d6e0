// The launch against the stand-in service: the built quorvine-service runs as a child process on
// a loopback port, and the client (headless host on the machine's clock, Qt's event loop, the Qt
// HTTP client) starts with the saved sign-in of a seeded user. Every wait is bounded.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/launch_scene.h"
#include "app/frame/platform.h"
#include "app/frame/startup.h"
#include "app/screens.h"
#include "app/frame/saved_login.h"
#include "platform/host/headless_host.h"
#include "platform/net/qt_http_client.h"
#include "platform/store/database.h"
#include "platform/system/codecs.h"
#include "platform/system/console.h"
#include "platform/system/json.h"
#include "support/live_client.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

constexpr int kWaitMs = 20000;

// Logs `username` in the way the login form does; the reply, or null.
json login(test::LiveClient& client, const std::string& username, const std::string& password) {
  json request = {{"action", "login"}, {"username", username}, {"password", md5Hex(password)}};
  std::optional<json> reply;
  bool answered = false;
  Handle h = postEnvelope(client.frame(), request, [&](const HttpResponse& r) {
    reply = replyObject(r);
    answered = true;
  });
  client.host().start();
  if (!test::spinUntil([&] { return answered; }, kWaitMs)) return nullptr;
  return reply ? *reply : json();
}

json rows(LocalDatabase& db, const std::string& sql) {
  json out = json::array();
  auto st = db.prepare(sql);
  EXPECT_TRUE(st) << st.error().message;
  if (!st) return out;
  auto q = st->query();
  while (q.step().value()) out.push_back(q.json(0));
  return out;
}

TEST(LaunchEndToEndTest, ASeededUsersSavedSignInStartsTheClientThroughBothPhases) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dir;
  test::LiveClient client(dir.path().toStdString(), service.baseAddress());
  Frame& frame = client.frame();
  json session = login(client, "demo", "demo1234");
  ASSERT_EQ(session.value("status", json()), 1) << session.dump();
  ASSERT_TRUE(writeSavedSignIn(client.credentials(), session));

  startApp(frame);
  ASSERT_TRUE(test::spinUntil([&] { return frame.session.launchRequestCompleted == 1; }, kWaitMs))
      << "the launch did not complete";
  EXPECT_EQ(frame.session.globalUser.userid, session["userid"]);
  EXPECT_EQ(frame.session.globalUser.profileAge, 24) << "the own profile from the launch reply";
  EXPECT_NEAR(frame.session.serverTimeDifference, 0, 2) << "the service runs on this machine's clock";

  // The store holds the launch lists: rooms, friends, known users and the conversation with bob.
  ASSERT_TRUE(frame.store.globalDB.has_value());
  json rooms = rows(*frame.store.globalDB, "SELECT chatroom FROM openChatrooms ORDER BY chatroom");
  EXPECT_EQ(rooms, json::array({"Anything Goes", "General Chat", "Night Owls"}));
  json names = rows(*frame.store.globalDB, "SELECT username FROM userData ORDER BY username");
  EXPECT_NE(std::find(names.begin(), names.end(), "alice"), names.end()) << names.dump();
  EXPECT_NE(std::find(names.begin(), names.end(), "bob"), names.end()) << names.dump();
  EXPECT_EQ(rows(*frame.store.globalDB, "SELECT COUNT(*) FROM friendsList")[0], 1);
  EXPECT_GT(rows(*frame.store.globalDB, "SELECT COUNT(*) FROM privateMessages")[0], 0);
  EXPECT_EQ(rows(*frame.store.globalDB, "SELECT COUNT(*) FROM privateMessages WHERE readStatus = 0")[0], 0)
      << "a first launch on an empty file stores every message read";
  EXPECT_GT(rows(*frame.store.globalFileDB, "SELECT COUNT(*) FROM privateMessagesInbox")[0], 0)
      << "the inbox rows went to the user's file";
  EXPECT_GT(frame.poll.lastPrivateMessageID, 0);

  // The poll runs: it is on, and its replies come in (the counters are taken from them).
  EXPECT_EQ(frame.poll.globalPollEnabled, 1);
  EXPECT_TRUE(test::spinUntil([&] { return frame.poll.activeUserCountGlobal > 0; }, kWaitMs))
      << "no poll reply was taken";

  // Closing the app sends enableSystemNotifications, and the program ends once it is answered
  // (the request was cancelled by the end of the loop before).
  client.host().close();
  ASSERT_TRUE(test::spinUntil([&] { return client.host().quitCode().has_value(); }, kWaitMs));
  auto serviceDb = Database::open(service.databasePath());
  ASSERT_TRUE(serviceDb) << serviceDb.error().message;
  auto st = serviceDb->prepare("SELECT notifications_enabled FROM users WHERE username = 'demo'");
  ASSERT_TRUE(st);
  auto q = st->query();
  ASSERT_TRUE(q.step().value());
  EXPECT_EQ(q.json(0), 1);
}

}  // namespace
}  // namespace qv::app
