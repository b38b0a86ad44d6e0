// The conversation against the stand-in service: demo opens alice's conversation and sees her
// seeded messages, which the service then holds read; a text demo sends shows at once, reaches
// alice's client and comes back into demo's store with the poll; alice's answer appears in the
// open conversation within a poll period.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/messaging/message_thread_scene.h"
#include "platform/store/database.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/query_rows.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

constexpr int kWaitMs = 20000;

// The user id of `name` in the client's userData.
json userIdOf(test::LiveClient& client, const std::string& name) {
  auto rows = test::queryRows(*client.frame().store.globalDB,
                              "SELECT userid FROM userData WHERE username = '" + name + "'");
  return rows.empty() ? json() : rows[0]["userid"];
}

// Opens the conversation with `partner`, from the settings screen when a conversation shows.
MessageThreadScene* openConversation(test::LiveClient& client, const std::string& partner) {
  if (client.currentScreen() == kMessageThreadScene) {
    sceneOpen(client.frame(), kSettingsScene);
    if (!test::spinUntil([&] { return client.currentScreen() == kSettingsScene; }, kWaitMs)) return nullptr;
  }
  sceneOpen(client.frame(), kMessageThreadScene,
            ConversationParams{userIdOf(client, partner), partner, 1, 0, "0"});
  auto* scene = dynamic_cast<MessageThreadScene*>(client.scenes().find(kMessageThreadScene));
  if (!scene) return nullptr;
  return test::spinUntil([&] { return client.currentScreen() == kMessageThreadScene; }, kWaitMs) ? scene
                                                                                                 : nullptr;
}

bool shows(const MessageThreadScene& scene, const std::string& message, bool fromStore = false) {
  const auto& rows = scene.threadRows();
  return std::any_of(rows.begin(), rows.end(), [&](const ThreadRow& r) {
    return r.kind == ThreadRowKind::Message && r.message == message && (!fromStore || r.timestamp > 0);
  });
}

int64_t storedCount(test::LiveClient& client, const std::string& message) {
  auto st = client.frame().store.globalDB->prepare("SELECT COUNT(*) FROM privateMessages WHERE message = ?");
  if (!st) return -1;
  auto q = st->query();
  q.bind(1, message);
  auto row = q.step();
  return row && *row ? q.int64(0) : -1;
}

TEST(ThreadEndToEndTest, DemoReadsAlicesConversationAndTheyWriteToEachOther) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dirA, dirB;
  test::LiveClient demo(dirA.path().toStdString(), service.baseAddress());
  test::LiveClient alice(dirB.path().toStdString(), service.baseAddress());
  ASSERT_TRUE(test::launchAs(demo, "demo", "demo1234"));
  ASSERT_TRUE(test::launchAs(alice, "alice", "alice1234"));

  MessageThreadScene* thread = openConversation(demo, "alice");
  ASSERT_NE(thread, nullptr);
  for (const char* seeded : {"Hey demo, welcome to Quorvine!", "Thanks Alice! Glad to be here."})
    EXPECT_TRUE(shows(*thread, seeded)) << seeded;
  const auto& rows = thread->threadRows();
  for (int type : {kPrivatePicture, kPrivateAudio, kPrivateVideo})
    EXPECT_TRUE(
        std::any_of(rows.begin(), rows.end(), [&](const ThreadRow& r) { return r.messagetype == type; }))
        << "a message of type " << type;
  EXPECT_FALSE(thread->emptyText().isVisible());

  // The service holds alice's messages to demo read once markThreadRead is answered.
  auto unreadOnService = [&] {
    auto db = Database::open(service.databasePath());
    if (!db) return int64_t{-1};
    auto r = test::queryRows(*db,
                             "SELECT COUNT(*) AS n FROM private_messages p JOIN users a ON a.id = p.sender "
                             "JOIN users d ON d.id = p.recipient WHERE a.username = 'alice' AND "
                             "d.username = 'demo' AND p.read = 0");
    return r.empty() ? int64_t{-1} : r[0]["n"].get<int64_t>();
  };
  EXPECT_TRUE(test::spinUntil([&] { return unreadOnService() == 0; }, kWaitMs)) << unreadOnService();

  const std::string text = "See you at eight";
  thread->sendThreadMessage(text, 0);
  EXPECT_TRUE(shows(*thread, text)) << "the echo shows at once";
  EXPECT_TRUE(test::spinUntil([&] { return storedCount(alice, text) == 1; }, kWaitMs))
      << "alice's client got it";
  EXPECT_TRUE(test::spinUntil([&] { return storedCount(demo, text) == 1; }, kWaitMs)) << "the poll stored it";
  // Opened again after another conversation, the message comes from the store.
  ASSERT_NE(openConversation(demo, "bob"), nullptr);
  thread = openConversation(demo, "alice");
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(shows(*thread, text, true));

  // alice answers from her client: it appears in demo's open conversation.
  const std::string answer = "Eight it is!";
  sendDataRequest(alice.frame(), json{{"subaction", "sendPrivateMessage"},
                                      {"recipient", demo.frame().session.globalUser.userid},
                                      {"message", answer},
                                      {"messageType", 0}});
  EXPECT_TRUE(test::spinUntil([&] { return shows(*thread, answer, true); }, kWaitMs));
  EXPECT_EQ(thread->threadRows().back().message, answer);
  EXPECT_EQ(demo.frame().platform.native.alertCount(), 0u);
}

}  // namespace
}  // namespace qv::app
