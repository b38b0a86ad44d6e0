#include "app/frame/picture_gesture.h"

#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

// A 100 by 100 picture centred on its home (160, 260), with the gestures, multitouch on.
struct PictureGestureTest : ::testing::Test {
  test::AppHarness h;
  Frame& f = h.frame();
  std::shared_ptr<Rect> pic = Rect::make(110, 210, 100, 100);
  const Point home{160, 260};
  std::unique_ptr<PictureGesture> g;

  void SetUp() override {
    h.app().stage().setMultitouch(true);
    h.app().stage().scenesLayer()->insert(pic);
    g = std::make_unique<PictureGesture>(f, pic, home);
  }
  void touch(int id, TouchPhase phase, float x, float y) { h.app().touch(id, phase, x, y); }
  void tap(float x, float y) { h.app().tap(x, y); }
  void expectAt(float x, float y, float scale) {
    EXPECT_FLOAT_EQ(pic->x(), x);
    EXPECT_FLOAT_EQ(pic->y(), y);
    EXPECT_FLOAT_EQ(pic->xScale(), scale);
    EXPECT_FLOAT_EQ(pic->yScale(), scale);
  }
};

TEST_F(PictureGestureTest, DoubleTapZoomsToThreeAboutTheSpotAndBackHome) {
  tap(170, 280);
  h.advance(399);
  tap(170, 280);
  EXPECT_EQ(g->tapCount(), 0);
  h.advance(100);
  EXPECT_FLOAT_EQ(pic->xScale(), 2);  // halfway
  h.advance(100);
  // centre + (centre - tap) * 3
  expectAt(160 - 30, 260 - 60, 3);

  // Above scale 1 a double tap goes home.
  tap(130, 200);
  h.advance(50);
  tap(130, 200);
  h.advance(200);
  expectAt(home.x, home.y, 1);
}

TEST_F(PictureGestureTest, ATapAfterTheWindowIsANewFirstTap) {
  tap(160, 260);
  EXPECT_EQ(g->tapCount(), 1);
  h.advance(400);
  EXPECT_EQ(g->tapCount(), 0);
  h.advance(100);
  tap(160, 260);
  EXPECT_EQ(g->tapCount(), 1);
  h.advance(1000);
  expectAt(160, 260, 1);
}

TEST_F(PictureGestureTest, WhatCountsAsATap) {
  struct Case {
    const char* what;
    float dx, dy;
    int taps;
  } cases[] = {{"still", 0, 0, 1},
               {"moved 4.9", 4.9f, -4.9f, 1},
               {"dragged 5 across", 5, 0, 0},
               {"dragged 5 down", 0, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.advance(1000);  // the counter is back at 0
    pic->setPosition(home.x, home.y);
    touch(0, TouchPhase::Began, 150, 250);
    touch(0, TouchPhase::Moved, 150 + c.dx, 250 + c.dy);
    touch(0, TouchPhase::Ended, 150 + c.dx, 250 + c.dy);
    EXPECT_EQ(g->tapCount(), c.taps);
    EXPECT_FALSE(g->holdsGesture());
  }
}

TEST_F(PictureGestureTest, DraggingStopsAtTheLimitAndALiftThereCanStillTap) {
  touch(0, TouchPhase::Began, 160, 260);
  touch(0, TouchPhase::Moved, 5000, -5000);
  touch(0, TouchPhase::Ended, 5000, -5000);
  expectAt(2000, -2000, 1);
  EXPECT_EQ(g->tapCount(), 0);
  // The finger keeps the picture's focus, so it goes on beyond the limit; the picture stays.
  touch(0, TouchPhase::Began, 2000, -2000);
  touch(0, TouchPhase::Moved, 2300, -2300);
  touch(0, TouchPhase::Ended, 2300, -2300);
  expectAt(2000, -2000, 1);
  EXPECT_EQ(g->tapCount(), 1);
}

TEST_F(PictureGestureTest, PinchScalesByTheFingersAndALiftedFingerLeavesTheOtherDragging) {
  touch(1, TouchPhase::Began, 140, 260);
  touch(2, TouchPhase::Began, 180, 260);  // 40 apart
  EXPECT_TRUE(g->pinching());
  touch(2, TouchPhase::Moved, 220, 260);  // 80 apart
  expectAt(160, 260, 2);
  touch(1, TouchPhase::Moved, 120, 260);  // 100 apart
  EXPECT_FLOAT_EQ(pic->xScale(), 2.5f);

  touch(2, TouchPhase::Ended, 220, 260);
  EXPECT_FALSE(g->pinching());
  EXPECT_TRUE(g->holdsGesture());
  // The first finger drags: the centre follows it at the offset it began with (-20, 0).
  touch(1, TouchPhase::Moved, 100, 300);
  expectAt(120, 300, 2.5f);
  touch(1, TouchPhase::Ended, 100, 300);
  EXPECT_FALSE(g->holdsGesture());
  EXPECT_EQ(g->tapCount(), 0);  // a pinch is no tap
  EXPECT_EQ(h.app().stage().focus(1), nullptr);
}

}  // namespace
}  // namespace qv::app
