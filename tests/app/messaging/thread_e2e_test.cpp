// The conversation against the stand-in service: demo opens alice's conversation and sees her
// seeded messages, which the service then holds read; a text demo types into the bar (a first tap
// running the keyboard adjustment) and sends with the return key shows at once, reaches
// alice's client and comes back into demo's store with the poll; alice's answer appears in the
// open conversation within a poll period. Demo accepts bob's seeded friend request (they are
// friends on the service, and after a restart the row reads the answer), and alice's private
// picture is fetched for its row.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/chatrooms/keyboard_adjustment.h"
#include "app/chatrooms/message_entry_bar.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/image_cache.h"
#include "app/frame/navigation.h"
#include "app/frame/startup.h"
#include "app/messaging/message_thread_scene.h"
#include "app/messaging/thread_row_render.h"
#include "live_thread.h"
#include "platform/display/stage.h"
#include "platform/native/native_ui.h"
#include "platform/store/database.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/query_rows.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

bool shows(const MessageThreadScene& scene, const std::string& message, bool fromStore = false) {
  const auto& rows = scene.threadRows();
  return std::any_of(rows.begin(), rows.end(), [&](const ThreadRow& r) {
    return r.kind == ThreadRowKind::Message && r.message == message && (!fromStore || r.timestamp > 0);
  });
}

TEST(ThreadEndToEndTest, DemoReadsAlicesConversationAndTheyWriteToEachOther) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient demo(service, "demo", "demo1234");
  test::SignedInClient alice(service, "alice", "alice1234");
  ASSERT_TRUE(demo.signedIn());
  ASSERT_TRUE(alice.signedIn());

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
  EXPECT_TRUE(test::spinUntil([&] { return unreadOnService() == 0; }, test::kServiceWaitMs))
      << unreadOnService();

  // A first tap on the bar runs the keyboard adjustment; its line saved, the keyboard opens.
  const std::string text = "See you at eight";
  MessageEntryBar& bar = thread->entryBar();
  ASSERT_FALSE(demo.frame().keyboard.keyboardHeight);
  ASSERT_TRUE(demo.tap(thread->view(), "messageEntryBarBackground"));
  ASSERT_NE(bar.adjustment(), nullptr);
  auto tapWhenShown = [&](const char* name) {
    test::spinUntil(
        [&] {
          auto* o = findByName(thread->view(), name);
          return o && o->parent()->alpha() == 1;
        },
        test::kServiceWaitMs);
    return demo.tap(thread->view(), name);
  };
  ASSERT_TRUE(test::spinUntil([&] { return bar.adjustment()->group()->alpha() == 1; }, test::kServiceWaitMs));
  ASSERT_TRUE(demo.tap(thread->view(), "Begin Adjustment"));
  ASSERT_TRUE(test::spinUntil(
      [&] {
        return bar.adjustment()->greenStrip() && bar.adjustment()->greenStrip()->parent()->alpha() == 1;
      },
      test::kServiceWaitMs));
  ASSERT_TRUE(demo.tap(thread->view(), "Save Adjustment"));
  ASSERT_TRUE(demo.frame().keyboard.keyboardHeight);
  ASSERT_TRUE(tapWhenShown("Close"));
  ASSERT_TRUE(test::spinUntil([&] { return bar.messageField() && bar.messageField()->hasFocus(); },
                              test::kServiceWaitMs));
  demo.type(text);
  demo.press("enter");
  EXPECT_TRUE(test::spinUntil([&] { return shows(*thread, text); }, test::kServiceWaitMs))
      << "the echo shows";
  EXPECT_EQ(bar.messageField()->text(), "");
  EXPECT_TRUE(test::spinUntil([&] { return storedCount(alice, text) == 1; }, test::kServiceWaitMs))
      << "alice's client got it";
  EXPECT_TRUE(test::spinUntil([&] { return storedCount(demo, text) == 1; }, test::kServiceWaitMs))
      << "the poll stored it";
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
  EXPECT_TRUE(test::spinUntil([&] { return shows(*thread, answer, true); }, test::kServiceWaitMs));
  EXPECT_EQ(thread->threadRows().back().message, answer);
  EXPECT_EQ(demo.frame().platform.native.alertCount(), 0u);
}

