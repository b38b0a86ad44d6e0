// The data poll against the stand-in service over loopback HTTP: after a launch, what
// another user posts reaches the store with the next tick, and the cursors move on. The poll's
// ticks run on the manual clock; only the network is waited for.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/data_poll.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/local_schema.h"
#include "platform/net/qt_http_client.h"
#include "platform/system/codecs.h"
#include "platform/system/json.h"
#include "support/app_harness.h"
#include "support/query_rows.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

class PollServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.running()) << service.errors();
    h = std::make_unique<test::AppHarness>(network, service.baseAddress());
    h->addScreen("chatroomList");
    frame = &h->frame();
  }
  // Runs even when SetUp stopped at its first assertion; frame is still null then, hence the
  // check.
  void TearDown() override {
    if (frame) disableGlobalPoll(*frame);
  }

  // One enveloped request to the data endpoint, waited for; the reply (null when there is none).
  json call(json request) {
    json reply;
    bool done = false;
    // The callback sets done before it looks at the body, so a failed request ends the wait as
    // well and the caller gets null instead of a time-out. It writes to this function's locals,
    // which is why the function waits here.
    Handle sent = postEnvelope(*frame, request, [&](const HttpResponse& r) {
      done = true;
      if (auto o = replyObject(r)) reply = *o;
    });
    EXPECT_TRUE(test::spinUntil([&] { return done; })) << "no reply to " << request.value("action", "");
    return reply;
  }
  json login(const std::string& username, const std::string& password) {
    json reply = call({{"action", "login"}, {"username", username}, {"password", md5Hex(password)}});
    EXPECT_EQ(reply.value("status", 0), 1) << username;
    return reply;
  }
  // The id and token come from the session passed in, not from the frame, so one user can post
  // while the frame is signed in as another.
  json as(const json& session, const std::string& subaction, json fields) {
    fields["action"] = "datarequest";
    fields["subaction"] = subaction;
    fields["userid"] = session["userid"];
    fields["token"] = session["token"];
    return call(std::move(fields));
  }

  // What the launch leaves behind: the saved user, both databases open, the launch completed, the
  // first screen showing and the poll running.
  void launchAs(const json& session) {
    Frame& f = *frame;
    f.session.globalUser.userid = session["userid"];
    f.session.globalUser.token = session["token"];
    f.session.globalUser.username = session["username"];
    f.session.globalUser.profileimageid = session["profileimageid"];
    auto path = userDatabasePath(f, f.session.globalUser.userid);
    ASSERT_TRUE(path);
    f.store.globalFileDBPath = *path;
    ASSERT_TRUE(h->openStore({.userFileOnDisk = true, .launched = true}));
    f.platform.scenes.gotoScene("chatroomList");
    h->settle();
    listSlot = f.screenSlots.globalChatroomListLoadNewData.set([this] { ++listTold; });
    enableGlobalPoll(f);
  }
  // Waits for the reply of the poll request in flight.
  void awaitPoll() {
    ASSERT_EQ(frame->poll.globalPollRequest->inFlight(), 1) << "a poll request is in flight";
    EXPECT_TRUE(test::spinUntil([&] { return frame->poll.globalPollRequest->inFlight() == 0; }));
  }

  json rows(const std::string& sql) { return test::queryRows(*frame->store.globalDB, sql); }

  test::ServiceProcess service;
  QtHttpClient network;
  std::unique_ptr<test::AppHarness> h;
  Frame* frame = nullptr;
  int listTold = 0;
  Handle listSlot;
};

