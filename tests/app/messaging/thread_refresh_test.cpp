// The conversation's refresh on the manual clock: at enter and every 10000 ms until exit, moved by
// the poll's call; new rows of the partner only (at most 100), queued for the auto-scroll; the
// text heights kept at the next enter; the badge of the other conversations.
#include <gtest/gtest.h>

#include <string>

#include "app/frame/message_text_height.h"
#include "thread_fixture.h"

namespace qv::app::testing {
namespace {

TEST_F(ThreadTest, TheRefreshRunsEvery10SecondsFromEnterUntilExitAndThePollMovesIt) {
  open();
  int64_t next = 100;
  auto arrive = [&] { poll(json::array({privateMessage(next++, kAlice, "m")})); };
  arrive();
  h.advance(9999);
  EXPECT_TRUE(shown().empty());
  h.advance(1);
  EXPECT_EQ(shown().size(), 1u) << "10 s after enter";

  // A poll at 7 s into the period loads at once and moves the next refresh to 17 s.
  h.advance(7000);
  arrive();
  f.screenSlots.globalMessageThreadLoadNewData();
  EXPECT_EQ(shown().size(), 2u);
  arrive();
  h.advance(9999);
  EXPECT_EQ(shown().size(), 2u);
  h.advance(1);
  EXPECT_EQ(shown().size(), 3u);

  // Left: no refresh, and the poll's call reaches nothing while another screen shows.
  leave();
  arrive();
  h.advance(30000);
  EXPECT_EQ(shown().size(), 3u);
  EXPECT_EQ(f.poll.globalPollEnabled, 0);
  // The next enter loads the new row.
  open();
  EXPECT_EQ(shown().size(), 4u);
}

TEST_F(ThreadTest, OnlyThePartnersNewest100NewMessagesAreAppendedAndScrolledTo) {
  open();
  json list = json::array();
  for (int i = 1; i <= 120; ++i) list.push_back(privateMessage(1000 + i, kAlice, std::to_string(i)));
  list.push_back(privateMessage(2000, kAlice, "own, sent elsewhere", 0, 1));
  list.push_back(privateMessage(2001, kBob, "bob's"));
  poll(list);
  f.screenSlots.globalMessageThreadLoadNewData();
  ASSERT_EQ(shown().size(), 100u);
  EXPECT_EQ(shown().front(), "21");
  EXPECT_EQ(shown().back(), "120");
  // 100 waiting targets: one 700 ms jump to the end.
  h.advance(700);
  EXPECT_FLOAT_EQ(scene().threadList().contentOffset(),
                  scene().threadList().viewHeight() - scene().threadList().contentHeight());
  EXPECT_EQ(scene().autoScroll().pendingCount(), 0u);
  // The older 20 show at the next full load, the user's own one too.
  open(kBob, "bob");
  open();
  EXPECT_EQ(shown().size(), 50u);
  EXPECT_EQ(shown().back(), "own, sent elsewhere");
}

TEST_F(ThreadTest, StoredTextHeightsAreMeasuredOnceAndWrittenAtEnterButNotForEchoes) {
  // A file row of an earlier run, unmeasured, and a polled one (measured by the poll's writer).
  file({privateMessage(5, kAlice, "from the file")});
  poll(json::array({privateMessage(6, kAlice, "polled")}));
  open();
  // The load at will-enter measured the file row; the enter right after wrote it.
  const auto measured = [&](int64_t serverid, const std::string& text) {
    const std::string where = "serverid = " + std::to_string(serverid) +
                              " AND textHeight = " + std::to_string(privateMessageTextHeight(f, text));
    return count(*f.store.globalDB, where) + count(*f.store.globalFileDB, where);
  };
  EXPECT_TRUE(scene().textHeightQueue().empty());
  EXPECT_EQ(measured(5, "from the file"), 2);

  // A row the launch stored (unmeasured) comes with a refresh: queued until the next enter.
  ASSERT_TRUE(writeDatabase(f, json::array({{{"databaseName", "privateMessages"},
                                             {"databaseData", {privateMessage(7, kAlice, "launched")}}}})));
  f.screenSlots.globalMessageThreadLoadNewData();
  ASSERT_EQ(scene().textHeightQueue().size(), 1u);
  EXPECT_EQ(scene().textHeightQueue()[0].first, 7);
  scene().sendThreadMessage(std::string(300, 'e'), 0);
  EXPECT_EQ(scene().textHeightQueue().size(), 1u) << "the echo is measured, not queued";
  EXPECT_EQ(scene().threadRows().back().multiLineText, 1);
  EXPECT_EQ(measured(7, "launched"), 0);
  leave();
  open();
  EXPECT_TRUE(scene().textHeightQueue().empty());
  EXPECT_EQ(measured(7, "launched"), 1) << "in memory (the file does not hold it yet)";
  EXPECT_EQ(count(*f.store.globalDB, "textHeight = 0"), 0);
  EXPECT_EQ(count(*f.store.globalDB, "message LIKE 'eee%'"), 0) << "the echo is not stored";
}

TEST_F(ThreadTest, TheBadgeCountsTheOtherConversationsBesideTheBackArea) {
  poll(json::array({privateMessage(10, kAlice, "for alice's thread"), privateMessage(11, kBob, "bob 1"),
                    privateMessage(12, kBob, "bob 2")}));
  open();
  const UnreadBadgeLook* badge = scene().badge().shown();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->number->text(), "2") << "the partner's messages are left out";
  EXPECT_FLOAT_EQ(badge->group->x() + badge->box->width(), f.look.screen.left + 44);
  EXPECT_FLOAT_EQ(badge->group->y(), f.look.statusBarScreenTop + 2);

  // A new message of another user while the conversation shows: the poll's flag redraws it.
  poll(json::array({privateMessage(13, kBob, "bob 3")}));
  f.poll.globalNewPrivateMessage = 1;
  f.screenSlots.globalMessageThreadLoadNewData();
  EXPECT_EQ(scene().badge().shown()->number->text(), "3");
  // Bob's own conversation: alice has nothing unread, so no badge.
  open(kBob, "bob");
  EXPECT_EQ(scene().badge().shown(), nullptr);
}

TEST_F(ThreadTest, ARemovedScreenGetsNoLateAnswerAndThePollsCallIsCleared) {
  open();
  scene().sendThreadMessage("bye", 0);
  const int send = h.findRequest("sendPrivateMessage"), mark = h.findRequest("markThreadRead");
  leave();
  h.scenes().removeScene(MessageThreadScene::kName);
  EXPECT_TRUE(h.http().isCancelled(send));
  EXPECT_TRUE(h.http().isCancelled(mark));
  EXPECT_FALSE(f.screenSlots.globalMessageThreadLoadNewData.isSet());
  h.settle();
  EXPECT_EQ(h.scenes().find(MessageThreadScene::kName), nullptr);
}

}  // namespace
}  // namespace qv::app::testing