// The drawn row of the first message of `type` from the partner, scrolled into view.
Group* drawnRow(test::LiveClient& client, MessageThreadScene& scene, int type) {
  const auto& rows = scene.threadRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].kind != ThreadRowKind::Message || rows[i].messagetype != type || rows[i].userIsSender != 0)
      continue;
    TableView& list = scene.threadList();
    list.setContentOffset(-list.rowTop(static_cast<int>(i)));
    test::spinUntil([&] { return list.rowGroup(static_cast<int>(i)) != nullptr; }, 1000);
    (void)client;
    return list.rowGroup(static_cast<int>(i)).get();
  }
  return nullptr;
}

TEST(ThreadEndToEndTest, DemoAcceptsBobsRequestAndSeesAlicesPrivatePicture) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dir;
  auto demo = std::make_unique<test::LiveClient>(dir.path().toStdString(), service.baseAddress());
  ASSERT_TRUE(test::launchAs(*demo, "demo", "demo1234"));

  // Alice's private picture: its thumbnail is fetched for the row.
  MessageThreadScene* thread = openConversation(*demo, "alice");
  ASSERT_NE(thread, nullptr);
  Group* picture = drawnRow(*demo, *thread, kPrivatePicture);
  ASSERT_NE(picture, nullptr);
  const auto& rows = thread->threadRows();
  auto it = std::find_if(rows.begin(), rows.end(),
                         [](const ThreadRow& r) { return r.messagetype == kPrivatePicture; });
  ASSERT_NE(it, rows.end());
  const std::string thumb = imageCacheFileName(it->message, "thumb");
  EXPECT_TRUE(test::spinUntil([&] { return isCached(demo->frame().platform.directories, thumb); },
                              test::kServiceWaitMs));

  // bob's request: Accept.
  thread = openConversation(*demo, "bob");
  ASSERT_NE(thread, nullptr);
  Group* request = drawnRow(*demo, *thread, kPrivateFriendRequest);
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(demo->tap(*request, kThreadAcceptButton));
  auto* status = dynamic_cast<Text*>(findByName(*request, kThreadStatusText));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), "Request Accepted");
  auto friends = [&] {
    auto db = Database::open(service.databasePath());
    if (!db) return false;
    auto r =
        test::queryRows(*db,
                        "SELECT COUNT(*) AS n FROM relations r JOIN users a ON a.id = r.user_id JOIN users b "
                        "ON b.id = r.other_id WHERE a.username IN ('demo', 'bob') AND b.username IN ('demo', "
                        "'bob') AND r.friend_status = 3");
    return !r.empty() && r[0]["n"] == 2;
  };
  EXPECT_TRUE(test::spinUntil(friends, test::kServiceWaitMs)) << "demo and bob are friends on the service";

  // Quit and start again: the row reads the stored answer.
  demo.reset();
  demo = std::make_unique<test::LiveClient>(dir.path().toStdString(), service.baseAddress());
  demo->host().start();
  startApp(demo->frame());
  ASSERT_TRUE(test::spinUntil([&] { return demo->frame().session.launchRequestCompleted == 1; },
                              test::kServiceWaitMs));
  thread = openConversation(*demo, "bob");
  ASSERT_NE(thread, nullptr);
  request = drawnRow(*demo, *thread, kPrivateFriendRequest);
  ASSERT_NE(request, nullptr);
  status = dynamic_cast<Text*>(findByName(*request, kThreadStatusText));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), "Friend Request Accepted");
  EXPECT_EQ(findByName(*request, kThreadAcceptButton), nullptr);
}

}  // namespace
}  // namespace qv::app
