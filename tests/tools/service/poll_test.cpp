// dataPoll with its cursors, and the messages that travel through it: private messages, chat room
// messages after a join, presence, and the flood penalty.
#include "service/presence.h"
#include "service_fixture.h"

namespace qv::service::testing {
namespace {

// Follows messages and presence from the user who causes them to the user who polls for them. A
// poll sends three cursors and its reply brings three new ones; cursorsOf() picks them out, so a
// test can ask for just what happened in between. The usual pattern is to take the cursors first,
// act as another user, then poll with the saved cursors. Zero, the default here, asks from the
// beginning. Time passes only where a test moves now_.
struct Cursors {
  int64_t chat = 0;
  int64_t privateMessages = 0;
  int64_t users = 0;
};

// A reply may lack chatroomdata, and reading a missing key of a const json is undefined, so
// contains() comes first. The chat cursor is then 0.
Cursors cursorsOf(const json& reply) {
  int64_t chat = reply.contains("chatroomdata") ? reply["chatroomdata"]["chatroomsLastID"].get<int64_t>() : 0;
  return {chat, reply["lastPrivateMessagePollID"], reply["lastUserUpdateID"]};
}

class PollTest : public ServiceFixture {
 protected:
  // This overload hides the fixture's poll() with its three numbers, so the call has to name
  // ServiceFixture.
  json poll(const Session& session, const Cursors& c) {
    return ServiceFixture::poll(session, c.chat, c.privateMessages, c.users);
  }
  json sendPrivate(const Session& from, const std::string& to, const std::string& text) {
    return request(from, "sendPrivateMessage",
                   {{"recipient", userId(to)}, {"message", text}, {"messageType", 0}});
  }
  // The request names no room. The service puts the message in the room the user is in, so the
  // sender must be in one.
  json say(const Session& session, const std::string& text) {
    return request(session, "sendChatroomMessage", {{"message", text}, {"messageType", 0}});
  }
};

// The first poll must bring all the seeded data and the second, with the cursors just returned,
// none of it.
TEST_F(PollTest, CursorsAtZeroGiveEverythingAndTheReturnedCursorsNothingNew) {
  Session alice = signIn("alice");
  json first = poll(alice, Cursors{});
  ASSERT_EQ(first["status"], 1) << first.dump();
  EXPECT_EQ(first["currentChatroom"], "General Chat");
  EXPECT_EQ(first["chatroomdata"]["messages"].size(), 8u);
  // The cursor is the id of the last message: eight messages, so 8. The private messages below
  // work the same way with 5.
  EXPECT_EQ(first["chatroomdata"]["chatroomsLastID"], 8);
  EXPECT_EQ(first["chatroomdata"]["usercount"], 1);
  EXPECT_EQ(first["chatroomUserList"], json::array({alice.userid}));
  EXPECT_EQ(first["privatemessagedata"].size(), 5u);
  EXPECT_EQ(first["lastPrivateMessagePollID"], 5);
  EXPECT_EQ(first["userData"].size(), 5u);
  EXPECT_EQ(first["openChatrooms"].size(), 3u);
  EXPECT_EQ(first["activeUserCount"], 1);
  EXPECT_EQ(first["onlineFriendsCount"], 0);
  EXPECT_EQ(first["chatroomdata"]["messages"][3]["messagetype"], "1") << "the picture message, type as text";

  json second = poll(alice, cursorsOf(first));
  ASSERT_EQ(second["status"], 1);
  EXPECT_TRUE(second["chatroomdata"]["messages"].empty());
  EXPECT_TRUE(second["privatemessagedata"].empty());
  EXPECT_TRUE(second["userData"].empty());
  // An empty poll has to hand back the same cursors. If one fell to zero, the next poll would
  // deliver everything again.
  EXPECT_EQ(cursorsOf(second).chat, cursorsOf(first).chat);
  EXPECT_EQ(cursorsOf(second).privateMessages, cursorsOf(first).privateMessages);
  EXPECT_EQ(cursorsOf(second).users, cursorsOf(first).users);
}

TEST_F(PollTest, APrivateMessageReachesBothSidesWithTheirSenderFlag) {
  Session alice = signIn("alice");
  Session demo = signIn("demo");
  // Both cursors are taken before the message is sent, so each later poll holds that one message
  // and none of the seeded ones.
  Cursors aliceAt = cursorsOf(poll(alice, Cursors{}));
  Cursors demoAt = cursorsOf(poll(demo, Cursors{}));

  json sent = sendPrivate(alice, "demo", "Dinner at 8? It's on me & Bob.");
  ASSERT_EQ(sent["status"], 1) << sent.dump();
  EXPECT_EQ(sent["datatype"], "sendPrivateMessage");

  json received = poll(demo, demoAt)["privatemessagedata"];
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]["userIsSender"], 0);
  EXPECT_EQ(received[0]["userid"], alice.userid);
  EXPECT_EQ(received[0]["readStatus"], 0);
  // The type was sent as the number 0 and comes back as text, while userIsSender and readStatus
  // are numbers.
  EXPECT_EQ(received[0]["messagetype"], "0");
  EXPECT_EQ(received[0]["message"], "Dinner at 8? It's on me & Bob.");
  EXPECT_EQ(received[0]["timestamp"], kStartTime);

