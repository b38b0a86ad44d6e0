#include "app/frame/list_padding.h"

#include <gtest/gtest.h>

#include "platform/widgets/table_view.h"
#include "support/harness.h"

namespace qv::app {
namespace {

struct ListPaddingTest : ::testing::Test {
  test::HeadlessApp app;
  std::shared_ptr<TableView> list;

  void SetUp() override {
    TableViewOptions o;
    o.top = 60;
    o.height = 300;
    withHalfHeightPadding(o);
    list = TableView::make(app.loop(), o);
    app.stage().scenesLayer()->insert(list);
    fill(20);
  }
  void fill(int rows) {
    for (int i = 0; i < rows; ++i) list->insertRow({});
  }
  // The top of row `i` on the stage.
  float rowTopOnStage(int i) { return 60 + list->contentOffset() + list->rowTop(i); }
};

TEST_F(ListPaddingTest, TheEndScrollsUpToTheMiddleOfTheView) {
  EXPECT_FLOAT_EQ(halfHeightPadding(300), 150);
  EXPECT_FLOAT_EQ(list->bottomPadding(), 150);
  list->setContentOffset(list->endOffset());
  // The last row's bottom stands half a view above the view's bottom.
  EXPECT_FLOAT_EQ(rowTopOnStage(19) + 40, 60 + 150);
}

TEST_F(ListPaddingTest, ARefilledListIsAtItsStartAndStaysThere) {
  // Flicked down and still coasting when the refill comes.
  app.drag({160, 330}, {160, 80}, 4, 16);
  ASSERT_LT(list->contentOffset(), 0);
  fill(5);
  showListStart(*list);
  EXPECT_FLOAT_EQ(list->contentOffset(), 0);
  EXPECT_FLOAT_EQ(rowTopOnStage(0), 60);
  app.advance(2000);
  EXPECT_FLOAT_EQ(list->contentOffset(), 0);
  ASSERT_NE(list->rowGroup(0), nullptr);  // the first row is drawn
}

}  // namespace
}  // namespace qv::app
