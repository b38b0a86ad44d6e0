// The inbox screen on the manual clock: the list from the store with its rows' parts, the empty
// text, rebuilds from new data and the watermark, the touches (conversation, profile, the held
// thumbnail, deletion with its slide), mark all read, the launch wait, the ticker and the way
// back to the top.
#include <gtest/gtest.h>

#include "app/frame/loading_indicator.h"
#include "app/frame/screens/conversation_params.h"
#include "app/messaging/online_status_dot.h"
#include "app/frame/screens/profile_view_params.h"
#include "inbox_fixture.h"

namespace qv::app::testing {
namespace {

using nlohmann::json;

struct InboxSceneTest : ::testing::Test, InboxFixture {
  void twoConversations() {
    user(5, "alice", 1, 0);
    user(6, "bob", 0, 0);
    conversation(101, 5, "hi from alice", 0);
    conversation(102, 6, "hi from bob", 1, 0, 3 * 3600);
    unreadMessages(*frame.store.globalDB, 5, 3);
  }
  int64_t memoryCount(const std::string& sql) { return count(*frame.store.globalDB, sql); }
  int64_t fileCount(const std::string& sql) { return count(*frame.store.globalFileDB, sql); }
};

TEST_F(InboxSceneTest, RowsShowTheirPartnerAgePreviewDotAndBadge) {
  twoConversations();
  open();
  ASSERT_NE(screen().shownList(), nullptr);
  ASSERT_EQ(list().rowCount(), 2);
  EXPECT_FALSE(screen().emptyText().isVisible());
  EXPECT_EQ(screen().header().titleText->text(), "Messaging");

  // Newest first: bob, then alice.
  EXPECT_EQ(part<Text>(0, kInboxRowName)->text(), "bob");
  EXPECT_EQ(part<Text>(0, kInboxRowAge)->text(), "3 hours");
  EXPECT_EQ(part<Text>(0, kInboxRowPreview)->text(), "hi from bob");
  EXPECT_EQ(part<Image>(0, kInboxRowStatusDot)->tint(), Paint::solid(kInboxStatusDotTints.offline));
  EXPECT_EQ(part<Rect>(0, kInboxRowBackground)->fill(), inboxRowBackground(1));
  EXPECT_EQ(findByName(*row(0), kInboxRowBadge), nullptr);

  EXPECT_EQ(part<Text>(1, kInboxRowName)->text(), "alice");
  EXPECT_EQ(part<Text>(1, kInboxRowAge)->text(), "30 seconds");
  EXPECT_EQ(part<Image>(1, kInboxRowStatusDot)->tint(), Paint::solid(kInboxStatusDotTints.online));
  EXPECT_EQ(part<Rect>(1, kInboxRowBackground)->fill(), inboxRowBackground(0));
  auto* badge = findByName(*row(1), kInboxRowBadge);
  ASSERT_NE(badge, nullptr);
  EXPECT_NE(findText(*row(1), "3"), nullptr);
  EXPECT_EQ(list().rowHeight(0), 60);
}

TEST_F(InboxSceneTest, AnUnreadConversationWithNothingCountedShowsZero) {
  user(5, "alice");
  conversation(101, 5, "hi", 0);
  open();
  ASSERT_NE(findByName(*row(0), kInboxRowBadge), nullptr);
  EXPECT_NE(findText(*row(0), "0"), nullptr);
}

TEST_F(InboxSceneTest, AnEmptyInboxShowsNoMessagesUntilTheFirstConversationArrives) {
  open();
  EXPECT_EQ(list().rowCount(), 0);
  EXPECT_TRUE(screen().emptyText().isVisible());
  EXPECT_EQ(screen().emptyText().text(), "No Messages");
  EXPECT_EQ(screen().watermark(), 0);

  user(5, "alice");
  conversation(101, 5, "first");
  frame.screenSlots.globalMessagingInboxLoadNewData();
  EXPECT_EQ(list().rowCount(), 1);
  EXPECT_FALSE(screen().emptyText().isVisible());
  EXPECT_EQ(screen().watermark(), 101);
}

TEST_F(InboxSceneTest, OnlyANewerInboxRowRebuilds) {
  twoConversations();
  open();
  TableView* first = screen().shownList();

  // A read mark does not raise the newest id: no rebuild.
  memory("UPDATE privateMessagesInbox SET readStatus = 1;");
  frame.screenSlots.globalMessagingInboxLoadNewData();
  EXPECT_EQ(screen().shownList(), first);

  // A newer row of a partner without a user record is not listed, but still rebuilds.
  conversation(200, 77, "stranger");
  frame.screenSlots.globalMessagingInboxLoadNewData();
  EXPECT_NE(screen().shownList(), first);
  EXPECT_EQ(list().rowCount(), 2);
  EXPECT_EQ(screen().watermark(), 200);
  EXPECT_EQ(part<Rect>(1, kInboxRowBackground)->fill(), inboxRowBackground(1));  // read state from the store
  // Only the new list is in the view.
  int lists = 0;
  for (const ObjectPtr& c : screen().view().children()) lists += c->name == "inboxList";
  EXPECT_EQ(lists, 1);
}

TEST_F(InboxSceneTest, TappingARowOpensTheConversationAndShowsItRead) {
  twoConversations();
  open();
  tapRow(1);
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), kMessageThreadScene);
  ConversationParams p = ConversationParams::read(h.screen(kMessageThreadScene).createParams);
  EXPECT_EQ(p.openedUserID, 5);
  EXPECT_EQ(p.openedUsername, "alice");
  EXPECT_EQ(p.onlineStatus, 1);
  EXPECT_EQ(p.isIdle, 0);
  EXPECT_EQ(p.profileimageid, "0");
  EXPECT_EQ(screen().rows()[1].readStatus, 1);
  EXPECT_EQ(part<Rect>(1, kInboxRowBackground)->fill(), inboxRowBackground(1));
  EXPECT_FALSE(findByName(*row(1), kInboxRowBadge)->isVisible());
  // The store is the conversation's to mark.
  EXPECT_EQ(memoryCount("SELECT COUNT(*) AS n FROM privateMessagesInbox WHERE readStatus = 0"), 1);
}

