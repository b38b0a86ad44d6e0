/*
 * Replays touch sequences through a headless app and checks when a header button shows its pressed
 * fill and when its action runs. The fixture puts one button at each side of the bar, over a
 * rectangle that counts the touches it receives. The table test compares the fill after each step
 * and the action count after the last one. The second test watches the rectangle underneath
 * instead, and the last test checks a touch blocker laid over a row, without the fixture.
 */
#include "app/frame/header_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/touch_blocker.h"
#include "support/harness.h"

namespace qv::app {
namespace {

const Paint kRest = Paint::gradient(rgb(50, 128, 194), rgb(20, 98, 164));
const Paint kPressed = Paint::solid(rgb(119, 197, 225));
constexpr float kTop = 20;  // the bar's top

struct Step {
  TouchPhase phase;
  float x, y;
  // The fill expected once this step has been delivered, not before it.
  bool pressedAfter;
};

struct HeaderButtonTest : ::testing::Test {
  test::HeadlessApp app;
  // Members are initialised in the order written, so app must come before right, and right before
  // the button placed from it.
  float right = app.stage().contentWidth();
  std::shared_ptr<Rect> back = Rect::make(0, kTop, 45, 40);
  std::shared_ptr<Rect> button = Rect::make(right - 42, kTop, 42, 40);
  int backActions = 0, buttonActions = 0, below = 0;

