// launchRequest in both phases and both modes, with the record shapes the client stores.
#include "service/seed.h"
#include "service_fixture.h"

namespace qv::service::testing {
namespace {

enum class Kind { Number, Text, Record, List };

// Number accepts integers and floating-point values alike, so a shape says nothing about which of
// the two arrives. There is no default label; the return after the switch covers a value outside
// the enumerators.
bool hasKind(const json& value, Kind kind) {
  switch (kind) {
    case Kind::Number:
      return value.is_number();
    case Kind::Text:
      return value.is_string();
    case Kind::Record:
      return value.is_object();
    case Kind::List:
      return value.is_array();
  }
  return false;
}

// The match is exact in both directions: a listed key must be present with its kind, and a field
// that is not listed fails too. ASSERT_ returns only from this function, so the calling test
// carries on after a failure here.
void expectShape(const json& record, std::initializer_list<std::pair<const char*, Kind>> keys) {
  ASSERT_TRUE(record.is_object());
  for (const auto& [key, kind] : keys) {
    // This must come before record[key]: on a const json object, operator[] with an absent key is
    // undefined behaviour rather than an insertion.
    ASSERT_TRUE(record.contains(key)) << key << " missing in " << record.dump();
    EXPECT_TRUE(hasKind(record[key], kind)) << key << " has the wrong type in " << record.dump();
  }
  // The lists name distinct keys and each was found above, so an equal size leaves no room for an
  // extra field.
  EXPECT_EQ(record.size(), keys.size()) << record.dump();
}

class LaunchTest : public ServiceFixture {
 protected:
  // `extra` is taken by value, so the caller's fields stay as they were, and its launchMode and
  // launchType are overwritten. The phase goes out as a number, while the reply's launchType is
  // text: 1 comes back as "1". Only phase 1 carries userVersion, and 112 is high enough to pass
  // the version check that turns 111 away.
  json launch(const Session& session, const std::string& mode, int phase, json extra = json::object()) {
    extra["launchMode"] = mode;
    extra["launchType"] = phase;
    if (phase == 1) extra["userVersion"] = 112;
    return request(session, "launchRequest", extra);
  }
};

TEST_F(LaunchTest, ChatroomListModeGivesRoomsFirstAndMessagesSecond) {
  Session demo = signIn("demo");
  json first = launch(demo, "chatroomList", 1);
  ASSERT_EQ(first["status"], 1) << first.dump();
  EXPECT_EQ(first["launchMode"], "chatroomList");
  EXPECT_EQ(first["launchType"], "1");
  const json& data = first["data"];
  // Nothing in this test moves the service's clock, so the reply must still carry the start time.
  EXPECT_EQ(data["serverTimestamp"], kStartTime);
  EXPECT_EQ(data["profileimageid"], profileImageOf("demo"));
  expectShape(data["mmData"], {{"age", Kind::Text},
                               {"gender", Kind::Text},
                               {"zip", Kind::Text},
                               {"uip", Kind::Text},
                               {"apid", Kind::Text}});
  expectShape(data["adSettings"], {{"liveAds", Kind::Number},
                                   {"chatroomMessageLimit", Kind::Number},
                                   {"privateMessageLimit", Kind::Number},
                                   {"privateMessagesThreadValue", Kind::Number}});
  EXPECT_EQ(data["adSettings"]["liveAds"], 1);
  EXPECT_EQ(data["mmData"]["apid"], "quorvine-standin");
  EXPECT_FALSE(data.contains("privateMessages"));

  std::vector<std::string> rooms;
  for (const json& room : data["openChatrooms"]) {
    expectShape(room, {{"serverid", Kind::Number},
                       {"chatroom", Kind::Text},
                       {"owner", Kind::Text},
                       {"usercount", Kind::Number}});
    rooms.push_back(room["chatroom"]);
  }
  EXPECT_EQ(rooms, (std::vector<std::string>{"General Chat", "Anything Goes", "Night Owls"}));

  ASSERT_EQ(data["userUploads"].size(), 5u) << "demo's profile picture, one upload of each privacy, a video";
  expectShape(data["userUploads"][0], {{"serverid", Kind::Number},
                                       {"accessid", Kind::Text},
                                       {"privacyType", Kind::Number},
                                       {"uploadType", Kind::Number},
                                       {"recordingDuration", Kind::Number}});
  // Comparing the whole array pins three things at once: alice is the only friend, she is listed
  // once, and the entry holds nothing but her userid.
  EXPECT_EQ(data["friendsList"], json::parse(R"([{"userid": )" + std::to_string(userId("alice")) + "}]"));

  // userRecord gives a pointer that tests false when the user has no record, so it is asserted
  // before expectShape dereferences it.
  const json* alice = userRecord(data["userData"], userId("alice"));
  ASSERT_TRUE(alice) << "friends come with their user data";
  expectShape(*alice, {{"userid", Kind::Number},
                       {"username", Kind::Text},
                       {"age", Kind::Number},
                       {"sex", Kind::Number},
                       {"location", Kind::Text},
                       {"joinDate", Kind::Text},
                       {"profileMessage", Kind::Text},
                       {"onlinestatus", Kind::Number},
                       {"isIdle", Kind::Number},
                       {"lastonline", Kind::Number},
                       {"lastActivity", Kind::Number},
                       {"currentroom", Kind::Text},
                       {"profileimageid", Kind::Text},
                       {"friendStatus", Kind::Number},
                       {"ignoreStatus", Kind::Number},
                       {"uploadCount", Kind::Number}});
  EXPECT_EQ((*alice)["currentroom"], "General Chat");
  // 3 is the status of two users who are friends; an open request shows as 1 to the one who asked
  // and 2 to the one who was asked.
  EXPECT_EQ((*alice)["friendStatus"], 3);

  // Cursor 0 asks for the messages from the start. The inbox test asks after id 3 and gets 4, so 3
  // of the 7 expected here have ids up to 3.
  json second = launch(demo, "chatroomList", 2, {{"lastPrivateMessageID", 0}, {"inboxUserList", ""}});
  ASSERT_EQ(second["status"], 1) << second.dump();
  EXPECT_EQ(second["launchType"], "2");
  const json& messages = second["data"]["privateMessages"];
  ASSERT_EQ(messages.size(), 7u) << "all of demo's but eve's, whom demo ignores";
  for (const json& message : messages)
    expectShape(message, {{"serverid", Kind::Number},
                          {"userid", Kind::Number},
                          {"userIsSender", Kind::Number},
                          {"message", Kind::Text},
                          {"messagetype", Kind::Text},
                          {"timestamp", Kind::Number},
                          {"readStatus", Kind::Number},
                          {"recordingDuration", Kind::Number}});
  // For a message demo sent, userid still names the other party, here alice, and userIsSender
  // gives the direction. The fixed indexes below depend on the order of the seeded messages, so a
  // message seeded in between shifts them.
  EXPECT_EQ(messages[1]["userIsSender"], 1);
  EXPECT_EQ(messages[1]["userid"], userId("alice"));
  EXPECT_EQ(messages[3]["messagetype"], "3") << "alice's voice message";
  EXPECT_GT(messages[3]["recordingDuration"], 0);
  EXPECT_EQ(messages[4]["messagetype"], "4") << "alice's video message";
  EXPECT_EQ(messages[5]["messagetype"], "2") << "bob's friend request";
  EXPECT_EQ(messages[5]["message"], "Friend Request");
  EXPECT_TRUE(userRecord(second["data"]["userData"], userId("bob"))) << "partners come with their user data";
  EXPECT_FALSE(second["data"].contains("openChatrooms"));
}

TEST_F(LaunchTest, InboxModeCarriesTheMessagesSinceTheCursorInPhaseOne) {
  Session demo = signIn("demo");
  int64_t carol = userId("carol");
  // The cursor is exclusive: with 3, the first message returned has id 4. Carol is named in
  // inboxUserList, so her user record has to come along with the messages.
  json first = launch(demo, "messagingInbox", 1, {{"lastPrivateMessageID", 3}, {"inboxUserList", carol}});
  ASSERT_EQ(first["status"], 1) << first.dump();
  EXPECT_EQ(first["launchMode"], "messagingInbox");
  ASSERT_EQ(first["data"]["privateMessages"].size(), 4u) << "those after 3 but eve's, whom demo ignores";
  EXPECT_EQ(first["data"]["privateMessages"][0]["serverid"], 4);
  EXPECT_TRUE(userRecord(first["data"]["userData"], carol)) << "inbox partners from the list";

  // The phases swap their contents against chatroomList mode: messages came in phase 1, so phase 2
  // brings the rooms and must not repeat the messages.
  json second = launch(demo, "messagingInbox", 2);
  EXPECT_FALSE(second["data"].contains("privateMessages"));
  EXPECT_EQ(second["data"]["openChatrooms"].size(), 3u);
}

TEST_F(LaunchTest, AnOlderClientIsToldToUpdate) {
  Session demo = signIn("demo");
  // The request is built directly because launch() would overwrite userVersion with 112 in phase
  // 1.
  json reply = request(demo, "launchRequest",
                       {{"launchMode", "chatroomList"}, {"launchType", 1}, {"userVersion", 111}});
  EXPECT_EQ(reply["status"], 0);
  EXPECT_EQ(reply["failureCode"], 1);
  EXPECT_TRUE(reply["failureReason"].is_string());
}

TEST_F(LaunchTest, ALargerSeedGivesDemoALargeAccountThatLaunches) {
  {
    // The braces end the transaction's scope once it is committed, before the queries and requests
    // below rely on the new rows. The scaled data is added to the ordinary seed: its 3 rooms plus
    // 2 more make the 5 expected below.
    Transaction transaction(*db_);
    seedScaled(*db_, now_, 2);
    transaction.commit();
  }
  EXPECT_EQ(db_->scalar(0, "SELECT COUNT(*) FROM users WHERE username LIKE 'user%'"), 200);
  EXPECT_EQ(db_->scalar(0, "SELECT COUNT(*) FROM rooms"), 5);
  EXPECT_GE(db_->scalar(0, "SELECT COUNT(*) FROM room_messages"), 2000);
  EXPECT_EQ(login("user000123", kScaledUserPassword)["status"], 1) << "a generated account signs in";

  Session demo = signIn("demo");
  json phase = launch(demo, "messagingInbox", 1, {{"lastPrivateMessageID", 0}, {"inboxUserList", ""}});
  ASSERT_EQ(phase["status"], 1);
  // A partner's userid recurs with each message of the conversation, so a set is needed to count
  // people instead of messages. The bound is a minimum because ordinary seeded partners come on
  // top of the 40.
  std::set<int64_t> partners;
  for (const json& m : phase["data"]["privateMessages"]) partners.insert(m["userid"].get<int64_t>());
  EXPECT_GE(partners.size(), 40u) << "demo talks with 40 generated users besides the seeded ones";
  EXPECT_EQ(launch(demo, "chatroomList", 2)["data"]["openChatrooms"].size(), 5u);
}

}  // namespace
}  // namespace qv::service::testing