  json own = poll(alice, aliceAt)["privatemessagedata"];
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0]["userIsSender"], 1);
  // The userid is the other party in both copies: alice in demo's copy, demo in alice's. Only
  // userIsSender tells the direction.
  EXPECT_EQ(own[0]["userid"], demo.userid);
  // Both sides see one stored message under one id.
  EXPECT_EQ(own[0]["serverid"], received[0]["serverid"]);
}

// Demo joins the room alice is in, gets what was written before, then follows it by polling.
TEST_F(PollTest, AJoinedRoomDeliversItsMessagesToEveryoneInIt) {
  Session alice = signIn("alice");
  Session demo = signIn("demo");
  EXPECT_FALSE(poll(demo, Cursors{}).contains("currentChatroom")) << "demo is in no room yet";

  json joined = request(demo, "joinChatroom", {{"chatroom", "General Chat"}});
  ASSERT_EQ(joined["status"], 1) << joined.dump();
  const json& data = joined["data"];
  // The cursor is 8 although seven messages are delivered. The hidden message still counts, so
  // polling goes on after the last one in the room.
  EXPECT_EQ(data["lastChatroomID"], 8);
  EXPECT_EQ(data["chatroomUserCount"], 2);
  EXPECT_EQ(data["chatroomMessages"].size(), 7u) << "all but the one of eve, whom demo ignores";
  for (const char* sender : {"alice", "bob", "carol"})
    EXPECT_TRUE(userRecord(data["userData"], userId(sender))) << sender << " wrote here";

  json said = say(alice, "Welcome, demo!");
  ASSERT_EQ(said["status"], 1) << said.dump();
  ASSERT_EQ(said["messageData"].size(), 1u);
  EXPECT_EQ(said["messageData"][0]["userid"], alice.userid);

  // Continues from the cursor of the join reply, so the old messages don't come again and only
  // alice's greeting is left.
  json reply = poll(demo, Cursors{data["lastChatroomID"], 0, 0});
  EXPECT_EQ(reply["currentChatroom"], "General Chat");
  ASSERT_EQ(reply["chatroomdata"]["messages"].size(), 1u);
  EXPECT_EQ(reply["chatroomdata"]["messages"][0]["message"], "Welcome, demo!");
  EXPECT_EQ(reply["chatroomdata"]["chatroomsLastID"], said["messageData"][0]["serverid"]);

  // A join elsewhere (from another device) moves the user; the poll names the new room.
  ASSERT_EQ(request(signIn("demo"), "joinChatroom", {{"chatroom", "Anything Goes"}})["status"], 1);
  // The earlier session still works after demo's second sign-in, and its poll reports the room
  // chosen through the other one.
  EXPECT_EQ(poll(demo, cursorsOf(reply))["currentChatroom"], "Anything Goes");
}

