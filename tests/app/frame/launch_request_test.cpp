// The two launch phases: the keys of each phase in each mode, the first screen and the back
// history, the completion, refusals, and replies that are not answers.
#include "app/frame/launch_request.h"

#include <gtest/gtest.h>

#include "app/frame/navigation.h"
#include "launch_fixture.h"
#include "platform/system/console.h"

namespace qv::app::testing {
namespace {

// The eight keys that both phases send in both modes. The tests compare whole sets, so a key too
// many fails as surely as a missing one.
const std::set<std::string> kBaseKeys = {"userid",     "token",      "action",   "subaction",
                                         "launchMode", "launchType", "deviceID", "deviceType"};

std::set<std::string> with(std::set<std::string> keys, std::initializer_list<const char*> more) {
  for (const char* k : more) keys.insert(k);
  return keys;
}

// An unread message (readStatus 0) received from `userid`. With an empty user file the launch is
// expected to store it as read all the same, which the completion test checks through the unread
// count.
json privateMessage(int64_t serverid, int64_t userid) {
  return {{"serverid", serverid}, {"userid", userid},  {"userIsSender", 0}, {"message", "hello"},
          {"messagetype", "0"},   {"timestamp", 2000}, {"readStatus", 0},   {"recordingDuration", 0}};
}

// No launch notification is set, so the start picks the chatroomList mode. Phase 1 then carries
// only userVersion beyond the base keys, and the inbox keys wait for phase 2, where they can
// include what the phase 1 reply brought.
TEST_F(LaunchScreenTest, TheChatroomListModeSendsTheInboxWithPhase2AfterPhase1IsWritten) {
  seedFile(7,
           "INSERT INTO privateMessages VALUES (NULL, 41, 12, 0, 'a', 0, 1041, 1, 0, 0);"
           "INSERT INTO privateMessagesInbox VALUES (40, 15, 0, 'b', 0, 1040, 1);"
           "INSERT INTO privateMessagesInbox VALUES (41, 12, 0, 'a', 0, 1041, 1);");
  saveSignIn();
  h.start();
  auto sent = launchRequests();
  ASSERT_EQ(sent.size(), 1u);
  json first = h.requestJson(sent[0]);
  EXPECT_EQ(keysOf(sent[0]), with(kBaseKeys, {"userVersion"}));
  EXPECT_EQ(first["launchMode"], "chatroomList");
  EXPECT_EQ(first["launchType"], 1);
  EXPECT_EQ(first["userVersion"], 112);
  EXPECT_EQ(first["userid"], 7);
  EXPECT_EQ(first["token"], "secret-token");
  EXPECT_EQ(first["action"], "datarequest");
  EXPECT_EQ(first["deviceID"], frame.session.deviceID);

  // The phase-1 reply brings a conversation with user 20; phase 2 already knows it.
  int second = answerFirstPhase("chatroomList", {{"privateMessages", {privateMessage(50, 20)}}});
  ASSERT_GE(second, 0);
  json next = h.requestJson(second);
  EXPECT_EQ(keysOf(second), with(kBaseKeys, {"lastPrivateMessageID", "inboxUserList"}));
  EXPECT_EQ(next["launchMode"], "chatroomList");
  EXPECT_EQ(next["launchType"], 2);
  EXPECT_EQ(next["lastPrivateMessageID"], 50);
  // Partner 20 comes from the reply (message 50), 12 and 15 from the seeded file (messages 41 and
  // 40), so the list runs from the newest message to the oldest. Had phase 2 been built before the
  // reply was stored, it would say "12,15" and the last ID would be 41.
  EXPECT_EQ(next["inboxUserList"], "20,12,15");

  EXPECT_EQ(h.currentScreen(), "chatroomList");
  EXPECT_EQ(h.screen("chatroomList").enterParams, (json{{"launchScene", 1}}));
  ASSERT_EQ(frame.navigation.sceneHistory.size(), 1u);
  EXPECT_EQ(frame.navigation.sceneHistory[0].parameters, (json{{"launchScene", 1}}));
  EXPECT_TRUE(h.scenes().isLoaded("launch")) << "the launch screen stays beneath the first screen";
}

TEST_F(LaunchScreenTest, TheInboxModeSendsTheInboxWithPhase1AndLaysTheRoomListUnderTheInbox) {
  seedFile(7,
           "INSERT INTO privateMessages VALUES (NULL, 41, 12, 0, 'a', 0, 1041, 1, 0, 0);"
           "INSERT INTO privateMessagesInbox VALUES (41, 12, 0, 'a', 0, 1041, 1);");
  saveSignIn();
  // The notification the app was opened from is what chooses the inbox mode, so it must be set
  // before h.start().
  h.notifications().setLaunchNotification(Notification{"remote", "", "inactive", nullptr});
  h.start();
  auto sent = launchRequests();
  ASSERT_EQ(sent.size(), 1u);
  json first = h.requestJson(sent[0]);
  EXPECT_EQ(keysOf(sent[0]), with(kBaseKeys, {"userVersion", "lastPrivateMessageID", "inboxUserList"}));
  EXPECT_EQ(first["launchMode"], "messagingInbox");
  EXPECT_EQ(first["lastPrivateMessageID"], 41);
  EXPECT_EQ(first["inboxUserList"], 12) << "a single partner goes as a number";

  int second = answerFirstPhase("messagingInbox");
  ASSERT_GE(second, 0);
  EXPECT_EQ(keysOf(second), kBaseKeys);
  EXPECT_EQ(h.requestJson(second)["launchType"], 2);

  EXPECT_EQ(h.currentScreen(), "messagingInbox");
  EXPECT_EQ(h.screen("messagingInbox").enterParams, (json{{"launchScene", 1}}));
  EXPECT_EQ(h.screen("chatroomList").creates, 0) << "laid into the history, never opened";
  ASSERT_EQ(historyNames(), (std::vector<std::string>{"chatroomList", "messagingInbox"}));
  EXPECT_TRUE(frame.navigation.sceneHistory[0].parameters.is_null());
  EXPECT_EQ(frame.navigation.sceneHistory[1].parameters, (json{{"launchScene", 1}}));

  // Going back creates the room list for the first time, from the history entry laid under the
  // inbox. That entry has null parameters, so the screen does not get the launchScene it gets when
  // the launch opens it directly.
  sceneBack(frame);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "chatroomList");
  EXPECT_TRUE(h.screen("chatroomList").enterParams.is_null());
}

// The fixture's hooks note launchRequestCompleted at the moment they are called. A 0 at the ad
// request and a 1 at the poll start pin the order: ad, completion, poll.
TEST_F(LaunchScreenTest, ThePhase2ReplyCompletesTheStartUpInItsOrder) {
  saveSignIn();
  h.start();
  int second = answerFirstPhase("chatroomList");
  ASSERT_GE(second, 0);
  EXPECT_EQ(frame.session.launchRequestCompleted, 0);
  EXPECT_EQ(pollStarts, 0);

  // Phase 2 carries the conversations; the file gets their inbox rows, not the messages.
  json data = {{"privateMessages", {privateMessage(60, 12), privateMessage(61, 13)}}};
  ASSERT_TRUE(h.reply(second, reply("chatroomList", "2", data)));
  h.settle();
  EXPECT_EQ(frame.session.launchRequestCompleted, 1);
  EXPECT_EQ(adRequests, 1);
  EXPECT_EQ(completedAtAdRequest, 0) << "the ad is requested before the launch counts as complete";
  EXPECT_EQ(pollStarts, 1);
  EXPECT_EQ(completedAtPollStart, 1);
  EXPECT_FALSE(h.scenes().isLoaded("launch"));
  EXPECT_EQ(h.currentScreen(), "chatroomList");

  EXPECT_EQ(h.screen("messagingInbox").creates, 1);
  EXPECT_EQ(h.screen("messagingInbox").enters, 0) << "built, not shown";
  // The thread screen is built ahead with fixed parameters and not with those of a conversation in
  // the reply, whose partners are 12 and 13.
  EXPECT_EQ(h.screen("messageThread").createParams, (json{{"openedUserID", 1},
                                                          {"openedUsername", 1},
                                                          {"onlineStatus", 1},
                                                          {"isIdle", 1},
                                                          {"profileimageid", 0}}));

  auto file = [&](const char* sql) {
    auto st = frame.store.globalFileDB->prepare(sql);
    auto q = st->query();
    EXPECT_TRUE(q.step().value());
    return q.json(0);
  };
  EXPECT_EQ(file("SELECT COUNT(*) FROM privateMessagesInbox"), 2);
  EXPECT_EQ(file("SELECT COUNT(*) FROM privateMessages"), 0);
  // With an empty user file, the launch's messages are stored read and announce nothing.
  EXPECT_EQ(frame.poll.globalNewPrivateMessage, 0);
  EXPECT_EQ(frame.poll.globalPrivateMessageUpdate, 0);
  EXPECT_EQ(frame.store.fileUnreadCount, 0);
}

// Completing a chatroomList launch builds messagingInbox in the background, as the test before
// shows. Here that screen is already the current one, so the count of creates must stay at 1.
TEST_F(LaunchScreenTest, InTheInboxModeTheShownInboxIsNotBuiltAgain) {
  saveSignIn();
  openLaunch({{"launchScene", "messagingInbox"}});
  int second = answerFirstPhase("messagingInbox");
  ASSERT_TRUE(h.reply(second, reply("messagingInbox", "2")));
  h.settle();
  EXPECT_EQ(h.screen("messagingInbox").creates, 1);
  EXPECT_EQ(h.currentScreen(), "messagingInbox");
  EXPECT_EQ(frame.session.launchRequestCompleted, 1);
}

// The request carries launchType as the number 1, but the reply must name it as the text "1" to
// start phase 2. With the number, the data is stored and the launch stays where it is.
TEST_F(LaunchScreenTest, OnlyTheTextLaunchTypeMovesTheLaunchOn) {
  saveSignIn();
  openLaunch();
  auto sent = launchRequests();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(h.reply(sent[0], reply("chatroomList", 1, {{"lastUserUpdateID", 33}})));
  h.settle();
  EXPECT_EQ(frame.poll.lastUserUpdateID, 33) << "the data is still taken";
  EXPECT_EQ(launchRequests().size(), 1u) << "no phase 2";
  EXPECT_EQ(h.currentScreen(), "launch");
  h.advance(60000);
  EXPECT_EQ(launchRequests().size(), 1u) << "an answer is not retried";
}

TEST_F(LaunchScreenTest, ARefusalOpensTheSignInScreen) {
  struct Case {
    const char* what;
    int phase;
    json failureCode;
    json loginParams;
  };
  // Only failureCode 1 hands wrongVersion to the login screen; another code, or none, opens it
  // with null parameters.
  const Case cases[] = {
      {"too old a version", 1, 1, {{"wrongVersion", 1}}},
      {"another refusal", 1, 3, nullptr},
      {"no code", 1, nullptr, nullptr},
      {"phase 2, too old", 2, 1, {{"wrongVersion", 1}}},
      {"phase 2, refused", 2, nullptr, nullptr},
  };
  saveSignIn();
  // The sign-in is saved once, before the loop, and each launch reads it again, so the test counts
  // on a refusal leaving it in place. Requests pile up over the cases, which is why the newest one
  // is taken with back().
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openLaunch();
    int i = launchRequests().back();
    if (c.phase == 2) {
      h.reply(i, reply("chatroomList", "1"));
      h.settle();
      i = launchRequests().back();
    }
    // Taken after phase 1 was answered, since that answer adds the first screen to the history.
    // From here on the size must not change.
    size_t history = frame.navigation.sceneHistory.size();
    int logins = h.screen("login").enters;
    json refusal = {{"status", 0}, {"failureReason", "No."}};
    if (!c.failureCode.is_null()) refusal["failureCode"] = c.failureCode;
    h.reply(i, refusal);
    h.settle();
    EXPECT_EQ(h.currentScreen(), "login");
    EXPECT_EQ(h.screen("login").enters, logins + 1);
    EXPECT_EQ(h.screen("login").enterParams, c.loginParams);
    EXPECT_EQ(frame.navigation.sceneHistory.size(), history) << "directly, without a history entry";
    EXPECT_EQ(frame.session.launchRequestCompleted, 0);
    h.advance(2 * kLaunchRetryDelayMs);
    EXPECT_EQ(launchRequests().back(), i) << "nothing is sent again";
  }
}

