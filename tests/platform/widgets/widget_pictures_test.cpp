// The widgets as they are drawn: clipping, and a golden picture of each widget at rest.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/native/native_ui.h"
#include "platform/widgets/button.h"
#include "platform/widgets/picker_wheel.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/segmented_control.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/spinner.h"
#include "platform/widgets/switch.h"
#include "platform/widgets/table_view.h"
#include "support/harness.h"

namespace qv {
namespace {

// Turns a stage point into an image pixel: the corner of the visible area is taken off first, then
// the scale applied, and the fraction dropped. With a corner at (0, 0) and a scale of 2, (160, 96)
// becomes (320, 192).
QPoint pixelFor(const test::HeadlessApp& app, float x, float y) {
  float s = app.contentArea().scale;
  Bounds v = app.contentArea().visible;
  return QPoint(static_cast<int>((x - v.xMin) * s), static_cast<int>((y - v.yMin) * s));
}

// The list covers y 100 to 300. At offset -20 row 0 spans 80 to 120 and row 5 spans 280 to 320, so
// each probe pair sits 4 points either side of an edge that cuts through a row. Red can only come
// from a row, as the list's own background is hidden.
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
  auto at = [&](float y) { return img.pixelColor(pixelFor(app, 160, y)); };
  EXPECT_EQ(at(96), QColor(0, 0, 0)) << "row 0's upper half is cut off";
  EXPECT_EQ(at(104), QColor(255, 0, 0));
  EXPECT_EQ(at(296), QColor(255, 0, 0));
  EXPECT_EQ(at(304), QColor(0, 0, 0)) << "the row below the list is cut off";
}

// Each widget alone on a light screen; the picture is cut to the area given.
using Fields = std::vector<std::unique_ptr<TextField>>;
// The name labels a failure and also names the golden file, so renaming a case needs its file
// renamed too. The area is in stage points, as left, top, right, bottom.
struct Picture {
  const char* name;
  Bounds area;
  // Text fields are owned by whoever holds their pointer, so a builder that makes them must put
  // them into the Fields list; otherwise they would be gone before the picture is taken.
  std::function<void(test::HeadlessApp&, NativeUI&, Group&, Fields&)> build;
};

TEST(WidgetPicturesTest, EachWidgetAtRest) {
  const Picture pictures[] = {
      {"button",
       {90, 90, 230, 150},
       [](auto&, auto&, Group& g, auto&) {
         g.insert(Button::make({.left = 100, .top = 100, .width = 120, .height = 40, .label = "Login"}));
       }},
      {"switch",
       {10, 90, 210, 140},
       [](auto& app, auto&, Group& g, auto&) {
         g.insert(Switch::make(app.loop(), {.left = 20, .top = 100}));
         // Off and on side by side, so one picture covers both states.
         g.insert(Switch::make(app.loop(), {.left = 110, .top = 100, .initialOn = true}));
       }},
      {"segmented_control",
       {0, 90, 320, 140},
       [](auto&, auto&, Group& g, auto&) {
         g.insert(SegmentedControl::make(
             {.left = 10, .top = 100, .width = 300, .segments = {"Last Active", "Age Asc", "Age Desc"}}));
       }},
      {"slider",
       {10, 90, 250, 142},
       [](auto&, auto&, Group& g, auto&) {
         g.insert(Slider::make({.left = 20, .top = 100, .width = 220, .value = 30}));
       }},
      {"picker_wheel",
       {0, 90, 320, 310},
       [](auto& app, auto&, Group& g, auto&) {
         // Labels begin at 13, so start index 5 puts the wheel on "18".
         PickerColumn ages{.align = TextAlign::Center, .width = 150, .startIndex = 5};
         for (int a = 13; a <= 99; ++a) ages.labels.push_back(std::to_string(a));
         PickerColumn sexes{.labels = {"Male", "Female"}, .align = TextAlign::Left, .width = 150};
         g.insert(PickerWheel::make(app.loop(), {.left = 10, .top = 100, .columns = {ages, sexes}}));
       }},
      {"spinner",
       {90, 90, 150, 150},
       [](auto& app, auto&, Group& g, auto&) {
         g.insert(Spinner::make(app.loop(), {.left = 100, .top = 100, .size = 40}));
       }},
      {"table_view",
       {0, 40, 320, 260},
       [](auto& app, auto&, Group& g, auto&) {
         TableViewOptions o;
         o.top = 50;
         o.height = 200;
         o.onRowRender = [](const TableRowRenderEvent& e) {
           auto t = Text::makeWrapped("Row " + std::to_string(e.index), 10, 12, 0, kFontRobotoRegular, 16);
           t->setColor(rgb(33, 33, 33));
           e.row.insert(t);
         };
         auto table = TableView::make(app.loop(), o);
         g.insert(table);
         // Heights repeat as 60, 45, 45. With the offset below, the list shows content from 30 to
         // 230: the lower half of row 0, rows 1 to 3 whole, and the top 20 points of row 4.
         for (int i = 0; i < 30; ++i)
           table->insertRow({.height = i % 3 == 0 ? 60.f : 45.f,
                             .rowColor = Paint::gradient(rgb(250, 250, 250), rgb(240, 240, 240)),
                             .lineColor = rgb(220, 220, 220)});
         // Comes after the inserts because an offset is held within the ends of the content, and
         // an empty list has nothing to scroll.
         table->setContentOffset(-30);
       }},
      {"scroll_view",
       {0, 40, 320, 260},
       [](auto& app, auto&, Group& g, auto&) {
         ScrollViewOptions o;
         o.top = 50;
         o.height = 200;
         o.backgroundColor = rgb(235, 235, 235);
         auto view = ScrollView::make(app.loop(), o);
         // Boxes are 60 high with gaps of 10. At offset -35 the view shows content 35 to 235,
         // which cuts the first box (10 to 70) and the fourth (220 to 280), so clipping shows at
         // both edges.
         for (int i = 0; i < 10; ++i) {
           auto box = RoundedRect::make(10, 10 + 70.f * static_cast<float>(i), 300, 60, 6);
           box->setFillColor(rgb(51, 181, 229));
           view->insertContent(box);
         }
         g.insert(view);
         view->setContentOffset(-35);
       }},
      {"text_field",
       {0, 90, 320, 150},
       [](auto&, NativeUI& ui, auto&, Fields& keep) {
         keep.push_back(
             ui.newTextField({.left = 10, .top = 100, .width = 140, .height = 39, .text = "Username"}));
         keep.push_back(
             ui.newTextField({.left = 160, .top = 100, .width = 150, .height = 39, .text = "typed text"}));
         // The last field added takes the focus, so the picture holds one field without focus and
         // one with it.
         ui.setKeyboardFocus(keep.back().get());
       }},
      {"keyboard",
       {0, 260, 320, 533},
       [](auto&, NativeUI& ui, auto&, Fields& keep) {
         // A one-point field just off the stage's corner: it is there to take the focus and stays
         // out of the picture.
         keep.push_back(
             ui.newTextField({.left = -1, .top = -1, .width = 1, .height = 1, .returnKeyLabel = "send"}));
         ui.setKeyboardFocus(keep.back().get());
       }},
      {"alert",
       {0, 0, 320, 533},
       [](auto&, NativeUI& ui, auto&, Fields&) {
         ui.showAlert("Login Error", "You didn't enter a username.", {"OK"});
       }},
      {"activity_indicator",
       {100, 200, 220, 330},
       [](auto&, NativeUI& ui, auto&, Fields&) { ui.setActivityIndicator(true); }},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.name);
    // A new app for each case keeps focus, alerts and widgets of one picture out of the next. The
    // fields are declared after the app and the NativeUI, so they are destroyed before both.
    test::HeadlessApp app;
    app.stage().setBackground(rgb(250, 250, 250));
    NativeUI ui(app.stage(), app.loop());
    auto group = Group::make();
    app.stage().scenesLayer()->insert(group);
    Fields fields;
    p.build(app, ui, *group, fields);
    app.advance(1000);  // everything at rest (the spinners stand at a whole turn)
    QImage img = app.renderStageOnly();
    // A QRect made from two points includes both corner pixels, so the cut is one pixel wider and
    // higher than their difference. Building it another way would change the size of every
    // picture.
    QRect cut(pixelFor(app, p.area.xMin, p.area.yMin), pixelFor(app, p.area.xMax, p.area.yMax));
    // EXPECT rather than ASSERT, so one differing picture does not keep the others from being
    // compared.
    EXPECT_TRUE(test::comparePng(img.copy(cut), test::goldenPath(std::string("widgets/") + p.name + ".png"),
                                 8, 0.002));
  }
}

}  // namespace
}  // namespace qv
