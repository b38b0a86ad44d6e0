// The conversation's composer on the manual clock: the bar as the screen builds it, the return key's
// and the send button's 100 ms send of the whole text, the back action's keyboard steps, and the
// field across a new partner and across leaving and coming back.
#include "app/messaging/thread_composer.h"

#include <gtest/gtest.h>

#include "app/chatrooms/keyboard_adjustment.h"
#include "platform/native/native_ui.h"
#include "thread_fixture.h"

namespace qv::app::testing {
namespace {

struct ThreadComposerTest : ThreadTest {
  ThreadComposerTest() {
    h.addScreen(kMainScene);
    // A known keyboard height makes a tap on the bar open the keyboard directly; without one the
    // tap starts the adjustment, as BackCancelsARunningAdjustmentWithAQuickFade needs.
    f.keyboard.keyboardHeight = 220;
    open();
  }
  MessageEntryBar& bar() { return scene().entryBar(); }
  void tapOn(const DisplayObject& obj) {
    Bounds b = obj.contentBounds();
    h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // Taps near the bar's lower left corner, clear of the media buttons on the right, then waits
  // long enough for the opening slide to finish.
  void openKeyboard() {
    Bounds b = bar().background()->contentBounds();
    h.app().tap(b.xMin + 20, b.yMax - 10);
    h.advance(250);
  }
  void back() { f.screenSlots.globalBackKeyFunction(); }
  int sends() { return h.countRequests("sendPrivateMessage"); }
  std::string lastSent() {
    const int i = h.findRequest("sendPrivateMessage");
    // The two markers keep a missing request or a missing field apart from an empty message, which
    // TheSendButtonSendsEvenAnEmptyText expects as a valid result.
    return i < 0 ? "(none)" : h.requestJson(i).value("message", "(no text)");
  }
};

TEST_F(ThreadComposerTest, TheBarStandsAtTheBottomWithItsPlaceholderAndMediaButtons) {
  const ScreenFrame& s = f.look.screen;
  EXPECT_EQ(bar().placeholder()->text(), "Enter Message...");
  EXPECT_FLOAT_EQ(bar().placeholder()->contentBounds().xMin, s.left + 7);
  ASSERT_EQ(bar().mediaButtons().size(), 4u);
  // Left edges stand 35 apart, at 140, 105, 70 and 35 from the right side; the toggle below sits
  // one more step out, at 175.
  for (size_t i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(bar().mediaButtons()[i]->contentBounds().xMin,
                    s.right - 140 + 35 * static_cast<float>(i));
  EXPECT_FLOAT_EQ(bar().toggle()->children().front()->contentBounds().xMin, s.right - 175);
  EXPECT_FLOAT_EQ(bar().toggleIcon()->rotation(), 45);
  EXPECT_FALSE(bar().sendButton()->isVisible());
  EXPECT_FALSE(scene().composer().uploadProgressBar().isVisible());
  EXPECT_FLOAT_EQ(scene().composer().uploadProgressBar().contentBounds().yMin, s.bottom - 39);
  EXPECT_FALSE(bar().marker()->isVisible());
  EXPECT_FLOAT_EQ(bar().background()->contentBounds().yMax, s.bottom);
  // No byte limit is set on this bar, which the 300-byte send in the next test relies on.
  EXPECT_EQ(bar().options().maxTextBytes, std::nullopt);
}

TEST_F(ThreadComposerTest, ReturnSendsTheWholeTextAfter100MsAndARepeatIsSwallowed) {
  openKeyboard();
  ASSERT_NE(bar().messageField(), nullptr);
  // Each repeat is 2 + 3 = 5 bytes, so the loop stops at exactly 300 bytes, all of them in
  // multi-byte letters.
  std::string text;
  while (text.size() < 300) text += "é日";
  bar().messageField()->setText(text);
  h.app().pressKey("enter");
  // The field empties on the key press although the request leaves 100 ms later, so the text has
  // to be taken before the clearing.
  EXPECT_EQ(bar().messageField()->text(), "");
  h.advance(99);
  EXPECT_EQ(sends(), 0);
  h.advance(1);
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(lastSent(), text) << "no cut in the conversation";
  EXPECT_EQ(shown().back(), text) << "the echo shows";

  // Two presses inside the 100 ms: the second is swallowed; a press in media mode changes nothing.
  h.app().pressKey("enter");
  bar().toggleEntryBarMode();
  ASSERT_TRUE(bar().mediaMode());
  h.app().pressKey("enter");
  bar().toggleEntryBarMode(true);
  h.app().pressKey("enter");
  h.advance(100);
  // One send from before plus one for the first press: the clock stood still across all three
  // presses, so the last one still fell inside the pending 100 ms. The field was empty by then,
  // and an empty text is sent too.
  EXPECT_EQ(sends(), 2);
  h.app().pressKey("enter");
  h.advance(100);
  EXPECT_EQ(sends(), 3) << "the next press sends again";
}

TEST_F(ThreadComposerTest, TheSendButtonSendsEvenAnEmptyText) {
  openKeyboard();
  tapOn(*bar().sendButton()->children().front());
  h.advance(100);
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(lastSent(), "");
}

TEST_F(ThreadComposerTest, OpeningWhileOpenOrMovingDoesNothing) {
  Bounds b = bar().background()->contentBounds();
  h.app().tap(b.xMin + 20, b.yMax - 10);
  h.advance(50);
  ASSERT_TRUE(bar().keyboardMoving());
  // Called 50 ms into the slide, so it meets a bar that is moving but not yet open.
  bar().openKeyboard();
  h.advance(200);
  EXPECT_TRUE(bar().keyboardOpen());
  // The bar's lower edge rests at the keyboard height set in the constructor.
  EXPECT_FLOAT_EQ(bar().background()->contentBounds().yMax, 220);
}

TEST_F(ThreadComposerTest, BackClosesTheKeyboardOver200MsBeforeGoingBack) {
  openKeyboard();
  back();
  // The field goes at once while the bar is still sliding down; the slide is running at 100 ms and
  // over at 200 ms.
  EXPECT_EQ(bar().messageField(), nullptr);
  h.advance(100);
  EXPECT_TRUE(bar().keyboardMoving());
  h.advance(100);
  EXPECT_FALSE(bar().keyboardOpen());
  EXPECT_FLOAT_EQ(scene().content().y(), 0);
  EXPECT_EQ(h.scenes().currentSceneName(), MessageThreadScene::kName);
  // With the keyboard closed, the second back action is the one that leaves the screen.
  back();
  h.settle();
  EXPECT_NE(h.scenes().currentSceneName(), MessageThreadScene::kName);
}

TEST_F(ThreadComposerTest, BackCancelsARunningAdjustmentWithAQuickFade) {
  // Forgetting the height sends the tap into the keyboard adjustment instead of opening the
  // keyboard.
  f.keyboard.keyboardHeight.reset();
  Bounds b = bar().background()->contentBounds();
  h.app().tap(b.xMin + 20, b.yMax - 10);
  h.advance(1000);
  ASSERT_TRUE(bar().adjustmentActive());
  back();
  EXPECT_FALSE(bar().adjustmentActive()) << "the flag goes at once";
  h.advance(100);
  EXPECT_FLOAT_EQ(bar().adjustment()->group()->alpha(), 0);
  h.advance(100);
  // Cancelling must not go on to open the keyboard, and this back action is used up by the cancel,
  // so the conversation stays on screen.
  EXPECT_FALSE(bar().keyboardOpen());
  EXPECT_EQ(f.keyboard.keyboardFocusedObject, nullptr);
  EXPECT_EQ(h.scenes().currentSceneName(), MessageThreadScene::kName);
}

TEST_F(ThreadComposerTest, AnotherPartnerClosesTheKeyboardAtOnce) {
  openKeyboard();
  // The fixture goes to the settings screen first and then enters for bob. Leaving alone would
  // keep the field, as the next test shows, so it is the change of partner that removes it.
  open(kBob, "bob");
  EXPECT_EQ(bar().messageField(), nullptr);
  EXPECT_FALSE(bar().keyboardOpen());
  EXPECT_FLOAT_EQ(scene().content().y(), 0);
}

TEST_F(ThreadComposerTest, LeavingWithTheKeyboardOpenAndComingBackKeepsTheField) {
  openKeyboard();
  bar().messageField()->setText("half a thought");
  // Taken while the keyboard is open, to prove that the field returns to the same place.
  const float top = bar().messageField()->top();
  leave();
  ASSERT_NE(bar().messageField(), nullptr);
  EXPECT_LT(bar().messageField()->top(), 0) << "parked out of sight";
  EXPECT_EQ(f.keyboard.keyboardFocusedObject, nullptr);
  // The same partner again: the field comes back with its text, position and focus, without
  // another tap.
  open();
  ASSERT_NE(bar().messageField(), nullptr);
  EXPECT_FLOAT_EQ(bar().messageField()->top(), top);
  EXPECT_EQ(bar().messageField()->text(), "half a thought");
  EXPECT_TRUE(bar().keyboardOpen());
  EXPECT_EQ(f.keyboard.keyboardFocusedObject, bar().messageField());
}

}  // namespace
}  // namespace qv::app::testing