// Five requests go out in all: the first three are phase 1 (refused connection, HTML body, answer)
// and the last two phase 2 (timeout, answer). A failed phase repeats itself and does not fall back
// to the one before.
TEST_F(LaunchScreenTest, APhaseWithoutAUsableReplyIsAskedAgainLaterAndNoSecretIsLogged) {
  std::vector<std::string> lines;
  setConsoleSink([&](const std::string& l) { lines.push_back(l); });
  saveSignIn(7, "secret-token");
  openLaunch();
  auto sent = launchRequests();
  ASSERT_EQ(sent.size(), 1u);
  h.http().fail(sent[0], "connection refused");
  h.settle();
  EXPECT_EQ(h.currentScreen(), "launch");
  EXPECT_NE(h.app().findText("Connecting"), nullptr);
  h.advance(kLaunchRetryDelayMs - 1);
  EXPECT_EQ(launchRequests().size(), 1u) << "not at once";
  h.advance(1);
  sent = launchRequests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(h.requestJson(sent[1])["launchType"], 1);

  // A body that is not JSON counts the same; phase 2 is asked again while the first screen shows.
  h.http().respond(sent[1], 200, "<html>busy</html>");
  h.advance(kLaunchRetryDelayMs);
  sent = launchRequests();
  ASSERT_EQ(sent.size(), 3u);
  h.reply(sent[2], reply("chatroomList", "1"));
  h.settle();
  sent = launchRequests();
  ASSERT_EQ(sent.size(), 4u);
  h.http().fail(sent[3], "timeout");
  h.advance(kLaunchRetryDelayMs);
  EXPECT_EQ(h.currentScreen(), "chatroomList");
  EXPECT_EQ(frame.session.launchRequestCompleted, 0);
  EXPECT_EQ(pollStarts, 0);
  sent = launchRequests();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(h.requestJson(sent[4])["launchType"], 2);
  h.reply(sent[4], reply("chatroomList", "2"));
  h.settle();
  EXPECT_EQ(frame.session.launchRequestCompleted, 1);
  setConsoleSink(nullptr);
  // Lines from every attempt were collected, failures included, and neither the token nor the text
  // requestParameters may stand in them.
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find("secret-token"), std::string::npos) << l;
    EXPECT_EQ(l.find("requestParameters"), std::string::npos) << l;
  }
}

