// Posting from the main screen: the request and the local copy, the send replies, and the flood
// penalty with its file and its alert.
#include <gtest/gtest.h>

#include "app/chatrooms/flood_penalty.h"
#include "chatroom_fixture.h"
#include "platform/native/alert.h"
#include "platform/system/files.h"

namespace qv::app::testing {
namespace {

// The wall clock in seconds, read from the scripted loop, so it moves only when a test advances
// it.
int64_t now(Frame& f) {
  return f.platform.loop.clock().wallSeconds();
}

// Leading units that are zero are left out, but a zero between or after shown units stays: 3605 is
// "1h 0m 5s". Whole days are dropped, so 86405, a day and five seconds, shows as "5s".
TEST(FloodPenaltyText, ShowsHoursMinutesAndSecondsOfTheDayLeft) {
  struct Case {
    int64_t left;
    const char* shown;
  } cases[] = {{3605, "1h 0m 5s"}, {3600, "1h 0m 0s"}, {59, "59s"},        {60, "1m 0s"},
               {65, "1m 5s"},      {86405, "5s"},      {90000, "1h 0m 0s"}};
  for (const Case& c : cases) EXPECT_EQ(floodPenaltyTimeLeft(c.left), c.shown) << c.left;
}

// For media the text is an upload id and a length joined by "|". The request carries the part
// before the bar, "88" of "88|12", while the local row keeps both because its line shows the
// length. An empty text is posted like any other.
TEST_F(ChatroomTest, APostSendsTheUploadIdAloneAndShowsTheWholeTextAtOnce) {
  openJoined(0);
  f.session.serverTimeDifference = 30;
  h.frame().session.globalUser.profileimageid = "abc";
  struct Case {
    std::string text;
    int type;
    const char* sent;
  } cases[] = {{"hello there", 0, "hello there"},
               {"", 0, ""},
               {"pic9", 1, "pic9"},
               {"88|12", 2, "88"},
               {"v5|30", 3, "v5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    targets.clear();
    scene().submitChatroomMessage(c.text, c.type);
    json sent = h.requestJson(request("sendChatroomMessage"));
    EXPECT_EQ(sent["message"], c.sent);
    EXPECT_EQ(sent["messageType"], c.type);
    const ChatroomRow& row = scene().chatroomRows().back();
    EXPECT_EQ(row.message, c.text);
    EXPECT_EQ(row.messagetype, c.type);
    // The server has not given the message an id yet, so the local copy holds 0.
    EXPECT_EQ(row.serverid, 0);
    EXPECT_EQ(row.userid, kSelf);
    EXPECT_EQ(row.username, "tester");
    EXPECT_EQ(row.profileimageid, "abc");
    EXPECT_EQ(row.onlineStatus, 1);
    // Rows carry server time, which is the local clock less the difference of 30 seconds.
    EXPECT_EQ(row.timestamp, now(f) - 30);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], std::vector<float>{scene().chatroomEndPosition()});
  }
}

// The reply stores the message under its real id but appends no row, as the local copy is already
// on screen.
TEST_F(ChatroomTest, AnAcceptedPostIsStoredButNotDrawnTwice) {
  openJoined(0);
  scene().submitChatroomMessage("hi", 0);
  const size_t rows = scene().chatroomRows().size();
  h.reply(request("sendChatroomMessage"), {{"datatype", "sendChatroomMessage"},
                                           {"status", 1},
                                           {"messageData", json::array({roomMessage(11, kSelf, "hi")})}});
  EXPECT_EQ(test::queryRows(*f.store.globalDB, "SELECT serverid FROM chatroomMessages"),
            json::array({{{"serverid", 11}}}));
  // Moves the poll cursor past the stored message; otherwise the load would return early and the
  // test would not show that own rows are skipped.
  f.poll.lastChatroomID = 11;
  scene().loadNewChatroomMessages();
  EXPECT_EQ(scene().chatroomRows().size(), rows);
}

// A refusal shows the server's own reason, while a lost connection and an unreadable reply share
// one fixed text. In each case the row drawn at posting time stays, so the user can still see what
// was not sent.
TEST_F(ChatroomTest, AFailedPostShowsMessageNotSentAndKeepsTheLocalCopy) {
  struct Case {
    const char* what;
    std::function<void(test::AppHarness&, int)> answer;
    std::string text;
  } cases[] = {
      {"refused",
       [](test::AppHarness& h, int i) {
         h.reply(i,
                 {{"datatype", "sendChatroomMessage"}, {"status", 0}, {"failureReason", "Not in a room."}});
       },
       "Not in a room."},
      {"network", [](test::AppHarness& h, int i) { h.http().fail(i); }, MainScene::kSendNetworkFailureText},
      {"no JSON", [](test::AppHarness& h, int i) { h.http().respond(i, 502, "<html>"); },
       MainScene::kSendNetworkFailureText},
  };
  openJoined(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene().submitChatroomMessage("hello", 0);
    // Counted after the post, so the local copy is already included and the failure must leave the
    // row count as it is.
    const size_t rows = scene().chatroomRows().size(), alerts = h.native().alertCount();
    c.answer(h, request("sendChatroomMessage"));
    EXPECT_EQ(h.native().alertCount(), alerts + 1);
    auto alert = h.native().topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Message Not Sent");
    EXPECT_EQ(alert->message(), c.text);
    EXPECT_EQ(alert->buttons(), std::vector<std::string>{"OK"});
    EXPECT_EQ(scene().chatroomRows().size(), rows);
    EXPECT_EQ(scene().chatroomRows().back().message, "hello");
    // A refusal without the flood failureCode must not block later posts.
    EXPECT_FALSE(scene().floodPenalty().on);
  }
}

// The penalty's end arrives in server time and is kept, in memory and in the file, in local time.
// With a difference of 100 the reply says end - 100 and the file must hold end.
TEST_F(ChatroomTest, AFloodRefusalStartsThePenaltyWhichBlocksPostsUntilItEnds) {
  openJoined(0);
  f.session.serverTimeDifference = 100;
  scene().submitChatroomMessage("spam", 0);
  const int64_t end = now(f) + 3605;
  h.reply(request("sendChatroomMessage"), {{"datatype", "sendChatroomMessage"},
                                           {"status", 0},
                                           {"failureCode", 1},
                                           {"failureReason", "Slow down."},
                                           {"floodPenaltyEndTime", end - 100}});
  EXPECT_TRUE(scene().floodPenalty().on);
  EXPECT_EQ(h.readDocumentJson(kFloodPenaltyFile), json({{"endTime", end}}));

  const int sends = h.countRequests("sendChatroomMessage");
  const size_t rows = scene().chatroomRows().size();
  // A blocked post stops before both the request and the local copy, so nothing appears in the
  // list that was never sent.
  scene().submitChatroomMessage("more", 0);
  EXPECT_EQ(h.countRequests("sendChatroomMessage"), sends);
  EXPECT_EQ(scene().chatroomRows().size(), rows);
  EXPECT_EQ(h.native().topAlert()->message(),
            "Flooding time out penalty still active. You will be able to send messages again in 1h 0m 5s");

  // Once the time has passed, the next post clears the penalty and its file, and goes out.
  h.advance(3605 * 1000);
  // The clock now stands exactly at the end time, and zero seconds left already counts as over.
  // The penalty is cleared by this post and not by a timer.
  scene().submitChatroomMessage("later", 0);
  EXPECT_EQ(h.countRequests("sendChatroomMessage"), sends + 1);
  EXPECT_FALSE(scene().floodPenalty().on);
  EXPECT_FALSE(files::exists(h.documentsPath(kFloodPenaltyFile)));
}

// A penalty is taken up only from an object whose endTime is a whole number later than now: t + 60
// holds, t itself has expired. Whatever else the file contains is deleted while reading, so it is
// not met again at the next start.
TEST_F(ChatroomTest, ThePenaltyFileIsReadAtCreationAndDeletedWhenExpiredOrMalformed) {
  const int64_t t = now(f);
  struct Case {
    std::string file;
    bool on, kept;
  } cases[] = {
      {json({{"endTime", t + 60}}).dump(), true, true},
      {json({{"endTime", t}}).dump(), false, false},
      {json({{"endTime", t - 5}}).dump(), false, false},
      {R"({"endTime": "soon"})", false, false},
      {R"({"endTime": 12.5})", false, false},
      {"[1, 2]", false, false},
      {"not json", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    h.writeDocument(kFloodPenaltyFile, c.file);
    FloodPenalty p = readFloodPenalty(f);
    EXPECT_EQ(p.on, c.on);
    // A penalty that is off also has its end time at 0, so no stale time is left in it.
    EXPECT_EQ(p.endTime, c.on ? t + 60 : 0);
    EXPECT_EQ(files::exists(h.documentsPath(kFloodPenaltyFile)), c.kept);
  }
  // The last case had its file deleted, so a valid one is written again before the screen is
  // built, which is when the screen reads it.
  h.writeDocument(kFloodPenaltyFile, json({{"endTime", t + 60}}).dump());
  build();
  EXPECT_TRUE(scene().floodPenalty().on);
  EXPECT_EQ(scene().floodPenalty().endTime, t + 60);
}

}  // namespace
}  // namespace qv::app::testing
