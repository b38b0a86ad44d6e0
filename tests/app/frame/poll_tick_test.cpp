// The poll's ticks on the manual clock: when requests go, what they carry, the in-flight rule and
// its time-out, failures, stopping, and the push registration token.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/data_poll.h"
#include "app/frame/system_events.h"
#include "poll_fixture.h"

namespace qv::app::testing {
namespace {

// Each test starts the poll, steps the clock through its 2000 ms period, answers or withholds
// replies by hand and then counts the requests sent. A tick sends only when no poll request is in
// flight, so a test has to answer one before the next period can raise the count. The exception is
// a request older than 10000 ms, which a tick cancels. The session and poll state in the frame
// decide what a request carries: the cursors come from the last reply, and the push token goes
// along until it is acknowledged.
TEST_F(DataPollTest, TheFirstRequestGoesAtOnceThenOneEveryPeriod) {
  enableGlobalPoll(f());
  ASSERT_EQ(polls(), 1) << "sent by enableGlobalPoll itself";
  EXPECT_EQ(h.http().last().url, f().endpoints.globalDataRequestAddress);
  EXPECT_EQ(h.http().last().method, HttpRequest::Method::Post);
  json r = lastPoll();
  EXPECT_EQ(r["userid"], 7);
  EXPECT_EQ(r["token"], "secret-token");
  EXPECT_EQ(r["action"], "datarequest");
  EXPECT_EQ(r["subaction"], "dataPoll");
  EXPECT_EQ(r["lastchatid"], 0);
  EXPECT_EQ(r["lastimid"], 0);
  EXPECT_EQ(r["lastUserUpdateID"], 0);
  EXPECT_EQ(r["inboxUserList"], "");
  EXPECT_EQ(r["deviceType"], 3);
  EXPECT_EQ(r["deviceID"], f().session.deviceID);
  EXPECT_EQ(h.countRequests("updateGCMID"), 0) << "no token yet";

  answer(quietReply());
  // The edge of the period: nothing at 1999 ms, the second request at 2000.
  h.advance(1999);
  EXPECT_EQ(polls(), 1);
  h.advance(1);
  EXPECT_EQ(polls(), 2);
  answer(quietReply());
  h.advance(2000);
  EXPECT_EQ(polls(), 3);
}

// Enabling ticks at once each time, but the second tick is held back by the first request. After
// the reply the count grows by one per period: 2 at t = 2000, 3 at 4000, 4 at 6000.
TEST_F(DataPollTest, EnablingTwiceLeavesOneTimer) {
  enableGlobalPoll(f());
  enableGlobalPoll(f());
  EXPECT_EQ(polls(), 1) << "the second tick finds the first request in flight";
  answer(quietReply());
  for (int tick = 2; tick <= 4; ++tick) {
    h.advance(2000);
    EXPECT_EQ(polls(), tick);
    answer(quietReply());
  }
}

// The age has to exceed the limit, so with a tick every 2000 ms the request survives the one at
// 10000 and is cancelled at 12000. That tick only clears the way; the replacement goes at 14000.
TEST_F(DataPollTest, ARequestInFlightBlocksTicksUntilItIsCancelledAfterTheTimeOut) {
  enableGlobalPoll(f());  // t = 0
  h.advance(5000);
  EXPECT_EQ(polls(), 1) << "ticks at 2000 and 4000 send nothing";
  h.advance(5000);  // t = 10000: exactly the limit, not more
  EXPECT_EQ(polls(), 1);
  EXPECT_TRUE(h.http().isPending(0));
  h.advance(2000);  // t = 12000: older than the limit
  EXPECT_TRUE(h.http().isCancelled(0));
  EXPECT_EQ(polls(), 1) << "the tick that cancels sends nothing";
  h.advance(2000);
  EXPECT_EQ(polls(), 2);
  // findRequest gives the newest match, here the second poll request; the first is the cancelled
  // one.
  EXPECT_TRUE(h.http().isPending(h.findRequest("dataPoll")));
}

// Three kinds of bad reply in turn: no response at all, a 200 that is not JSON, and a 500 whose
// body is valid JSON but an array, not an object. After each the request no longer counts as in
// flight, so the next tick sends as usual and the poll stays enabled.
TEST_F(DataPollTest, FailuresAndBodiesThatAreNotJsonAreRetriedByTheNextTick) {
  enableGlobalPoll(f());
  ASSERT_TRUE(h.http().fail(0));
  h.advance(2000);
  ASSERT_EQ(polls(), 2) << "no back-off";
  ASSERT_TRUE(h.http().respond(h.findRequest("dataPoll"), 200, "<html>busy</html>"));
  h.advance(2000);
  ASSERT_EQ(polls(), 3);
  ASSERT_TRUE(h.http().respond(h.findRequest("dataPoll"), 500, "[1, 2]"));
  h.advance(2000);
  EXPECT_EQ(polls(), 4);
  EXPECT_EQ(h.currentScreen(), "") << "nothing is opened";
  EXPECT_EQ(f().poll.globalPollEnabled, 1);
}

TEST_F(DataPollTest, DisablingCancelsTheRequestAndTheTimerAndLateRepliesAreIgnored) {
  enableGlobalPoll(f());
  disableGlobalPoll(f());
  EXPECT_EQ(f().poll.globalPollEnabled, 0);
  EXPECT_TRUE(h.http().isCancelled(0));
  EXPECT_FALSE(h.reply(0, {{"status", 1}, {"activeUserCount", 50}}))
      << "a cancelled request never calls back";
  h.advance(20000);
  EXPECT_EQ(polls(), 1);
  // Called directly, since the stopped timer no longer would; the function checks the enabled flag
  // itself.
  globalPoll(f());
  EXPECT_EQ(polls(), 1) << "a tick while stopped does nothing";

  // A reply handed to the listener while the poll is stopped changes nothing.
  HttpResponse late;
  // Bypasses the cancelled request to reach the listener's own check. The body carries a user
  // count of 50, so a reply that was processed would show in activeUserCountGlobal.
  late.status = 200;
  late.body = R"({"status": 0, "activeUserCount": 50})";
  pollListener(f(), late);
  EXPECT_EQ(f().poll.activeUserCountGlobal, 0);
  EXPECT_EQ(h.currentScreen(), "");
}

// Resuming polls at once instead of waiting out a period, and the request cancelled by the suspend
// does not block it.
TEST_F(DataPollTest, SuspendAndResumeStopAndStartThePollThroughTheFrame) {
  show("chatroomList");
  onSystemEvent(f(), "applicationResume");
  ASSERT_EQ(polls(), 1);
  onSystemEvent(f(), "applicationSuspend");
  EXPECT_TRUE(h.http().isCancelled(0));
  h.advance(4000);
  EXPECT_EQ(polls(), 1);
  onSystemEvent(f(), "applicationResume");
  EXPECT_EQ(polls(), 2);
}

// The room cursor sits inside chatroomdata, the other two at the top level. lastUserUpdateID
// arrives here as the text "77" and has to leave as the number 77, because a JSON text never
// equals a number.
TEST_F(DataPollTest, TheNextRequestCarriesTheCursorsOfTheLastReply) {
  enableGlobalPoll(f());
  answer({{"status", 1},
          {"currentChatroom", "Lobby"},
          {"chatroomdata", {{"usercount", 3}, {"chatroomsLastID", 812}, {"messages", json::array()}}},
          {"lastPrivateMessagePollID", 41},
          {"lastUserUpdateID", "77"}});
  h.advance(2000);
  json r = lastPoll();
  EXPECT_EQ(r["lastchatid"], 812);
  EXPECT_EQ(r["lastimid"], 41);
  EXPECT_EQ(r["lastUserUpdateID"], 77);
}

TEST_F(DataPollTest, TheTokenIsSentAfterTheLaunchOnEveryTickUntilAcknowledged) {
  f().session.launchRequestCompleted = 0;
  f().session.globalGCMID = "push-token";
  enableGlobalPoll(f());
  EXPECT_EQ(h.countRequests("updateGCMID"), 0) << "not before the launch completed";
  answer(quietReply());

  // The flag alone sends nothing; the token waits for the next tick.
  f().session.launchRequestCompleted = 1;
  h.advance(2000);
  ASSERT_EQ(h.countRequests("updateGCMID"), 1);
  int gcm = h.findRequest("updateGCMID");
  EXPECT_EQ(h.requestJson(gcm)["gcmID"], "push-token");
  EXPECT_EQ(h.requestJson(gcm)["token"], "secret-token");
  // Requests are numbered in the order they were sent, so the smaller index went first.
  EXPECT_LT(gcm, h.findRequest("dataPoll")) << "sent before the poll request";
  // A reply with status 0 is no acknowledgement: the token is kept and goes again with a later
  // tick.
  ASSERT_TRUE(h.reply(gcm, {{"status", 0}, {"datatype", "updateGCMID"}}));
  EXPECT_EQ(f().session.globalGCMID, "push-token");

  h.advance(2000);
  EXPECT_EQ(h.countRequests("updateGCMID"), 1)
      << "the poll request is still in flight: the tick sends nothing";
  answer(quietReply());
  h.advance(2000);
  ASSERT_EQ(h.countRequests("updateGCMID"), 2);
  ASSERT_TRUE(h.reply(h.findRequest("updateGCMID"), {{"status", 1}, {"datatype", "updateGCMID"}}));
  // The acknowledgement replaces the token with the number 1, and with that value later ticks send
  // no more token requests.
  EXPECT_EQ(f().session.globalGCMID, 1);
  answer(quietReply());
  h.advance(2000);
  EXPECT_EQ(h.countRequests("updateGCMID"), 2);
}

TEST_F(DataPollTest, InboxUserListNamesTheNewestConversations) {
  // Adds one conversation. Both ids vary because the list is ordered by serverid but made of
  // userids.
  auto inbox = [this](int64_t serverid, int64_t userid) {
    ASSERT_TRUE(
        f().store.globalDB
            ->prepare("INSERT OR REPLACE INTO privateMessagesInbox (serverid, userid, userIsSender, message, "
                      "messagetype, timestamp, readStatus) VALUES (?, ?, 0, 'hi', 0, 0, 0)")
            ->execute({serverid, userid}));
  };
  EXPECT_EQ(inboxUserList(f()), "") << "none: the empty text";
  inbox(10, 42);
  EXPECT_EQ(inboxUserList(f()), 42) << "one: a JSON number";
  inbox(30, 5);
  inbox(20, 9);
  // The serverids 30, 20 and 10 belong to the users 5, 9 and 42, so the order follows neither the
  // userids nor the order of insertion.
  EXPECT_EQ(inboxUserList(f()), "5,9,42") << "highest serverid first";

  // The newest row has serverid 1149 and user 249. A hundred rows down from there end at serverid
  // 1050, user 150, which leaves 99 commas and pushes out the three earlier conversations.
  for (int64_t i = 0; i < 150; ++i) inbox(1000 + i, 100 + i);
  json list = inboxUserList(f());
  ASSERT_TRUE(list.is_string());
  std::string text = list;
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 99) << "at most 100";
  EXPECT_EQ(text.substr(0, 8), "249,248,");
  EXPECT_EQ(text.substr(text.size() - 4), ",150");

  f().store.globalDB.reset();
  EXPECT_EQ(inboxUserList(f()), "") << "no memory database yet";
}

}  // namespace
}  // namespace qv::app::testing
