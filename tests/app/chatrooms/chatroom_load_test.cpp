// The main screen's list from the store: the full reload after a join (Spacer row, the reload's
// steps) and the incremental load (new rows, own rows, the advertisement rule).
#include <gtest/gtest.h>

#include "app/chatrooms/chatroom_row.h"
#include "chatroom_fixture.h"

namespace qv::app::testing {
namespace {

TEST_F(ChatroomTest, AnEmptyRoomShowsOneSpacerAsTallAsTheListAndKeepsTheCursor) {
  openJoined(40);
  MainScene& s = scene();
  ASSERT_EQ(s.chatroomRows().size(), 1u);
  const ChatroomRow& spacer = s.chatroomRows()[0];
  EXPECT_EQ(spacer.kind, ChatroomRowKind::Spacer);
  EXPECT_EQ(spacer.messagetype, 5);
  EXPECT_EQ(spacer.serverid, 40);
  EXPECT_FLOAT_EQ(spacer.rowHeight, s.messageListHeight());
  EXPECT_FLOAT_EQ(s.messageList().rowHeight(0), s.messageListHeight());
  EXPECT_EQ(s.lastShownChatroomID(), 0);
  EXPECT_EQ(f.poll.lastChatroomID, 40);
  EXPECT_EQ(f.poll.chatroomUserCountGlobal, 3);
}

TEST_F(ChatroomTest, TheSpacerIsEstimatedAt45PerRowWhateverTheirRealHeight) {
  const std::string tall(400, 'w');
  openJoined(3, json::array({roomMessage(1, 8, tall), roomMessage(2, 9, tall), roomMessage(3, 8, tall)}));
  MainScene& s = scene();
  ASSERT_EQ(s.chatroomRows().size(), 4u);
  EXPECT_EQ(s.chatroomRows()[0].kind, ChatroomRowKind::Spacer);
  EXPECT_FLOAT_EQ(s.chatroomRows()[0].rowHeight, s.messageListHeight() - 3 * 45);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_GT(s.chatroomRows()[i].rowHeight, 45) << i;
    EXPECT_FLOAT_EQ(s.messageList().rowHeight(i), s.chatroomRows()[i].rowHeight);
  }
  EXPECT_EQ(s.lastShownChatroomID(), 3);
}

TEST_F(ChatroomTest, TheReloadShowsTheListOnlyAfterItsJumpToTheEnd) {
  open();
  watchSeams();
  int jumps = 0;
  scene().seams().scrollChatroomToEnd = [&](bool animated) {
    EXPECT_FALSE(animated);
    ++jumps;
  };
  EXPECT_EQ(scene().header().titleText->text(), "Joining Chat Room");
  EXPECT_EQ(h.requestJson(request("joinChatroom"))["chatroom"], "General Chat");
  EXPECT_EQ(f.poll.globalPollEnabled, 0) << "no poll while the join is in flight";
  joined(0, json::array(), json::array({roomUser(8, "alice")}));
  EXPECT_EQ(f.poll.globalPollEnabled, 1);
  EXPECT_EQ(scene().header().titleText->text(), "General Chat");
  EXPECT_FALSE(scene().messageList().isVisible());
  h.advance(100);
  EXPECT_EQ(jumps, 1);
  EXPECT_FALSE(scene().messageList().isVisible());
  h.advance(1);
  EXPECT_TRUE(scene().messageList().isVisible());
}

TEST_F(ChatroomTest, TheReloadDrawsTheRowsOfTheListsEndOnceAndNoneOfItsStart) {
  json batch = json::array();
  for (int64_t id = 1; id <= 50; ++id) batch.push_back(roomMessage(id, 8, "m" + std::to_string(id)));
  openJoined(50, batch);
  h.advance(200);  // past the jump to the end and the showing
  const TableView& list = scene().messageList();
  const auto drawn = list.drawnRows();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.rbegin()->first, static_cast<int>(scene().chatroomRows().size()) - 1);
  EXPECT_GT(drawn.begin()->first, 0);
  EXPECT_EQ(list.rowsDrawn(), static_cast<int64_t>(drawn.size()));
}

// Five messages come in and four are drawn: the one from 42 is dropped without leaving a gap,
// while a type the list does not know keeps its place and its text.
TEST_F(ChatroomTest, MessagesWithoutTheirSenderAndStoredTypesOutsideTheListsAreHandled) {
  // 8 has a userData row, 42 does not; stored types 4, 5 and 9 are ordinary 45-high rows.
  openJoined(5, json::array({roomMessage(1, 8, "a"), roomMessage(2, 42, "lost"), roomMessage(3, 8, "x", "4"),
                             roomMessage(4, 8, "y", "5"), roomMessage(5, 8, "z", "9")}));
  const auto& rows = scene().chatroomRows();
  ASSERT_EQ(rows.size(), 5u);  // the spacer and four messages
  EXPECT_EQ(messages(), (std::vector<std::string>{rows[0].message, "a", "x", "y", "z"}));
  for (size_t i = 2; i < rows.size(); ++i) {
    // The stored type 5 equals the messagetype of a Spacer, so the kind, and not the type, has to
    // tell the two apart.
    EXPECT_EQ(rows[i].kind, ChatroomRowKind::Message);
    EXPECT_FALSE(rows[i].knownMessageType());
    EXPECT_FLOAT_EQ(rows[i].rowHeight, 45);
  }
}

