// The conversation with alice from records like the stand-in's seed (two texts, a picture, a voice
// message and a video from her; bob's friend request and message unread): the header with her
// thumbnail, status dot and name and the badge of bob's two messages over the back area, and the
// bubbles of both sides scrolled to the list's end, the entry bar below with its placeholder and
// media buttons; then the keyboard up in text mode with a typed line over the keyboard panel. Bob's
// friend requests, and a long text's bubble from its top to its bottom.
#include <gtest/gtest.h>

#include "platform/native/native_ui.h"
#include "platform/system/json.h"
#include "support/harness.h"
#include "thread_fixture.h"

namespace qv::app::testing {
namespace {

TEST_F(ThreadTest, AlicesConversationFromTheSeed) {
  f.look.globalTheme = readJsonFile(std::string(QV_TEST_SOURCE_DIR) + "/assets/defaultTheme.json").value();
  poll(json::array({privateMessage(1, kAlice, "Hey demo, welcome to Quorvine!"),
                    privateMessage(2, kAlice, "Thanks Alice! Glad to be here.", 0, 1),
                    privateMessage(3, kAlice, "p1", 1), privateMessage(4, kAlice, "c1", 3, 0, 3),
                    privateMessage(5, kAlice, "v1", 4, 0, 4), privateMessage(6, kBob, "Friend Request", 2),
                    privateMessage(7, kBob, "Are you coming to Night Owls tonight?")}));
  open();
  h.advance(1000);
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("messaging/thread_alice.png"), 2, 0.002));

  f.keyboard.keyboardHeight = f.look.screen.bottom - h.native().keyboardHeight();
  Bounds bar = scene().entryBar().background()->contentBounds();
  h.app().tap(bar.xMin + 20, bar.yMax - 10);
  h.advance(500);
  for (char c : std::string("See you at eight")) h.app().pressKey(std::string(1, c));
  h.advance(500);
  EXPECT_TRUE(
      test::comparePng(h.app().render(), test::goldenPath("messaging/thread_alice_keyboard.png"), 2, 0.002));
}

// Bob's conversation: his open friend request (Accept and Decline), one the user sent earlier that
// bob declined ("Request Cancelled" on the sender's side), an open one of the user's (Cancel), an
// unknown stored kind drawn as a one-line text, and a wrapped text of the user's.
TEST_F(ThreadTest, BobsFriendRequestsFromBothSides) {
  f.look.globalTheme = readJsonFile(std::string(QV_TEST_SOURCE_DIR) + "/assets/defaultTheme.json").value();
  poll(json::array(
      {privateMessage(1, kBob, "Friend Request", 2), privateMessage(2, kBob, "2", 2, 1),
       privateMessage(3, kBob, "Friend Request", 2, 1), privateMessage(4, kBob, "a later kind", 9),
       privateMessage(5, kBob, "Sorry, I pressed the wrong button. Could you ask me once more?", 0, 1)}));
  open(kBob, "bob");
  h.advance(1000);
  EXPECT_TRUE(
      test::comparePng(h.app().render(), test::goldenPath("messaging/thread_bob_requests.png"), 2, 0.002));
}

// A text of 3,000 characters of ordinary words from alice: the bubble's top with the first lines
// inside it, and its bottom with the last line just above the bubble's lower edge.
TEST_F(ThreadTest, ALongTextInItsBubbleFromTopToBottom) {
  f.look.globalTheme = readJsonFile(std::string(QV_TEST_SOURCE_DIR) + "/assets/defaultTheme.json").value();
  std::string text;
  for (int i = 0; text.size() < 3000; ++i) text += "Line of words number " + std::to_string(i) + " goes on here. ";
  text.resize(3000);
  poll(json::array({privateMessage(1, kAlice, "Before the long one"), privateMessage(2, kAlice, text),
                    privateMessage(3, kAlice, "After it", 0, 1)}));
  open();
  TableView& list = scene().threadList();
  int row = 0;
  while (row < list.rowCount() && scene().threadRows()[static_cast<size_t>(row)].serverid != 2) ++row;
  ASSERT_LT(row, list.rowCount());
  list.setContentOffset(-(list.rowTop(row) - 60));
  h.settle();
  EXPECT_TRUE(
      test::comparePng(h.app().render(), test::goldenPath("messaging/thread_long_text_top.png"), 2, 0.002));
  list.setContentOffset(-(list.rowTop(row) + list.rowHeight(row) - list.viewHeight() + 60));
  h.settle();
  EXPECT_TRUE(
      test::comparePng(h.app().render(), test::goldenPath("messaging/thread_long_text_bottom.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
