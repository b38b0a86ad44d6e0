// The main screen's entry bar on the manual clock and the modelled keyboard: opening and closing,
// the two modes, the message field's typing and sending, and the screen's events.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "app/chatrooms/screen_media.h"
#include "app/frame/navigation.h"
#include "entry_bar_fixture.h"
#include "platform/native/text_editing.h"

namespace qv::app::testing {
namespace {

// The tests drive a message entry bar with taps, key presses and a manual clock, then read back
// positions, visibility, focus and the recorded sends. Opening and closing each take 250 ms of
// clock time, and calls made in between are ignored. While the keyboard is open, the field
// switches between its text place and a parked place in media mode. A send empties the field at
// once but posts 100 ms later, so the clock is advanced before counting. Each test builds its own
// fixture, so nothing carries over.
TEST(MessageEntryBarTest, OpeningMovesTheBarOntoTheKeyboardLineAndMakesTheField) {
  EntryBarFixture f;
  MessageEntryBar& bar = f.bar();
  EXPECT_EQ(f.barBottom(), f.frame.look.screen.bottom);
  EXPECT_EQ(bar.toggle()->alpha(), 0);
  EXPECT_FALSE(bar.sendButton()->isVisible());

  f.tapBar();
  EXPECT_TRUE(bar.keyboardMoving());
  EXPECT_TRUE(f.h.native().isKeyboardShown()) << "the keyboard starts rising at once";
  f.h.advance(250);
  EXPECT_TRUE(bar.keyboardOpen());
  EXPECT_FALSE(bar.keyboardMoving());
  EXPECT_FLOAT_EQ(f.barBottom(), EntryBarFixture::kLine);
  EXPECT_FLOAT_EQ(bar.markerBottom(), EntryBarFixture::kLine);
  TextField* field = bar.messageField();
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(f.frame.keyboard.keyboardFocusedObject, field);
  EXPECT_EQ(field->returnKeyLabel(), "send");
  EXPECT_FLOAT_EQ(field->top(), EntryBarFixture::kLine - kEntryBarHeight + 2);
  EXPECT_FLOAT_EQ(field->width(), f.frame.look.screen.right - 71);
  EXPECT_FALSE(f.screen().mainFrame().menu().group()->isVisible());
  EXPECT_FALSE(bar.placeholder()->isVisible());
  EXPECT_FLOAT_EQ(bar.sendButton()->x(), f.frame.look.screen.right - 35);
  EXPECT_FLOAT_EQ(bar.toggleAndMedia()->x(), 105);
  for (auto& b : bar.mediaButtons()) EXPECT_FALSE(b->isVisible());
  EXPECT_EQ(f.h.app().find("touchBlocker"), nullptr);

  // Back closes it: everything returns to rest and the header shows the menu button again.
  f.back();
  EXPECT_TRUE(bar.keyboardMoving());
  EXPECT_TRUE(f.screen().header().headerBackButtonContainer->isVisible()) << "while the keyboard moves";
  // The field is gone as soon as closing begins, so a pointer taken earlier must not be used
  // during the 250 ms that the keyboard takes to go down.
  EXPECT_EQ(bar.messageField(), nullptr);
  f.h.advance(250);
  EXPECT_FALSE(bar.keyboardOpen());
  EXPECT_EQ(f.contentY(), 0);
  EXPECT_FLOAT_EQ(bar.markerBottom(), f.frame.look.screen.bottom + 1);
  EXPECT_FALSE(f.h.native().isKeyboardShown());
  EXPECT_EQ(f.frame.keyboard.keyboardFocusedObject, nullptr);
  EXPECT_TRUE(f.screen().mainFrame().menu().group()->isVisible());
  EXPECT_TRUE(f.screen().mainFrame().header().headerMainMenuButtonContainer->isVisible());
  EXPECT_EQ(bar.toggle()->alpha(), 0);
  EXPECT_FALSE(bar.sendButton()->isVisible());
  EXPECT_EQ(bar.toggleIcon()->rotation(), 45);
}

TEST(MessageEntryBarTest, OpenAndCloseWhileMovingDoNothing) {
  EntryBarFixture f;
  MessageEntryBar& bar = f.bar();
  f.tapBar();
  f.h.advance(100);
  bar.closeKeyboard();
  bar.openKeyboard();
  // 100 ms and 150 ms make up the 250 ms of one opening. Had the close been queued or the second
  // open restarted the movement, the bar would not be open and at its line at this moment.
  f.h.advance(150);
  EXPECT_TRUE(bar.keyboardOpen());
  EXPECT_FLOAT_EQ(f.barBottom(), EntryBarFixture::kLine);

  bar.closeKeyboard();
  f.h.advance(100);
  bar.openKeyboard();
  bar.closeKeyboard();
  f.h.advance(150);
  EXPECT_FALSE(bar.keyboardOpen());
  EXPECT_EQ(f.contentY(), 0);
  EXPECT_EQ(bar.messageField(), nullptr);
}

TEST(MessageEntryBarTest, AnOpenWhileTheKeyboardMovesStillTakesTheTouchBlockerAway) {
  EntryBarFixture f;
  f.tapBar();
  ASSERT_TRUE(f.bar().keyboardMoving());
  ASSERT_NE(f.h.app().find("touchBlocker"), nullptr) << "the content is blocked while it moves";
  f.bar().openKeyboard();
  EXPECT_EQ(f.h.app().find("touchBlocker"), nullptr);
  f.h.advance(250);
  EXPECT_TRUE(f.bar().keyboardOpen()) << "the opening goes on";
  EXPECT_NE(f.bar().messageField(), nullptr);
}

// What the screen keeps over the bar stays there after the keyboard has been up: the menu (its
// last entry stands over the bar) and the upload bar along the bar's top edge.
TEST(MessageEntryBarTest, TheMenuAndTheUploadBarStayOverTheBarAfterTheKeyboardWasUp) {
  EntryBarFixture f;
  f.h.addScreen("settings");
  f.openKeyboard();
  f.back();
  f.h.advance(250);
  ASSERT_FALSE(f.bar().keyboardOpen());
  // An open while the keyboard still moves keeps the layers too.
  f.tapBar();
  f.bar().openKeyboard();
  f.h.advance(250);
  f.back();
  f.h.advance(250);

  f.screen().mainFrame().openMainMenu();
  f.h.advance(250);
  DisplayObject* settings = f.h.app().find("mainMenuEntry8");
  ASSERT_NE(settings, nullptr);
  ASSERT_GT(settings->contentBounds().yMax, f.barBottom() - kEntryBarHeight) << "it reaches over the bar";
  f.tapOn(*settings);
  EXPECT_FALSE(f.bar().keyboardMoving()) << "the tap reached the menu, not the bar";
  f.h.advance(250);
  EXPECT_EQ(f.h.currentScreen(), "settings");

  // An upload after the keyboard was up: its bar's colour shows along the bar's top edge.
  f.h.scenes().gotoScene(kMainScene);
  f.h.advance(250);
  f.openKeyboard();
  f.h.writeDocument("newUploadImage.jpg", std::string(2000, 'j'));
  f.frame.uploads.globalUploadRate = 1000;  // the whole bar in 2 s
  MediaUploader& uploader = f.screen().media().uploader();
  uploader.uploadChatroomMedia(UploadKind::Image, 1);
  ASSERT_TRUE(uploader.busy());
  f.h.advance(1000);
  const Bounds b = uploader.bar().contentBounds();
  ASSERT_GT(b.xMax, f.frame.look.screen.left + 100) << "the bar stands part of the way";
  const QImage shot = f.h.app().render();
  const float scale = static_cast<float>(shot.width()) / (f.frame.look.screen.right - f.frame.look.screen.left);
  const QColor seen = shot.pixelColor(static_cast<int>((b.xMax - 20) * scale),
                                      static_cast<int>((b.yMin + b.yMax) / 2 * scale));
  EXPECT_EQ(seen, QColor(50, 128, 194)) << "the upload bar is drawn over the entry bar";
}

TEST(MessageEntryBarTest, TypingKeepsAtMost163BytesOnWholeCharacters) {
  struct Case {
    const char* key;
    int presses;
    size_t keptCharacters, keptBytes;
  } cases[] = {
      {"a", 200, 163, 163}, {"\xc3\xa9", 100, 81, 162},  // é: two bytes each; the 82nd would be split
  };
  for (const Case& c : cases) {
    EntryBarFixture f;
    f.openKeyboard();
    // Presses go past the limit on purpose: of the 200 one-byte keys the last 37 are dropped, and
    // of the 100 two-byte keys the last 19, since 81 x 2 = 162 and one more would make 164.
    for (int i = 0; i < c.presses; ++i) f.h.app().pressKey(c.key);
    const std::string text = f.fieldText();
    EXPECT_EQ(text.size(), c.keptBytes) << c.key;
    std::string expected;
    for (size_t i = 0; i < c.keptCharacters; ++i) expected += c.key;
    EXPECT_EQ(text, expected) << c.key;
  }
  // The string has 2 + 3 = 5 bytes and a cut at 4 falls inside the last character, so the prefix
  // moves back to 2 bytes.
  EXPECT_EQ(utf8Prefix("ab\xe2\x82\xac", 4), "ab");  // a three-byte character is never split
}

TEST(MessageEntryBarTest, EveryReturnSendsOnceAndASecondOneInsideTheSendIsSwallowed) {
  EntryBarFixture f;
  f.openKeyboard();
  f.type("one");
  f.pressReturn();
  EXPECT_EQ(f.fieldText(), "");
  EXPECT_EQ(f.sends(), 0) << "the message goes 100 ms later";
  f.type("two");
  f.pressReturn();  // inside the 100 ms: swallowed, the new text stays
  EXPECT_EQ(f.fieldText(), "two");
  f.h.advance(100);
  EXPECT_EQ(f.sends(), 1);
  // The text is taken at the press: the field holds "two" by now, yet "one" goes out.
  EXPECT_EQ(f.lastSent(), "one");
  EXPECT_EQ(f.screen().chatroomRows().back().message, "one") << "its local copy shows";

  // Later presses each send (our field reports a press once).
  f.pressReturn();
  // The field still holds "two" from the swallowed press, so this press sends it. With "one"
  // before and "three" after, that makes the three sends counted below.
  f.h.advance(100);
  f.type("three");
  f.pressReturn();
  f.h.advance(100);
  EXPECT_EQ(f.sends(), 3);
  EXPECT_EQ(f.lastSent(), "three");
  EXPECT_EQ(f.h.requestJson(f.h.findRequest("sendChatroomMessage"))["messageType"], 0);
}

TEST(MessageEntryBarTest, TheSendButtonPostsTheTextEvenWhenEmpty) {
  EntryBarFixture f;
  f.openKeyboard();
  f.tapSend();
  f.h.advance(100);
  EXPECT_EQ(f.sends(), 1);
  EXPECT_EQ(f.lastSent(), "");
  f.type("hi there");
  f.tapSend();
  EXPECT_EQ(f.fieldText(), "");
  f.h.advance(100);
  EXPECT_EQ(f.lastSent(), "hi there");
}

TEST(MessageEntryBarTest, MediaModeParksTheFieldAndTypingTapsAndBackReturnToText) {
  EntryBarFixture f;
  MessageEntryBar& bar = f.bar();
  f.openKeyboard();
  const float fieldTop = bar.messageField()->top();
  // A tap on the bar in text mode lands on the field and changes nothing.
  f.tapBar();
  f.h.advance(250);
  EXPECT_FALSE(bar.mediaMode());
  EXPECT_EQ(bar.messageField()->top(), fieldTop);

  f.type("draft");
  f.tapToggle();
  f.h.advance(250);
  ASSERT_TRUE(bar.mediaMode());
  EXPECT_EQ(bar.toggleIcon()->rotation(), 0);
  EXPECT_EQ(f.fieldText(), "") << "media mode empties the field";
  // The field is moved 100 above the status bar's top rather than removed, so that typing can
  // still reach it and bring text mode back. The draft is lost in the switch.
  EXPECT_EQ(bar.messageField()->top(), f.frame.look.statusBarScreenTop - 100);
  EXPECT_TRUE(bar.placeholder()->isVisible());
  EXPECT_FALSE(bar.sendButton()->isVisible());
  EXPECT_EQ(bar.toggleAndMedia()->x(), 0);
  for (auto& b : bar.mediaButtons()) EXPECT_TRUE(b->isVisible());

  // Each way back to text mode: typing, a tap on the bar, Back.
  enum class Way { Typing, BarTap, Back };
  for (Way way : {Way::Typing, Way::BarTap, Way::Back}) {
    // Typing starts from the media mode entered above. The later ways may find the bar in text
    // mode again, so the toggle has to be pressed first.
    if (!bar.mediaMode()) {
      f.tapToggle();
      f.h.advance(250);
    }
    ASSERT_TRUE(bar.mediaMode());
    if (way == Way::Typing) f.type("x");
    if (way == Way::BarTap) f.tapBar();
    if (way == Way::Back) {
      // Back with the keyboard up closes the keyboard before it would leave media mode.
      f.back();
      f.h.advance(250);
      EXPECT_FALSE(bar.keyboardOpen());
      // Back comes last because it ends with the keyboard closed. The checks after this describe
      // the open text mode and read the field, so they are skipped.
      continue;
    }
    f.h.advance(250);
    EXPECT_FALSE(bar.mediaMode()) << static_cast<int>(way);
    EXPECT_EQ(bar.messageField()->top(), fieldTop) << static_cast<int>(way);
    EXPECT_EQ(bar.toggleIcon()->rotation(), 45);
    EXPECT_TRUE(bar.sendButton()->isVisible());
    EXPECT_FALSE(bar.placeholder()->isVisible());
  }
  EXPECT_EQ(f.sends(), 0);
}

TEST(MessageEntryBarTest, TheMediaButtonsAndTheRecordingWindowGoThroughTheirSeams) {
  // The seams' captures outlive the fixture, whose screen still calls them as it goes.
  std::vector<int> pressed;
  bool recording = true;
  int closes = 0;
  EntryBarFixture f;
  MessageEntryBar& bar = f.bar();
  EntryBarMediaSeams& m = bar.media();
  m.postExistingUpload = [&] { pressed.push_back(0); };
  m.recordAudio = [&] { pressed.push_back(1); };
  m.takePicture = [&] { pressed.push_back(2); };
  m.recordVideo = [&] { pressed.push_back(3); };
  for (auto& b : bar.mediaButtons()) f.tapOn(*b);
  EXPECT_EQ(pressed, (std::vector<int>{0, 1, 2, 3}));

  // A pressed button shows the pressed colour until the touch ends.
  auto& body = static_cast<Rect&>(*bar.mediaButtons()[1]->children().front());
  Bounds b = body.contentBounds();
  f.h.app().touch(0, TouchPhase::Began, b.xMin + 5, b.yMin + 5);
  EXPECT_EQ(body.fill().color, rgb(119, 197, 225));
  f.h.app().touch(0, TouchPhase::Ended, b.xMin + 5, b.yMin + 5);
  EXPECT_EQ(body.fill().color, rgb(255, 255, 255));

  // An open recording window closes when the keyboard opens and swallows the return key.
  f.screen().mainFrame().seams().recordingWindowOpen = [&] { return recording; };
  f.screen().mainFrame().seams().closeRecordingWindow = [&] { ++closes; };
  f.openKeyboard();
  EXPECT_EQ(closes, 1);
  f.type("held");
  f.pressReturn();
  f.h.advance(100);
  EXPECT_EQ(f.sends(), 0);
  EXPECT_EQ(f.fieldText(), "held");
}

TEST(MessageEntryBarTest, LeavingWithTheKeyboardUpAndReturningGivesTheFieldBack) {
  EntryBarFixture f;
  MessageEntryBar& bar = f.bar();
  f.openKeyboard();
  f.type("later");
  TextField* field = bar.messageField();
  // Pointer and place are taken before leaving, to show later that the same field comes back to
  // the same spot with its text, not a new one.
  const Bounds place = field->bounds();

  sceneOpen(f.frame, "viewProfile");
  f.h.advance(1000);
  EXPECT_EQ(f.h.currentScreen(), "viewProfile");
  EXPECT_FALSE(field->hasFocus());
  EXPECT_FALSE(f.h.native().isKeyboardShown());
  EXPECT_EQ(f.frame.keyboard.keyboardFocusedObject, nullptr);
  EXPECT_LT(field->bounds().yMax, f.frame.look.statusBarScreenTop) << "parked out of sight";
  EXPECT_FLOAT_EQ(f.barBottom(), EntryBarFixture::kLine) << "the content stays moved up";

  sceneOpen(f.frame, kMainScene);
  f.h.advance(1000);
  ASSERT_EQ(bar.messageField(), field);
  EXPECT_EQ(field->bounds().yMin, place.yMin);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(f.frame.keyboard.keyboardFocusedObject, field);
  EXPECT_TRUE(bar.keyboardOpen());
  EXPECT_EQ(f.fieldText(), "later");
}

TEST(MessageEntryBarTest, AnOpeningThatEndsAfterTheScreenWasLeftLeavesTheKeyboardDown) {
  EntryBarFixture f;
  MessageEntryBar& bar = f.bar();
  f.tapBar();
  f.h.advance(50);
  // The opening has run 50 of its 250 ms, and the instant change leaves the screen at once, so the
  // remaining 200 ms end over the other screen.
  sceneOpen(f.frame, "viewProfile", nlohmann::json::object(), {.instant = true});
  f.h.advance(1000);
  ASSERT_NE(bar.messageField(), nullptr);
  EXPECT_FALSE(bar.messageField()->hasFocus());
  EXPECT_FALSE(f.h.native().isKeyboardShown()) << "no keyboard over another screen";

  sceneOpen(f.frame, kMainScene);
  f.h.advance(1000);
  EXPECT_TRUE(bar.messageField()->hasFocus());
  EXPECT_FLOAT_EQ(bar.messageField()->top(), EntryBarFixture::kLine - kEntryBarHeight + 2);
}

}  // namespace
}  // namespace qv::app::testing