// A reply whose data nests 150,000 deep overflowed the stack when it was copied; it is a reply
// that is not JSON, asked again later.
TEST_F(LaunchScreenTest, AReplyNestedTooDeepIsAskedAgainLater) {
  saveSignIn();
  openLaunch();
  auto sent = launchRequests();
  ASSERT_EQ(sent.size(), 1u);
  // The brackets balance, so the body is well-formed JSON and only its depth rules it out. It is
  // sent as raw text, without ever being built as a json value here.
  const std::string deep = std::string(150000, '[') + std::string(150000, ']');
  h.http().respond(
      sent[0], 200,
      R"({"status":1,"launchMode":"chatroomList","launchType":"1","data":{"userData":)" + deep + "}}");
  h.advance(kLaunchRetryDelayMs);
  EXPECT_EQ(h.currentScreen(), "launch");
  ASSERT_EQ(launchRequests().size(), 2u);
  EXPECT_EQ(h.requestJson(launchRequests()[1])["launchType"], 1);
}

TEST_F(LaunchScreenTest, TheRetryEndsWithTheLaunchScreen) {
  saveSignIn();
  openLaunch();
  h.http().fail(launchRequests()[0]);
  h.scenes().gotoScene("login");
  // gotoScene leaves the launch screen and removeAll takes down what is still loaded. Twice the
  // delay then passes, so a timer that outlived the screen would have sent a second request.
  h.scenes().removeAll();
  h.advance(2 * kLaunchRetryDelayMs);
  EXPECT_EQ(launchRequests().size(), 1u);
}

TEST_F(LaunchScreenTest, APhase1ReplyNamingNeitherModeKeepsTheModeItWasSent) {
  saveSignIn();
  openLaunch({{"launchScene", "messagingInbox"}});
  // The reply still has launchType "1", so the launch moves on; the unknown mode is ignored and
  // phase 2 repeats the mode of the request.
  int second = answerFirstPhase("somethingElse");
  ASSERT_GE(second, 0);
  EXPECT_EQ(h.requestJson(second)["launchMode"], "messagingInbox");
  EXPECT_EQ(h.currentScreen(), "messagingInbox");
}

}  // namespace
}  // namespace qv::app::testing
