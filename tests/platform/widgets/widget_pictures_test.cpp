// The widgets as they are drawn: clipping, and a golden picture of each widget at rest.
#include <gtest/gtest.h>

#include "platform/widgets/table_view.h"
#include "support/harness.h"

namespace qv {
namespace {

QColor pixelAt(const QImage& img, const test::HeadlessApp& app, float x, float y) {
  float s = app.contentArea().scale;
  Bounds v = app.contentArea().visible;
  return img.pixelColor(static_cast<int>((x - v.xMin) * s), static_cast<int>((y - v.yMin) * s));
}

TEST(WidgetPicturesTest, TableRowsAreDrawnOnlyInsideTheList) {
  test::HeadlessApp app;
  TableViewOptions o;
  o.top = 100;
  o.height = 200;
  o.hideBackground = true;
  auto table = TableView::make(app.loop(), o);
  app.stage().scenesLayer()->insert(table);
  for (int i = 0; i < 20; ++i) table->insertRow({.height = 40, .rowColor = Paint::solid(rgb(255, 0, 0))});
  table->setContentOffset(-20);
  QImage img = app.render();
  EXPECT_EQ(pixelAt(img, app, 160, 96), QColor(0, 0, 0)) << "row 0's upper half is cut off";
  EXPECT_EQ(pixelAt(img, app, 160, 104), QColor(255, 0, 0));
  EXPECT_EQ(pixelAt(img, app, 160, 296), QColor(255, 0, 0));
  EXPECT_EQ(pixelAt(img, app, 160, 304), QColor(0, 0, 0)) << "the row below the list is cut off";
}

}  // namespace
}  // namespace qv