  void SetUp() override {
    auto& layer = *app.stage().scenesLayer();
    // Something under the whole bar that would notice a touch the buttons let through.
    auto under = Rect::make(0, 0, right, 200);
    // The comma counts the touch and then returns true, so the rectangle also claims what it sees.
    under->setTouchListener([this](const TouchEvent&) { return ++below, true; });
    layer.insert(under);
    // Inserted after the rectangle, so both buttons lie on top of it.
    for (auto& b : {back, button}) {
      b->setFill(kRest);
      layer.insert(b);
    }
    attachHeaderButtonRule(*back, HeaderButtonSide::Left, kRest, kPressed, [this] { ++backActions; });
    attachHeaderButtonRule(*button, HeaderButtonSide::Right, kRest, kPressed, [this] { ++buttonActions; });
  }
};

TEST_F(HeaderButtonTest, PressDragAndRelease) {
  struct Case {
    const char* what;
    bool right;  // the right button, else the back area
    std::vector<Step> steps;
    int actions;
  };
  // The right button covers x from r - 42 to r and y from 20 to 60.
  const float r = right;
  // The back area covers x 0 to 45 and y 20 to 60. A move to exactly x 45 or y 60 must already
  // release, and so must x r - 42 on the right button. Towards the screen's own edges there is no
  // such limit: (-6, 5) stays pressed. After a release, moving back does not restore the pressed
  // fill, yet lifting the finger there still acts.
  const std::vector<Case> cases = {
      {"tap acts", false, {{TouchPhase::Began, 20, 40, true}, {TouchPhase::Ended, 20, 40, false}}, 1},
      {"drag past the right edge releases",
       false,
       {{TouchPhase::Began, 20, 40, true}, {TouchPhase::Moved, 45, 40, false}, {TouchPhase::Ended, 80, 40, false}},
       0},
      {"drag past the bottom edge releases",
       false,
       {{TouchPhase::Began, 20, 40, true}, {TouchPhase::Moved, 20, 60, false}, {TouchPhase::Ended, 20, 90, false}},
       0},
      {"up and left off the screen keeps it",
       false,
       {{TouchPhase::Began, 20, 40, true}, {TouchPhase::Moved, -6, 5, true}, {TouchPhase::Ended, -8, -3, false}},
       1},
      {"released, then lifted back over it acts",
       false,
       {{TouchPhase::Began, 20, 40, true},
        {TouchPhase::Moved, 70, 40, false},
        {TouchPhase::Moved, 30, 40, false},
        {TouchPhase::Ended, 30, 40, false}},
       1},
      {"cancelled does nothing",
       false,
       {{TouchPhase::Began, 20, 40, true}, {TouchPhase::Cancelled, 20, 40, false}},
       0},
      {"right: tap acts", true, {{TouchPhase::Began, r - 20, 40, true}, {TouchPhase::Ended, r - 20, 40, false}}, 1},
      {"right: drag to the left edge releases",
       true,
       {{TouchPhase::Began, r - 20, 40, true},
        {TouchPhase::Moved, r - 42, 40, false},
        {TouchPhase::Ended, r - 60, 40, false}},
       0},
      {"right: drag past the bottom edge releases",
       true,
       {{TouchPhase::Began, r - 20, 40, true},
        {TouchPhase::Moved, r - 20, 61, false},
        {TouchPhase::Ended, r - 20, 61, false}},
       0},
      {"right: off the right and top edges keeps it",
       true,
       {{TouchPhase::Began, r - 20, 40, true},
        {TouchPhase::Moved, r + 10, 2, true},
        {TouchPhase::Ended, r + 12, -4, false}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so the counts start again from zero for each.
    backActions = buttonActions = below = 0;
    Rect& b = c.right ? *button : *back;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      app.touch(1, s.phase, s.x, s.y);
      EXPECT_EQ(b.fill(), s.pressedAfter ? kPressed : kRest) << "after step " << i;
    }
    EXPECT_EQ(c.right ? buttonActions : backActions, c.actions);
    // The button on the other side must stay out of it, whichever one is touched.
    EXPECT_EQ(c.right ? backActions : buttonActions, 0);
    // The touch must give up the focus after Ended and Cancelled alike, or the next case would
    // begin with a stale owner.
    EXPECT_EQ(app.stage().focus(1), nullptr);
  }
}

TEST_F(HeaderButtonTest, EveryPhaseOnTheButtonIsHandled) {
  // A touch that lies on the button in all its phases never reaches what is below.
  app.touch(1, TouchPhase::Began, 20, 40);
  app.touch(1, TouchPhase::Moved, 60, 40);  // released: this move went to the button
  app.touch(1, TouchPhase::Moved, 25, 45);  // back over it, without the focus
  app.touch(1, TouchPhase::Ended, 25, 45);
  // The move to x 60 was outside the button but over the rectangle. It still went to the button,
  // which held the focus until then.
  EXPECT_EQ(below, 0);
  EXPECT_EQ(backActions, 1);
}

TEST(TouchBlocker, SwallowsEveryPhaseAndIsNotDrawn) {
  test::HeadlessApp app;
  auto& layer = *app.stage().scenesLayer();
  std::vector<TouchPhase> seen;
  auto row = Rect::make(0, 100, 320, 50);
  // Records the phase and returns true, so the row claims each touch it gets.
  row->setTouchListener([&](const TouchEvent& e) { return seen.push_back(e.phase), true; });
  layer.insert(row);
  // Covers y 80 to 120 and the row covers y 100 to 150, so touches at y 110 and 115 lie on both.
  auto blocker = touchBlocker(0, 80, 320, 40);
  layer.insert(blocker);
  EXPECT_FALSE(isShown(*blocker));

  // Inside the blocker: nothing reaches the row, in any phase, even when the finger leaves it.
  app.touch(1, TouchPhase::Began, 50, 110);
  app.touch(1, TouchPhase::Moved, 50, 115);
  app.touch(1, TouchPhase::Ended, 50, 115);
  // A second touch id covers the Cancelled phase, since the first touch finished with Ended.
  app.touch(2, TouchPhase::Began, 50, 110);
  app.touch(2, TouchPhase::Cancelled, 50, 110);
  EXPECT_TRUE(seen.empty());

  // Below the blocker the row still works; a custom handler takes the blocker's touches.
  app.tap(50, 140);
  // y 140 is on the row but below the blocker's end at 120, so a tap gives the row its two phases.
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
  int closed = 0;
  // This one covers y 130 to 150, so the same tap at y 140 now meets the blocker first.
  layer.insert(touchBlocker(0, 130, 320, 20, [&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) ++closed;
    return true;
  }));
  app.tap(50, 140);
  EXPECT_EQ(closed, 1);
  // Still the two phases of the earlier tap: the custom handler's touches did not reach the row.
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace qv::app
