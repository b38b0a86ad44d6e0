// The main menu: opening and closing, the counters, the entries' screens, the edge drag and the
// block of row taps around the menu.
#include "app/frame/data_poll.h"
#include "main_frame_fixture.h"

namespace qv::app::testing {
namespace {

using nlohmann::json;
using MainMenuTest = MainFrameTest;

// Drives the main menu by taps, edge drags and direct calls, and checks its labels, position,
// header button and row-tap block. The labels are filled from the stored counters when the menu
// opens, so a poll's numbers are read after the next open. The menu's open state changes with the
// call or tap, while the slide needs the clock; position checks therefore follow an advance of 200
// ms, except during a drag, where the menu follows the finger directly.
std::vector<std::string> titles(const MainMenu& menu) {
  std::vector<std::string> out;
  for (const auto& e : menu.entries()) out.push_back(e.textObject->text());
  return out;
}

TEST_F(MainMenuTest, TheEightEntriesStackUnderTheHeaderClosedOffTheLeftEdge) {
  const auto& entries = menu().entries();
  ASSERT_EQ(entries.size(), 8u);
  // "00" is the label before the first open; opening replaces it with a real count, even when that
  // is 0.
  EXPECT_EQ(titles(menu()), (std::vector<std::string>{
                                "Chat Room Users (00)", "Change Chat Room", "Online Friends (00)",
                                "Active Users (00)", "User Search", "My Profile", "My Uploads", "Settings"}));
  const float W = frame.look.screen.right - frame.look.screen.left - 50;
  // Eight rows and the seven gaps of 1 between them fill the height under the header. With 415
  // available, h is 416 / 8 - 1 = 51, and 8 * 51 + 7 = 415.
  const float h = (frame.look.screen.bottom - frame.look.contentTop + 1) / 8 - 1;
  EXPECT_FLOAT_EQ(menu().width(), W);
  EXPECT_FLOAT_EQ(menuLeft(), frame.look.screen.left - W);
  Bounds last = harness.app().find("mainMenuEntry8")->contentBounds();
  // Seven rows with their gaps lie above the last one: with h = 51 it starts 364 down and ends at
  // 415, the screen's bottom.
  EXPECT_NEAR(last.yMin, frame.look.contentTop + 7 * (h + 1), 1e-3);
  EXPECT_NEAR(last.height(), h, 1e-3);
  Bounds icon = harness.app().find("mainMenuIcon8")->contentBounds();
  EXPECT_NEAR(icon.xMin - last.xMin, 5, 1e-3);
  EXPECT_NEAR(icon.width(), h - 15, 1e-3);
  // The entries count from 0 but the object names from 1, so entries[7] belongs to
  // "mainMenuEntry8".
  EXPECT_NEAR(entries[7].textObject->contentBounds().xMin, icon.xMax + mainMenuTextLeftPadding, 1e-3);
  // The strip lies along the screen's left edge and takes touches; the overlay takes none.
  Bounds strip = menu().mainMenuSlideHook()->contentBounds();
  EXPECT_FLOAT_EQ(strip.xMin, frame.look.screen.left);
  EXPECT_FLOAT_EQ(strip.width(), 5);
  EXPECT_FLOAT_EQ(strip.height(), frame.look.screen.bottom - 140);
  EXPECT_TRUE(menu().mainMenuSlideHook()->isHitTestable());
  EXPECT_FALSE(menu().overlay()->isHitTestable());
}

TEST_F(MainMenuTest, TheFirstOpenShowsZeroCountsAndALaterOneThePollsNumbers) {
  mainFrame->openMainMenu();
  EXPECT_TRUE(menu().menuOpen());
  EXPECT_TRUE(backButtonShown());
  // Read before the clock moves: the labels are already right when the menu starts to slide in.
  EXPECT_EQ(titles(menu())[0], "Chat Room Users (0)");
  EXPECT_EQ(titles(menu())[2], "Online Friends (0)");
  EXPECT_EQ(titles(menu())[3], "Active Users (0)");
  harness.advance(200);
  EXPECT_FLOAT_EQ(menuLeft(), frame.look.screen.left);
  // Overlay and strip take turns: open, the overlay catches touches beside the menu and the strip
  // rests; closed, it is the other way round.
  EXPECT_TRUE(menu().overlay()->isHitTestable());
  EXPECT_FALSE(menu().mainMenuSlideHook()->isHitTestable());

  // A touch beside the open menu, on the overlay, closes it.
  harness.app().tap(frame.look.screen.right - 10, frame.look.contentTop + 50);
  EXPECT_FALSE(menu().menuOpen());
  EXPECT_TRUE(menuButtonShown());
  harness.advance(200);
  EXPECT_FLOAT_EQ(menuLeft(), closedLeft());
  EXPECT_FALSE(menu().overlay()->isHitTestable());
  EXPECT_TRUE(menu().mainMenuSlideHook()->isHitTestable());

  processPollResponse(frame, json{{"status", 1},
                                  {"chatroomdata", {{"usercount", 12}}},
                                  {"activeUserCount", 345},
                                  {"onlineFriendsCount", 3}}
                                 .dump());
  mainFrame->openMainMenu();
  EXPECT_EQ(titles(menu())[0], "Chat Room Users (12)");
  EXPECT_EQ(titles(menu())[2], "Online Friends (3)");
  EXPECT_EQ(titles(menu())[3], "Active Users (345)");
  EXPECT_EQ(menu().chatroomUserCountLocal, 12);
}

TEST_F(MainMenuTest, TheMenuButtonOpensAndClosesTheMenu) {
  tapOn(*header().titlebarMenuButtonBackground);
  EXPECT_TRUE(menu().menuOpen());
  harness.advance(200);
  // The back button now stands in the area: it runs the back action, which closes the menu.
  tapOn(*header().standard.titlebarBackButtonBackground);
  EXPECT_FALSE(menu().menuOpen());
  EXPECT_TRUE(menuButtonShown());
}

TEST_F(MainMenuTest, EachEntryOpensItsScreenAndClosesTheMenu) {
  // `params` is what the screen must receive on entering, null for none. `recorded` tells whether
  // the tap adds to the history. Entries 4 and 5 share a screen and differ in both: Active Users
  // passes 1 and is not recorded, User Search passes 0 and is.
  struct Case {
    int entry;
    std::string scene;
    json params;
    bool recorded;
  } cases[] = {
      {1, "userList", {{"userListMode", "chatroom"}}, true},   {2, "chatroomList", nullptr, true},
      {3, "userList", {{"userListMode", "friends"}}, true},    {4, "userSearch", {{"activeUsers", 1}}, false},
      {5, "userSearch", {{"activeUsers", 0}}, true},           {6, "profileManager", nullptr, true},
      {7, "uploadsManager", {{"uploadManagerMode", 0}}, true}, {8, "settings", nullptr, true},
  };
  for (const Case& c : cases) harness.addScreen(c.scene);
  harness.addScreen("elsewhere");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Each case starts from a neutral screen with an empty history, so neither the previous
    // entry's screen nor its record can make this one pass.
    harness.scenes().gotoScene("elsewhere");
    frame.navigation.sceneHistory.clear();
    mainFrame->openMainMenu();
    harness.advance(200);
    tapOn(*harness.app().find("mainMenuEntry" + std::to_string(c.entry)));
    // The menu closes with the tap itself; the new screen is checked only after its change has had
    // time to run.
    EXPECT_FALSE(menu().menuOpen());
    harness.advance(200);
    EXPECT_EQ(harness.currentScreen(), c.scene);
    EXPECT_EQ(harness.screen(c.scene).enterParams, c.params);
    EXPECT_EQ(frame.navigation.sceneHistory.size(), c.recorded ? 1u : 0u);
  }
}

TEST_F(MainMenuTest, AnEntryWhoseScreenIsNotThereYetOnlyClosesTheMenu) {
  mainFrame->openMainMenu();
  harness.advance(200);
  tapOn(*harness.app().find("mainMenuEntry6"));
  EXPECT_FALSE(menu().menuOpen());
  // Entry 6 finds no "profileManager" screen here, and the failed opening must not be put in the
  // history.
  EXPECT_TRUE(frame.navigation.sceneHistory.empty());
  EXPECT_EQ(harness.currentScreen(), "");
}

TEST_F(MainMenuTest, AnEdgeDragOpensBeyond150AndSlidesBackShortOfIt) {
  struct Case {
    // 140 and 160 lie on either side of the limit of 150; 400 goes past the menu's full width.
    float releaseX;
    TouchPhase last;
    bool opens;
  } cases[] = {
      {140, TouchPhase::Ended, false},     {160, TouchPhase::Ended, true},
      {140, TouchPhase::Cancelled, false},  // a cancelled drag ends as a release does
      {160, TouchPhase::Cancelled, true},  {400, TouchPhase::Ended, true},  // held at fully open
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.releaseX);
    float y = frame.look.contentTop + 100;
    // 2 from the edge lies inside the strip, which is 5 wide, so the strip takes the touch.
    harness.app().touch(1, TouchPhase::Began, frame.look.screen.left + 2, y);
    EXPECT_TRUE(menu().edgeDragging());
    EXPECT_TRUE(mainFrame->rowTapsBlocked());
    harness.app().touch(1, TouchPhase::Moved, c.releaseX, y);
    // The menu's right edge follows the finger: with a left edge at 0 and a width of 270, a finger
    // at 140 puts the menu's x at -130. At 400 it stops at x = 0.
    EXPECT_FLOAT_EQ(menuLeft() + menu().width(),
                    std::min(c.releaseX, frame.look.screen.left + menu().width()));
    EXPECT_FALSE(menu().menuOpen());  // the drag itself does not open the menu
    harness.app().touch(1, c.last, c.releaseX, y);
    EXPECT_FALSE(menu().edgeDragging());
    // The strip must give up the touch's focus on release and on cancel alike, or later touches
    // with this id would still go to it.
    EXPECT_EQ(harness.app().stage().focus(1), nullptr);
    harness.advance(200);
    EXPECT_EQ(menu().menuOpen(), c.opens);
    EXPECT_FLOAT_EQ(menuLeft(), c.opens ? frame.look.screen.left : closedLeft());
    EXPECT_EQ(backButtonShown(), c.opens);
    EXPECT_EQ(mainFrame->rowTapsBlocked(), c.opens);  // closed: unblocked 150 ms after the header
    mainFrame->closeMainMenu();
    // Longer than the 150 ms block, so the next case starts with row taps free.
    harness.advance(200);
  }
}