// Nobody sends anything here. Alice's change of state alone must bring her record to demo, whose
// user cursor was taken while she was online.
TEST_F(PollTest, PresenceChangesArriveThroughTheUserCursor) {
  Session demo = signIn("demo");
  Session alice = signIn("alice");
  Cursors at = cursorsOf(poll(demo, Cursors{}));

  now_ += presence::kOnlineWindowSeconds + 1;  // alice goes quiet, demo keeps polling
  json reply = poll(demo, at);
  ASSERT_EQ(reply["status"], 1) << reply.dump();
  const json* record = userRecord(reply["userData"], alice.userid);
  ASSERT_TRUE(record) << reply.dump();
  EXPECT_EQ((*record)["onlinestatus"], 0);
  EXPECT_TRUE(poll(demo, cursorsOf(reply))["userData"].empty()) << "published once";

  // Alice's last real action is now longer ago than the idle limit. Her poll brings her back
  // online but doesn't count as activity, so demo sees her online and idle at once.
  now_ += presence::kIdleAfterSeconds;
  poll(alice, Cursors{});  // alice is back, but has done nothing for a while
  // Alice has to poll before demo does, or there would be no change to report yet.
  json later = poll(demo, cursorsOf(reply));
  record = userRecord(later["userData"], alice.userid);
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["onlinestatus"], 1);
  EXPECT_EQ((*record)["isIdle"], 1);
}

// Eight messages at the same clock time are accepted and the ninth starts a penalty of 60 seconds.
TEST_F(PollTest, FloodingStartsAPenaltyThatEnds) {
  Session alice = signIn("alice");
  for (int i = 0; i < 8; ++i) ASSERT_EQ(say(alice, "spam " + std::to_string(i))["status"], 1) << i;
  json refused = say(alice, "one more");
  EXPECT_EQ(refused["status"], 0);
  EXPECT_EQ(refused["failureCode"], 1);
  EXPECT_EQ(refused["floodPenaltyEndTime"], kStartTime + 60);
  EXPECT_TRUE(refused["failureReason"].is_string());

  // At 30 seconds the penalty still holds. The next step reaches 61, one second past its end. The
  // attempt at 30 must not restart the penalty, or it would run until 90 and the last message
  // would fail.
  now_ += 30;
  EXPECT_EQ(say(alice, "still waiting")["failureCode"], 1);
  now_ += 31;
  EXPECT_EQ(say(alice, "back again")["status"], 1);
}

// These polls go to the sign-in endpoint without a userid or token, so the preview works before
// anyone has signed in.
TEST_F(PollTest, TheSignInPreviewFollowsTheGeneralChat) {
  json first = post(kSignInEndpoint, {{"action", "chatPoll"}, {"lastchatid", 0}});
  ASSERT_EQ(first["datatype"], "chatroomPoll");
  EXPECT_EQ(first["firstPoll"], 1);
  ASSERT_EQ(first["messages"].size(), 8u);
  const json& row = first["messages"][0];
  EXPECT_EQ(row["username"], "alice");
  EXPECT_EQ(row["messagetype"], "0");
  EXPECT_TRUE(row["profileimageid"].is_string());
  // The last row has the newest id, which makes it the cursor for the next poll.
  int64_t cursor = first["messages"].back()["serverid"];

  json idle = post(kSignInEndpoint, {{"action", "chatPoll"}, {"lastchatid", cursor}});
  EXPECT_EQ(idle["firstPoll"], 0);
  EXPECT_TRUE(idle["messages"].empty());

  say(signIn("alice"), "Hello, whoever is reading along");
  // The old cursor still fits because the idle poll brought nothing new. Just alice's message lies
  // after it.
  json next = post(kSignInEndpoint, {{"action", "chatPoll"}, {"lastchatid", cursor}});
  EXPECT_EQ(next["firstPoll"], 0);
  ASSERT_EQ(next["messages"].size(), 1u);
  EXPECT_EQ(next["messages"][0]["message"], "Hello, whoever is reading along");
}

}  // namespace
}  // namespace qv::service::testing
