// The conversation's full load: the parameter record, the rows' heights by type, the spacer and
// the empty text, the newest 50, the history copy from the user's file (once per memory
// database, never twice the same message), the read marks and the same partner kept.
#include <gtest/gtest.h>

#include <string>

#include "app/frame/local_schema.h"
#include "app/frame/message_text_height.h"
#include "app/messaging/inbox_row_render.h"
#include "app/messaging/inbox_scene.h"
#include "thread_fixture.h"

namespace qv::app::testing {
namespace {

// Fills the memory database with poll and the user's file database with file, opens the
// conversation, and compares the list's rows, the stored read marks and the requests sent with
// what the load should leave. Rows are stored before open where the load itself is tested, and
// after it where a later refresh or echo has to change the list. Going to another partner and back
// forces a full load, while returning to the same partner keeps the list, so the order of leave
// and open calls decides which path runs. The first case needs no screen and checks that a
// parameter record survives reading and writing.
TEST(ConversationParamsTest, TheRecordKeepsItsFieldsAsTheyCame) {
  for (const json& p : {json{{"openedUserID", 8},
                             {"openedUsername", "alice"},
                             {"onlineStatus", 1},
                             {"isIdle", 0},
                             {"profileimageid", "a1"}},
                        json{{"openedUserID", "8"}, {"openedUsername", "alice"}}, json::object()})
    EXPECT_EQ(ConversationParams::read(p).write(), p);
}

// The last three rows carry types 5, 6 and 42 with texts such as spacer.png, yet all of them must
// come out as plain Message rows of height 50. A type read from the database therefore never turns
// into a spacer or another local row kind.
TEST_F(ThreadTest, EachRowTypeGetsItsHeightAndStoredLocalCodesAreOrdinaryRows) {
  const std::string twoLines(200, 'w');
  poll(json::array({privateMessage(10, kAlice, "hello"), privateMessage(11, kAlice, twoLines),
                    privateMessage(12, kAlice, "p1", 1), privateMessage(13, kAlice, "Friend Request", 2),
                    privateMessage(14, kAlice, "c1", 3, 0, 12), privateMessage(15, kAlice, "v1", 4, 0, 4),
                    privateMessage(16, kAlice, "spacer.png", 5), privateMessage(17, kAlice, "9999", 6),
                    privateMessage(18, kAlice, "?", 42)}));
  open();
  const int64_t wrapped = privateMessageTextHeight(f, twoLines);
  // Guards the case of row 11: if 200 letters fitted on one line, its height and multi-line flag
  // would prove nothing about wrapping.
  ASSERT_GT(wrapped, f.look.singleCharacterHeight);
  // Row 11 has no fixed height: it is the measured text plus 25, so a measured height of 60 would
  // give a row of 85.
  struct Case {
    int64_t serverid;
    float height;
    int multiLine;
  } cases[] = {{10, 50, 0},  {11, static_cast<float>(wrapped) + 25, 1},
               {12, 140, 0}, {13, 85, 0},
               {14, 60, 0},  {15, 140, 0},
               {16, 50, 0},  {17, 50, 0},
               {18, 50, 0}};
  const auto& rows = scene().threadRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serverid);
    // Rows are found by serverid and not by position, so other kinds of rows in the list cannot
    // shift the expected values.
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const ThreadRow& r) { return r.serverid == c.serverid; });
    ASSERT_NE(it, rows.end());
    EXPECT_EQ(it->kind, ThreadRowKind::Message);
    EXPECT_EQ(it->rowHeight, c.height);
    EXPECT_EQ(it->multiLineText, c.multiLine);
    // The table keeps its own idea of each row's height, and it has to agree with the record or
    // rows would be drawn over each other.
    EXPECT_EQ(scene().threadList().rowHeight(static_cast<int>(it - rows.begin())), c.height);
  }
  // The unknown type 42 still counts as the newest message shown.
  EXPECT_EQ(scene().newestShownServerid(), 18);
}

