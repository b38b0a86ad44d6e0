#include "app/chatrooms/auto_scroll_button.h"

#include <gtest/gtest.h>

#include "message_list_fixture.h"

namespace qv::app::testing {
namespace {

TEST(AutoScrollButton, DragDownShowsItAndItsTapScrollsToTheEndHidesItAndFollowsAgain) {
  MessageListFixture f;
  for (int i = 0; i < 30; ++i) f.add(f.message(kChatroomText, "row"));
  f.seams.scrollChatroomToEnd(false);
  const float end = f.table->contentOffset();
  ASSERT_LT(end, 0);
  Group& button = f.list->button().group();
  EXPECT_FALSE(button.isVisible());
  EXPECT_FLOAT_EQ(button.x(), f.frame.look.screen.right - 65);
  EXPECT_FLOAT_EQ(button.y(), f.frame.look.screen.bottom - 125);
  EXPECT_FLOAT_EQ(button.alpha(), 0.7f);

  Point p = f.middle(f.table->rowAtPoint(160, 200));
  f.h.app().drag(p, {p.x, p.y + 31}, 4, 40);
  f.h.advance(1000);
  EXPECT_TRUE(button.isVisible());
  EXPECT_FALSE(f.list->queue().following());

  // New rows stay put while the button shows.
  const float rest = f.table->contentOffset();
  f.add(f.message(kChatroomText, "new"));
  f.seams.autoScrollChatroom({f.list->queue().endTarget()});
  f.h.advance(1000);
  EXPECT_FLOAT_EQ(f.table->contentOffset(), rest);

  // The button takes its touch (the list under it hears nothing) and jumps in 400 ms.
  Bounds b = button.contentBounds();
  f.h.app().touch(1, TouchPhase::Began, b.xMin + 30, b.yMax - 20);
  EXPECT_FALSE(f.list->queue().touched());
  f.h.app().touch(1, TouchPhase::Ended, b.xMin + 30, b.yMax - 20);
  EXPECT_FALSE(button.isVisible()) << "hidden as the jump starts";
  f.h.advance(399);
  EXPECT_GT(f.table->contentOffset(), end - 45);
  f.h.advance(1);
  EXPECT_FLOAT_EQ(f.table->contentOffset(), end - 45);
  EXPECT_TRUE(f.list->queue().following());
  EXPECT_EQ(f.h.app().stage().focus(1), nullptr);
}

}  // namespace
}  // namespace qv::app::testing