TEST_F(InboxSceneTest, TheThumbnailOpensTheProfileOnlyWithinHalfASecond) {
  twoConversations();
  open();
  tapThumbnail(0);
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), kViewProfileScene);
  EXPECT_EQ(ProfileViewParams::read(h.screen(kViewProfileScene).createParams).openedUserID, 6);

  sceneBack(frame);
  h.advance(500);
  ASSERT_EQ(h.currentScreen(), kMessagingInboxScene);
  // Held on the thumbnail past 500 ms: the release opens the conversation.
  Point p = rowPoint(0, 30);
  h.app().touch(0, TouchPhase::Began, p.x, p.y);
  h.advance(600);
  h.app().touch(0, TouchPhase::Ended, p.x, p.y);
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), kMessageThreadScene);
  EXPECT_EQ(ConversationParams::read(h.screen(kMessageThreadScene).createParams).openedUserID, 6);
}

TEST_F(InboxSceneTest, DeletingSlidesTheRowsThenDeletesEverywhereAndRebuildsInPlace) {
  for (int i = 0; i < 20; ++i) {
    user(10 + i, "user" + std::to_string(i));
    conversation(100 + i, 10 + i, "m", 0);
    unreadMessages(*frame.store.globalDB, 10 + i, 1, 1000 + i);
    unreadMessages(*frame.store.globalFileDB, 10 + i, 1, 1000 + i);
  }
  open();
  list().setContentOffset(-120);  // two rows scrolled away
  TableView* before = screen().shownList();
  // Row 5 is on screen at position 3; it belongs to the sixth newest conversation (userid 24).
  const int64_t partner = screen().rows()[5].userid;
  ASSERT_EQ(partner, 24);
  const float below = row(6)->y();
  tapDeleteZone(3 + 2);
  EXPECT_TRUE(screen().busy());
  h.advance(50);
  EXPECT_NEAR(row(6)->y(), below - 30, 1);  // halfway up
  tapRow(0);                                // the blocker takes it: nothing opens
  h.advance(51);                            // the slide has ended; the deletion runs next turn
  h.settle();
  EXPECT_EQ(memoryCount("SELECT COUNT(*) AS n FROM privateMessagesInbox WHERE userid = 24"), 0);
  EXPECT_EQ(memoryCount("SELECT COUNT(*) AS n FROM privateMessages WHERE userid = 24"), 0);
  // The file with it, before anything (the screen's removal among them) can come between.
  EXPECT_EQ(fileCount("SELECT COUNT(*) AS n FROM privateMessages WHERE userid = 24"), 0);
  EXPECT_EQ(fileCount("SELECT COUNT(*) AS n FROM privateMessagesInbox WHERE userid = 24"), 0);
  EXPECT_EQ(fileCount("SELECT COUNT(*) AS n FROM privateMessages WHERE userid = 25"), 1);
  int sent = h.findRequest("deleteMessageThread");
  ASSERT_GE(sent, 0);
  EXPECT_EQ(h.requestJson(sent)["recipient"], 24);
  EXPECT_FALSE(screen().busy());
  EXPECT_EQ(screen().shownList(), before);  // the old list stays until the new one has scrolled
  h.advance(150);
  ASSERT_NE(screen().shownList(), before);
  EXPECT_EQ(list().rowCount(), 19);
  EXPECT_FLOAT_EQ(list().contentOffset(), -120);
  EXPECT_EQ(screen().watermark(), 119);
  EXPECT_EQ(h.countRequests("deleteMessageThread"), 1);
  EXPECT_NE(h.currentScreen(), kMessageThreadScene);
}

