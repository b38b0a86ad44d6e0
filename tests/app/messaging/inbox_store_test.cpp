// What the inbox reads from the store: the joined rows in their order and limit, the preview texts
// and their cut, the watermark's reads, the unread counts and the two changes.
#include "app/messaging/inbox_store.h"

#include <gtest/gtest.h>

#include "app/frame/local_store.h"
#include "inbox_fixture.h"

namespace qv::app::testing {
namespace {

struct InboxStoreTest : ::testing::Test, InboxFixture {};

TEST_F(InboxStoreTest, RowsAreJoinedWithTheirPartnersNewestFirstAndAtMostAHundred) {
  for (int i = 1; i <= 105; ++i) {
    user(i, "user" + std::to_string(i), i % 2, 1, "img" + std::to_string(i));
    conversation(1000 + i, i, "text " + std::to_string(i), i % 2);
  }
  conversation(5000, 999, "no user record");  // newest, but its partner is unknown
  std::vector<InboxRow> rows = readInboxRows(frame);
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows.front().serverid, 1105);
  EXPECT_EQ(rows.back().serverid, 1006);
  const InboxRow& r = rows.front();
  EXPECT_EQ(r.userid, 105);
  EXPECT_EQ(r.username, "user105");
  EXPECT_EQ(r.profileimageid, "img105");
  EXPECT_EQ(r.onlineStatus, 1);
  EXPECT_EQ(r.isIdle, 1);
  EXPECT_EQ(r.message, "text 105");
  EXPECT_EQ(r.timestamp, now - 30);
  EXPECT_EQ(r.readStatus, 1);
  // The whole table counts for the watermark, the unlisted conversation too.
  EXPECT_EQ(newestInboxServerid(frame), 5000);
  EXPECT_TRUE(hasInboxRowAbove(frame, 4999));
  EXPECT_FALSE(hasInboxRowAbove(frame, 5000));
}

TEST_F(InboxStoreTest, AnEmptyInboxHasNoRowsAndWatermarkZero) {
  EXPECT_TRUE(readInboxRows(frame).empty());
  EXPECT_EQ(newestInboxServerid(frame), 0);
}

TEST_F(InboxStoreTest, PreviewTextsByTypeAndTheCutAfterSixtyFiveBytes) {
  struct Case {
    int64_t type;
    std::string message, shown;
  } cases[] = {
      {0, "hello", "hello"},
      {1, "ab12", "Picture Message"},
      {2, "x", "Friend Request"},
      {3, "id|4", "Audio Message"},
      {4, "id|9", "Video Message"},
      {7, "other type", "other type"},
      {0, std::string(64, 'a'), std::string(64, 'a')},
      {0, std::string(65, 'b'), std::string(65, 'b') + "..."},
      {0, std::string(200, 'c'), std::string(65, 'c') + "..."},
      // 64 ASCII bytes then a two-byte letter: the cut would split it, so it moves back before it.
      {0, std::string(64, 'd') + "\xC3\xA9xyz", std::string(64, 'd') + "..."},
      // The cut counts bytes: 33 two-byte letters are 66 bytes, 32 of them stay.
      {0,
       [] {
         std::string s;
         for (int i = 0; i < 33; ++i) s += "\xC3\xA9";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 32; ++i) s += "\xC3\xA9";
         return s + "...";
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(inboxPreviewShown(inboxPreviewText(c.type, c.message)), c.shown);
  }
}

TEST_F(InboxStoreTest, UnreadCountsTheFileOnlyWhileItHasUnreadMessagesAndEachMessageOnce) {
  for (LocalDatabase* db : {&*frame.store.globalDB, &*frame.store.globalFileDB})
    for (int64_t u : {5, 6})
      exec(*db, "INSERT INTO privateMessagesInbox (serverid, userid, readStatus) VALUES (" +
                    std::to_string(900 + u) + ", " + std::to_string(u) + ", 0);");
  unreadMessages(*frame.store.globalDB, 5, 2);
  unreadMessages(*frame.store.globalFileDB, 5, 3, 700);
  unreadMessages(*frame.store.globalDB, 6, 4, 800);
  // A message of this run already copied to the file: memory counts it, the file does not.
  unreadMessages(*frame.store.globalFileDB, 5, 1, 500);
  frame.store.fileUnreadCount = 0;
  EXPECT_EQ(inboxUnreadCount(frame, 5), 2);
  frame.store.fileUnreadCount = 3;
  EXPECT_EQ(inboxUnreadCount(frame, 5), 5);
  EXPECT_EQ(inboxUnreadCount(frame, 9), 0);
  // The row's count and the header badge's agree.
  EXPECT_EQ(inboxUnreadCount(frame, 5) + inboxUnreadCount(frame, 6), getUnreadCount(frame));
}

TEST_F(InboxStoreTest, DeletingAConversationAndMarkingAllRead) {
  for (int64_t u : {5, 6}) {
    user(u, "u");
    conversation(100 + u, u, "m", 0);
    unreadMessages(*frame.store.globalDB, u, 2, 10 * u);
  }
  deleteConversation(frame, *frame.store.globalDB, 5);
  EXPECT_EQ(count(*frame.store.globalDB, "SELECT COUNT(*) AS n FROM privateMessages WHERE userid = 5"), 0);
  EXPECT_EQ(count(*frame.store.globalDB, "SELECT COUNT(*) AS n FROM privateMessagesInbox WHERE userid = 5"),
            0);
  EXPECT_EQ(count(*frame.store.globalDB, "SELECT COUNT(*) AS n FROM privateMessages WHERE userid = 6"), 2);

  markAllConversationsRead(frame, *frame.store.globalDB);
  EXPECT_EQ(count(*frame.store.globalDB, "SELECT COUNT(*) AS n FROM privateMessages WHERE readStatus = 0"),
            0);
  EXPECT_EQ(
      count(*frame.store.globalDB, "SELECT COUNT(*) AS n FROM privateMessagesInbox WHERE readStatus = 0"), 0);
  ASSERT_TRUE(readPartnerStatus(frame, 6));
  EXPECT_FALSE(readPartnerStatus(frame, 99));
}

}  // namespace
}  // namespace qv::app::testing