TEST_F(MainMenuTest, AnEdgeDragHoldsTheMenuBetweenClosedAndOpen) {
  float y = frame.look.contentTop + 100;
  harness.app().touch(1, TouchPhase::Began, frame.look.screen.left + 2, y);
  // Left of the screen the finger would pull the menu further out than its closed place; it must
  // stop there.
  harness.app().touch(1, TouchPhase::Moved, frame.look.screen.left - 30, y);
  EXPECT_FLOAT_EQ(menuLeft(), closedLeft());
  // The finger is followed wherever it goes (the strip holds the touch's focus).
  harness.app().touch(1, TouchPhase::Moved, 100, frame.look.screen.bottom - 5);
  EXPECT_FLOAT_EQ(menuLeft() + menu().width(), 100);
  harness.app().touch(1, TouchPhase::Ended, 100, frame.look.screen.bottom - 5);
}

TEST_F(MainMenuTest, RowTapsStayBlockedUntil150MsAfterTheMenuButtonReturns) {
  EXPECT_FALSE(mainFrame->rowTapsBlocked());
  mainFrame->openMainMenu();
  EXPECT_TRUE(mainFrame->rowTapsBlocked());
  // The block has no time limit while the menu is open; only closing starts the 150 ms.
  harness.advance(1000);
  EXPECT_TRUE(mainFrame->rowTapsBlocked());
  mainFrame->closeMainMenu();
  // 149 ms and then 1 ms fix the limit exactly: still blocked at 149, free at 150.
  harness.advance(149);
  EXPECT_TRUE(mainFrame->rowTapsBlocked());
  harness.advance(1);
  EXPECT_FALSE(mainFrame->rowTapsBlocked());

  // Opening again within the delay keeps them blocked.
  mainFrame->closeMainMenu();  // closed already: nothing
  mainFrame->openMainMenu();
  harness.advance(200);
  mainFrame->closeMainMenu();
  harness.advance(100);
  mainFrame->openMainMenu();
  harness.advance(500);
  // The close started a delay that would end at 150 ms, but the menu reopened at 100. These 500 ms
  // run well past that point, so an old delay that still took effect would free the taps under an
  // open menu.
  EXPECT_TRUE(mainFrame->rowTapsBlocked());
}

}  // namespace
}  // namespace qv::app::testing
