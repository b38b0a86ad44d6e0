// The launch-time inbox copy and the unread count over the memory store and the user's file.
#include "app/frame/local_store.h"
#include "app/frame/memory_to_file.h"
#include "app/frame/write_database.h"
#include "store_fixture.h"

namespace qv::app::testing {
namespace {

using UnreadTest = StoreTest;

// Unread messages of three conversations: 1 unread (counts), 2 read in the inbox (marked read
// instead), 3 without an inbox row (never counts); a read message of 1 does not count.
constexpr const char* kConversations =
    "INSERT INTO privateMessagesInbox (serverid, userid, readStatus) VALUES (12, 1, 0), (13, 2, 1);"
    "INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (10, 1, 0), (11, 1, 1), (12, 1, 0),"
    " (13, 2, 0), (14, 3, 0);";

TEST_F(UnreadTest, TheFileCountFollowsTheInboxRowOfEachConversation) {
  ASSERT_TRUE(frame.store.globalFileDB->exec(kConversations));
  frame.store.fileUnreadCount = 9;  // left from an earlier user's launch
  ASSERT_TRUE(countFileUnread(frame));
  EXPECT_EQ(frame.store.fileUnreadCount, 2);
  EXPECT_EQ(file("SELECT serverid, readStatus FROM privateMessages ORDER BY serverid"),
            json::parse(R"([{"serverid":10,"readStatus":0},{"serverid":11,"readStatus":1},
                            {"serverid":12,"readStatus":0},{"serverid":13,"readStatus":1},
                            {"serverid":14,"readStatus":0}])"));
}

TEST_F(UnreadTest, TheUnreadCountAddsBothDatabasesAndReadsTheFileOnlyWhileItHoldsUnread) {
  ASSERT_TRUE(frame.store.globalFileDB->exec(kConversations));
  ASSERT_TRUE(frame.store.globalDB->exec(
      "INSERT INTO privateMessagesInbox (serverid, userid, readStatus) VALUES (31, 5, 0), (32, 6, 1);"
      "INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (30, 5, 0), (31, 5, 0), (32, 6, "
      "0);"));
  ASSERT_TRUE(countFileUnread(frame));

  EXPECT_EQ(getUnreadCount(frame), 2 + 2);
  EXPECT_EQ(memory("SELECT readStatus FROM privateMessages WHERE userid = 6")[0]["readStatus"], 1);

  // The conversation of user 1 is read in the file (as opening it does); the file count drops to 0
  // and the file is not read again, even when it gets unread rows later.
  ASSERT_TRUE(
      frame.store.globalFileDB->exec("UPDATE privateMessages SET readStatus = 1 WHERE userid = 1;"
                                     "UPDATE privateMessagesInbox SET readStatus = 1 WHERE userid = 1"));
  EXPECT_EQ(getUnreadCount(frame), 2);
  EXPECT_EQ(frame.store.fileUnreadCount, 0);
  ASSERT_TRUE(
      frame.store.globalFileDB->exec("UPDATE privateMessagesInbox SET readStatus = 0 WHERE userid = 1;"
                                     "UPDATE privateMessages SET readStatus = 0 WHERE userid = 1"));
  EXPECT_EQ(getUnreadCount(frame), 2);
}

TEST_F(UnreadTest, MessagesCopiedToTheFileAtASuspendAreCountedOnce) {
  ASSERT_TRUE(frame.store.globalFileDB->exec(
      "INSERT INTO privateMessagesInbox (serverid, userid, readStatus) VALUES (10, 1, 0);"
      "INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (10, 1, 0);"));
  ASSERT_TRUE(loadInboxFromFile(frame));
  ASSERT_TRUE(countFileUnread(frame));
  ASSERT_EQ(frame.store.fileUnreadCount, 1);
  // Two polled messages of another user, then the suspend copies them into the file.
  writeDatabase(frame, json::array({entry("privateMessages", {message(50, 4), message(51, 4)})}), 1);
  ASSERT_TRUE(dumpMemoryToFile(frame));
  ASSERT_EQ(count(*frame.store.globalFileDB, "privateMessages"), 3);

  EXPECT_EQ(getUnreadCount(frame), 1 + 2);
  EXPECT_EQ(frame.store.fileUnreadCount, 1);
}

TEST_F(UnreadTest, TheLaunchCopiesTheNewestInboxRowsAndSetsTheCursorFromTheFile) {
  std::string sql = "INSERT INTO privateMessagesInbox (serverid, userid, message, readStatus) VALUES ";
  for (int i = 1; i <= 105; ++i)
    sql += (i > 1 ? ", (" : "(") + std::to_string(i) + ", " + std::to_string(1000 + i) + ", 'm&lt;', 0)";
  ASSERT_TRUE(frame.store.globalFileDB->exec(
      sql +
      ";"
      "INSERT INTO privateMessages (serverid, userid) VALUES (0, 1), (30, 1), (20, 1)"));
  ASSERT_TRUE(frame.store.globalDB->exec(
      "INSERT INTO privateMessagesInbox (serverid, userid, message) VALUES (1, 1105, "
      "'old'), (1, 1001, 'mine')"));

  ASSERT_TRUE(loadInboxFromFile(frame));
  EXPECT_EQ(count(*frame.store.globalDB, "privateMessagesInbox"), 101);  // 100 copied, one of them replacing
  EXPECT_EQ(
      memory("SELECT MIN(serverid) lo, MAX(serverid) hi FROM privateMessagesInbox WHERE userid <> 1001"),
      json::parse(R"([{"lo":6,"hi":105}])"));
  EXPECT_EQ(memory("SELECT message, typeof(readStatus) t FROM privateMessagesInbox WHERE userid = 1105"),
            json::parse(R"([{"message":"m<","t":"integer"}])"));
  EXPECT_EQ(memory("SELECT message FROM privateMessagesInbox WHERE userid = 1001")[0]["message"], "mine");
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 30);
}

TEST_F(UnreadTest, AnEmptyFileLeavesTheCursorAtZero) {
  ASSERT_TRUE(frame.store.globalFileDB->exec("INSERT INTO privateMessages (serverid, userid) VALUES (0, 1)"));
  ASSERT_TRUE(loadInboxFromFile(frame));
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 0);
  EXPECT_EQ(count(*frame.store.globalDB, "privateMessagesInbox"), 0);
}

}  // namespace
}  // namespace qv::app::testing
