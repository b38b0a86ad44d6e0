// The chat room list: its order and refresh, entering rooms, the create panel and its request,
// Back, the badge, and the removal after every exit, on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/screens/main_scene_params.h"
#include "app/frame/local_store.h"
#include "platform/native/alert.h"
#include "platform/native/native_ui.h"
#include "platform/system/console.h"
#include "room_list_fixture.h"

namespace qv::app::testing {
namespace {

using Names = std::vector<std::string>;

// The tests fill the stored room table, open the list and act on it with taps, Back and scripted
// replies, then read the list's entries, its create panel and the screen that was entered. Three
// delays on the manual clock shape them: 200 ms until the panel has changed, 2000 ms until the
// list refreshes, and 200 ms from the exit to the removal of the list. Helpers look the list up
// afresh, since it may be gone after an exit. The first test needs no screen and orders plain
// vectors.
TEST(RoomListOrder, PinnedRoomsFirstThenTheFullestWithTiesInServerOrder) {
  struct Case {
    const char* what;
    std::vector<ChatroomListEntry> rooms;  // in serverid order
    Names expected;
  } cases[] = {
      {"the pinned rooms lead, then counts descending",
       {{"General Chat", "a", 3}, {"Anything Goes", "b", 1}, {"Ten", "c", 10}, {"Twenty", "d", 20}},
       {"General Chat", "Anything Goes", "Twenty", "Ten"}},
      {"the pinned rooms keep the table's order",
       {{"Ten", "c", 10}, {"Anything Goes", "b", 1}, {"General Chat", "a", 3}},
       {"Anything Goes", "General Chat", "Ten"}},
      {"equal counts keep the table's order",
       {{"B", "x", 5}, {"A", "x", 5}, {"C", "x", 9}, {"D", "x", 5}},
       {"C", "B", "A", "D"}},
      {"names match exactly", {{"general chat", "x", 1}, {"Big", "x", 2}}, {"Big", "general chat"}},
      {"an empty table", {}, {}},
  };
  // Pinning goes by exact name and ignores the count: "Anything Goes" with 1 user stands before
  // "Twenty" with 20. Among the rest the sort has to be stable: 5, 5, 9, 5 for B, A, C, D gives C,
  // B, A, D.
  for (const Case& c : cases) {
    Names got;
    for (const ChatroomListEntry& e : orderChatroomList(c.rooms)) got.push_back(e.chatroom);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST_F(RoomListTest, BuildsFromTheStoreAndRefreshesInPlaceAppendingNewRooms) {
  storeRooms(json::array({openRoom(1, "General Chat", 3), openRoom(2, "Anything Goes", 1),
                          openRoom(3, "Ten", 10), openRoom(4, "Twenty", 20, "dora")}));
  open();
  EXPECT_EQ(names(), (Names{"General Chat", "Anything Goes", "Twenty", "Ten"}));
  EXPECT_EQ(scene().list().rowCount(), 4);
  EXPECT_EQ(scene().list().rowHeight(0), 65);
  EXPECT_EQ(h.app().findText("Users: 20")->text(), "Users: 20");
  EXPECT_NE(h.app().findText("Created By: dora"), nullptr);

  // The poll rewrites the table: "Ten" rises above everyone, "Twenty" closes, "Late" opens.
  storeRooms(json::array({openRoom(1, "General Chat", 3), openRoom(2, "Anything Goes", 1),
                          openRoom(3, "Ten", 40), openRoom(5, "Late", 2, "eve")}));
  h.advance(1999);
  EXPECT_EQ(names().size(), 4u) << "not before the refresh";
  h.advance(1);
  // A refresh does not sort again. "Ten" now has 40 users but stays behind "Twenty", the room
  // missing from the table keeps its row, and "Late" goes to the end, so existing row indexes stay
  // valid.
  EXPECT_EQ(names(), (Names{"General Chat", "Anything Goes", "Twenty", "Ten", "Late"}));
  EXPECT_EQ(scene().entries()[3].usercount, 40) << "the count changes in place";
  EXPECT_EQ(scene().entries()[2].usercount, 20) << "a closed room keeps its last values";
  EXPECT_EQ(scene().list().rowCount(), 5);
  EXPECT_NE(h.app().findText("Users: 40"), nullptr) << "the rows are drawn again";

  // The poll's dispatch refreshes at once.
  storeRooms(json::array({openRoom(6, "Later", 1)}));
  f.screenSlots.globalChatroomListLoadNewData();
  EXPECT_EQ(names().back(), "Later");

  // The closed room is still entered: the main screen handles the refused join.
  tapMiddle(*scene().list().rowGroup(2));
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "mainScene");
  EXPECT_EQ(MainSceneParams::read(h.screen("mainScene").enterParams).newChatroom, "Twenty");
  EXPECT_EQ(h.screen("mainScene").enterParams["skipSync"], 1);
}

TEST_F(RoomListTest, AnEmptyTableGivesAnEmptyList) {
  open();
  EXPECT_TRUE(scene().entries().empty());
  EXPECT_EQ(scene().list().rowCount(), 0);
}

TEST_F(RoomListTest, ThePanelsFieldComesAfterTheTransitionTimeAndNotAfterLeaving) {
  storeSeededRooms();
  open();
  CreateChatroomPanel& panel = scene().panel();
  tapMiddle(*scene().header().titlebarRightButtonBackground);
  ASSERT_NE(panel.view(), nullptr) << "the panel shows at once";
  EXPECT_EQ(panel.state(), CreateChatroomPanel::State::Changing);
  pressCreate();
  EXPECT_EQ(h.http().count(), 0) << "before the field the button does nothing";
  EXPECT_EQ(f.platform.native.alertCount(), 0u);
  // The toggle during the change must neither cancel nor restart it: the field still appears
  // exactly 200 ms after the first tap.
  scene().toggleCreateChatroom();
  h.advance(199);
  EXPECT_EQ(panel.field(), nullptr);
  h.advance(1);
  ASSERT_NE(panel.field(), nullptr);
  EXPECT_EQ(panel.state(), CreateChatroomPanel::State::Open) << "a toggle while changing does nothing";
  EXPECT_TRUE(panel.field()->hasFocus());
  EXPECT_EQ(panel.field()->text(), "");

  // Leaving 100 ms into a new opening: no field ever comes, and the panel is gone.
  tapMiddle(*panel.cancelButton());
  EXPECT_EQ(panel.field(), nullptr) << "the field goes at once";
  EXPECT_FALSE(f.platform.native.isKeyboardShown());
  h.advance(200);
  EXPECT_EQ(panel.state(), CreateChatroomPanel::State::Closed);
  EXPECT_EQ(panel.view(), nullptr);
  tapMiddle(*scene().header().titlebarRightButtonBackground);
  h.advance(100);
  sceneOpen(f, "settings");
  // 100 + 150 = 250 ms have passed since the panel opened, so the field would be there by now if
  // leaving had not stopped it. The list itself is still loaded, which lets the next line look
  // into it.
  h.advance(150);
  EXPECT_EQ(found()->panel().field(), nullptr);
  h.advance(300);
  EXPECT_EQ(found(), nullptr) << "removed 200 ms after the exit";
  EXPECT_FALSE(f.platform.native.isKeyboardShown());
}

TEST_F(RoomListTest, CreateSendsTheNameAsTypedAndEachPressSendsOne) {
  storeSeededRooms();
  open();
  TextField& field = openPanel();

  pressCreate();
  ASSERT_EQ(f.platform.native.alertCount(), 1u);
  EXPECT_EQ(f.platform.native.topAlert()->title(), "Create Chat Room Error");
  EXPECT_EQ(f.platform.native.topAlert()->message(), "You must enter a chatroom name");
  EXPECT_EQ(h.countRequests("createChatroom"), 0);
  while (f.platform.native.alertCount() > 0) h.app().pressKey("back");

  // The check is for an empty text alone, so two blanks pass it. The button stays active while a
  // request waits, hence two presses make two requests.
  field.setText("  ");
  pressCreate();
  pressCreate();
  ASSERT_EQ(h.countRequests("createChatroom"), 2);
  json sent = h.requestJson(request("createChatroom"));
  EXPECT_EQ(sent["chatroomName"], "  ") << "a text of blanks goes as typed";
  EXPECT_EQ(sent["userid"], 7);
  EXPECT_EQ(sent["action"], "datarequest");

  // A refusal keeps the panel and its text.
  h.reply(request("createChatroom"),
          {{"status", 0}, {"failureReason", "A chat room named X already exists."}});
  ASSERT_EQ(f.platform.native.alertCount(), 1u);
  EXPECT_EQ(f.platform.native.topAlert()->message(), "A chat room named X already exists.");
  EXPECT_EQ(scene().panel().state(), CreateChatroomPanel::State::Open);
  EXPECT_EQ(field.text(), "  ");
}

TEST_F(RoomListTest, AReplyNamingNoRoomCountsAsNoAnswerAndANamedOneIsJoined) {
  storeSeededRooms();
  open();
  TextField& field = openPanel();
  field.setText("My Room");
  std::vector<std::string> lines;
  setConsoleSink([&](const std::string& l) { lines.push_back(l); });
  // The three bodies report success but lack a usable name: missing, empty, or a number. With the
  // failed request and the reply that is no object they make five, each logged as a network error
  // and without an alert.
  const json unusable[] = {
      {{"status", 1}}, {{"status", 1}, {"finalChatroomName", ""}}, {{"status", 1}, {"finalChatroomName", 5}}};
  for (const json& body : unusable) {
    pressCreate();
    h.reply(request("createChatroom"), body);
  }
  pressCreate();
  h.http().fail(request("createChatroom"));
  pressCreate();
  h.reply(request("createChatroom"), json("not an object"));
  setConsoleSink(nullptr);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Network Error"), 5);
  EXPECT_EQ(f.platform.native.alertCount(), 0u);
  EXPECT_EQ(h.currentScreen(), kChatroomListScene);
  EXPECT_EQ(scene().panel().state(), CreateChatroomPanel::State::Open);

  // After five failures the panel is still open with its text, so the same press can be tried
  // again. The name joined is the one in the reply, "My Room 2", not the typed "My Room".
  pressCreate();
  h.reply(request("createChatroom"), {{"status", 1}, {"finalChatroomName", "My Room 2"}});
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "mainScene");
  EXPECT_EQ(MainSceneParams::read(h.screen("mainScene").enterParams).newChatroom, "My Room 2");
  EXPECT_FALSE(f.platform.native.isKeyboardShown()) << "leaving closed the panel";
}

TEST_F(RoomListTest, AReplyAfterTheScreenWasLeftIsIgnored) {
  open(nullptr);
  TextField& field = openPanel();
  field.setText("Late Room");
  pressCreate();
  // The index is kept so the reply can be given after leaving. It arrives 100 ms in, and the
  // further 300 ms give a wrongly started join time to enter the main screen.
  int sent = request("createChatroom");
  sceneOpen(f, "settings");
  h.advance(100);
  h.reply(sent, {{"status", 1}, {"finalChatroomName", "Late Room"}});
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), "settings");
  EXPECT_EQ(h.screen("mainScene").enters, 0);
}

