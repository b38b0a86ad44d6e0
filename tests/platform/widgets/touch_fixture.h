#pragma once
// A stage on a manual clock with small touch helpers, for the widget and native element tests.
#include <gtest/gtest.h>

#include "platform/display/stage.h"
#include "platform/loop/event_loop.h"

namespace qv::testing {

struct TouchFixture : ::testing::Test {
  ManualClock clock;
  EventLoop loop{clock};
  Stage stage{320, 533};

  void touch(TouchPhase phase, float x, float y, int id = 1) {
    TouchEvent e;
    e.id = id;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.timeMs = loop.nowMs();
    stage.dispatchTouch(e);
  }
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
