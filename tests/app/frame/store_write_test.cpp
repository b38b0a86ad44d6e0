// The writer of service lists into the memory store: the per-table rules, the private message
// read states and flags, the text heights, the value types and the failure rules.
#include "app/frame/message_text_height.h"
#include "app/frame/write_database.h"
#include "store_fixture.h"

namespace qv::app::testing {
namespace {

using WriteDatabaseTest = StoreTest;

TEST_F(WriteDatabaseTest, FirstMessagesOfAnEmptyStoreAreStoredReadAndAnnounceNothing) {
  ASSERT_EQ(frame.poll.lastPrivateMessageID, 0);
  writeDatabase(frame, json::array({entry("privateMessages", {message(5, 30), message(6, 31, "yo", 1)})}));

  EXPECT_EQ(memory("SELECT serverid, readStatus FROM privateMessages ORDER BY id"),
            json::parse(R"([{"serverid":5,"readStatus":1},{"serverid":6,"readStatus":1}])"));
  EXPECT_EQ(memory("SELECT userid, readStatus FROM privateMessagesInbox ORDER BY userid"),
            json::parse(R"([{"userid":30,"readStatus":1},{"userid":31,"readStatus":1}])"));
  EXPECT_EQ(frame.poll.globalNewPrivateMessage, 0);
  EXPECT_EQ(frame.poll.globalPrivateMessageUpdate, 0);
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 6);

  // A later list of the same write follows the cursor the first one moved: it is news.
  ASSERT_TRUE(frame.store.globalDB->exec("DELETE FROM privateMessages"));
  frame.poll.lastPrivateMessageID = 0;
  writeDatabase(frame, json::array({entry("privateMessages", {message(7, 30)}),
                                    entry("privateMessages", {message(8, 30)})}));
  EXPECT_EQ(memory("SELECT serverid, readStatus FROM privateMessages ORDER BY id"),
            json::parse(R"([{"serverid":7,"readStatus":1},{"serverid":8,"readStatus":0}])"));
  EXPECT_EQ(frame.poll.globalNewPrivateMessage, 1);
  EXPECT_EQ(frame.poll.globalPrivateMessageUpdate, 1);
}

TEST_F(WriteDatabaseTest, ReadStatusAndFlagsFollowTheSender) {
  struct Case {
    const char* name;
    int userIsSender, readStatus;
    int storedRead, newMessage;
  };
  const Case cases[] = {
      {"other user's unread message", 0, 0, 0, 1},
      {"other user's message already read", 0, 1, 1, 1},
      {"own message", 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.poll.lastPrivateMessageID = 100;
    frame.poll.globalNewPrivateMessage = frame.poll.globalPrivateMessageUpdate = 0;
    writeDatabase(
        frame, json::array({entry("privateMessages", {message(101, 40, "x", c.userIsSender, c.readStatus)})}),
        1);
    EXPECT_EQ(memory("SELECT readStatus FROM privateMessages WHERE serverid = 101")[0]["readStatus"],
              c.storedRead);
    EXPECT_EQ(memory("SELECT readStatus FROM privateMessagesInbox WHERE userid = 40")[0]["readStatus"],
              c.storedRead);
    EXPECT_EQ(frame.poll.globalNewPrivateMessage, c.newMessage);
    EXPECT_EQ(frame.poll.globalPrivateMessageUpdate, 1);
    EXPECT_EQ(frame.poll.lastPrivateMessageID, 101);
    ASSERT_TRUE(frame.store.globalDB->exec("DELETE FROM privateMessages"));
  }
}

TEST_F(WriteDatabaseTest, TheInboxKeepsTheLastRecordOfEachConversationAndTheCursorTheLastRecord) {
  frame.poll.lastPrivateMessageID = 1;
  writeDatabase(frame,
                json::array({entry("privateMessages", {message(20, 8, "first"), message(22, 9, "other"),
                                                       message(21, 8, "second", 1)})}));
  EXPECT_EQ(
      memory("SELECT serverid, userid, userIsSender, message FROM privateMessagesInbox ORDER BY userid"),
      json::parse(R"([{"serverid":21,"userid":8,"userIsSender":1,"message":"second"},
                            {"serverid":22,"userid":9,"userIsSender":0,"message":"other"}])"));
  EXPECT_EQ(count(*frame.store.globalDB, "privateMessages"), 3);
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 21);  // the last record, not the highest id
}

TEST_F(WriteDatabaseTest, OnlyPolledTextMessagesGetTheirMeasuredHeight) {
  const std::string longText(400, 'w');
  const int64_t measured = privateMessageTextHeight(frame, longText);
  ASSERT_GT(measured, privateMessageTextHeight(frame, "w"));  // several lines
  struct Case {
    const char* name;
    json type;
    int fromPoll;
    int64_t height;
  };
  const Case cases[] = {
      {"polled text", "0", 1, measured},
      {"polled text sent as a number", 0, 1, measured},
      {"text from the launch reply", "0", 0, 0},
      {"a poll flag other than 1", "0", 2, 0},
      {"polled picture", "1", 1, 0},
  };
  frame.poll.lastPrivateMessageID = 1;
  int64_t id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    writeDatabase(frame, json::array({entry("privateMessages", {message(id, 5, longText, 0, 0, c.type)})}),
                  c.fromPoll);
    EXPECT_EQ(memory("SELECT textHeight FROM privateMessages WHERE serverid = " + std::to_string(id)),
              json::array({{{"textHeight", c.height}}}));
  }
}