TEST_F(RoomListTest, BackClosesThePanelThenFollowsTheLaunchFlag) {
  storeSeededRooms();
  // Opened by the start-up: Back goes to "General Chat".
  open();
  openPanel();
  f.screenSlots.globalBackKeyFunction();
  EXPECT_EQ(h.currentScreen(), kChatroomListScene) << "only the panel closes";
  h.advance(200);
  EXPECT_EQ(scene().panel().state(), CreateChatroomPanel::State::Closed);
  f.screenSlots.globalBackKeyFunction();
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "mainScene");
  EXPECT_EQ(MainSceneParams::read(h.screen("mainScene").enterParams).newChatroom, "General Chat");
  // This wait outlasts the change and the 200 ms removal delay, so the next opening builds a new
  // list and the old launch flag cannot carry over.
  h.advance(400);

  // Opened from another screen: Back goes back to it.
  sceneOpen(f, "settings");
  h.advance(200);
  // A null parameter leaves the launch flag at 0, and with that Back returns to the previous
  // screen instead of going to "General Chat".
  open(nullptr);
  h.advance(200);
  EXPECT_EQ(scene().launchFlag(), 0);
  tapMiddle(*scene().header().titlebarBackButtonBackground);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "settings");
}

TEST_F(RoomListTest, TheInboxButtonOpensTheInboxOnTheHistory) {
  open();
  tapMiddle(*scene().header().titlebarRightButton2Background);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "messagingInbox");
  ASSERT_FALSE(f.navigation.sceneHistory.empty());
  EXPECT_EQ(f.navigation.sceneHistory.back().sceneName, "messagingInbox");
}

