// Golden pictures of the main screen's entry bar over a joined room: the keyboard up in text mode
// with a typed line, the same in media mode, and the keyboard adjustment's drag stage with the
// green strip over the bar.
#include <gtest/gtest.h>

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

TEST(EntryBarGolden, TheAdjustmentsDragStage) {
  EntryBarFixture f(std::nullopt);
  f.tapBar();
  f.h.advance(500);
  ASSERT_TRUE(f.h.app().tapOn("Begin Adjustment"));
  f.h.advance(500);
  ASSERT_EQ(f.adjustment()->stage(), 2);
  EXPECT_TRUE(matches(f, "keyboard_adjustment_drag.png"));
}

}  // namespace
}  // namespace qv::app::testing
