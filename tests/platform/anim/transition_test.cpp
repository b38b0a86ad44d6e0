/*
 * Checks how object properties and plain numbers move over time when the clock is advanced by
 * hand. A spec names the target values, time, delay and easing; the transitions start it on the
 * event loop, whose frames write the values, and its completion runs in order with the loop's
 * timers. The tests fix exact end values, what happens when a handle, the object or the owner goes
 * away, and how overlapping transitions share a property. Elapsed time is the only input, so the
 * expected values follow by arithmetic.
 */
#include "platform/anim/transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qv {
namespace {

struct TransitionTest : ::testing::Test {
  ManualClock clock;
  EventLoop loop{clock};
  // The order of these members matters: the loop is built on the clock and the transitions on the
  // loop, and they are destroyed in reverse.
  Transitions tr{loop};
  std::shared_ptr<Rect> box = Rect::make(-5, -5, 10, 10);  // its centre at 0, 0

  // Leaves the target properties unset; a transition moves only those a test fills in afterwards.
  TransitionSpec spec(int64_t time, Easing e = Easing::Linear) {
    TransitionSpec s;
    s.time = time;
    s.easing = e;
    return s;
  }
};

TEST(Ease, EveryEasingStartsAtZeroAndEndsAtOne) {
  for (Easing e :
       {Easing::Linear, Easing::InQuad, Easing::OutQuad, Easing::InOutQuad, Easing::InCubic, Easing::OutCubic,
        Easing::InOutCubic, Easing::InExpo, Easing::OutExpo, Easing::InOutExpo, Easing::OutBounce}) {
    SCOPED_TRACE(static_cast<int>(e));
    // Compared exactly, because a finished transition must land on its target. Times outside 0 to
    // 1 are held at the ends, so a late frame cannot overshoot.
    EXPECT_EQ(ease(e, 0), 0.f);
    EXPECT_EQ(ease(e, 1), 1.f);
    EXPECT_EQ(ease(e, -0.5f), 0.f);
    EXPECT_EQ(ease(e, 1.5f), 1.f);
  }
}

// InOutQuad is 2t² in its first half, 2 × 0.0625 = 0.125 at 0.25, and the mirror image in its
// second, 1 - 0.125 = 0.875 at 0.75. OutBounce touches the target at 1/2.75 and 2/2.75 and falls
// back to 0.75 midway between.
TEST(Ease, ShapesAtMidpoints) {
  struct Case {
    Easing e;
    float t, want;
  } cases[] = {
      {Easing::InQuad, 0.5f, 0.25f},
      {Easing::OutQuad, 0.5f, 0.75f},
      {Easing::InOutQuad, 0.25f, 0.125f},
      {Easing::InOutQuad, 0.75f, 0.875f},
      {Easing::InCubic, 0.5f, 0.125f},
      {Easing::OutCubic, 0.5f, 0.875f},
      {Easing::InOutCubic, 0.5f, 0.5f},
      {Easing::InOutExpo, 0.5f, 0.5f},
      {Easing::OutBounce, 1 / 2.75f, 1.f},
      {Easing::OutBounce, 2 / 2.75f, 1.f},
      {Easing::OutBounce, 1.5f / 2.75f, 0.75f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.e));
    EXPECT_NEAR(ease(c.e, c.t), c.want, 1e-5f);
  }
}

TEST_F(TransitionTest, LinearSlideIsHalfwayAtHalfTimeAndCompletesOnceAtTheEnd) {
  std::vector<int64_t> done;
  TransitionSpec s = spec(200);
  s.x = 100;
  s.alpha = 0;
  s.onComplete = [&] { done.push_back(clock.nowMs()); };
  auto h = tr.to(box, s);
  loop.advance(100);
  EXPECT_FLOAT_EQ(box->x(), 50);
  EXPECT_FLOAT_EQ(box->alpha(), 0.5f);
  EXPECT_EQ(box->y(), 0);  // unset properties stay
  EXPECT_TRUE(done.empty());
  // Runs far past the end, yet the completion reads 200 on the clock: the loop stops at each due
  // time rather than jumping to 600.
  loop.advance(500);
  EXPECT_EQ(box->x(), 100);
  EXPECT_EQ(done, std::vector<int64_t>{200});
  EXPECT_EQ(tr.active(), 0u);
  EXPECT_FALSE(loop.wantsFrames());
}