TEST_F(ThreadTest, AnEmptyConversationShowsTheSpacerAndTheTextUntilAMessageComes) {
  open();
  ASSERT_EQ(scene().threadRows().size(), 1u);
  const ThreadRow& spacer = scene().threadRows()[0];
  EXPECT_EQ(spacer.kind, ThreadRowKind::Spacer);
  EXPECT_EQ(spacer.rowHeight, scene().threadListHeight());
  EXPECT_EQ(spacer.userid, kAlice);
  EXPECT_EQ(spacer.username, "alice");
  EXPECT_TRUE(scene().emptyText().isVisible());
  EXPECT_EQ(scene().emptyText().text(), "No messages with this user");

  scene().sendThreadMessage("first!", 0);
  EXPECT_FALSE(scene().emptyText().isVisible());
  EXPECT_EQ(shown(), std::vector<std::string>{"first!"});
  // The same with a received one, in a conversation opened empty.
  open(kBob, "bob");
  EXPECT_TRUE(scene().emptyText().isVisible());
  poll(json::array({privateMessage(20, kBob, "hi")}));
  f.screenSlots.globalMessageThreadLoadNewData();
  EXPECT_FALSE(scene().emptyText().isVisible());
  EXPECT_EQ(shown(), std::vector<std::string>{"hi"});
}

TEST_F(ThreadTest, TheNewest50OfThePartnerShowOldestFirstAndOnlyWithTheirUser) {
  json list = json::array();
  for (int i = 1; i <= 60; ++i)
    list.push_back(privateMessage(100 + i, kAlice, "m" + std::to_string(i), 0, i % 2));
  list.push_back(privateMessage(200, kBob, "not alice's"));
  list.push_back(privateMessage(201, 55, "nobody's"));  // no userData row
  poll(list);
  open();
  std::vector<std::string> want;
  for (int i = 11; i <= 60; ++i) want.push_back("m" + std::to_string(i));
  EXPECT_EQ(shown(), want);
  EXPECT_NE(scene().threadRows()[0].kind, ThreadRowKind::Spacer) << "50 rows of 50 fill the list";
  EXPECT_FALSE(scene().emptyText().isVisible());
  EXPECT_EQ(scene().threadRows()[1].userIsSender, 0);
  EXPECT_EQ(scene().threadRows()[0].userIsSender, 1);
  // The list's end is in view at once.
  EXPECT_EQ(scene().threadList().contentOffset(),
            scene().threadList().viewHeight() - scene().threadList().contentHeight());

  // Each opening draws the rows of the list's end once, and none of its start.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    const int64_t before = scene().threadList().rowsDrawn();
    scene().loadThread();
    const auto drawn = scene().threadList().drawnRows();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.rbegin()->first, 49);
    EXPECT_EQ(scene().threadList().rowsDrawn() - before, static_cast<int64_t>(drawn.size()));
  }
}

TEST_F(ThreadTest, TheHistoryIsCopiedOncePerMemoryDatabaseAndNoMessageShowsTwice) {
  // An earlier run's messages in the file; 3 and 4 were dumped there from memory at a suspend.
  file({privateMessage(1, kAlice, "old one"), privateMessage(2, kAlice, "old two"),
        privateMessage(3, kAlice, "this run"), privateMessage(4, kAlice, "this run too"),
        privateMessage(5, kBob, "bob's")});
  poll(json::array({privateMessage(3, kAlice, "this run"), privateMessage(4, kAlice, "this run too")}));
  open();
  EXPECT_EQ(shown(), (std::vector<std::string>{"old one", "old two", "this run", "this run too"}));
  EXPECT_EQ(f.store.messagesLoadedIntoMemory.partners(), std::vector<int64_t>{kAlice});
  EXPECT_EQ(count(*f.store.globalDB, "userid = 9"), 0) << "only the partner's history moves";

  // Leaving and coming back: nothing is copied again.
  leave();
  open(kBob, "bob");
  open();
  EXPECT_EQ(count(*f.store.globalDB, "userid = 8"), 4);

  // A sign-in again: a new memory database, the list emptied by the launch; the copy runs again.
  f.store.useMemoryDatabase(Database::openInMemory().value());
  ASSERT_TRUE(createLocalSchema(f));
  users(json::array({threadUser(kAlice, "alice", "a1")}));
  leave();
  open();
  EXPECT_EQ(shown(), (std::vector<std::string>{"old one", "old two", "this run", "this run too"}));
}

