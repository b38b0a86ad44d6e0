#include "app/chatrooms/auto_scroll_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/harness.h"

namespace qv::app {
namespace {

// A list 300 high with half of it as bottom padding, holding ten 45-high rows and resting at its
// end; rows are appended as the data path does, taking a target after each insert.
struct AutoScrollQueueTest : ::testing::Test {
  test::HeadlessApp app;
  std::shared_ptr<TableView> list;
  std::unique_ptr<AutoScrollQueue> queue;
  int stopped = 0, jumpsStarted = 0, jumpsEnded = 0;
  int64_t t0 = 0;

  void build(AutoScrollConstants c = kChatroomAutoScroll) {
    TableViewOptions o;
    o.height = 300;
    o.bottomPadding = 150;
    o.listener = [this](const TableTouchEvent& e) { queue->listTouch(e); };
    list = TableView::make(app.loop(), o);
    app.stage().scenesLayer()->insert(list);
    queue = std::make_unique<AutoScrollQueue>(
        app.loop(), c,
        AutoScrollQueue::Hooks{[this] { ++stopped; }, [this] { ++jumpsStarted; }, [this] { ++jumpsEnded; }});
    queue->setList(list);
    for (int i = 0; i < 10; ++i) list->insertRow({.height = 45});
    list->setContentOffset(-150);
    t0 = app.loop().nowMs();
  }
  std::vector<float> addRows(int n) {
    std::vector<float> targets;
    for (int i = 0; i < n; ++i) {
      list->insertRow({.height = 45});
      targets.push_back(queue->endTarget());
    }
    return targets;
  }
  // Moves the clock to `ms` after the start and gives the list's offset there.
  float at(int64_t ms) {
    app.advance(t0 + ms - app.loop().nowMs());
    return list->contentOffset();
  }
};

TEST_F(AutoScrollQueueTest, TargetIsTheOffsetThatPutsTheLastRowAtTheBottom) {
  build();
  EXPECT_FLOAT_EQ(queue->endTarget(), -150);  // 450 of rows in a 300 view; padding not counted
  list->deleteAllRows();
  list->insertRow({.height = 100});
  EXPECT_FLOAT_EQ(queue->endTarget(), 0) << "rows that fit the view need no scroll";
}

TEST_F(AutoScrollQueueTest, ThreeTargetsAreScrolledToInTurnWithPausesBetween) {
  build();
  queue->autoScroll(addRows(3));  // -195, -240, -285
  EXPECT_FLOAT_EQ(at(150), -195);
  EXPECT_FLOAT_EQ(at(549), -195) << "the 400 ms pause";
  EXPECT_GT(at(620), -240);
  EXPECT_FLOAT_EQ(at(700), -240);
  EXPECT_FLOAT_EQ(at(1099), -240);
  EXPECT_FLOAT_EQ(at(1250), -285);
  EXPECT_TRUE(queue->isRunning()) << "the last pause still runs";
  at(1650);
  EXPECT_FALSE(queue->isRunning());
  EXPECT_EQ(queue->pendingCount(), 0u);
  EXPECT_EQ(jumpsStarted, 0);
}

TEST_F(AutoScrollQueueTest, MoreThanEightWaitingGiveOneJumpToTheEnd) {
  build();
  queue->autoScroll(addRows(12));  // the end is -150 - 12 * 45 = -690
  EXPECT_EQ(jumpsStarted, 1);
  EXPECT_EQ(queue->pendingCount(), 0u) << "the chat room's jump empties the list as it starts";
  EXPECT_LT(at(150), -195) << "no stop at the first target";
  EXPECT_GT(at(399), -690);
  EXPECT_FLOAT_EQ(at(400), -690);
  EXPECT_EQ(jumpsEnded, 1);
  EXPECT_FALSE(queue->isRunning());
  EXPECT_FLOAT_EQ(at(2000), -690);
}

TEST_F(AutoScrollQueueTest, RestingFingerHoldsTheQueueAndLiftingScrollsOnceToTheEnd) {
  build();
  app.touch(1, TouchPhase::Began, 100, 100);
  queue->autoScroll(addRows(3));
  EXPECT_FLOAT_EQ(at(1000), -150);
  EXPECT_FALSE(queue->isRunning());
  EXPECT_EQ(queue->pendingCount(), 0u) << "targets that came under the finger are dropped";
  app.touch(1, TouchPhase::Ended, 100, 100);
  EXPECT_FLOAT_EQ(at(1150), -285);
  EXPECT_FLOAT_EQ(at(3000), -285);
}

TEST_F(AutoScrollQueueTest, DragDownByMoreThanThirtyPointsStopsFollowing) {
  struct Case {
    float dy;
    bool stops;
  } cases[] = {{30, false}, {31, true}, {-60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    app.stage().scenesLayer()->removeAll();
    stopped = jumpsEnded = 0;
    build();
    app.drag({100, 100}, {100, 100 + c.dy}, 4, 16, 1);
    app.advance(1000);  // the content settles
    EXPECT_EQ(queue->following(), !c.stops);
    EXPECT_EQ(stopped, c.stops ? 1 : 0);
    if (!c.stops) continue;

    // New rows stay put; the jump (the Auto-Scroll button's) scrolls in 400 ms and follows again.
    float rest = list->contentOffset();
    queue->autoScroll(addRows(2));
    app.advance(1000);
    EXPECT_FLOAT_EQ(list->contentOffset(), rest);
    t0 = app.loop().nowMs();
    queue->scrollToEnd(true);
    EXPECT_GT(at(399), -240);
    EXPECT_FLOAT_EQ(at(400), -240);
    EXPECT_TRUE(queue->following());
    EXPECT_EQ(jumpsEnded, 1);
    queue->autoScroll(addRows(1));
    EXPECT_FLOAT_EQ(at(550), -285) << "following again";
  }
}

TEST_F(AutoScrollQueueTest, ListEmptiedDuringAStepEndsTheChain) {
  build();
  queue->autoScroll(addRows(3));
  at(100);
  list->deleteAllRows();  // a join
  queue->listEmptied();
  EXPECT_FLOAT_EQ(at(3000), 0) << "no further steps into the new list";
  EXPECT_FALSE(queue->isRunning());
  EXPECT_EQ(queue->pendingCount(), 0u) << "the old list's targets are dropped";

  // The queue is not left stuck: the next rows are followed.
  for (int i = 0; i < 8; ++i) list->insertRow({.height = 45});
  t0 = app.loop().nowMs();
  queue->autoScroll({queue->endTarget()});
  EXPECT_FLOAT_EQ(at(150), -60);
}

TEST_F(AutoScrollQueueTest, PreviewCopyStepsToTheFirstThenJumpsOverTheRestAndEmptiesAtTheEnd) {
  build(kLivePreviewAutoScroll);
  // Ten rows of one reply, each queued right after its insert.
  for (float t : addRows(10)) queue->autoScroll({t});
  EXPECT_FLOAT_EQ(at(150), -195);
  EXPECT_FLOAT_EQ(at(649), -195) << "the 500 ms pause";
  at(650);
  EXPECT_EQ(jumpsStarted, 1) << "nine waiting: one 700 ms jump";
  queue->autoScroll(addRows(1));  // dropped with the rest when the jump ends
  EXPECT_EQ(queue->pendingCount(), 11u);
  EXPECT_FLOAT_EQ(at(1350), -600) << "the end as it stood when the jump began";
  EXPECT_EQ(queue->pendingCount(), 0u);
  EXPECT_FALSE(queue->isRunning());
  EXPECT_FLOAT_EQ(at(3000), -600);
}

}  // namespace
}  // namespace qv::app
