// The main screen's header, its title, its back action and the frame's steps of the screen's
// events.
#include "main_frame_fixture.h"

namespace qv::app::testing {
namespace {

using nlohmann::json;
using MainFrameHeaderTest = MainFrameTest;

// Checks the main screen's frame without the rest of the screen: the fixture builds the header and
// the menu, and the tests read positions, swap titles and fire the screen's events by hand. What
// the entry bar and recorder would do is supplied through the frame's seams, as lambdas that
// report a scripted state or note that they were called. The order of calls is the main subject of
// the last two tests: which open thing Back closes first, and what must be in place when the
// message field hears of entering and leaving.
TEST_F(MainFrameHeaderTest, TheMenuButtonAndTheBackButtonShareTheAreaBesideTheLogo) {
  MainHeader& h = header();
  EXPECT_TRUE(menuButtonShown());
  EXPECT_EQ(h.standard.titleText->text(), "Connecting");
  // The buttons are 40 high, so their middle lies 20 under the top; the two images sit one unit
  // above it.
  const float left = frame.look.screen.left, middle = frame.look.statusBarScreenTop + 20;
  Bounds menuArea = h.titlebarMenuButtonBackground->contentBounds();
  Bounds backArea = h.standard.titlebarBackButtonBackground->contentBounds();
  // Equal left edges and widths let one button replace the other without the area moving.
  EXPECT_EQ(menuArea.xMin, backArea.xMin);
  EXPECT_EQ(menuArea.width(), 45);
  EXPECT_EQ(menuArea.height(), 40);
  EXPECT_EQ(backArea.width(), 45);
  Bounds lines = h.titlebarMenuLinesImage->contentBounds();
  Bounds arrow = h.standard.titlebarBackButtonArrowImage->contentBounds();
  EXPECT_EQ(lines.xMin, left);
  EXPECT_EQ(arrow.xMin, left + 1);
  EXPECT_EQ(lines.width(), 12);
  EXPECT_EQ((lines.yMin + lines.yMax) / 2, middle - 1);
  EXPECT_EQ((arrow.yMin + arrow.yMax) / 2, middle - 1);
  // The logo stands outside both buttons, so it shows with either.
  Bounds logo = h.titlebarMenuButtonImage->contentBounds();
  EXPECT_EQ(logo.width(), 28);
  // 6 + 4 puts the logo 10 from the screen's left edge, whichever button is shown.
  EXPECT_EQ(logo.xMin, lines.xMin + 6 + 4);
  EXPECT_EQ(h.titlebarMenuButtonImage->parent(), h.standard.mainHeaderContainer.get());
  EXPECT_EQ(h.standard.titleText->contentBounds().xMin, menuArea.xMax + 2);
  Bounds inbox = h.standard.titlebarRightButtonBackground->contentBounds();
  EXPECT_EQ(inbox.xMax, frame.look.screen.right);
  EXPECT_EQ(h.standard.titlebarRightButtonImage->file(), "assets/messagingButton.png");
  EXPECT_EQ(h.standard.titlebarRightButtonImage->width(), 28);
  // The bar swallows touches that no button takes.
  EXPECT_TRUE(h.standard.mainTitlebar->hasTouchListener());
}

TEST_F(MainFrameHeaderTest, TheInboxButtonOpensTheInboxOnceItIsThere) {
  tapOn(*header().standard.titlebarRightButtonBackground);
  EXPECT_TRUE(frame.navigation.sceneHistory.empty());  // not registered yet: nothing
  harness.addScreen(kMessagingInboxScene);
  tapOn(*header().standard.titlebarRightButtonBackground);
  harness.advance(200);
  EXPECT_EQ(harness.currentScreen(), kMessagingInboxScene);
  // Just the second tap is in the history; the first, with no screen to open, must not leave an
  // entry that Back would return to.
  ASSERT_EQ(frame.navigation.sceneHistory.size(), 1u);
}

TEST_F(MainFrameHeaderTest, ANewTitleTakesThePlaceAndStyleOfTheOld) {
  // A copy of the pointer keeps the old title alive after the header drops it, since its font,
  // colour and y are compared further down.
  const std::shared_ptr<Text> oldTitle = header().standard.titleText;
  const Text& old = *oldTitle;
  // Taken before the change, while the old title still has its place in the header.
  const Bounds before = old.contentBounds();
  mainFrame->setChatroomTitle("Joining Chat Room");
  mainFrame->setChatroomTitle("Night Owls");
  const Text& now = *header().standard.titleText;
  EXPECT_EQ(now.text(), "Night Owls");
  EXPECT_EQ(now.font(), old.font());
  EXPECT_EQ(now.size(), 22);
  EXPECT_EQ(now.color(), old.color());
  EXPECT_TRUE(now.embossed());
  EXPECT_EQ(now.contentBounds().xMin, before.xMin);
  EXPECT_EQ(now.y(), old.y());
  // Two changes were made in a row, so a title left behind by either would raise this count.
  EXPECT_EQ(findAll(*content, [](const DisplayObject& o) { return o.name == "titleText"; }).size(), 1u);
  mainFrame->setChatroomTitle(std::nullopt);  // no text: nothing changes
  EXPECT_EQ(header().standard.titleText->text(), "Night Owls");
}

// What the seams of the entry bar and the recorder report, and which of their closes ran.
struct BarState {
  // Two of these are not seams: `ad` sets the frame's ad flag, and `menu` makes the test open the
  // real menu.
  bool ad = false, adjustment = false, keyboardOpen = false, keyboardMoving = false, recording = false,
       mediaMode = false, menu = false;
};

// One Back closes one thing. The cases fix the ad before the adjustment, the adjustment before the
// keyboard, the keyboard before media mode, and the recording before media mode before the menu. A
// keyboard that is still moving is passed over, so the recording behind it is closed instead.
TEST_F(MainFrameHeaderTest, BackClosesTheFirstThingOpenInItsOrder) {
  struct Case {
    const char* name;
    BarState state;
    std::string closes;  // "" when Back does nothing
    bool menuButtonAfter;
  } cases[] = {
      {"bare screen", {}, "", true},
      {"menu open", {.menu = true}, "menu", true},
      {"ad over everything",
       {.ad = true, .adjustment = true, .keyboardOpen = true, .menu = true},
       "ad",
       false},
      {"adjustment before keyboard", {.adjustment = true, .keyboardOpen = true}, "adjustment", true},
      {"keyboard before media mode", {.keyboardOpen = true, .mediaMode = true}, "keyboard", true},
      {"moving keyboard is left alone",
       {.keyboardOpen = true, .keyboardMoving = true, .recording = true},
       "recording",
       false},
      {"recording before media mode",
       {.recording = true, .mediaMode = true, .menu = true},
       "recording",
       false},
      {"media mode before the menu", {.mediaMode = true, .menu = true}, "textMode", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because closing the recording changes the state and the table must stay as written.
    BarState s = c.state;
    // The closes append to this string, so two of them in one Back would give "adkeyboard" or the
    // like and fail the comparison.
    std::string closed;
    MainFrameSeams& seams = mainFrame->seams();
    seams.keyboardAdjustmentActive = [&] { return s.adjustment; };
    seams.cancelKeyboardAdjustment = [&] { closed += "adjustment"; };
    seams.keyboardOpen = [&] { return s.keyboardOpen; };
    seams.keyboardMoving = [&] { return s.keyboardMoving; };
    seams.closeKeyboard = [&] { closed += "keyboard"; };
    seams.recordingWindowOpen = [&] { return s.recording; };
    seams.closeRecordingWindow = [&] {
      closed += "recording";
      s.recording = false;
    };
    seams.entryBarInMediaMode = [&] { return s.mediaMode; };
    seams.switchToTextMode = [&] { closed += "textMode"; };
    frame.ads.advertismentShowing = s.ad ? 1 : 0;
    frame.hooks.closeAdClickView = [&] { closed += "ad"; };
    if (s.menu) mainFrame->openMainMenu();

    mainFrame->mainSceneBackAction();
    // The menu has no seam to report its closing, so it is read off the menu itself, and only when
    // nothing else was closed.
    if (closed.empty() && s.menu && !menu().menuOpen()) closed = "menu";
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(menuButtonShown(), c.menuButtonAfter);
    // With media mode and the menu both open, Back closes media mode and the menu must still be
    // open.
    EXPECT_EQ(menu().menuOpen(), s.menu && c.closes != "menu");

    frame.ads.advertismentShowing = 0;
    // The seams refer to this round's `s` and `closed`, so they are dropped before those go out of
    // scope.
    mainFrame->seams() = {};
    mainFrame->closeMainMenu();
    // Lets the menu finish closing, so the next case starts from the plain header.
    harness.advance(200);
  }
}

TEST_F(MainFrameHeaderTest, TheScreensEventsRunTheFramesStepsInOrder) {
  std::vector<std::string> calls;
  MainFrameSeams& seams = mainFrame->seams();
  seams.messageFieldWillEnter = [&] { calls.push_back("field focus"); };
  seams.messageFieldEnter = [&] {
    // The string itself carries the check: "field return" is noted only if the Back function is
    // already set when the field is told of the entering.
    calls.push_back(frame.screenSlots.globalBackKeyFunction.isSet() ? "field return" : "too early");
  };
  seams.messageFieldExit = [&] {
    // The reverse on leaving: the field must hear of it while the Back function is still set, so
    // clearing it comes last.
    calls.push_back(frame.screenSlots.globalBackKeyFunction.isSet() ? "field away" : "too late");
  };
  Handle recorder =
      frame.screenSlots.globalMainScreenStopAudioRecorder.set([&] { calls.push_back("recorder"); });
  // The launch is marked as unfinished, which is what keeps the badge hidden at the end.
  frame.session.launchRequestCompleted = 0;

  mainFrame->willEnter();
  mainFrame->enter();
  mainFrame->openMainMenu();
  ASSERT_TRUE(frame.screenSlots.globalBackKeyFunction.isSet());
  frame.screenSlots.globalBackKeyFunction();  // Back is the screen's back action while it shows
  EXPECT_FALSE(menu().menuOpen());
  mainFrame->exit();
  EXPECT_FALSE(frame.screenSlots.globalBackKeyFunction.isSet());
  EXPECT_EQ(calls, (std::vector<std::string>{"field focus", "field return", "recorder", "field away"}));
  // The will-enter's badge waits for the launch.
  EXPECT_FALSE(mainFrame->badge().shown());
}

}  // namespace
}  // namespace qv::app::testing