TEST_F(WriteDatabaseTest, NumbersAreStoredAsIntegersAndTextsAsTexts) {
  frame.poll.lastPrivateMessageID = 1;
  json m = message(9, 3, 12345, 0, 0, "4");
  m["serverid"] = "9";
  m["recordingDuration"] = "17";
  m["timestamp"] = 1500.0;
  writeDatabase(frame, json::array({entry("privateMessages", {m})}));
  EXPECT_EQ(
      memory("SELECT typeof(serverid) s, typeof(userid) u, typeof(message) m, typeof(messagetype) t, "
             "messagetype, typeof(timestamp) ts, typeof(recordingDuration) d, message FROM privateMessages"),
      json::parse(R"([{"s":"integer","u":"integer","m":"text","t":"integer","messagetype":4,
                             "ts":"integer","d":"integer","message":"12345"}])"));
}

TEST_F(WriteDatabaseTest, MarkedTextsAreUnescapedAndOthersStoredAsReceived) {
  frame.poll.lastPrivateMessageID = 1;
  json user = {{"userid", 3},
               {"username", "a&lt;b"},
               {"age", "30"},
               {"sex", 2},
               {"location", "x&gt;y"},
               {"joinDate", "2012-01-01"},
               {"profileMessage", "&lt;b&gt;hi&amp;"},
               {"onlinestatus", 1},
               {"isIdle", 0},
               {"lastonline", 5},
               {"lastActivity", 6},
               {"currentroom", "&lt;room&gt;"},
               {"profileimageid", "&lt;0"},
               {"friendStatus", 0},
               {"ignoreStatus", 0},
               {"uploadCount", 2}};
  json list = json::array(
      {entry("userData", {user}), entry("privateMessages", {message(2, 3, "&lt;b&gt; it's")}),
       entry("chatroomMessages", {{{"serverid", 1},
                                   {"userid", 3},
                                   {"message", "&lt;i&gt;"},
                                   {"messagetype", "0"},
                                   {"timestamp", 9}}}),
       entry("openChatrooms",
             {{{"serverid", 4}, {"chatroom", "&lt;r&gt;"}, {"owner", "o&gt;"}, {"usercount", 3}}}),
       entry("userUploads", {{{"serverid", 8},
                              {"accessid", "a&lt;"},
                              {"privacyType", 1},
                              {"uploadType", 1},
                              {"recordingDuration", 0}}})});
  writeDatabase(frame, list);

  EXPECT_EQ(memory("SELECT username, location, joinDate, profileMessage, currentroom, profileimageid, age "
                   "FROM userData"),
            json::parse(R"([{"username":"a&lt;b","location":"x&gt;y","joinDate":"2012-01-01",
                             "profileMessage":"<b>hi&amp;","currentroom":"<room>","profileimageid":"<0",
                             "age":30}])"));
  EXPECT_EQ(memory("SELECT message FROM privateMessages")[0]["message"], "<b> it's");
  EXPECT_EQ(memory("SELECT message FROM privateMessagesInbox")[0]["message"], "<b> it's");
  EXPECT_EQ(memory("SELECT message FROM chatroomMessages")[0]["message"], "<i>");
  EXPECT_EQ(memory("SELECT chatroom, owner FROM openChatrooms"),
            json::parse(R"([{"chatroom":"<r>","owner":"o>"}])"));
  EXPECT_EQ(memory("SELECT accessid FROM userUploads")[0]["accessid"], "a&lt;");
}

