/*
 * Drives an EventLoop on a hand-set clock, so timers, frames and posted calls can be checked
 * without waiting. Moving time with advance() runs what falls due, and the Handle returned for a
 * timer or frame subscription ends it when cancelled or destroyed.
 */
#include "platform/loop/event_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

struct LoopTest : ::testing::Test {
  ManualClock clock;
  EventLoop loop{clock};
};

TEST_F(LoopTest, TimersRunInDueOrderAtTheirTime) {
  std::vector<std::pair<int, int64_t>> ran;
  auto a = loop.after(300, [&] { ran.push_back({1, clock.nowMs()}); });
  auto b = loop.after(100, [&] { ran.push_back({2, clock.nowMs()}); });
  // The last argument limits the timer to two runs, at 150 and 300. At 300 it ties with the first
  // timer, which is expected to go first.
  auto c = loop.every(150, [&](int) { ran.push_back({3, clock.nowMs()}); }, 2);
  loop.advance(1000);
  std::vector<std::pair<int, int64_t>> want{{2, 100}, {3, 150}, {1, 300}, {3, 300}};
  EXPECT_EQ(ran, want);
}

TEST_F(LoopTest, TimerCancelledInsideItsOwnCallbackNeverRunsAgain) {
  int runs = 0;
  // Declared before the timer is made, so that the callback can capture it and cancel the timer it
  // is running in.
  Handle h;
  h = loop.every(10, [&](int) {
    ++runs;
    h.cancel();
  });
  loop.advance(100);
  EXPECT_EQ(runs, 1);
}

TEST_F(LoopTest, DestroyedHandleCancels) {
  int runs = 0;
  {
    auto h = loop.after(10, [&] { ++runs; });
  }
  loop.advance(100);
  EXPECT_EQ(runs, 0);
  // A released handle lets the timer run without an owner.
  loop.after(10, [&] { ++runs; }).release();
  loop.advance(100);
  EXPECT_EQ(runs, 1);
}

TEST_F(LoopTest, FramesTickOnlyWhileSubscribedAndEndExactlyAtTarget) {
  std::vector<int64_t> frames;
  {
    auto f = loop.onFrame([&](int64_t now) { frames.push_back(now); });
    loop.advance(40);
  }
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back(), 40);
  size_t n = frames.size();
  loop.advance(1000);
  EXPECT_EQ(frames.size(), n);
}

TEST_F(LoopTest, PostedCallsRunOnSettle) {
  int runs = 0;
  loop.post([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  loop.settle();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace qv