TEST_F(TransitionTest, CompletionKeepsTimerOrderAtTheEndTime) {
  std::vector<std::string> order;
  // Three callbacks fall due at 200 ms. They run in the order in which they were set up, so the
  // completion takes its place as if it were a timer started by to().
  auto before = loop.after(200, [&] { order.push_back("timer before"); });
  TransitionSpec s = spec(200);
  s.x = 10;
  s.onComplete = [&] { order.push_back("transition"); };
  auto h = tr.to(box, s);
  auto after = loop.after(200, [&] { order.push_back("timer after"); });
  auto late = loop.after(201, [&] { order.push_back("later"); });
  loop.advance(300);
  EXPECT_EQ(order, (std::vector<std::string>{"timer before", "transition", "timer after", "later"}));
}

TEST_F(TransitionTest, OutBounceEndsExactlyOnItsTarget) {
  // Values whose difference does not round back exactly in float arithmetic.
  box->setY(13.7f);
  box->setXScale(0.1f);
  // 333 ms is no multiple of the 10 ms advances below, and these run to 400. The exact comparison
  // holds only if the end writes the target itself instead of start plus difference.
  TransitionSpec s = spec(333, Easing::OutBounce);
  s.y = 291.3f;
  s.xScale = 0.3f;
  auto h = tr.to(box, s);
  for (int i = 0; i < 40; ++i) loop.advance(10);
  EXPECT_EQ(box->y(), 291.3f);
  EXPECT_EQ(box->xScale(), 0.3f);
}

TEST_F(TransitionTest, CancelledOrOrphanedTransitionNeverCompletes) {
  int done = 0;
  TransitionSpec s = spec(200);
  s.x = 100;
  s.onComplete = [&] { ++done; };
  auto h = tr.to(box, s);
  loop.advance(50);
  h.cancel();
  // Cancelling leaves the object where the last frame put it; it goes neither to the target nor
  // back.
  float x = box->x();
  loop.advance(500);
  EXPECT_EQ(box->x(), x);

  // The object is held weakly: its destruction ends the transition silently.
  std::weak_ptr<Rect> weak = box;
  auto h2 = tr.to(box, s);
  loop.advance(50);
  // The weak pointer expires at once, so the running transition does not keep the object alive.
  box.reset();
  EXPECT_TRUE(weak.expired());
  loop.advance(500);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tr.active(), 0u);
}

TEST_F(TransitionTest, DelayWaitsWithoutFramesAndStartsFromTheValueAtThatTime) {
  TransitionSpec s = spec(100);
  s.delay = 100;
  s.x = 100;
  auto h = tr.to(box, s);
  loop.advance(50);
  EXPECT_FALSE(loop.wantsFrames());
  box->setX(60);  // moved by someone else during the delay
  // The delay ends at 100 ms with x at 60, and this stops at 150, half of the 100 ms run: 60 + 0.5
  // × 40 = 80. A start value taken when to() was called would give 50.
  loop.advance(100);
  EXPECT_FLOAT_EQ(box->x(), 80);
  loop.advance(100);
  EXPECT_EQ(box->x(), 100);
}

TEST_F(TransitionTest, FromShowsTheStartAtOnceAndReturnsToThePresentValues) {
  box->setAlpha(0.8f);
  TransitionSpec s = spec(100);
  s.delay = 50;
  s.alpha = 0;
  // The given alpha is the start and the present 0.8 the target. The 0 is written at once, even
  // though the delay has yet to pass; at 100 ms half the run is over, which gives 0.4.
  auto h = tr.from(box, s);
  EXPECT_EQ(box->alpha(), 0.f);
  loop.advance(100);
  EXPECT_FLOAT_EQ(box->alpha(), 0.4f);
  loop.advance(100);
  EXPECT_EQ(box->alpha(), 0.8f);
}