TEST_F(WriteDatabaseTest, OnlyOtherUsersPolledRoomMessagesAnnounceThemselves) {
  struct Case {
    const char* name;
    json self, sender;
    int fromPoll, flag;
  };
  const Case cases[] = {
      {"poll, another user", 7, 8, 1, 1},
      {"poll, own message", 7, 7, 1, 0},
      {"poll, own message, saved id as text", "7", 7, 1, 0},
      {"join or send reply, another user", 7, 8, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.session.globalUser.userid = c.self;
    frame.poll.globalMainSceneLoadNewDataEnable = 0;
    json m = {
        {"serverid", 1}, {"userid", c.sender}, {"message", "m"}, {"messagetype", "0"}, {"timestamp", 2}};
    writeDatabase(frame, json::array({entry("chatroomMessages", {m})}), c.fromPoll);
    EXPECT_EQ(frame.poll.globalMainSceneLoadNewDataEnable, c.flag);
  }
  EXPECT_EQ(count(*frame.store.globalDB, "chatroomMessages"), 4);  // appended, never replaced
}

TEST_F(WriteDatabaseTest, EachTableFollowsItsOwnRule) {
  auto room = [](int id) {
    return json{{"serverid", id}, {"chatroom", "r"}, {"owner", "o"}, {"usercount", 1}};
  };
  auto upload = [](int id) {
    return json{
        {"serverid", id}, {"accessid", "a"}, {"privacyType", 0}, {"uploadType", 1}, {"recordingDuration", 0}};
  };
  auto user = [](int id, const char* name) {
    return json{{"userid", id},
                {"username", name},
                {"age", 20},
                {"sex", 1},
                {"location", ""},
                {"joinDate", ""},
                {"profileMessage", ""},
                {"onlinestatus", 0},
                {"isIdle", 0},
                {"lastonline", 0},
                {"lastActivity", 0},
                {"currentroom", ""},
                {"profileimageid", "0"},
                {"friendStatus", 0},
                {"ignoreStatus", 0},
                {"uploadCount", 0}};
  };
  writeDatabase(frame,
                json::array({entry("openChatrooms", {room(1), room(2)}), entry("userUploads", {upload(1)}),
                             entry("chatroomUserList", {1, 2, 3}), entry("friendsList", {{{"userid", 5}}}),
                             entry("userData", {user(1, "ann"), user(2, "bo")})}));
  writeDatabase(frame, json::array({entry("openChatrooms", {room(3)}), entry("userUploads", {upload(2)}),
                                    entry("chatroomUserList", {"4"}), entry("friendsList", {{{"userid", 6}}}),
                                    entry("userData", {user(1, "anna")})}));

  EXPECT_EQ(memory("SELECT serverid FROM openChatrooms"), json::parse(R"([{"serverid":3}])"));
  EXPECT_EQ(memory("SELECT serverid FROM userUploads"), json::parse(R"([{"serverid":2}])"));
  EXPECT_EQ(memory("SELECT userid FROM chatroomUserList"), json::parse(R"([{"userid":4}])"));
  EXPECT_EQ(memory("SELECT userid FROM friendsList ORDER BY id"),
            json::parse(R"([{"userid":5},{"userid":6}])"));
  EXPECT_EQ(memory("SELECT userid, username FROM userData ORDER BY userid"),
            json::parse(R"([{"userid":1,"username":"anna"},{"userid":2,"username":"bo"}])"));
}

TEST_F(WriteDatabaseTest, EntriesOfOtherTablesOrWithoutAListAreIgnored) {
  ASSERT_TRUE(frame.store.globalDB->exec("CREATE TABLE searchResults (userid)"));
  writeDatabase(
      frame, json::array({entry("openChatrooms",
                                {{{"serverid", 1}, {"chatroom", "r"}, {"owner", "o"}, {"usercount", 1}}})}));
  writeDatabase(frame,
                json::array({entry("searchResults", {{{"userid", 1}}}),
                             entry("openChatrooms", {{"serverid", 2}}), entry("openChatrooms", nullptr),
                             json{{"databaseName", "friendsList"}}, "junk", entry("privateMessages", "x")}));
  EXPECT_EQ(count(*frame.store.globalDB, "searchResults"), 0);
  EXPECT_EQ(memory("SELECT serverid FROM openChatrooms"), json::parse(R"([{"serverid":1}])"));
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 0);
}

