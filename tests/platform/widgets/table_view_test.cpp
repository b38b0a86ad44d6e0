#include "platform/widgets/table_view.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/touch_fixture.h"

namespace qv {
namespace {

using ::testing::ElementsAre;

// A list 200 high at y 50 on the stage; every row is 40 high, so five rows fill the view.
struct TableViewTest : testing::TouchFixture {
  std::shared_ptr<TableView> table;
  std::vector<int> rendered;
  std::vector<std::string> events;  // "list began", "row 2 tap", ...

  void build(int rows, bool bounce = true, float padding = 0) {
    TableViewOptions o;
    o.top = 50;
    o.width = 320;
    o.height = 200;
    o.bounce = bounce;
    o.bottomPadding = padding;
    o.onRowRender = [this](const TableRowRenderEvent& e) {
      rendered.push_back(e.index);
      auto label =
          Text::make("row " + std::to_string(e.index), e.width / 2, e.height / 2, kFontRobotoRegular, 14);
      e.row.insert(label);
      // The record outlives the drawing: count how often this row was drawn.
      e.record["draws"] = e.record.value("draws", 0) + 1;
    };
    o.onRowTouch = [this](const TableRowTouchEvent& e) {
      static const char* names[] = {"press", "release", "tap", "cancelled"};
      events.push_back("row " + std::to_string(e.index) + " " + names[static_cast<int>(e.phase)]);
    };
    o.listener = [this](const TableTouchEvent& e) {
      static const char* names[] = {"began", "moved", "ended", "cancelled"};
      if (e.phase != TouchPhase::Moved)
        events.push_back(std::string("list ") + names[static_cast<int>(e.phase)]);
    };
    table = TableView::make(loop, o);
    stage.scenesLayer()->insert(table);
    for (int i = 0; i < rows; ++i) table->insertRow(TableRowOptions{.height = 40});
  }
  std::vector<int> drawn() const {
    std::vector<int> out;
    for (auto& [i, g] : table->drawnRows()) out.push_back(i);
    return out;
  }
};

TEST_F(TableViewTest, DrawsOnlyRowsInViewAndRedrawsThemOnReturnWithTheirRecord) {
  build(1000);
  EXPECT_THAT(drawn(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_EQ(rendered.size(), 5u);
  std::weak_ptr<Group> first = table->rowGroup(0);
  table->rowRecord(0)["active"] = 1;

  // Half a row down: row 5 peeks in at the bottom, row 0 is still partly in view.
  table->setContentOffset(-20);
  EXPECT_THAT(drawn(), ElementsAre(0, 1, 2, 3, 4, 5));
  table->setContentOffset(-400);
  EXPECT_THAT(drawn(), ElementsAre(10, 11, 12, 13, 14));
  EXPECT_TRUE(first.expired()) << "a row that left the view is destroyed";
  EXPECT_EQ(stage.scenesLayer()->numChildren(), 1u);

  table->setContentOffset(0);
  EXPECT_THAT(drawn(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_EQ(table->rowRecord(0)["active"], 1);
  EXPECT_EQ(table->rowRecord(0)["draws"], 2);
  EXPECT_EQ(table->rowRecord(999)["draws"], nullptr) << "never drawn";
  // The row's own objects sit in its group, in row coordinates.
  auto row0 = table->rowGroup(0);
  ASSERT_NE(findText(*row0, "row 0"), nullptr);
  EXPECT_FLOAT_EQ(row0->contentBounds().yMin, 50);
}

TEST_F(TableViewTest, ContentHeightFollowsInsertsAndDeletes) {
  build(0, true, 100);
  EXPECT_EQ(table->contentHeight(), 0);
  table->insertRow({.height = 45});
  EXPECT_EQ(table->contentHeight(), 45) << "read at once after the insert";
  table->insertRow({.height = 62});
  EXPECT_EQ(table->contentHeight(), 107);
  EXPECT_EQ(table->scrollHeight(), 207) << "with the bottom padding";
  EXPECT_EQ(table->endOffset(), -7);
  for (int i = 0; i < 20; ++i) table->insertRow({.height = 40});
  table->setContentOffset(-300);
  table->deleteRow(0);
  EXPECT_EQ(table->contentHeight(), 862);
  EXPECT_EQ(table->rowTop(0), 0);
  EXPECT_EQ(table->rowHeight(0), 62);

  table->deleteAllRows();
  EXPECT_EQ(table->contentHeight(), 0);
  EXPECT_EQ(table->contentOffset(), 0);
  EXPECT_TRUE(table->drawnRows().empty());
  table->insertRow({.height = 40});
  EXPECT_THAT(drawn(), ElementsAre(0));
}

// A list filled whole: the offset is set against all the new rows, and only the rows of the view
// it lands on are drawn, each once (the rows at the start never are).
TEST_F(TableViewTest, ABatchInsertDrawsOnlyTheRowsWhereItsOffsetLands) {
  struct Case {
    const char* what;
    std::optional<float> offset;
    float padding;
    float wantOffset;
    std::vector<int> wantDrawn;
  } cases[] = {
      {"at the end", TableView::kEndOffset, 0, -1800, {45, 46, 47, 48, 49}},
      {"at the end with the padding", TableView::kEndOffset, 100, -1900, {47, 48, 49}},
      {"half a row down", -20.f, 0, -20, {0, 1, 2, 3, 4, 5}},
      {"past the end, clamped", -5000.f, 0, -1800, {45, 46, 47, 48, 49}},
      {"where it stood", std::nullopt, 0, 0, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rendered.clear();
    build(0, true, c.padding);
    table->insertRows(std::vector<TableRowOptions>(50, TableRowOptions{.height = 40}), c.offset);
    EXPECT_EQ(table->contentHeight(), 2000);
    EXPECT_EQ(table->contentOffset(), c.wantOffset);
    EXPECT_EQ(drawn(), c.wantDrawn);
    EXPECT_EQ(rendered, c.wantDrawn) << "each row of the view drawn once, no other";
    EXPECT_EQ(table->rowsDrawn(), static_cast<int64_t>(c.wantDrawn.size()));
    table->removeSelf();
  }

  // Onto rows already there: the new rows follow them, and the drawn ones are not drawn again.
  rendered.clear();
  build(3);
  table->insertRows({{.height = 40}, {.height = 100}, {.height = 40}}, TableView::kEndOffset);
  EXPECT_EQ(table->rowTop(4), 160);
  EXPECT_EQ(table->contentOffset(), -100);
  EXPECT_THAT(drawn(), ElementsAre(2, 3, 4, 5));
  EXPECT_THAT(rendered, ElementsAre(0, 1, 2, 3, 4, 5)) << "rows 0-2 at their insert, 3-5 by the batch";
  table->insertRows({}, 0);
  EXPECT_EQ(table->contentOffset(), 0);
  EXPECT_THAT(drawn(), ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(TableViewTest, DeletingADrawnRowMovesTheRowsBelowUp) {
  build(10);
  auto second = table->rowGroup(2);
  table->deleteRow(1);
  EXPECT_THAT(drawn(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_EQ(table->rowGroup(1), second);
  EXPECT_FLOAT_EQ(second->y(), 40);
}

TEST_F(TableViewTest, AHeldRowSlidesOutUntouchedByScrollsReloadsAndDeletesAbove) {
  build(20);
  rendered.clear();
  auto row2 = table->rowGroup(2);
  Handle hold = table->holdRow(2);
  ASSERT_TRUE(hold);
  TransitionSpec out;
  out.time = 200;
  out.x = -320;
  Handle slide = app.transitions().to(row2, out);
  loop.advance(100);
  float midX = row2->x();
  EXPECT_LT(midX, 0);
  table->reloadData();            // redraws the others only
  table->setContentOffset(-200);  // rows 5..9 in view: row 2 stays drawn
  table->deleteRow(0);            // a delete above moves it up, nothing else
  EXPECT_EQ(table->rowGroup(1), row2);
  EXPECT_FLOAT_EQ(row2->x(), midX);
  EXPECT_FLOAT_EQ(row2->y(), 40);
  EXPECT_THAT(rendered, ::testing::Not(::testing::Contains(2)));
  loop.advance(100);
  EXPECT_FLOAT_EQ(row2->x(), -320) << "the slide ran to its end";
  EXPECT_NE(row2->parent(), nullptr);

  // The owner deletes the row it slid out; its hold then ends harmlessly.
  table->deleteRow(1);
  EXPECT_EQ(row2->parent(), nullptr);
  hold.cancel();
  EXPECT_THAT(drawn(), ElementsAre(5, 6, 7, 8, 9));
}

TEST_F(TableViewTest, AReleasedHoldLaysTheRowOutAgainOrUndrawsItOutOfView) {
  build(20);
  auto row1 = table->rowGroup(1), row3 = table->rowGroup(3);
  Handle hold1 = table->holdRow(1), hold3 = table->holdRow(3);
  EXPECT_FALSE(table->holdRow(15)) << "a row not drawn cannot be held";
  row1->setX(-100);
  row3->setX(-100);
  table->setContentOffset(-80);  // row 1 out of view, row 3 still in
  EXPECT_THAT(drawn(), ElementsAre(1, 2, 3, 4, 5, 6));
  hold1.cancel();
  hold3.cancel();
  EXPECT_EQ(row1->parent(), nullptr);
  EXPECT_EQ(table->rowGroup(3), row3);
  EXPECT_FLOAT_EQ(row3->x(), 0);
  EXPECT_FLOAT_EQ(row3->y(), 120);
  EXPECT_THAT(drawn(), ElementsAre(2, 3, 4, 5, 6));
  // Held rows go with deleteAllRows too.
  Handle hold = table->holdRow(3);
  table->setContentOffset(-400);
  table->deleteAllRows();
  EXPECT_EQ(row3->parent(), nullptr);
  EXPECT_TRUE(table->drawnRows().empty());
}

// One touch on row 1 (y 50 + 60 = 110) per case: what the row and the list hear.
struct RowTouchCase {
  const char* name;
  int64_t holdMs;  // before lifting
  float endX, endY;
  std::vector<std::string> want;
};

TEST_F(TableViewTest, RowTouchPhases) {
  const RowTouchCase cases[] = {
      {"quick tap", 50, 160, 110, {"list began", "list ended", "row 1 tap"}},
      {"held then lifted", 150, 160, 110, {"list began", "row 1 press", "list ended", "row 1 release"}},
      {"held, lifted off the list",
       150,
       400,
       110,
       {"list began", "row 1 press", "list ended", "row 1 cancelled"}},
      {"quick, lifted off the list", 50, 400, 115, {"list began", "list ended", "row 1 cancelled"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.scenesLayer()->removeAll();
    events.clear();
    build(10);
    down(160, 110);
    loop.advance(c.holdMs);
    // A sideways move within the row does not scroll.
    move(c.endX, c.endY);
    up(c.endX, c.endY);
    EXPECT_EQ(events, c.want);
    EXPECT_EQ(table->contentOffset(), 0);
  }
}

TEST_F(TableViewTest, ATouchThatBecomesAScrollEndsInCancelledOnly) {
  build(50);
  down(160, 200);
  loop.advance(150);  // pressed
  move(160, 195);     // within the threshold
  loop.advance(16);
  move(160, 180);  // now a scroll
  loop.advance(16);
  move(160, 100);
  loop.advance(500);  // resting: no flick
  up(160, 100);
  EXPECT_THAT(events, ElementsAre("list began", "row 3 press", "row 3 cancelled", "list ended"));
  // The content followed the finger from where the scroll began.
  EXPECT_FLOAT_EQ(table->contentOffset(), -80);

  // A quick scroll never presses either.
  events.clear();
  drag(160, 200, 120, 4);
  EXPECT_THAT(events, ElementsAre("list began", "row 5 cancelled", "list ended"));
}

TEST_F(TableViewTest, ATouchWhoseEndWasNeverHeardIsClosedByTheNextOne) {
  build(10);
  down(160, 110);
  loop.advance(150);
  stage.setFocus(nullptr, 1);  // someone takes the touch away; it ends off the list
  up(160, 400);
  tap(160, 190);
  EXPECT_THAT(events, ElementsAre("list began", "row 1 press", "list ended", "row 1 cancelled", "list began",
                                  "list ended", "row 3 tap"));
}

TEST_F(TableViewTest, ListListenerGetsMovesWithY) {
  build(10);
  std::vector<float> ys;
  auto t = TableView::make(loop, [&] {
    TableViewOptions o;
    o.height = 200;
    o.listener = [&](const TableTouchEvent& e) {
      if (e.phase == TouchPhase::Moved) ys.push_back(e.y);
    };
    return o;
  }());
  stage.scenesLayer()->insert(t);
  t->insertRow({});
  // The list keeps the touch wherever the finger goes.
  down(10, 10);
  move(10, 30);
  move(10, 400);
  up(10, 400);
  EXPECT_THAT(ys, ElementsAre(30, 400));
}

TEST_F(TableViewTest, AnimatedOffsetCompletesOnceAtItsTime) {
  build(100);
  int done = 0;
  int64_t doneAt = -1;
  table->setContentOffset(-400, 400, [&] {
    ++done;
    doneAt = clock.nowMs();
  });
  loop.advance(200);
  EXPECT_LT(table->contentOffset(), -200) << "eased: more than half way at half time";
  EXPECT_GT(table->contentOffset(), -400);
  EXPECT_EQ(done, 0);
  loop.advance(1000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(doneAt, 400);
  EXPECT_EQ(table->contentOffset(), -400);
  EXPECT_THAT(drawn(), ElementsAre(10, 11, 12, 13, 14));

  // Stopped early by a finger or a new move, a move still completes exactly once.
  int first = 0, second = 0;
  table->setContentOffset(0, 400, [&] { ++first; });
  loop.advance(100);
  drag(160, 100, 200, 5, 16, 300);
  EXPECT_EQ(first, 1);
  table->setContentOffset(-1000, 400, [&] { ++second; });
  table->setContentOffset(-10);
  loop.advance(1000);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(table->contentOffset(), -10);
  // Targets beyond the ends are held at the ends.
  table->setContentOffset(500);
  EXPECT_EQ(table->contentOffset(), 0);
  table->setContentOffset(-1e6f);
  EXPECT_EQ(table->contentOffset(), table->endOffset());
}

TEST_F(TableViewTest, FlickCoastsWithDecelerationAndBouncesAtTheEnd) {
  build(100);
  drag(160, 240, 60, 6, 16);  // 30 points each 16 ms: a fast flick upwards
  float atRelease = table->contentOffset();
  EXPECT_FLOAT_EQ(atRelease, -150) << "following the finger from where the scroll began";
  loop.advance(100);
  float a = table->contentOffset();
  loop.advance(100);
  float b = table->contentOffset();
  EXPECT_LT(a, atRelease);
  EXPECT_LT(b, a) << "still moving";
  EXPECT_LT(b - a, 0);
  EXPECT_GT(b - a, a - atRelease) << "slowing down";
  loop.advance(5000);
  EXPECT_TRUE(table->isScrolling() == false);
  float rest = table->contentOffset();
  EXPECT_LT(rest, b);
  EXPECT_GE(rest, table->endOffset());

  // Pulled past the top, the list bounces back to its start.
  table->setContentOffset(0);
  drag(160, 100, 200, 5, 16, 300);
  EXPECT_GT(table->contentOffset(), 0) << "dragged beyond the top with resistance";
  EXPECT_LT(table->contentOffset(), 100);
  loop.advance(1000);
  EXPECT_EQ(table->contentOffset(), 0);
  // A flick towards the end overshoots it and comes back.
  table->setContentOffset(table->endOffset() + 50);
  float minSeen = 0;
  drag(160, 240, 60, 6, 16);
  for (int i = 0; i < 100; ++i) {
    loop.advance(16);
    minSeen = std::min(minSeen, table->contentOffset());
  }
  EXPECT_LT(minSeen, table->endOffset());
  EXPECT_EQ(table->contentOffset(), table->endOffset());
}

TEST_F(TableViewTest, WithoutBounceTheContentStopsAtTheEnds) {
  build(10, false);
  drag(160, 100, 200, 5, 16, 300);
  EXPECT_EQ(table->contentOffset(), 0);
  drag(160, 240, 60, 6, 16);
  float minSeen = 0;
  for (int i = 0; i < 100; ++i) {
    loop.advance(16);
    minSeen = std::min(minSeen, table->contentOffset());
  }
  EXPECT_EQ(minSeen, table->endOffset());
  EXPECT_EQ(table->contentOffset(), -200);
}

TEST_F(TableViewTest, ATouchThatStopsAFlickDoesNotTapARow) {
  build(100);
  drag(160, 240, 60, 6, 16);
  loop.advance(50);
  ASSERT_TRUE(table->isScrolling());
  events.clear();
  float caught = table->contentOffset();
  tap(160, 150);
  EXPECT_THAT(events, ElementsAre("list began", "list ended"));
  loop.advance(500);
  EXPECT_EQ(table->contentOffset(), caught);
}

TEST_F(TableViewTest, RedrawAllRunsTheRenderCallbackForEveryDrawnRow) {
  build(20);
  rendered.clear();
  auto old = table->rowGroup(0);
  table->reloadData();
  EXPECT_THAT(rendered, ElementsAre(0, 1, 2, 3, 4));
  EXPECT_NE(table->rowGroup(0), old);
  EXPECT_EQ(table->rowRecord(0)["draws"], 2);
}

TEST_F(TableViewTest, TheSeparatorLineLiesOverTheRowsOwnDrawing) {
  build(0);
  // Rows whose drawing covers them whole, as an opaque background does.
  TableViewOptions o;
  o.width = 320;
  o.height = 200;
  o.onRowRender = [](const TableRowRenderEvent& e) {
    auto cover = Rect::make(0, 0, e.width, e.height);
    cover->setFillColor(rgb(250, 250, 250));
    e.row.insert(cover);
  };
  auto covered = TableView::make(loop, o);
  stage.scenesLayer()->insert(covered);
  covered->insertRow(TableRowOptions{.height = 60, .lineColor = rgb(220, 220, 220)});
  covered->insertRow(TableRowOptions{.height = 60, .lineColor = std::nullopt});
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "drawn again" : "first drawing");
    auto row = covered->rowGroup(0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->children().back()->kind(), ObjectKind::Line) << "the line is drawn last";
    EXPECT_EQ(static_cast<const Line&>(*row->children().back()).color(), rgb(220, 220, 220));
    EXPECT_NE(covered->rowGroup(1)->children().back()->kind(), ObjectKind::Line) << "a row without a line";
    covered->reloadData();
  }
}

TEST_F(TableViewTest, RowsAreClippedToTheView) {
  build(20);
  table->setContentOffset(-20);  // row 0 is half above the view
  // A touch above the view, on row 0's hidden half, misses the list.
  EXPECT_TRUE(stage.hitList({160, 45}).empty());
  EXPECT_FALSE(stage.hitList({160, 55}).empty());
  EXPECT_FLOAT_EQ(table->contentBounds().yMin, 50);
  EXPECT_FLOAT_EQ(table->contentBounds().yMax, 250);
}

}  // namespace
}  // namespace qv
