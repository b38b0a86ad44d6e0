/*
 * Feeds raw touch phases into a headless app and checks which display objects hear them, in what
 * order and at what coordinates. A touch goes to the object that holds its focus, or else is
 * hit-tested at its current position and offered from the topmost object down until a listener
 * returns true. Listeners write into a shared TouchLog, so one list shows both who was told and
 * the order across objects. Boxes go into the scenes layer of the stage, where a later one lies
 * over an earlier one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/stage.h"
#include "support/harness.h"

namespace qv {
namespace {

// Every touch an object is told, as "name:phase@x,y".
struct TouchLog {
  // Filled in delivery order by every listener made from this log, so comparing the whole vector
  // also proves that nobody else was told.
  std::vector<std::string> lines;
  // The returned listener keeps a pointer to this log, so the log has to stay in place while
  // touches are sent. The handled flag becomes the listener's result and decides whether the touch
  // goes on to objects beneath.
  DisplayObject::TouchListener listen(const std::string& name, bool handled = true) {
    return [this, name, handled](const TouchEvent& e) {
      // Indexed by the numeric value of the phase, so the order here must match the order of
      // TouchPhase. Coordinates are cut to whole numbers, which keeps the expected strings exact.
      static const char* phases[] = {"began", "moved", "ended", "cancelled"};
      lines.push_back(name + ":" + phases[static_cast<int>(e.phase)] + "@" + std::to_string(int(e.x)) + "," +
                      std::to_string(int(e.y)));
      return handled;
    };
  }
};

struct Touches : ::testing::Test {
  test::HeadlessApp app;
  TouchLog log;
  Group& layer() { return *app.stage().scenesLayer(); }
  // The name serves tapOn(), which looks objects up by it. The result has no listener yet, so it
  // takes no part in propagation until a test sets one.
  std::shared_ptr<Rect> box(const std::string& name, float left, float top, float w = 100, float h = 100) {
    auto r = Rect::make(left, top, w, h);
    r->name = name;
    layer().insert(r);
    return r;
  }
  using Lines = std::vector<std::string>;
};

TEST_F(Touches, FocusHolderGetsLaterPhasesWhereverTheFingerGoesUntilItReleases) {
  auto a = box("a", 0, 0);
  auto b = box("b", 200, 0);
  b->setTouchListener(log.listen("b"));
  bool release = false;
  a->setTouchListener([&](const TouchEvent& e) {
    // Logs before the focus changes, so the move that triggers the release is still recorded as
    // a's.
    log.listen("a")(e);
    if (e.phase == TouchPhase::Began) app.stage().setFocus(a.get(), e.id);
    // A null object frees only the touch with this id. The event being delivered stays with a, and
    // the next phase is hit-tested: 260 lies in b, which spans 200 to 300.
    if (release) app.stage().setFocus(nullptr, e.id);
    return true;
  });
  app.touch(0, TouchPhase::Began, 50, 50);
  app.touch(0, TouchPhase::Moved, 250, 50);  // over b: still a's
  release = true;
  app.touch(0, TouchPhase::Moved, 260, 50);  // a lets go here
  app.touch(0, TouchPhase::Ended, 260, 50);  // so the end goes to what lies under the finger
  EXPECT_EQ(log.lines, (Lines{"a:began@50,50", "a:moved@250,50", "a:moved@260,50", "b:ended@260,50"}));
  EXPECT_EQ(app.stage().focus(0), nullptr);
}

// The listener of a holds the focus but writes no log. The end at 250,50 lies over b yet goes to
// a, so a stray "b:ended" before the tap's two lines would show that focus was lost too early.
TEST_F(Touches, FocusEndsWithTheTouch) {
  auto a = box("a", 0, 0);
  a->setTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) app.stage().setFocus(a.get(), e.id);
    return true;
  });
  auto b = box("b", 200, 0);
  b->setTouchListener(log.listen("b"));
  app.touch(0, TouchPhase::Began, 50, 50);
  app.touch(0, TouchPhase::Ended, 250, 50);
  EXPECT_EQ(app.stage().focus(0), nullptr);
  app.tap(250, 50);  // the next touch is hit-tested afresh
  EXPECT_EQ(log.lines, (Lines{"b:began@250,50", "b:ended@250,50"}));
}

// Both touches begin on a and take a focus of their own, keyed by touch id. After the release,
// each one's next phase falls on b by position, whether it is a move or an end.
TEST_F(Touches, ReleasingEveryFocusAtOnceSendsEachTouchBackToHitTesting) {
  auto a = box("a", 0, 0);
  a->setTouchListener([&](const TouchEvent& e) {
    log.listen("a")(e);
    if (e.phase == TouchPhase::Began) app.stage().setFocus(a.get(), e.id);
    return true;
  });
  auto b = box("b", 200, 0);
  b->setTouchListener(log.listen("b"));
  app.stage().setMultitouch(true);
  app.touch(1, TouchPhase::Began, 50, 50);
  app.touch(2, TouchPhase::Began, 60, 50);
  app.stage().releaseAllFocus();
  EXPECT_EQ(app.stage().focus(1), nullptr);
  EXPECT_EQ(app.stage().focus(2), nullptr);
  app.touch(1, TouchPhase::Moved, 250, 50);
  app.touch(2, TouchPhase::Ended, 260, 50);
  EXPECT_EQ(log.lines, (Lines{"a:began@50,50", "a:began@60,50", "b:moved@250,50", "b:ended@260,50"}));
}

// Children are asked before the group that holds them, and the last inserted child first. Both
// rectangles return false, so the touch climbs to the group's own listener, which handles it.
TEST_F(Touches, PropagateTopDownUntilAListenerHandlesIt) {
  auto group = layer().add<Group>();
  group->setTouchListener(log.listen("group"));
  auto under = Rect::make(0, 0, 100, 100);
  under->setTouchListener(log.listen("under", false));
  group->insert(under);
  auto over = Rect::make(0, 0, 100, 100);
  over->setTouchListener(log.listen("over", false));
  group->insert(over);
  auto noListener = Rect::make(0, 0, 100, 100);  // covers both but takes no part
  group->insert(noListener);

  app.touch(0, TouchPhase::Began, 10, 10);
  EXPECT_EQ(log.lines, (Lines{"over:began@10,10", "under:began@10,10", "group:began@10,10"}));

  // A listener that handles the touch stops it there.
  log.lines.clear();
  over->setTouchListener(log.listen("over", true));
  app.touch(0, TouchPhase::Moved, 20, 20);
  EXPECT_EQ(log.lines, (Lines{"over:moved@20,20"}));
  // Outside every object nobody hears of it.
  log.lines.clear();
  // The touch began inside the rectangles, but no one took focus, so its end is judged by its own
  // position and finds nothing there.
  app.touch(0, TouchPhase::Ended, 300, 300);
  EXPECT_TRUE(log.lines.empty());
}

// The blocker is inserted last over the same area, so it hears the tap whenever it counts as hit.
// Being hidden or having alpha 0 lets the tap through to the box below, unless the blocker is
// hit-testable.
TEST_F(Touches, InvisibleObjectsTakeTouchesOnlyWhenHitTestable) {
  auto below = box("below", 0, 0);
  below->setTouchListener(log.listen("below"));
  auto blocker = box("blocker", 0, 0);
  blocker->setTouchListener(log.listen("blocker"));

  struct Case {
    const char* what;
    bool visible;
    float alpha;
    bool hitTestable;
    const char* hears;
  };
  for (Case c :
       {Case{"shown", true, 1, false, "blocker"}, Case{"hidden", false, 1, false, "below"},
        Case{"transparent", true, 0, false, "below"}, Case{"hidden blocker", false, 1, true, "blocker"},
        Case{"transparent blocker", true, 0, true, "blocker"}}) {
    SCOPED_TRACE(c.what);
    // Each row sets all three properties, so no state leaks from the row before.
    blocker->setVisible(c.visible);
    blocker->setAlpha(c.alpha);
    blocker->setHitTestable(c.hitTestable);
    log.lines.clear();
    app.tap(50, 50);
    EXPECT_EQ(log.lines,
              (Lines{std::string(c.hears) + ":began@50,50", std::string(c.hears) + ":ended@50,50"}));
  }
}

TEST_F(Touches, MovedAndCancelledPhasesKeepTheStartPoint) {
  auto a = box("a", 0, 0, 320, 400);
  std::vector<TouchEvent> seen;
  a->setTouchListener([&](const TouchEvent& e) {
    seen.push_back(e);
    return true;
  });
  app.clock().set(1000);
  // Four steps of 16 ms give six events: a begin, four moves and an end. The second move is
  // halfway, at 10 + 100 * 2/4 = 60 and 20 + 200 * 2/4 = 120, and the fourth comes at 1000 + 4 *
  // 16 = 1064.
  app.drag({10, 20}, {110, 220}, 4, 16);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(seen[i].phase, TouchPhase::Moved);
  EXPECT_EQ(seen[5].phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(seen[2].x, 60);
  EXPECT_FLOAT_EQ(seen[2].y, 120);
  EXPECT_EQ(seen[4].timeMs, 1064);
  for (auto& e : seen) EXPECT_EQ(std::pair(e.xStart, e.yStart), std::pair(10.f, 20.f));

  seen.clear();
  app.touch(3, TouchPhase::Began, 5, 5);
  app.touch(3, TouchPhase::Cancelled, 50, 60);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].phase, TouchPhase::Cancelled);
  EXPECT_EQ(std::pair(seen[1].xStart, seen[1].yStart), std::pair(5.f, 5.f));
  // A phase of a touch that never began (or already ended) reaches nobody.
  app.touch(3, TouchPhase::Moved, 50, 60);
  app.touch(7, TouchPhase::Ended, 50, 60);
  EXPECT_EQ(seen.size(), 2u);
}

// With multitouch on, the two fingers are followed independently by id. With it off, finger 2 is
// dropped from its begin onwards, and it is heard again only through a new begin after finger 1
// has lifted.
TEST_F(Touches, TwoTouchesAtOnceWithMultitouchOnly) {
  auto left = box("left", 0, 0);
  left->setTouchListener(log.listen("left"));
  auto right = box("right", 200, 0);
  right->setTouchListener(log.listen("right"));

  app.stage().setMultitouch(true);
  app.touch(1, TouchPhase::Began, 50, 50);
  app.touch(2, TouchPhase::Began, 250, 50);
  app.touch(1, TouchPhase::Ended, 50, 50);
  app.touch(2, TouchPhase::Ended, 250, 50);
  EXPECT_EQ(log.lines,
            (Lines{"left:began@50,50", "right:began@250,50", "left:ended@50,50", "right:ended@250,50"}));

  // Off: a second finger is ignored in every phase while the first is down; afterwards a new
  // touch works again.
  app.stage().setMultitouch(false);
  log.lines.clear();
  app.touch(1, TouchPhase::Began, 50, 50);
  app.touch(2, TouchPhase::Began, 250, 50);
  app.touch(2, TouchPhase::Moved, 260, 50);
  app.touch(2, TouchPhase::Ended, 260, 50);
  app.touch(1, TouchPhase::Ended, 50, 50);
  app.touch(2, TouchPhase::Began, 250, 50);
  EXPECT_EQ(log.lines, (Lines{"left:began@50,50", "left:ended@50,50", "right:began@250,50"}));
}

// Two objects share the name "target", and the hidden one is passed over. The tap lands in the
// middle of the shown box, at 150 + 40/2 = 170 and 100 + 40/2 = 120. A name that matches nothing
// yields false and sends no touch.
TEST_F(Touches, TapOnFindsShownObjectsByNameOrText) {
  auto hidden = box("target", 0, 0);
  hidden->setVisible(false);
  hidden->setTouchListener(log.listen("hidden"));
  auto shown = box("target", 150, 100, 40, 40);
  shown->setTouchListener(log.listen("shown"));
  auto label = Text::make("Send", 100, 300, kFontRobotoRegular, 14);
  label->setTouchListener(log.listen("label"));
  layer().insert(label);

  EXPECT_TRUE(app.tapOn("target"));
  EXPECT_TRUE(app.tapOn("Send"));
  EXPECT_FALSE(app.tapOn("nothing"));
  EXPECT_EQ(log.lines, (Lines{"shown:began@170,120", "shown:ended@170,120", "label:began@100,300",
                              "label:ended@100,300"}));
}

}  // namespace
}  // namespace qv