TEST_F(ThreadTest, AConversationDeletedInTheInboxOpensEmptyAndStaysDeletedInTheFile) {
  registerScreen<InboxScene>(f);
  poll(json::array({privateMessage(10, kAlice, "hello"), privateMessage(11, kAlice, "still there?")}));
  file({privateMessage(5, kAlice, "from an earlier run")});
  open();
  ASSERT_EQ(shown().size(), 3u);

  // The inbox deletes alice's conversation: a tap on her row's delete zone, the slide, the swap.
  leave(InboxScene::kName);
  auto& inbox = *dynamic_cast<InboxScene*>(h.scenes().find(InboxScene::kName));
  ASSERT_EQ(inbox.rows().size(), 1u);
  GroupPtr row = inbox.shownList()->rowGroup(0);
  ASSERT_NE(row, nullptr);
  Bounds zone = findByName(*row, kInboxRowDeleteZone)->contentBounds();
  h.app().tap((zone.xMin + zone.xMax) / 2, (zone.yMin + zone.yMax) / 2);
  h.advance(150);
  h.settle();
  ASSERT_FALSE(inbox.busy());
  EXPECT_EQ(count(*f.store.globalFileDB, "userid = 8"), 0) << "the file at once, with the memory";

  // Her conversation again: loaded afresh, with nothing in it.
  open();
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(scene().emptyText().isVisible());
}

TEST_F(ThreadTest, OpeningMarksThePartnersRowsReadInBothDatabasesAndTellsTheService) {
  poll(json::array({privateMessage(10, kAlice, "unread"), privateMessage(11, kBob, "bob's unread")}));
  file({privateMessage(10, kAlice, "unread")});
  // Makes sure the file's row starts unread, so the zero counted after open comes from the load.
  ASSERT_TRUE(f.store.globalFileDB->exec("UPDATE privateMessages SET readStatus = 0"));
  open();
  EXPECT_EQ(count(*f.store.globalDB, "userid = 8 AND readStatus = 0"), 0);
  EXPECT_EQ(count(*f.store.globalFileDB, "userid = 8 AND readStatus = 0"), 0);
  // Bob's row is the control: an update without the partner's id in its condition would make this
  // 0.
  EXPECT_EQ(count(*f.store.globalDB, "userid = 9 AND readStatus = 0"), 1);
  auto inbox = test::queryRows(*f.store.globalDB,
                               "SELECT userid, readStatus FROM privateMessagesInbox ORDER BY userid");
  EXPECT_EQ(inbox, json::parse(R"([{"userid":8,"readStatus":1},{"userid":9,"readStatus":0}])"));
  int mark = h.findRequest("markThreadRead");
  ASSERT_GE(mark, 0);
  EXPECT_EQ(h.requestJson(mark)["recipient"], kAlice) << "the partner goes as a number";
}

TEST_F(ThreadTest, TheSamePartnerKeepsItsListAndScrollAndIsNotMarkedAgain) {
  json list = json::array();
  for (int i = 1; i <= 30; ++i) list.push_back(privateMessage(i + 10, kAlice, "m" + std::to_string(i)));
  poll(list);
  open();
  // Moves the list away from its end so that the return starts from a scrolled position.
  scene().threadList().setContentOffset(-100);
  const int marks = h.countRequests("markThreadRead");
  leave("viewProfile");
  poll(json::array({privateMessage(50, kAlice, "newer")}));
  open(kAlice, "alice");
  EXPECT_EQ(shown().size(), 31u);
  EXPECT_EQ(shown().back(), "newer") << "the refresh at enter appends the newer one";
  EXPECT_EQ(h.countRequests("markThreadRead"), marks + 1) << "only for the new row";
  h.advance(1000);
  // The first row still where it was: the list was not rebuilt (the new row scrolls into view).
  EXPECT_EQ(scene().threadRows()[0].message, "m1");

  // The id as a text names the same partner.
  open(kAlice, "alice", {{"openedUserID", "8"}});
  EXPECT_EQ(shown().size(), 31u);
}

TEST_F(ThreadTest, APartnerIdThatIsNoWholeNumberLoadsAndSendsNothing) {
  poll(json::array({privateMessage(10, kAlice, "hello")}));
  // Covers a number with trailing letters, a fraction, null and an array; none may be cut down or
  // converted to user 8.
  for (const json& id : {json("8x"), json(8.5), json(nullptr), json::array({8})}) {
    SCOPED_TRACE(id.dump());
    const int requests = h.http().count();
    openWith({{"openedUserID", id}, {"openedUsername", "alice"}});
    EXPECT_TRUE(shown().empty());
    scene().sendThreadMessage("lost", 0);
    // Ten seconds take in one whole refresh period, so a timer that ran without a partner would
    // show up as a request.
    h.advance(10000);
    EXPECT_EQ(h.http().count(), requests);
    EXPECT_FALSE(scene().partnerId());
    leave();
  }
}

}  // namespace
}  // namespace qv::app::testing
