// Rooms created and talked in, conversations marked read and deleted, friend requests answered and
// users ignored: each reply as the client reads it, and the effect as another user's next poll or
// launch shows it.
#include "service_fixture.h"

namespace qv::service::testing {
namespace {

class MessagingTest : public ServiceFixture {
 protected:
  // The private messages a fresh launch of `session` gets.
  json history(const Session& session) {
    // Cursor 0 in inbox mode returns every message the service still shows this user, oldest
    // first. Tests rely on that order when they take back() as the newest.
    json reply = request(session, "launchRequest",
                         {{"launchMode", "messagingInbox"},
                          {"launchType", 1},
                          {"userVersion", 112},
                          {"lastPrivateMessageID", 0},
                          {"inboxUserList", ""}});
    return reply["data"]["privateMessages"];
  }
  // A missing friendsList iterates as empty and reads as false. The friend request test therefore
  // gains from expecting true on both sides before it expects false.
  bool hasFriend(const Session& session, int64_t other) {
    json reply = request(session, "launchRequest",
                         {{"launchMode", "chatroomList"}, {"launchType", 2}, {"userVersion", 112}});
    for (const json& f : reply["data"]["friendsList"])
      if (f["userid"] == other) return true;
    return false;
  }
  // What `viewer` sees of `other` in a poll from the start of the user cursor.
  json seenBy(const Session& viewer, int64_t other) {
    // The record lives inside the local reply, so it is returned as a copy; a pointer would
    // dangle. Without a record the result is null, and a status read from it equals no number.
    json reply = poll(viewer, 0, 0, 0);
    const json* record = userRecord(reply["userData"], other);
    return record ? *record : json();
  }
  // The request names no room: the message goes to the one the user has joined, so a joinChatroom
  // must come first.
  json say(const Session& session, const std::string& text) {
    return request(session, "sendChatroomMessage", {{"message", text}, {"messageType", 0}});
  }
  json sendPrivate(const Session& from, int64_t to, const std::string& text, int type = 0) {
    return request(from, "sendPrivateMessage", {{"recipient", to}, {"message", text}, {"messageType", type}});
  }
};

// `messages` is one user's view. userid names the other party in both directions there, so
// userIsSender alone tells who wrote: 0 for the partner, 1 for the viewer.
int countFrom(const json& messages, int64_t partner, bool sentByPartner) {
  int n = 0;
  for (const json& m : messages)
    if (m["userid"] == partner && m["userIsSender"] == (sentByPartner ? 0 : 1)) ++n;
  return n;
}

TEST_F(MessagingTest, ACreatedRoomIsListedForEveryoneAndCanBeJoined) {
  Session demo = signIn("demo");
  Session alice = signIn("alice");
  // Blanks at the ends are dropped and the three between the words become one.
  json created = request(demo, "createChatroom", {{"chatroomName", "  Board   Games "}});
  ASSERT_EQ(created["status"], 1) << created.dump();
  EXPECT_EQ(created["datatype"], "createChatroom");
  EXPECT_EQ(created["finalChatroomName"], "Board Games") << "blanks are tidied";

  json rooms = poll(alice, 0, 0, 0)["openChatrooms"];
  bool listed = false;
  // A count of 0 shows that creating a room does not put its creator in it.
  for (const json& room : rooms)
    if (room["chatroom"] == "Board Games") listed = room["owner"] == "demo" && room["usercount"] == 0;
  EXPECT_TRUE(listed) << "the new room reaches another user's room list: " << rooms.dump();
  json joined = request(alice, "joinChatroom", {{"chatroom", "Board Games"}});
  ASSERT_EQ(joined["status"], 1);
  EXPECT_EQ(joined["data"]["chatroomMessages"].size(), 0u);

  // The first case depends on "Board Games" existing from above, as names are compared without
  // regard to case.
  const std::pair<const char*, std::string> refused[] = {
      {"same name in other case", "board games"},
      {"only blanks", "   "},
      {"too long", std::string(31, 'x')},
      {"markup", "<b>Loud</b>"},
  };
  for (const auto& [what, name] : refused)
    expectRefused(request(demo, "createChatroom", {{"chatroomName", name}}), what);
}

TEST_F(MessagingTest, MessagesLongerThanTheLimitsAreRefusedWithAReason) {
  Session demo = signIn("demo");
  int64_t alice = userId("alice");
  ASSERT_EQ(request(demo, "joinChatroom", {{"chatroom", "Night Owls"}})["status"], 1);
  std::string accented;
  for (int i = 0; i < 10000; ++i) accented += "\xc3\xa9";  // 10,000 characters, 20,000 bytes
  struct Case {
    const char* what;
    json reply;
    int status;
  };
  // The requests are sent while this array is being built, in order, so the loop below only
  // inspects replies. The limits count characters and not bytes: 20,000 bytes of two-byte
  // characters pass, while 10,001 bytes of plain ASCII are refused.
  const Case cases[] = {
      {"room message of 1,000", say(demo, std::string(1000, 'a')), 1},
      {"room message of 1,001", say(demo, std::string(1001, 'a')), 0},
      {"private message of 10,000 characters", sendPrivate(demo, alice, accented), 1},
      {"private message of 10,001", sendPrivate(demo, alice, std::string(10001, 'a')), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.reply["status"], c.status) << c.what;
    if (c.status == 0) expectRefused(c.reply, c.what);
  }
}

TEST_F(MessagingTest, AFriendRequestIsSentAnsweredAndSeenByBothSides) {
  Session demo = signIn("demo");
  Session carol = signIn("carol");
  // friendStatus depends on the viewer: after the request it is 1 for demo, who asked, and 2 for
  // carol, who was asked. Carol's own addFriend then serves as the acceptance and turns both into
  // 3.
  ASSERT_EQ(request(demo, "addFriend", {{"friendUser", carol.userid}})["status"], 1);
  EXPECT_EQ(seenBy(demo, carol.userid)["friendStatus"], 1);
  EXPECT_EQ(seenBy(carol, demo.userid)["friendStatus"], 2);
  json received = history(carol).back();
  EXPECT_EQ(received["messagetype"], "2");
  EXPECT_EQ(received["message"], "Friend Request");
  EXPECT_EQ(received["userid"], demo.userid);

  json accepted = request(carol, "addFriend", {{"friendUser", demo.userid}});
  ASSERT_EQ(accepted["status"], 1);
  EXPECT_EQ(accepted["datatype"], "addFriend");
  EXPECT_EQ(seenBy(demo, carol.userid)["friendStatus"], 3);
  EXPECT_EQ(seenBy(carol, demo.userid)["friendStatus"], 3);
  EXPECT_TRUE(hasFriend(demo, carol.userid));
  EXPECT_TRUE(hasFriend(carol, demo.userid));
  // The request stays carol's last message and its text changes from "Friend Request" to "1":
  // accepting it rewrites the message instead of adding one.
  EXPECT_EQ(history(carol).back()["message"], "1") << "the request records its acceptance";

  // Either friend can end it for both, so the result is checked from carol's side, who did
  // nothing.
  ASSERT_EQ(request(demo, "removeFriend", {{"friendUser", carol.userid}})["status"], 1);
  EXPECT_EQ(seenBy(carol, demo.userid)["friendStatus"], 0);
  EXPECT_FALSE(hasFriend(carol, demo.userid));
}

TEST_F(MessagingTest, AnOpenRequestIsDeclinedOrCancelledWithItsOutcome) {
  Session demo = signIn("demo");
  Session bob = signIn("bob");
  // Walks the whole history and keeps the last match, giving the text of the newest friend
  // request, or an empty string if there is none.
  auto lastRequestText = [&] {
    std::string text;
    for (const json& m : history(demo))
      if (m["messagetype"] == "2") text = m["message"];
    return text;
  };
  // The seed has bob's open request to demo: demo declines it; bob asks again and withdraws.
  ASSERT_EQ(request(demo, "removeFriend", {{"friendUser", bob.userid}})["status"], 1);
  // removeFriend on an open request acts by who calls it: from the one who was asked it declines,
  // leaving "2", and from the one who asked it withdraws, leaving "1". An accepted request also
  // ends as "1", so the text alone does not tell those two apart; friendStatus does.
  EXPECT_EQ(lastRequestText(), "2");
  EXPECT_EQ(seenBy(bob, demo.userid)["friendStatus"], 0);
  ASSERT_EQ(request(bob, "addFriend", {{"friendUser", demo.userid}})["status"], 1);
  EXPECT_EQ(lastRequestText(), "Friend Request");
  EXPECT_EQ(seenBy(demo, bob.userid)["friendStatus"], 2);
  ASSERT_EQ(request(bob, "removeFriend", {{"friendUser", demo.userid}})["status"], 1);
  EXPECT_EQ(lastRequestText(), "1");
  EXPECT_EQ(seenBy(demo, bob.userid)["friendStatus"], 0);
}

TEST_F(MessagingTest, AnIgnoredUserNoLongerReachesTheBlocker) {
  Session demo = signIn("demo");
  Session bob = signIn("bob");
  Session alice = signIn("alice");
  ASSERT_EQ(request(demo, "addUserBlock", {{"blockedUser", bob.userid}})["status"], 1);
  EXPECT_EQ(seenBy(demo, bob.userid)["ignoreStatus"], 1);
  EXPECT_EQ(seenBy(bob, demo.userid)["ignoreStatus"], 0) << "only the blocker's view changes";

  expectRefused(sendPrivate(bob, demo.userid, "hello?"), "a message to the blocker");
  EXPECT_EQ(countFrom(history(demo), bob.userid, true), 0) << "earlier messages are hidden too";
  EXPECT_EQ(sendPrivate(demo, bob.userid, "bye")["status"], 1) << "the blocker may still write";

  // All three have to be in the room before the cursor is read below: bob to be able to speak,
  // demo and alice to be polled for what he says.
  for (const Session* s : {&demo, &bob, &alice})
    ASSERT_EQ(request(*s, "joinChatroom", {{"chatroom", "Anything Goes"}})["status"], 1);
  // Bob's message is the only one sent after this cursor. Alice polls from the same point as a
  // control: she gets 1 message where demo gets 0, so the message did arrive and was held back
  // from demo alone.
  int64_t before = poll(demo, 0, 0, 0)["chatroomdata"]["chatroomsLastID"];
  ASSERT_EQ(say(bob, "can anyone hear me")["status"], 1);
  json demoPoll = poll(demo, before, 0, 0);
  EXPECT_EQ(demoPoll["chatroomdata"]["messages"].size(), 0u);
  EXPECT_GT(demoPoll["chatroomdata"]["chatroomsLastID"], before) << "the cursor still moves past it";
  EXPECT_EQ(poll(alice, before, 0, 0)["chatroomdata"]["messages"].size(), 1u);
  json rejoined = request(demo, "joinChatroom", {{"chatroom", "Anything Goes"}});
  for (const json& m : rejoined["data"]["chatroomMessages"])
    EXPECT_NE(m["userid"], bob.userid) << "nor in the messages of a join";

  ASSERT_EQ(request(demo, "removeUserBlock", {{"blockedUser", bob.userid}})["status"], 1);
  EXPECT_EQ(seenBy(demo, bob.userid)["ignoreStatus"], 0);
  EXPECT_EQ(sendPrivate(bob, demo.userid, "hello again")["status"], 1);
}

TEST_F(MessagingTest, ConversationsAreMarkedReadAndDeletedForOneSideOnly) {
  Session demo = signIn("demo");
  Session bob = signIn("bob");
  int64_t alice = userId("alice");
  auto unreadFrom = [&](int64_t partner) {
    int n = 0;
    for (const json& m : history(demo))
      if (m["userid"] == partner && m["userIsSender"] == 0 && m["readStatus"] == 0) ++n;
    return n;
  };
  ASSERT_GT(unreadFrom(alice), 0);
  ASSERT_GT(unreadFrom(bob.userid), 0);

  json marked = request(demo, "markThreadRead", {{"recipient", alice}});
  ASSERT_EQ(marked["status"], 1);
  EXPECT_EQ(marked["datatype"], "markThreadRead");
  EXPECT_EQ(unreadFrom(alice), 0);
  EXPECT_GT(unreadFrom(bob.userid), 0) << "only that conversation";
  // The conversation with oneself (opened from an own row) has nothing to mark and is no refusal.
  json own = request(demo, "markThreadRead", {{"recipient", demo.userid}});
  EXPECT_EQ(own["status"], 1) << own.dump();
  EXPECT_GT(unreadFrom(bob.userid), 0) << "nothing else is marked";
  ASSERT_EQ(request(demo, "markAllMessagesRead")["status"], 1);
  EXPECT_EQ(unreadFrom(bob.userid), 0);

  int bobSees = countFrom(history(bob), demo.userid, false) + countFrom(history(bob), demo.userid, true);
  ASSERT_EQ(request(demo, "deleteMessageThread", {{"recipient", bob.userid}})["status"], 1);
  EXPECT_EQ(countFrom(history(demo), bob.userid, true), 0);
  EXPECT_EQ(countFrom(history(bob), demo.userid, false) + countFrom(history(bob), demo.userid, true), bobSees)
      << "the partner keeps the conversation";
  ASSERT_EQ(sendPrivate(bob, demo.userid, "still there?")["status"], 1);
  EXPECT_EQ(countFrom(history(demo), bob.userid, true), 1) << "a later message starts it anew";

  const std::pair<const char*, json> refused[] = {
      {"markThreadRead", {{"recipient", 9999}}},
      {"deleteMessageThread", {{"recipient", 9999}}},
      {"deleteMessageThread", {{"recipient", userId("carol")}}},  // no conversation
      {"addFriend", {{"friendUser", 9999}}},
      {"addFriend", {{"friendUser", demo.userid}}},
      {"removeFriend", {{"friendUser", 9999}}},
      {"addUserBlock", {{"blockedUser", demo.userid}}},
      {"removeUserBlock", {{"blockedUser", 9999}}},
  };
  for (const auto& [subaction, fields] : refused) {
    json reply = request(demo, subaction, fields);
    expectRefused(reply, std::string(subaction) + " " + fields.dump());
    EXPECT_EQ(reply["datatype"], subaction);
  }
}

}  // namespace
}  // namespace qv::service::testing
