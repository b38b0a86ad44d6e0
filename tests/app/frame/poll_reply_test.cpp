// The poll's replies: what they change in the frame and the store, the room change, the refusal,
// and which screens are told about new private and chat room messages.
#include <gtest/gtest.h>

#include "app/frame/data_poll.h"
#include "platform/media/sound.h"
#include "platform/media/vibration.h"
#include "poll_fixture.h"

namespace qv::app::testing {
namespace {

// A reply in "Lobby" with every list: two room users, one known user, one room message of user 12,
// one private message from user 12 and two open rooms.
json fullReply() {
  // The values are chosen to tell sources apart: the private message cursor is 90 while the
  // message itself is 91, so a test can see whether the cursor came from the field or from the
  // stored message. The friends count is text on purpose, since numeric text is accepted too.
  return {
      {"status", 1},
      {"currentChatroom", "Lobby"},
      {"chatroomdata", {{"usercount", 2}, {"chatroomsLastID", 501}, {"messages", {roomMessage(501, 12)}}}},
      {"activeUserCount", 40},
      {"onlineFriendsCount", "3"},
      {"lastPrivateMessagePollID", 90},
      {"lastUserUpdateID", 6000},
      {"chatroomUserList", {7, 12}},
      {"userData",
       {{{"userid", 12},
         {"username", "bob"},
         {"age", "30"},
         {"sex", 1},
         {"location", "Leeds"},
         {"joinDate", "2020-01-01"},
         {"profileMessage", "hey"},
         {"onlinestatus", 1},
         {"isIdle", 0},
         {"lastonline", 1700000000},
         {"lastActivity", 1700000000},
         {"currentroom", "Lobby"},
         {"profileimageid", "0"},
         {"friendStatus", 0},
         {"ignoreStatus", 0},
         {"uploadCount", 0}}}},
      {"privatemessagedata", {privateMessage(91, 12)}},
      {"openChatrooms",
       {{{"serverid", 1}, {"chatroom", "Lobby"}, {"owner", "alice"}, {"usercount", 2}},
        {{"serverid", 2}, {"chatroom", "Night"}, {"owner", "bob"}, {"usercount", 0}}}}};
}

// The frame starts without a room, so "Lobby" is a room change; because the chat room list shows
// and not the main screen, the rest of the reply is still processed.
TEST_F(DataPollTest, AReplyTakesTheRoomCountersAndCursorsAndWritesEveryList) {
  show("chatroomList");
  f().poll.lastPrivateMessageID = 80;
  processPollResponse(f(), fullReply().dump());

  EXPECT_EQ(f().poll.globalCurrentChatroom, "Lobby");
  EXPECT_EQ(f().poll.chatroomUserCountGlobal, 2);
  EXPECT_EQ(f().poll.activeUserCountGlobal, 40);
  EXPECT_EQ(f().poll.onlineFriendsCountGlobal, 3);
  EXPECT_EQ(f().poll.lastChatroomID, 501);
  EXPECT_EQ(f().poll.lastUserUpdateID, 6000);
  EXPECT_EQ(f().poll.lastPrivateMessageID, 91) << "set to 90, then moved on by the write to the last message";

  // Ordering by the row id checks that the users are stored in the order the reply lists them.
  EXPECT_EQ(rows("SELECT userid FROM chatroomUserList ORDER BY id"),
            json::parse(R"([{"userid":7},{"userid":12}])"));
  EXPECT_EQ(rows("SELECT username FROM userData")[0]["username"], "bob");
  EXPECT_EQ(rows("SELECT serverid FROM chatroomMessages")[0]["serverid"], 501);
  json pm = rows("SELECT serverid, readStatus FROM privateMessages");
  ASSERT_EQ(pm.size(), 1u);
  EXPECT_EQ(pm[0]["readStatus"], 0) << "stored unread: the cursor was above 0";
  EXPECT_EQ(count("openChatrooms"), 2);
}

// With the cursor at 0 there is no earlier state to compare with, so old messages must not appear
// as new: message 91 arrives with readStatus 0 but is stored as 1, and no alert is flagged. The
// cursor still moves to 91.
TEST_F(DataPollTest, TheFirstPollOfAnEmptyStoreStoresItsPrivateMessagesRead) {
  json reply = fullReply();
  reply["lastPrivateMessagePollID"] = 0;  // the service's view of a fresh client
  processPollResponse(f(), reply.dump());
  EXPECT_EQ(rows("SELECT readStatus FROM privateMessages")[0]["readStatus"], 1);
  EXPECT_EQ(f().poll.globalNewPrivateMessage, 0);
  EXPECT_EQ(f().poll.lastPrivateMessageID, 91);
}

TEST_F(DataPollTest, AReplyTheStoreDropsWholeLeavesTheCursorsSoTheNextPollAsksAgain) {
  show("chatroomList");
  f().poll.lastPrivateMessageID = 80;
  f().poll.lastChatroomID = 400;
  f().poll.lastUserUpdateID = 5000;
  // Removing one table makes a single list fail to write, which has to undo the other lists of the
  // same reply as well.
  ASSERT_TRUE(f().store.globalDB->exec("DROP TABLE openChatrooms"));
  processPollResponse(f(), fullReply().dump());

  EXPECT_EQ(count("privateMessages"), 0) << "rolled back";
  // The cursors stay at 80, 400 and 5000 although the reply carries 90, 501 and 6000. Had they
  // moved on, the next poll would ask only for what follows and the rolled back rows would be
  // lost.
  EXPECT_EQ(f().poll.lastPrivateMessageID, 80);
  EXPECT_EQ(f().poll.lastChatroomID, 400);
  EXPECT_EQ(f().poll.lastUserUpdateID, 5000);
}

TEST_F(DataPollTest, WhatAReplyLacksStaysAsItWas) {
  f().poll.chatroomUserCountGlobal = 5;
  f().poll.activeUserCountGlobal = 6;
  f().poll.onlineFriendsCountGlobal = 7;
  f().poll.lastChatroomID = 100;
  f().poll.lastPrivateMessageID = 200;
  f().poll.lastUserUpdateID = 300;
  json reply = {{"status", 1},
                {"currentChatroom", "Lobby"},
                {"activeUserCount", "many"},  // not a number: not taken
                {"chatroomdata", "none"}};    // not a record: nothing in it
  processPollResponse(f(), reply.dump());
  EXPECT_EQ(f().poll.chatroomUserCountGlobal, 5);
  EXPECT_EQ(f().poll.activeUserCountGlobal, 6);
  EXPECT_EQ(f().poll.onlineFriendsCountGlobal, 7);
  EXPECT_EQ(f().poll.lastChatroomID, 100);
  EXPECT_EQ(f().poll.lastPrivateMessageID, 200);
  EXPECT_EQ(f().poll.lastUserUpdateID, 300);
  EXPECT_EQ(count("chatroomMessages"), 0);
  EXPECT_EQ(f().poll.globalCurrentChatroom, "Lobby");

  // Only non-negative whole numbers are taken: a -1 cursor made the next poll a refusal, and the
  // refusal signed the user out.
  for (json bad : {json(-1), json("-5"), json(2.5), json(-0.5), json(1e300)}) {
    reply = {{"status", 1},
             {"currentChatroom", "Lobby"},
             {"activeUserCount", bad},
             {"onlineFriendsCount", bad},
             {"lastPrivateMessagePollID", bad},
             {"lastUserUpdateID", bad},
             {"chatroomdata", {{"usercount", bad}, {"chatroomsLastID", bad}}}};
    processPollResponse(f(), reply.dump());
    EXPECT_EQ(f().poll.chatroomUserCountGlobal, 5) << bad;
    EXPECT_EQ(f().poll.activeUserCountGlobal, 6) << bad;
    EXPECT_EQ(f().poll.onlineFriendsCountGlobal, 7) << bad;
    EXPECT_EQ(f().poll.lastChatroomID, 100) << bad;
    EXPECT_EQ(f().poll.lastPrivateMessageID, 200) << bad;
    EXPECT_EQ(f().poll.lastUserUpdateID, 300) << bad;
  }
  // The cursor goes from 300 down to 0, so a zero must not be mistaken for a missing field.
  processPollResponse(f(), json({{"status", 1}, {"lastUserUpdateID", 0}}).dump());
  EXPECT_EQ(f().poll.lastUserUpdateID, 0) << "0 is a cursor";
}

// Goes through a real request instead of calling processPollResponse directly, because the cursors
// sent with the following request are part of what is checked.
TEST_F(DataPollTest, ARoomChangeWhileTheMainScreenShowsTakesOnlyTheRoom) {
  show("mainScene");
  f().poll.globalCurrentChatroom = "Old Room";
  f().poll.lastPrivateMessageID = 80;
  enableGlobalPoll(f());
  answer(fullReply());

  EXPECT_EQ(f().poll.globalCurrentChatroom, "Lobby");
  EXPECT_EQ(told.main, 1) << "the main screen joins the new room";
  // Counts cannot be negative, so a sum of 0 means that all three tables are empty.
  EXPECT_EQ(count("chatroomMessages") + count("privateMessages") + count("userData"), 0);
  EXPECT_EQ(f().poll.activeUserCountGlobal, 0);
  EXPECT_EQ(f().poll.lastChatroomID, 0);
  EXPECT_EQ(f().poll.lastPrivateMessageID, 80);

  h.advance(2000);
  ASSERT_EQ(polls(), 2) << "the request was forgotten";
  EXPECT_EQ(lastPoll()["lastchatid"], 0) << "the same data is asked for again";
  EXPECT_EQ(lastPoll()["lastimid"], 80);
  // The same reply now names the room the frame already holds, so it is no longer a room change
  // and its lists are written.
  answer(fullReply());
  EXPECT_EQ(count("chatroomMessages"), 1);
  EXPECT_EQ(count("privateMessages"), 1);
}

// The lists are held back only when the main screen shows and the launch has completed. The first
// two cases miss the first condition, and the last one misses the second.
TEST_F(DataPollTest, ARoomChangeElsewhereIsTakenWithTheRestOfTheReply) {
  struct Case {
    const char* screen;
    int launched;
  } cases[] = {{"chatroomList", 1}, {"messagingInbox", 1}, {"mainScene", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " launched " + std::to_string(c.launched));
    show(c.screen);
    f().session.launchRequestCompleted = c.launched;
    // Puts the old room back so that "Lobby" is a change again in every round; the messages are
    // deleted next so that a count of 1 belongs to this round.
    f().poll.globalCurrentChatroom = "Old Room";
    ASSERT_TRUE(f().store.globalDB->exec("DELETE FROM chatroomMessages"));
    processPollResponse(f(), fullReply().dump());
    EXPECT_EQ(f().poll.globalCurrentChatroom, "Lobby");
    EXPECT_EQ(count("chatroomMessages"), 1);
    EXPECT_EQ(f().poll.lastChatroomID, 501);
  }
  // Holds for the main screen case too, since no screen is told before the launch has completed.
  EXPECT_EQ(told.main, 0);
}

TEST_F(DataPollTest, AReplyWithoutARoomLeavesTheUserInNone) {
  show("chatroomList");
  f().poll.globalCurrentChatroom = "Lobby";
  processPollResponse(f(), json{{"status", 1}}.dump());
  // Unlike the counters and cursors, a missing room is not kept: the old "Lobby" is cleared.
  EXPECT_EQ(f().poll.globalCurrentChatroom, std::nullopt);
}

TEST_F(DataPollTest, ARefusalStopsThePollAndOpensTheSignInScreen) {
  // Only the number 1 is success, so the text "1" is refused as well. The null entry stands for a
  // reply whose status key is removed altogether.
  for (json status : {json(0), json(2), json("1"), json()}) {
    SCOPED_TRACE(status.dump());
    // The round before ended on the sign-in screen, so another screen is shown first to make the
    // move there visible again.
    show("chatroomList");
    f().navigation.sceneHistory.clear();
    enableGlobalPoll(f());
    // Taken after the poll was enabled, so it already includes the request answered below; any
    // later request would raise the count.
    int sent = polls();
    json reply = fullReply();
    if (status.is_null())
      reply.erase("status");
    else
      reply["status"] = status;
    answer(reply);
    EXPECT_EQ(f().poll.globalPollEnabled, 0);
    EXPECT_EQ(h.currentScreen(), "login");
    EXPECT_TRUE(f().navigation.sceneHistory.empty()) << "opened without a history entry";
    EXPECT_TRUE(h.screen("login").enterParams.is_null()) << "and without parameters";
    EXPECT_EQ(count("privateMessages") + count("chatroomMessages"), 0) << "nothing of it is written";
    // Far longer than the 2000 after which a running poll asks again, so a poll that was merely
    // delayed would show up.
    h.advance(20000);
    EXPECT_EQ(polls(), sent) << "stopped";
  }
}

TEST_F(DataPollTest, ABrokenReplyChangesNothingAndTheNextTickAsksAgain) {
  // None of these bodies is a complete JSON object. An object that lacks its status is a refusal
  // and signs the user out, whereas these leave the poll enabled and the screen as it was.
  for (const char* body : {"", "null", "[]", "{\"status\":1", "\"status\""}) {
    SCOPED_TRACE(body);
    enableGlobalPoll(f());
    // Sends the raw text, because the answer helper takes a JSON value and could not deliver a
    // body that is cut off.
    ASSERT_TRUE(h.http().respond(h.findRequest("dataPoll"), 200, body));
    EXPECT_EQ(f().poll.globalPollEnabled, 1);
    EXPECT_NE(h.currentScreen(), "login");
    int sent = polls();
    h.advance(2000);
    EXPECT_EQ(polls(), sent + 1);
    // The tick above left a request unanswered; stopping here lets the next round begin with a
    // newly enabled poll.
    disableGlobalPoll(f());
  }
}

// A private message of another user while a conversation shows: the conversation and the (loaded)
// inbox are told, and the alert plays as the options say.
TEST_F(DataPollTest, ANewPrivateMessageTellsTheConversationAndTheInboxAndAlerts) {
  // Loaded but not showing, which is enough for the inbox to be told; the conversation is opened
  // afterwards and is the current screen.
  f().platform.scenes.loadScene("messagingInbox");
  show("messageThread");
  f().options.globalOptions["appNotificationSound"] = 1;
  f().poll.lastPrivateMessageID = 80;
  processPollResponse(f(), json{{"status", 1}, {"privatemessagedata", {privateMessage(81, 12)}}}.dump());
  EXPECT_EQ(told.thread, 1);
  EXPECT_EQ(told.inbox, 1);
  EXPECT_EQ(told.main + told.roomList, 0);
  EXPECT_EQ(h.sound().sounds.size(), 1u);
  EXPECT_EQ(f().poll.globalNewPrivateMessage, 0);
  EXPECT_EQ(f().poll.globalPrivateMessageUpdate, 0);

  // This reply brings nothing new, so a second call could come only from a flag that was not
  // cleared after the first.
  processPollResponse(f(), json{{"status", 1}}.dump());
  EXPECT_EQ(told.thread, 1) << "told once per new data";
}

TEST_F(DataPollTest, TheUsersOwnPrivateMessageTellsTheScreensWithoutAnAlert) {
  show("chatroomList");
  // Both alerts are switched on, so the silence below is due to the message being the user's own
  // and not to the options.
  f().options.globalOptions["appNotificationSound"] = 1;
  f().options.globalOptions["appNotificationVibrate"] = 1;
  f().poll.lastPrivateMessageID = 80;
  processPollResponse(f(), json{{"status", 1}, {"privatemessagedata", {privateMessage(81, 12, 1)}}}.dump());
  EXPECT_EQ(told.roomList, 1);
  EXPECT_EQ(told.inbox, 0) << "the inbox is not loaded";
  EXPECT_TRUE(h.sound().sounds.empty());
  EXPECT_EQ(h.vibrator().vibrations, 0);
}

TEST_F(DataPollTest, TheMainScreenIsToldOnceAboutPrivateAndRoomMessagesTogether) {
  show("mainScene");
  // The room must already match the reply. Otherwise this would be a room change, which also calls
  // the main screen once but leaves both messages unprocessed.
  f().poll.globalCurrentChatroom = "Lobby";
  f().poll.lastPrivateMessageID = 80;
  json reply = {{"status", 1},
                {"currentChatroom", "Lobby"},
                {"chatroomdata", {{"chatroomsLastID", 9}, {"messages", {roomMessage(9, 12)}}}},
                {"privatemessagedata", {privateMessage(81, 12)}}};
  processPollResponse(f(), reply.dump());
  // The private message and the room message each give a reason to call the main screen, and the
  // two are merged into one call.
  EXPECT_EQ(told.main, 1);
  EXPECT_EQ(f().poll.globalMainSceneLoadNewDataEnable, 0);
}

TEST_F(DataPollTest, RoomMessagesReachTheMainScreenAtTheFirstReplyThatFindsItShowing) {
  show("chatroomList");
  f().poll.globalCurrentChatroom = "Lobby";
  json reply = {{"status", 1},
                {"currentChatroom", "Lobby"},
                {"chatroomdata", {{"chatroomsLastID", 9}, {"messages", {roomMessage(9, 12)}}}}};
  processPollResponse(f(), reply.dump());
  EXPECT_EQ(told.main, 0);
  EXPECT_EQ(f().poll.globalMainSceneLoadNewDataEnable, 1) << "kept for later";

  show("mainScene");
  // The quiet reply carries no messages, so this call comes from the flag kept since the earlier
  // reply; the next quiet reply finds it cleared and the count stays at 1.
  processPollResponse(f(), quietReply().dump());
  EXPECT_EQ(told.main, 1);
  EXPECT_EQ(f().poll.globalMainSceneLoadNewDataEnable, 0);
  processPollResponse(f(), quietReply().dump());
  EXPECT_EQ(told.main, 1);

  // The user's own room message tells nobody.
  processPollResponse(f(), json{{"status", 1},
                                {"currentChatroom", "Lobby"},
                                {"chatroomdata", {{"messages", {roomMessage(10, 7)}}}}}
                               .dump());
  // Message 10 is from user 7, who is signed in, so the count does not move even though the main
  // screen shows.
  EXPECT_EQ(told.main, 1);
}

TEST_F(DataPollTest, FlagsRaisedBeforeTheLaunchCompletedAreDispatchedByTheFirstReplyAfterIt) {
  show("mainScene");
  f().platform.scenes.loadScene("messagingInbox");
  f().poll.globalCurrentChatroom = "Lobby";
  // Replies are still processed before the launch completes, but telling the screens and playing
  // the alert wait. The three flags checked below carry that work over to a later reply.
  f().session.launchRequestCompleted = 0;
  f().poll.lastPrivateMessageID = 80;
  json reply = {{"status", 1},
                {"currentChatroom", "Lobby"},
                {"chatroomdata", {{"messages", {roomMessage(9, 12)}}}},
                {"privatemessagedata", {privateMessage(81, 12)}}};
  processPollResponse(f(), reply.dump());
  EXPECT_EQ(told.main + told.inbox, 0) << "no screen hears of it before the launch completed";
  EXPECT_EQ(f().poll.globalPrivateMessageUpdate, 1);
  EXPECT_EQ(f().poll.globalMainSceneLoadNewDataEnable, 1);
  EXPECT_EQ(f().poll.globalNewPrivateMessage, 1);

  f().session.launchRequestCompleted = 1;
  // Nothing new arrives here, so both calls are the result of the flags raised earlier.
  processPollResponse(f(), quietReply().dump());
  EXPECT_EQ(told.main, 1);
  EXPECT_EQ(told.inbox, 1);
  EXPECT_EQ(f().poll.globalPrivateMessageUpdate, 0);
  EXPECT_EQ(f().poll.globalMainSceneLoadNewDataEnable, 0);
  EXPECT_EQ(f().poll.globalNewPrivateMessage, 0) << "the alert cleared it";
}

// A screen told about new data may stop and start the poll again (the main screen does so around
// a join); the request it starts is the one that stays in flight.
TEST_F(DataPollTest, AScreenMayRestartThePollWhileItIsTold) {
  show("mainScene");
  // A differing room is what gets the main screen told, as the quiet reply brings no messages.
  f().poll.globalCurrentChatroom = "Old Room";
  // Takes the place of the fixture's counter in this slot, so one notice still adds only 1 to the
  // count.
  slotsSet.add(f().screenSlots.globalMainSceneLoadNewData.set([this] {
    ++told.main;
    disableGlobalPoll(f());
    // Runs while the first reply is still being handled. The poll has to forget the answered
    // request before it tells the screens; doing so afterwards would drop the request started
    // here, and the next tick would send a third.
    enableGlobalPoll(f());
  }));
  enableGlobalPoll(f());
  answer(quietReply("Lobby"));
  EXPECT_EQ(told.main, 1);
  // One request comes from the enable above and one from the restart inside the screen's call.
  ASSERT_EQ(polls(), 2);
  EXPECT_TRUE(h.http().isPending(h.findRequest("dataPoll")));
  // A full poll interval passes, but the pending request holds back another one, so the count
  // stays at 2.
  h.advance(2000);
  EXPECT_EQ(polls(), 2) << "the new request is in flight";
}

}  // namespace
}  // namespace qv::app::testing
