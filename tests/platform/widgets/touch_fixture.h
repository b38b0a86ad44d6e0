#pragma once
// The headless app with short touch helpers, for the widget and native element tests.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace qv::testing {

struct TouchFixture : ::testing::Test {
  test::HeadlessApp app;
  ManualClock& clock = app.clock();
  EventLoop& loop = app.loop();
  Stage& stage = app.stage();

  void touch(TouchPhase phase, float x, float y, int id = 1) { app.touch(id, phase, x, y); }
  void down(float x, float y) { touch(TouchPhase::Began, x, y); }
  void move(float x, float y) { touch(TouchPhase::Moved, x, y); }
  void up(float x, float y) { touch(TouchPhase::Ended, x, y); }
  void tap(float x, float y) {
    down(x, y);
    up(x, y);
  }
  // A finger from (x, y0) to (x, y1) in `steps` moves, `msPerStep` apart; lifted at once after
  // the last move (a flick when fast), or after `restMs` of resting.
  void drag(float x, float y0, float y1, int steps = 10, int64_t msPerStep = 16, int64_t restMs = 0) {
    down(x, y0);
    for (int i = 1; i <= steps; ++i) {
      loop.advance(msPerStep);
      move(x, y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(steps));
    }
    if (restMs > 0) loop.advance(restMs);
    up(x, y1);
  }
};

}  // namespace qv::testing