// A load takes at most 50 rows and prefers the newest: of m1 to m60 the first ten are left out, so
// row 1 shows m11 and row 50 shows m60. Senders alternate between 8 and 9, so none of the rows is
// the user's own.
TEST_F(ChatroomTest, SixtyNewRowsAppendTheFiftyNewestInOrder) {
  openJoined(0);
  json batch = json::array();
  for (int64_t id = 1; id <= 60; ++id) batch.push_back(roomMessage(id, 8 + id % 2, "m" + std::to_string(id)));
  pollIn(batch, 60);
  // Drops the scroll targets recorded while the room opened, so what is left afterwards belongs to
  // this load.
  targets.clear();
  scene().loadNewChatroomMessages();
  auto shown = messages();
  ASSERT_EQ(shown.size(), 51u);  // the spacer and 50 rows
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(shown[i], "m" + std::to_string(i + 10));
  EXPECT_EQ(scene().lastShownChatroomID(), 60);
  ASSERT_EQ(targets.size(), 1u);
  ASSERT_EQ(targets[0].size(), 50u);
  EXPECT_GT(targets[0].front(), targets[0].back())
      << "each target is the end just after its row: a later row scrolls the content further up";
  EXPECT_EQ(f.ads.chatroomMessageAdCount, 50);
}

// Own rows are not appended by a load, because posting has already drawn them. They do not move
// the last shown id either: it stays 2 although the poll cursor is at 4.
TEST_F(ChatroomTest, OnlyOwnNewerRowsReadNothingAndAnUnmovedCursorReadsNothing) {
  openJoined(2, json::array({roomMessage(1, 8), roomMessage(2, 8)}));
  int adAsks = 0;
  f.hooks.displayAd = [&] {
    ++adAsks;
    return DisplayAdResult{};
  };
  // High enough for the rule to ask for an advertisement, so the number of asks tells whether the
  // rule ran at all.
  f.ads.chatroomMessageAdCount = 150;

  scene().loadNewChatroomMessages();  // the cursor has not moved
  EXPECT_EQ(adAsks, 0);

  pollIn(json::array({roomMessage(3, kSelf), roomMessage(4, kSelf)}), 4);
  const size_t before = scene().chatroomRows().size();
  scene().loadNewChatroomMessages();
  EXPECT_EQ(scene().chatroomRows().size(), before);
  EXPECT_EQ(scene().lastShownChatroomID(), 2);
  EXPECT_EQ(adAsks, 1) << "the advertisement rule still runs";
}

TEST_F(ChatroomTest, TheAdRuleKeepsCountingWithoutAnAdAndAddsOneAdRowWhenOneIsReady) {
  openJoined(0);
  f.ads.chatroomShowAdAfter = 100;
  f.ads.chatroomMessageAdCount = 99;
  bool ready = false;
  f.hooks.displayAd = [&] {
    DisplayAdResult ad;
    if (ready) ad = {1, "ad-1.png", 50};
    return ad;
  };
  struct Step {
    bool ready;
    double countAfter;
    size_t rowsAdded;
  } steps[] = {{false, 102, 3}, {true, 0, 4}};
  int64_t id = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.ready);
    ready = step.ready;
    pollIn(json::array({roomMessage(id + 1, 8), roomMessage(id + 2, 9), roomMessage(id + 3, 8)}), id + 3);
    id += 3;
    targets.clear();
    const size_t before = scene().chatroomRows().size();
    scene().loadNewChatroomMessages();
    const auto& rows = scene().chatroomRows();
    EXPECT_EQ(rows.size() - before, step.rowsAdded);
    EXPECT_EQ(f.ads.chatroomMessageAdCount, step.countAfter);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].size(), step.rowsAdded);
    EXPECT_EQ(rows.back().kind, step.ready ? ChatroomRowKind::Ad : ChatroomRowKind::Message);
  }
  const ChatroomRow& ad = scene().chatroomRows().back();
  EXPECT_EQ(ad.message, "ad-1.png");
  EXPECT_EQ(ad.userid, 19);
  EXPECT_EQ(ad.username, "admaster");
  EXPECT_EQ(ad.timestamp, 5);
  EXPECT_FLOAT_EQ(scene().messageList().rowHeight(scene().messageList().rowCount() - 1), 50);
}

// The signed-in id is the text "7" here while the messages carry the number 7. A comparison that
// minds the type would take the user's own row for someone else's and draw it a second time.
TEST_F(ChatroomTest, TheOwnUserIdHeldAsTextStillKeepsOwnRowsOut) {
  h.signIn(json("7"), "secret-token", "tester", "0");
  openJoined(0);
  pollIn(json::array({roomMessage(1, kSelf, "mine"), roomMessage(2, 8, "theirs")}), 2);
  scene().loadNewChatroomMessages();
  auto shown = messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "theirs");
}

TEST_F(ChatroomTest, ThePollMovingTheUserRejoinsAndANewPrivateMessageRedrawsTheBadge) {
  openJoined(0);
  f.poll.globalNewPrivateMessage = 1;
  f.poll.globalCurrentChatroom = "Night Owls";
  f.screenSlots.globalMainSceneLoadNewData();
  EXPECT_EQ(h.requestJson(request("joinChatroom"))["chatroom"], "Night Owls");
  EXPECT_EQ(scene().shownChatroom(), "Night Owls");
  EXPECT_FALSE(scene().messageList().isVisible());
  EXPECT_TRUE(h.native().isActivityIndicatorOn());
  EXPECT_EQ(badges, std::vector<int>{1});
  EXPECT_TRUE(scene().chatroomRows().empty());
}

}  // namespace
}  // namespace qv::app::testing