TEST_F(TransitionTest, TwoTransitionsOfOnePropertyBothRunAndTheLaterWrites) {
  int done = 0;
  TransitionSpec a = spec(200);
  a.x = 100;
  a.onComplete = [&] { ++done; };
  TransitionSpec b = spec(100);
  b.x = -100;
  b.onComplete = [&] { ++done; };
  auto ha = tr.to(box, a);
  auto hb = tr.to(box, b);
  // At 50 ms the first has reached 25 and the second -50. The one started later writes last in
  // each frame, so -50 is seen.
  loop.advance(50);
  EXPECT_FLOAT_EQ(box->x(), -50);  // both wrote; the later one last
  // The second ended at 100 ms. The first counts from its own start at 0, not from where the other
  // left the object: 150 / 200 of 100 is 75.
  loop.advance(100);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(box->x(), 75);  // the first one alone from now on
  loop.advance(100);
  EXPECT_EQ(box->x(), 100);
  EXPECT_EQ(done, 2);
}

TEST_F(TransitionTest, WidthAndHeightResizeTheObject) {
  TransitionSpec s = spec(100);
  s.width = 30;
  s.height = 50;
  auto h = tr.to(box, s);
  loop.advance(50);
  EXPECT_FLOAT_EQ(box->width(), 20);
  EXPECT_FLOAT_EQ(box->height(), 30);
  loop.advance(50);
  EXPECT_EQ(box->width(), 30);
  EXPECT_EQ(box->height(), 50);
}

TEST_F(TransitionTest, ZeroTimeSetsAtOnceAndCompletesOnTheNextTurn) {
  int done = 0;
  TransitionSpec s = spec(0);
  s.x = 42;
  s.onComplete = [&] { ++done; };
  auto h = tr.to(box, s);
  EXPECT_EQ(box->x(), 42);
  // The completion does not run inside to(), so the caller has its handle before any callback
  // comes.
  EXPECT_EQ(done, 0);
  loop.settle();
  EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, TweenGivesEveryValueAndMayCancelItselfFromItsCallback) {
  std::vector<float> seen;
  int done = 0;
  // A frame at 16 ms is half of 32, so it gives 10 + 0.5 × 10 = 15. The callback also gets both
  // end values, 10 first and 20 last.
  auto h = tr.tween(
      10, 20, 32, Easing::Linear, [&](float v) { seen.push_back(v); }, [&] { ++done; });
  loop.advance(100);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 10);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 15.f), seen.end());  // the frame at 16 ms
  EXPECT_EQ(seen.back(), 20);
  EXPECT_EQ(done, 1);

  Handle self;
  bool cancelled = false;
  int late = 0;
  self = tr.tween(
      0, 1, 100, Easing::Linear,
      [&](float v) {
        if (cancelled) ++late;
        // Skips the starting value 0, at which `self` may not hold the handle yet. `self` is
        // declared before the call so that the callback can refer to it.
        if (v > 0) {
          cancelled = true;
          self.cancel();
        }
      },
      [&] { ++done; });
  loop.advance(200);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(late, 0);
  // Still 1 from the first tween: the one that cancelled itself does not complete.
  EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, DestroyingTransitionsCancelsEverything) {
  int done = 0;
  // Declared outside the block so that the handle outlives the transitions it came from.
  Handle h;
  {
    Transitions local(loop);
    TransitionSpec s = spec(100);
    s.x = 10;
    s.onComplete = [&] { ++done; };
    h = local.to(box, s);
  }
  loop.advance(200);
  h.cancel();  // the owner is gone: a no-op
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(loop.wantsFrames());
}

}  // namespace
}  // namespace qv
