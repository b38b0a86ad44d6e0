/*
 * Checks how a ScrollView works out its content height and end offset, how it follows fingers and
 * flicks, and how it takes over a touch that began on a child. Each test gets a fresh view from
 * SetUp, and time passes only as the test advances the manual clock. Offsets are zero at the top
 * and go negative as the content moves up.
 */
#include "platform/widgets/scroll_view.h"

#include <gmock/gmock.h>

#include "platform/widgets/touch_fixture.h"

namespace qv {
namespace {

// A view 300 high at y 100 over content 1000 high.
struct ScrollViewTest : testing::TouchFixture {
  std::shared_ptr<ScrollView> view;
  void SetUp() override {
    ScrollViewOptions o;
    o.top = 100;
    o.height = 300;
    o.hideScrollBar = true;
    o.bottomPadding = 150;
    view = ScrollView::make(loop, o);
    view->insertContent(Rect::make(0, 0, 320, 1000));
    stage.scenesLayer()->insert(view);
  }
};

TEST_F(ScrollViewTest, ContentHeightComesFromTheContentOrTheAskedHeight) {
  EXPECT_EQ(view->contentHeight(), 1000);
  EXPECT_EQ(view->endOffset(), -(1000 + 150 - 300));
  view->setScrollHeight(2000);
  EXPECT_EQ(view->contentHeight(), 2000);
  // Zero drops the asked height, so the content is measured again: its lowest edge is 1400 + 100.
  view->setScrollHeight(0);
  view->insertContent(Rect::make(0, 1400, 10, 100));
  EXPECT_EQ(view->contentHeight(), 1500);
}

TEST_F(ScrollViewTest, DragFlickAndOffsetOverTime) {
  drag(160, 350, 150, 10, 30, 200);  // slow, then resting: no flick
  // The first 20-point move only starts the scroll, so 180 of the 200 points count.
  EXPECT_FLOAT_EQ(view->contentOffset(), -180);
  drag(160, 350, 170, 6, 16);  // fast
  float released = view->contentOffset();
  loop.advance(2000);
  EXPECT_LT(view->contentOffset(), released - 50);

  int done = 0;
  view->setContentOffset(0, 300, [&] { ++done; });
  loop.advance(150);
  EXPECT_EQ(done, 0);
  loop.advance(150);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(view->contentOffset(), 0);
  view->setContentOffset(-400);
  EXPECT_EQ(view->contentOffset(), -400);
}

TEST_F(ScrollViewTest, AChildHandsItsTouchToTheScrollViewAfterMovingFarEnough) {
  std::vector<TouchPhase> child;
  auto button = Rect::make(10, 10, 300, 60);
  button->setTouchListener([&](const TouchEvent& e) {
    child.push_back(e.phase);
    if (e.phase == TouchPhase::Began) stage.setFocus(button.get(), e.id);
    // Called after the phase is recorded, so the move that hands the touch over still reaches
    // child.
    view->takeFocusAfter(e, 5);
    return true;
  });
  view->insertContent(button);
  down(160, 140);
  move(160, 137);  // 3 points: the child keeps it
  loop.advance(100);
  move(160, 134);  // 6 points: handed over
  loop.advance(100);
  move(160, 100);
  loop.advance(100);
  move(160, 80);
  loop.advance(300);
  up(160, 80);
  EXPECT_THAT(child, ::testing::ElementsAre(TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved));
  // The hand-over was at 134 and the finger ends at 80: 80 - 134 = -54.
  EXPECT_FLOAT_EQ(view->contentOffset(), -54) << "scrolling from where the hand-over happened";
}

}  // namespace
}  // namespace qv