TEST_F(RoomListTest, TheBadgeShowsTheUnreadCountWhenEntered) {
  open();
  EXPECT_FALSE(scene().badge().shown()) << "nothing unread";
  sceneOpen(f, "settings");
  h.advance(400);
  ASSERT_TRUE(f.store.globalDB->exec(
      "INSERT INTO privateMessagesInbox (serverid, userid, readStatus) VALUES (5, 8, 0), (6, 9, 0);"
      "INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (3, 8, 0), (4, 8, 0), (6, 9, 0);"));
  open(nullptr);
  ASSERT_TRUE(scene().badge().shown());
  EXPECT_EQ(scene().badge().shown()->number->text(), std::to_string(getUnreadCount(f)));
  // The number is pinned as well, since comparing the badge with the same function would pass for
  // a wrong count. Five inserted rows give 3, so the count is not their plain sum.
  EXPECT_EQ(getUnreadCount(f), 3);
}

TEST_F(RoomListTest, RemovedAfterEveryExitAndAReopeningInsideTheWaitIsAFreshBuild) {
  storeSeededRooms();
  open(nullptr);
  openPanel();
  ChatroomListScene* first = found();
  sceneOpen(f, "settings", nullptr, {.instant = true});
  h.settle();
  EXPECT_TRUE(first->removalPending());
  // A refused join reopens it at once, with the launch flag.
  storeRooms(json::array({openRoom(9, "Only", 1)}));
  open();
  // The same object is entered again inside the 200 ms, so entering has to reset what it held: the
  // old rooms, the launch flag, the open panel and the pending removal.
  ASSERT_EQ(found(), first) << "still loaded";
  EXPECT_FALSE(first->removalPending());
  EXPECT_EQ(first->launchFlag(), 1);
  EXPECT_EQ(names(), (Names{"Only"}));
  EXPECT_EQ(scene().list().rowCount(), 1);
  EXPECT_EQ(scene().panel().state(), CreateChatroomPanel::State::Closed);
  // 1000 ms is well past the 200 ms delay, so a removal timer left running from the first exit
  // would have taken the list away.
  h.advance(1000);
  EXPECT_EQ(found(), first) << "the earlier removal was cancelled";

  sceneOpen(f, "settings", nullptr, {.instant = true});
  h.advance(199);
  EXPECT_NE(found(), nullptr);
  h.advance(1);
  h.settle();
  EXPECT_EQ(found(), nullptr);
}

}  // namespace
}  // namespace qv::app::testing