TEST_F(InboxSceneTest, ASecondTapDuringTheSlideDoesNothingAndNewDataWaitsForTheDeletion) {
  twoConversations();
  open();
  tapDeleteZone(0);
  // The blocker is in front; even a row event reaching the screen is refused while busy.
  tapDeleteZone(1);
  user(8, "carol");
  conversation(300, 8, "new");
  frame.screenSlots.globalMessagingInboxLoadNewData();  // busy: no rebuild of its own
  h.advance(300);
  EXPECT_EQ(h.countRequests("deleteMessageThread"), 1);
  // The deletion's rebuild read the new row; the watermark stayed, so the next call rebuilds again.
  EXPECT_EQ(list().rowCount(), 2);
  EXPECT_EQ(screen().watermark(), 102);
  TableView* shown = screen().shownList();
  frame.screenSlots.globalMessagingInboxLoadNewData();
  EXPECT_NE(screen().shownList(), shown);
  EXPECT_EQ(screen().watermark(), 300);
}

TEST_F(InboxSceneTest, MarkAllReadClearsEveryBadgeAndMarksBothDatabases) {
  twoConversations();
  unreadMessages(*frame.store.globalFileDB, 5, 2, 900);
  frame.store.fileUnreadCount = 2;
  open();
  ASSERT_TRUE(h.app().tapOn("titlebarRightButtonBackground") || h.app().tapOn("titlebarRightButtonImage"));
  EXPECT_EQ(screen().rows()[1].readStatus, 1);
  EXPECT_EQ(findByName(*row(1), kInboxRowBadge), nullptr);
  EXPECT_EQ(part<Rect>(1, kInboxRowBackground)->fill(), inboxRowBackground(1));
  EXPECT_EQ(frame.store.fileUnreadCount, 0);
  for (LocalDatabase* db : {&*frame.store.globalDB, &*frame.store.globalFileDB}) {
    EXPECT_EQ(count(*db, "SELECT COUNT(*) AS n FROM privateMessages WHERE readStatus = 0"), 0);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) AS n FROM privateMessagesInbox WHERE readStatus = 0"), 0);
  }
  EXPECT_EQ(h.countRequests("markAllMessagesRead"), 1);
  // Nothing unread: still sent.
  screen().markAllInboxRead();
  EXPECT_EQ(h.countRequests("markAllMessagesRead"), 2);
}

TEST_F(InboxSceneTest, BeforeTheLaunchHasCompletedTheListWaitsAndTheIndicatorShows) {
  frame.session.launchRequestCompleted = 0;
  twoConversations();
  open();
  EXPECT_EQ(screen().shownList(), nullptr);
  EXPECT_NE(frame.loadingIndicator.loadingIndicatorContainer, nullptr);
  frame.screenSlots.globalMessagingInboxLoadNewData();  // does nothing yet
  EXPECT_EQ(screen().shownList(), nullptr);
  frame.session.launchRequestCompleted = 1;
  h.advance(100);
  ASSERT_NE(screen().shownList(), nullptr);
  EXPECT_EQ(list().rowCount(), 2);
}

TEST_F(InboxSceneTest, TheTickerRetintsChangedDotsAndAgesEverySecond) {
  twoConversations();
  open();
  memory("UPDATE userData SET onlinestatus = 1, isIdle = 1 WHERE userid = 6;");
  h.advance(1000);
  EXPECT_EQ(part<Image>(0, kInboxRowStatusDot)->tint(), Paint::solid(kInboxStatusDotTints.idle));
  EXPECT_EQ(screen().rows()[0].isIdle, 1);
  EXPECT_EQ(part<Text>(1, kInboxRowAge)->text(), "31 seconds");
  // Not while another screen shows.
  tapRow(1);
  h.advance(300);
  memory("UPDATE userData SET onlinestatus = 0 WHERE userid = 6;");
  h.advance(2000);
  EXPECT_EQ(screen().rows()[0].onlineStatus, 1);
}

TEST_F(InboxSceneTest, BackStartsTheNextVisitAtTheTopAConversationKeepsThePlace) {
  for (int i = 0; i < 20; ++i) {
    user(10 + i, "user" + std::to_string(i));
    conversation(100 + i, 10 + i, "m");
  }
  h.addScreen(kMainScene);
  sceneOpen(frame, kChatroomListScene);
  h.advance(300);
  open();
  list().setContentOffset(-300);
  tapRow(6);
  h.advance(300);
  ASSERT_EQ(h.currentScreen(), kMessageThreadScene);
  sceneBack(frame);
  h.advance(500);
  EXPECT_FLOAT_EQ(list().contentOffset(), -300);

  frame.screenSlots.globalBackKeyFunction();
  h.advance(500);
  EXPECT_EQ(h.currentScreen(), kChatroomListScene);
  EXPECT_FLOAT_EQ(list().contentOffset(), 0);
}

}  // namespace
}  // namespace qv::app::testing