TEST_F(PollServiceTest, AnotherUsersMessagesReachTheStoreWithinOnePollPeriod) {
  json alice = login("alice", "alice1234");
  json bob = login("bob", "bob12345");
  ASSERT_EQ(as(bob, "joinChatroom", {{"chatroom", "General Chat"}}).value("status", 0), 1);

  launchAs(alice);
  awaitPoll();
  Frame& f = *frame;
  EXPECT_EQ(f.poll.globalCurrentChatroom, "General Chat");
  // Read after the first poll, which brings the existing history. What moves beyond these values
  // later comes from bob's two messages.
  const int64_t roomCursor = f.poll.lastChatroomID, privateCursor = f.poll.lastPrivateMessageID;
  const int64_t userCursor = f.poll.lastUserUpdateID;
  const int toldBefore = listTold;
  EXPECT_GT(roomCursor, 0) << "the room's history came with the first poll";
  EXPECT_GT(privateCursor, 0) << "and the conversations";
  EXPECT_GT(rows("SELECT COUNT(*) AS n FROM chatroomMessages")[0]["n"], 0);

  // Posted with the entity &lt; and expected in the store as a plain < further down, so the text
  // is decoded on its way there.
  json sent = as(bob, "sendChatroomMessage", {{"message", "Evening, all &lt;3"}, {"messageType", 0}});
  ASSERT_EQ(sent.value("status", 0), 1);
  sent = as(bob, "sendPrivateMessage",
            {{"recipient", alice["userid"]}, {"message", "Up for a game?"}, {"messageType", 0}});
  ASSERT_EQ(sent.value("status", 0), 1);

  // Moving the clock by one period fires the tick; the reply still takes real time, so it is
  // waited for separately.
  h->advance(kGlobalPollPeriod);
  awaitPoll();

  json room = rows("SELECT serverid, userid, message FROM chatroomMessages ORDER BY id DESC LIMIT 1");
  ASSERT_EQ(room.size(), 1u);
  EXPECT_EQ(room[0]["userid"], bob["userid"]);
  EXPECT_EQ(room[0]["message"], "Evening, all <3");
  EXPECT_GT(f.poll.lastChatroomID, roomCursor);
  // The cursor equals the serverid of the newest row. If it stayed behind, the next request would
  // ask for this message again.
  EXPECT_EQ(room[0]["serverid"], f.poll.lastChatroomID);

  json pm = rows(
      "SELECT serverid, userid, userIsSender, message, readStatus FROM privateMessages ORDER BY id DESC "
      "LIMIT 1");
  ASSERT_EQ(pm.size(), 1u);
  EXPECT_EQ(pm[0]["userid"], bob["userid"]);
  EXPECT_EQ(pm[0]["userIsSender"], 0);
  EXPECT_EQ(pm[0]["message"], "Up for a game?");
  EXPECT_EQ(pm[0]["readStatus"], 0) << "a new message arrives unread";
  EXPECT_GT(f.poll.lastPrivateMessageID, privateCursor);
  EXPECT_EQ(pm[0]["serverid"], f.poll.lastPrivateMessageID);
  // Posting messages need not change any user's data, so this cursor may stay where it was but may
  // not go back.
  EXPECT_GE(f.poll.lastUserUpdateID, userCursor);
  EXPECT_EQ(rows("SELECT userid FROM privateMessagesInbox WHERE userid = " + bob["userid"].dump()).size(),
            1u);

  // Exactly one notice for the whole reply, although it carried a room message too.
  EXPECT_EQ(listTold, toldBefore + 1) << "the showing room list was told about the private message";
  EXPECT_EQ(f.poll.globalMainSceneLoadNewDataEnable, 1) << "kept for the main screen";

  // The next poll carries the new cursors, so nothing comes twice.
  h->advance(kGlobalPollPeriod);
  awaitPoll();
  EXPECT_EQ(
      rows("SELECT COUNT(*) AS n FROM privateMessages WHERE serverid = " + pm[0]["serverid"].dump())[0]["n"],
      1);
  EXPECT_EQ(rows("SELECT COUNT(*) AS n FROM chatroomMessages WHERE serverid = " +
                 room[0]["serverid"].dump())[0]["n"],
            1);
}

}  // namespace
}  // namespace qv::app
