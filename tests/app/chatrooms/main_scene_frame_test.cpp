// The main screen with its frame: the order of what it builds, the frame's steps of its events,
// and row taps held off around the main menu.
#include <gtest/gtest.h>

#include "app/chatrooms/message_entry_bar.h"
#include "chatroom_fixture.h"

namespace qv::app::testing {
namespace {

using MainSceneFrameTest = ChatroomTest;

TEST_F(MainSceneFrameTest, TheContentGroupHoldsTheHeaderFirstAndTheMenuOnTop) {
  build();
  Group& content = scene().content();
  EXPECT_EQ(content.parent(), &scene().view());
  ASSERT_GE(content.numChildren(), 4u);
  EXPECT_EQ(content.child(0)->name, "mainHeaderContainer");
  EXPECT_EQ(content.child(1)->name, "contentBackground");
  EXPECT_LT(content.indexOf(&scene().messageList()),
            content.indexOf(scene().mainFrame().menu().group().get()));
  EXPECT_EQ(content.child(content.numChildren() - 1), scene().mainFrame().menu().group());
}

TEST_F(MainSceneFrameTest, TheEventsDrawTheBadgeSetBackAndStopTheRecorderInOrder) {
  ASSERT_TRUE(f.store.globalDB->exec(
      "INSERT INTO privateMessagesInbox (serverid, userid, readStatus) VALUES (5, 8, 0);"
      "INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (4, 8, 0), (5, 8, 0);"));
  h.addScreen("settings");

  open();
  const UnreadBadgeLook* badge = scene().mainFrame().badge().shown();
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->number->text(), "2");
  EXPECT_EQ(badge->group->parent(), &scene().content());
  ASSERT_TRUE(f.screenSlots.globalBackKeyFunction.isSet());
  scene().mainFrame().openMainMenu();
  f.screenSlots.globalBackKeyFunction();
  EXPECT_FALSE(scene().mainFrame().menu().menuOpen());

  // A recording running when the screen is left stops at once.
  scene().entryBar().media().recordAudio();
  h.advance(250);
  ASSERT_TRUE(h.media().recorders.made().at(0).recording);
  h.scenes().gotoScene("settings");
  h.settle();
  EXPECT_FALSE(h.media().recorders.made().at(0).recording);
  EXPECT_FALSE(f.screenSlots.globalBackKeyFunction.isSet());
  // Leaving closes nothing: a menu opened now stays open while away.
  scene().mainFrame().openMainMenu();
  h.advance(500);
  EXPECT_TRUE(scene().mainFrame().menu().menuOpen());
}

TEST_F(MainSceneFrameTest, ARowTapWithin150MsOfTheMenuClosingDoesNothing) {
  openJoined(3,
             json::array({roomMessage(1, 8, "one"), roomMessage(2, 9, "two"), roomMessage(3, 8, "three")}));
  std::vector<RowTouchPhase> touches;
  scene().seams().chatroomRowTouch = [&](const TableRowTouchEvent& e) { touches.push_back(e.phase); };
  Bounds list = scene().messageList().contentBounds();
  const float x = (list.xMin + list.xMax) / 2;
  float y = list.yMin;  // on the newest row
  while (y < list.yMax && scene().messageList().rowAtPoint(x, y) != 3) ++y;
  h.app().tap(x, y);
  ASSERT_FALSE(touches.empty());
  touches.clear();

  MainSceneFrame& mf = scene().mainFrame();
  mf.openMainMenu();
  h.advance(200);
  mf.closeMainMenu();
  h.advance(200);  // the menu is out of the way; the block holds for 150 ms after the header
  mf.openMainMenu();
  mf.closeMainMenu();
  h.advance(149);
  h.app().tap(x, y);
  EXPECT_TRUE(touches.empty());
  h.advance(1);
  h.app().tap(x, y);
  EXPECT_FALSE(touches.empty());
}

TEST_F(MainSceneFrameTest, ABlockedTapOnAPictureRowOpensNoViewer) {
  h.addScreen("fullScreenImage");
  openJoined(1, json::array({roomMessage(1, 8, "pic1", "1")}));
  Bounds list = scene().messageList().contentBounds();
  const float x = (list.xMin + list.xMax) / 2;
  float y = list.yMin;
  while (y < list.yMax && scene().messageList().rowAtPoint(x, y) != 1) ++y;
  ASSERT_LT(y, list.yMax);

  MainSceneFrame& mf = scene().mainFrame();
  mf.openMainMenu();
  h.advance(200);
  mf.closeMainMenu();
  h.advance(149);
  h.app().tap(x, y);
  h.advance(1000);
  EXPECT_EQ(h.currentScreen(), kMainScene);
  h.app().tap(x, y);
  h.advance(1000);
  EXPECT_EQ(h.currentScreen(), "fullScreenImage");
}

}  // namespace
}  // namespace qv::app::testing
