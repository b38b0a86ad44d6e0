// Golden pictures of the main screen's entry bar over a joined room: the keyboard up in text mode
// with a typed line, the same in media mode, the keyboard adjustment's drag stage with the green
// strip over the bar and its last stage after a drag, and what stays over the bar once the
// keyboard has been up: the open menu, and an upload's progress bar.
#include <gtest/gtest.h>

#include "app/chatrooms/screen_media.h"
#include "entry_bar_fixture.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

bool matches(EntryBarFixture& f, const std::string& name) {
  return test::comparePng(f.h.app().render(), test::goldenPath("chatrooms/" + name), 2, 0.002);
}

TEST(EntryBarGolden, KeyboardUpInTextModeThenInMediaMode) {
  EntryBarFixture f(EntryBarFixture::kAtKeyboardTop);
  f.openKeyboard();
  f.type("See you at the trail at noon");
  f.h.advance(500);
  EXPECT_TRUE(matches(f, "entry_bar_text_mode.png"));

  f.tapToggle();
  f.h.advance(500);
  ASSERT_TRUE(f.bar().mediaMode());
  EXPECT_TRUE(matches(f, "entry_bar_media_mode.png"));
}

// A first tap on the bar of a user with no saved keyboard height, then "Begin Adjustment": the
// adjustment's drag stage.
void beginAdjustment(EntryBarFixture& f) {
  f.tapBar();
  f.h.advance(500);
  ASSERT_TRUE(f.h.app().tapOn("Begin Adjustment"));
  f.h.advance(500);
  ASSERT_EQ(f.adjustment()->stage(), 2);
}

TEST(EntryBarGolden, TheAdjustmentsDragStage) {
  EntryBarFixture f(std::nullopt);
  ASSERT_NO_FATAL_FAILURE(beginAdjustment(f));
  EXPECT_TRUE(matches(f, "keyboard_adjustment_drag.png"));
}

TEST(EntryBarGolden, TheAdjustmentsLastStageAfterADrag) {
  EntryBarFixture f(std::nullopt);
  ASSERT_NO_FATAL_FAILURE(beginAdjustment(f));
  Bounds b = f.adjustment()->dragButton()->contentBounds();
  Point from{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  f.h.app().drag(from, {from.x, from.y + 50}, 5, 16);
  ASSERT_TRUE(f.h.app().tapOn("Save Adjustment"));
  f.h.advance(500);
  ASSERT_EQ(f.adjustment()->stage(), 3);
  EXPECT_TRUE(matches(f, "keyboard_adjustment_done_after_drag.png"));
}

TEST(EntryBarGolden, TheMenuOverTheBarAfterTheKeyboardWasUp) {
  EntryBarFixture f(EntryBarFixture::kAtKeyboardTop);
  f.openKeyboard();
  f.back();
  f.h.advance(500);
  f.screen().mainFrame().openMainMenu();
  f.h.advance(500);
  EXPECT_TRUE(matches(f, "entry_bar_menu_after_keyboard.png"));
}

TEST(EntryBarGolden, TheUploadBarOverTheBarAfterTheKeyboardWasUp) {
  EntryBarFixture f(EntryBarFixture::kAtKeyboardTop);
  f.openKeyboard();
  f.back();
  f.h.advance(500);
  f.openKeyboard();
  f.h.writeDocument("newUploadImage.jpg", std::string(2000, 'j'));
  f.frame.uploads.globalUploadRate = 1000;  // the whole bar in 2 s
  f.screen().media().uploader().uploadChatroomMedia(UploadKind::Image, 1);
  f.h.advance(1000);
  EXPECT_TRUE(matches(f, "entry_bar_upload_after_keyboard.png"));
}

}  // namespace
}  // namespace qv::app::testing
