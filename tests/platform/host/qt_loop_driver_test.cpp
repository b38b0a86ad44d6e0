#include "platform/host/qt_loop_driver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/display/display_object.h"

namespace qv {
namespace {

// The driver on Qt's loop with a manual clock behind the EventLoop: its Qt timers wait for the
// manual clock's differences, so moving the clock by hand and letting Qt run what is due shows
// the driver's decisions without waiting on the real clock.
struct Driver : ::testing::Test {
  ManualClock clock{1000};
  EventLoop loop{clock};
  int draws = 0;
  QtLoopDriver driver{loop, [this] { ++draws; }};

  void pump() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }
  void step(int64_t ms) {
    clock.set(clock.nowMs() + ms);
    driver.poke();
    pump();
  }
};

TEST_F(Driver, DrawsOnlyAfterAChangeAndNoMoreThanOncePerFrame) {
  pump();
  EXPECT_EQ(draws, 1);  // the first picture
  for (int i = 0; i < 10; ++i) step(16);
  EXPECT_EQ(draws, 1);  // nothing changed: no frame, and no frame timer left running
  EXPECT_FALSE(driver.frameTimerActive());

  auto r = Rect::make(0, 0, 10, 10);
  step(16);
  r->setX(50);
  step(0);
  EXPECT_EQ(draws, 2);
  r->setX(60);  // changed again within the same frame interval: waits for it
  step(5);
  EXPECT_EQ(draws, 2);
  EXPECT_TRUE(driver.frameTimerActive());
  step(11);
  EXPECT_EQ(draws, 3);
}

TEST_F(Driver, RunsPostedCallsAndTicksFramesOnlyWhileSubscribed) {
  pump();
  bool posted = false;
  loop.post([&] { posted = true; });
  pump();
  EXPECT_TRUE(posted);

  int ticks = 0;
  auto frames = loop.onFrame([&](int64_t) { ++ticks; });
  for (int i = 0; i < 5; ++i) step(16);
  EXPECT_EQ(ticks, 5);
  frames.cancel();
  for (int i = 0; i < 5; ++i) step(16);
  EXPECT_EQ(ticks, 5);
  EXPECT_FALSE(driver.frameTimerActive());
}

}  // namespace
}  // namespace qv