TEST_F(WriteDatabaseTest, RecordsThatCannotBeStoredAreSkippedAndTheRestWritten) {
  frame.poll.lastPrivateMessageID = 1;
  json missingNumber = message(11, 3);
  missingNumber.erase("timestamp");
  json brokenType = message(12, 3, "x", 0, 0, "text");
  json brokenUser = message(13, 3.5);
  json missingText = message(14, 3, nullptr);
  json room = {{"serverid", 1}, {"chatroom", "r"}, {"owner", "o"}, {"usercount", 1}};
  writeDatabase(
      frame,
      json::array(
          {entry("privateMessages", {message(10, 3), missingNumber, brokenType, brokenUser, missingText,
                                     "not a record", message(15, 4)}),
           entry("openChatrooms",
                 {room, room, {{"serverid", 2}, {"chatroom", "s"}, {"owner", "o"}, {"usercount", "many"}}}),
           entry("chatroomUserList", {1, "two", json::object(), 3})}));
  EXPECT_EQ(memory("SELECT serverid FROM privateMessages ORDER BY id"),
            json::parse(R"([{"serverid":10},{"serverid":15}])"));
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 15);
  EXPECT_EQ(count(*frame.store.globalDB, "openChatrooms"),
            1);  // the duplicate and the broken count are skipped
  EXPECT_EQ(memory("SELECT userid FROM chatroomUserList ORDER BY id"),
            json::parse(R"([{"userid":1},{"userid":3}])"));
}

TEST_F(WriteDatabaseTest, AWriteThatFailsAsAWholeLeavesStoreCursorAndFlagsAsTheyWere) {
  frame.poll.lastPrivateMessageID = 1;
  ASSERT_TRUE(frame.store.globalDB->exec("DROP TABLE friendsList"));
  writeDatabase(
      frame, json::array({entry("privateMessages", {message(10, 3)}), entry("openChatrooms", json::array()),
                          entry("friendsList", {{{"userid", 5}}})}));
  EXPECT_EQ(count(*frame.store.globalDB, "privateMessages"), 0);
  EXPECT_EQ(count(*frame.store.globalDB, "privateMessagesInbox"), 0);
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 1);
  EXPECT_EQ(frame.poll.globalNewPrivateMessage, 0);
  EXPECT_EQ(frame.poll.globalPrivateMessageUpdate, 0);

  // The store stays usable: the next write goes through.
  writeDatabase(frame, json::array({entry("privateMessages", {message(11, 3)})}));
  EXPECT_EQ(count(*frame.store.globalDB, "privateMessages"), 1);
  EXPECT_EQ(frame.poll.globalNewPrivateMessage, 1);
}

}  // namespace
}  // namespace qv::app::testing
