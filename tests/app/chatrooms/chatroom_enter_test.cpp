// The main screen's parameter record and joins: which room an entry joins, the picked upload,
// refused and lost joins, and only the latest of several joins counting.
#include <gtest/gtest.h>

#include "chatroom_fixture.h"

namespace qv::app::testing {
namespace {

// Loading the scene runs its create step without entering it, so the title still reads
// "Connecting" and no join has gone out.
TEST_F(ChatroomTest, CreatingTheScreenStopsThePollAndSetsTheLoadCall) {
  // The poll is switched on first, so that the 0 below can be credited to the screen's creation.
  f.poll.globalPollEnabled = 1;
  f.hooks.enableGlobalPoll();
  build();
  EXPECT_EQ(f.poll.globalPollEnabled, 0);
  ASSERT_TRUE(f.screenSlots.globalMainSceneLoadNewData.isSet());
  EXPECT_EQ(scene().header().titleText->text(), "Connecting");
  EXPECT_EQ(h.countRequests("joinChatroom"), 0);
}

// Both a join and a post are still unanswered when the scene is removed, so removal has to cancel
// the two of them and clear the load call.
TEST_F(ChatroomTest, ARemovedScreenGetsNoLateAnswerAndTheLoadCallIsCleared) {
  open();
  const int join = request("joinChatroom");
  scene().submitChatroomMessage("bye", 0);
  const int post = request("sendChatroomMessage");
  h.scenes().gotoScene("chatroomList");
  h.settle();
  h.scenes().removeScene(MainScene::kName);
  EXPECT_TRUE(h.http().isCancelled(join));
  EXPECT_TRUE(h.http().isCancelled(post));
  EXPECT_FALSE(f.screenSlots.globalMainSceneLoadNewData.isSet());
  // Gives anything still queued a chance to run after the removal; the screen must not come back.
  h.settle();
  EXPECT_EQ(h.scenes().find(MainScene::kName), nullptr);
}

// Reading and writing back must give the same record, so keys that were absent stay absent. The
// three records hold a room, a picked upload, and neither.
TEST(MainSceneParamsTest, TheRecordKeepsTheRoomOrThePickedUpload) {
  for (const json& p : {json{{"newChatroom", "Night Owls"}, {"wasLogin", 0}, {"skipSync", 1}},
                        json{{"sendMediaID", "88"},
                             {"sendMediaType", 2},
                             {"sendMediaRecordingDuration", 12},
                             {"wasLogin", 0},
                             {"skipSync", 1}},
                        json{{"wasLogin", 0}, {"skipSync", 1}}})
    EXPECT_EQ(MainSceneParams::read(p).write(), p);
  // A room name that isn't text counts as no room, and a record that isn't an object yields no
  // pick.
  EXPECT_FALSE(MainSceneParams::read({{"newChatroom", 5}}).newChatroom);
  EXPECT_FALSE(MainSceneParams::read(json::array()).pick);
}

TEST_F(ChatroomTest, TheEnterEventJoinsTheFirstRoomOrANewOneAndOtherwiseOnlyLoads) {
  open();  // the first entry without a room joins "General Chat"
  watchSeams();
  joined(0, json::array(), json::array({roomUser(8, "alice")}));
  // The list is shown by a delayed step after the join reply; 101 ms is enough for that reload to
  // finish before the cases start.
  h.advance(101);
  EXPECT_EQ(h.countRequests("joinChatroom"), 1);

  h.addScreen("settings");
  struct Case {
    json params;
    int joins;
    const char* shown;
  } cases[] = {
      {{{"wasLogin", 0}, {"skipSync", 1}}, 0, "General Chat"},
      {{{"newChatroom", "General Chat"}, {"wasLogin", 0}, {"skipSync", 1}}, 0, "General Chat"},
      {{{"newChatroom", "Night Owls"}, {"wasLogin", 0}, {"skipSync", 1}}, 1, "Night Owls"},
  };
  // The cases run in order on one screen: the first two need "General Chat" still shown, so the
  // one that changes the room comes last.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.dump());
    h.scenes().gotoScene("settings");
    h.settle();
    // A message is stored while another screen is up, with an id one past the cursor, so an entry
    // without a join has exactly one new row to load.
    pollIn(json::array({roomMessage(f.poll.lastChatroomID + 1, 8, "new")}), f.poll.lastChatroomID + 1);
    // Requests pile up over the cases, so each case compares against the count taken just before
    // its entry.
    const int joins = h.countRequests("joinChatroom");
    const size_t rows = scene().chatroomRows().size();
    open(c.params);
    EXPECT_EQ(h.countRequests("joinChatroom") - joins, c.joins);
    EXPECT_EQ(scene().shownChatroom(), c.shown);
    if (c.joins == 0) {
      EXPECT_EQ(scene().chatroomRows().size(), rows + 1) << "new rows are loaded";
    }
  }
}

TEST_F(ChatroomTest, ANewRoomHidesTheListFromWillEnterUntilItsReloadShowsIt) {
  open();
  joined(0, json::array(), json::array({roomUser(8, "alice")}));
  h.advance(101);
  h.addScreen("chatroomList");
  h.scenes().gotoScene("chatroomList");
  h.settle();
  SceneOptions o;
  o.effect = SceneEffect::SlideRight;
  o.time = 200;
  o.params = {{"newChatroom", "Anything Goes"}, {"wasLogin", 0}, {"skipSync", 1}};
  h.scenes().gotoScene(MainScene::kName, std::move(o));
  EXPECT_FALSE(scene().messageList().isVisible());
  EXPECT_TRUE(h.native().isActivityIndicatorOn());
  h.advance(200);
  EXPECT_EQ(h.requestJson(request("joinChatroom"))["chatroom"], "Anything Goes");
  joined(0, json::array(), json::array({roomUser(8, "alice")}));
  h.advance(101);
  EXPECT_TRUE(scene().messageList().isVisible());
  EXPECT_FALSE(h.native().isActivityIndicatorOn());
}

// The service is sent the bare media id, while the local row adds the duration for types 2 and 3:
// "88" with 12 seconds becomes "88|12". Type 1 keeps the id alone. The last case passes type and
// duration as text, and the type must still go out as the number 3.
TEST_F(ChatroomTest, APickedUploadIsPostedInTheShownRoom) {
  openJoined(0);
  h.addScreen("uploadsManager");
  struct Case {
    json params;
    const char* sent;
    int type;
    const char* row;
  } cases[] = {
      {{{"sendMediaID", "88"}, {"sendMediaType", 2}, {"sendMediaRecordingDuration", 12}}, "88", 2, "88|12"},
      {{{"sendMediaID", "p1"}, {"sendMediaType", 1}, {"sendMediaRecordingDuration", 0}}, "p1", 1, "p1"},
      {{{"sendMediaID", "v2"}, {"sendMediaType", "3"}, {"sendMediaRecordingDuration", "40"}},
       "v2",
       3,
       "v2|40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    h.scenes().gotoScene("uploadsManager");
    h.settle();
    open(c.params);
    json sent = h.requestJson(request("sendChatroomMessage"));
    EXPECT_EQ(sent["message"], c.sent);
    EXPECT_EQ(sent["messageType"], c.type);
    EXPECT_EQ(scene().chatroomRows().back().message, c.row);
    EXPECT_EQ(scene().chatroomRows().back().messagetype, c.type);
  }
}

// The poll is checked before settling, since it must be on as soon as the refusal arrives. The
// room list then opens with `launchScene` 1 and is recorded in the history, without an alert.
TEST_F(ChatroomTest, ARefusedJoinOpensTheRoomListAtOnceWithThePollOn) {
  open();
  h.reply(request("joinChatroom"), {{"datatype", "joinChatroom"}, {"status", 0}, {"failureReason", "No."}});
  EXPECT_EQ(f.poll.globalPollEnabled, 1);
  EXPECT_EQ(h.native().alertCount(), 0u);
  h.settle();
  EXPECT_EQ(h.currentScreen(), "chatroomList");
  EXPECT_EQ(h.screen("chatroomList").enterParams, json({{"launchScene", 1}}));
  ASSERT_FALSE(f.navigation.sceneHistory.empty());
  EXPECT_EQ(f.navigation.sceneHistory.back().sceneName, "chatroomList");
}

TEST_F(ChatroomTest, OnlyTheLatestOfTwoJoinsCounts) {
  open();
  watchSeams();
  const int first = request("joinChatroom");
  scene().requestJoinChatroom("Night Owls");
  const int second = request("joinChatroom");
  EXPECT_TRUE(h.http().isCancelled(first));
  EXPECT_EQ(audioStops, 1);
  EXPECT_FALSE(h.reply(first, {{"datatype", "joinChatroom"}, {"status", 0}}));
  h.reply(second, {{"datatype", "joinChatroom"},
                   {"status", 1},
                   {"data",
                    {{"lastChatroomID", 1},
                     {"userData", {roomUser(9, "bob")}},
                     {"chatroomMessages", {roomMessage(1, 9, "owls")}}}}});
  EXPECT_EQ(scene().header().titleText->text(), "Night Owls");
  EXPECT_EQ(messages().back(), "owls");

  // A reload's pending steps belong to its join: a newer join drops them.
  int jumps = 0;
  scene().seams().scrollChatroomToEnd = [&](bool) { ++jumps; };
  scene().requestJoinChatroom("General Chat");
  h.advance(200);
  EXPECT_EQ(jumps, 0);
  EXPECT_FALSE(scene().messageList().isVisible());
}

// Each round answers the join that the previous round's retry sent, so the three kinds of failure
// run back to back on one screen.
TEST_F(ChatroomTest, AJoinWithoutAnAnswerIsSentAgainAfterFiveSecondsWhileStillTheLatest) {
  struct Case {
    const char* what;
    std::function<void(test::AppHarness&, int)> answer;
  } cases[] = {
      {"network", [](test::AppHarness& h, int i) { h.http().fail(i); }},
      {"no JSON object", [](test::AppHarness& h, int i) { h.http().respond(i, 200, "[1]"); }},
      {"not a join reply",
       [](test::AppHarness& h, int i) {
         // A status of 1 isn't enough: without the `joinChatroom` datatype the reply counts as no
         // answer.
         h.reply(i, {{"status", 1}});
       }},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int joins = h.countRequests("joinChatroom");
    // Turned on by hand, so that finding it off afterwards shows the failure handling cleared it.
    h.native().setActivityIndicator(true);
    c.answer(h, request("joinChatroom"));
    EXPECT_EQ(f.poll.globalPollEnabled, 1);
    EXPECT_FALSE(h.native().isActivityIndicatorOn());
    EXPECT_EQ(scene().header().titleText->text(), "Joining Chat Room");
    // The retry is due at 5000 ms: nothing new after 4999, one more join a millisecond later, with
    // the poll off again while it waits.
    h.advance(4999);
    EXPECT_EQ(h.countRequests("joinChatroom"), joins);
    h.advance(1);
    EXPECT_EQ(h.countRequests("joinChatroom"), joins + 1);
    EXPECT_EQ(h.requestJson(request("joinChatroom"))["chatroom"], "General Chat");
    EXPECT_EQ(f.poll.globalPollEnabled, 0);
  }
  // A newer join in the meantime takes the retry's place.
  h.http().fail(request("joinChatroom"));
  scene().requestJoinChatroom("Night Owls");
  // Counted after the newer join, so 6000 ms, well past the retry's five seconds, must add
  // nothing.
  const int joins = h.countRequests("joinChatroom");
  h.advance(6000);
  EXPECT_EQ(h.countRequests("joinChatroom"), joins);
}

// Text and a fraction leave the counters at the 5 and 2 set beforehand, yet the join itself still
// succeeds and turns the poll on.
TEST_F(ChatroomTest, JoinReplyCountersAreTakenOnlyAsWholeNumbers) {
  open();
  f.poll.lastChatroomID = 5;
  f.poll.chatroomUserCountGlobal = 2;
  h.reply(request("joinChatroom"), {{"datatype", "joinChatroom"},
                                    {"status", 1},
                                    {"data", {{"lastChatroomID", "x"}, {"chatroomUserCount", 1.5}}}});
  EXPECT_EQ(f.poll.lastChatroomID, 5);
  EXPECT_EQ(f.poll.chatroomUserCountGlobal, 2);
  EXPECT_EQ(f.poll.globalPollEnabled, 1);
}

}  // namespace
}  // namespace qv::app::testing
