// Button, switch, segmented control, slider and spinner, driven by touches through the harness.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/widgets/button.h"
#include "platform/widgets/segmented_control.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/spinner.h"
#include "platform/widgets/switch.h"
#include "platform/widgets/touch_fixture.h"

namespace qv {
namespace {

using ::testing::ElementsAre;

// Puts a full-size rectangle under the widgets that counts and accepts every touch event reaching
// it. Widgets are inserted later and so lie above it; "below" staying 0 proves that they kept
// their touches to themselves.
struct ControlsTest : testing::TouchFixture {
  std::vector<std::string> events;
  int below = 0;  // touches that reached the object under the widgets

  void SetUp() override {
    auto floor = Rect::make(0, 0, 320, 533);
    floor->setTouchListener([this](const TouchEvent&) { return ++below, true; });
    stage.scenesLayer()->insert(floor);
  }
};

// A button at (100, 100), 120 by 40; each case is one touch: where it goes down, moves, lifts.
struct ButtonCase {
  const char* name;
  // Needs at least two points, since the first is sent as down and the last as up. With exactly
  // two there are no moves.
  std::vector<Point> path;  // down, moves..., up
  std::vector<std::string> want;
};

TEST_F(ControlsTest, ButtonActsWhenATouchThatBeganOnItEndsOnIt) {
  // The button spans x 100 to 220 and y 100 to 140. Lifting at y 200 is outside, so no release is
  // reported; passing through x 300 does no harm because the touch ends at (150, 110). Where the
  // finger ends decides, not where it has been.
  const ButtonCase cases[] = {
      {"tap", {{160, 120}, {160, 120}}, {"press", "release"}},
      {"lifted outside", {{160, 120}, {160, 200}, {160, 200}}, {"press"}},
      {"out and back in", {{160, 120}, {300, 120}, {150, 110}, {150, 110}}, {"press", "release"}},
      {"began beside it", {{60, 120}, {160, 120}, {160, 120}}, {}},
  };
  auto button = Button::make({.left = 100,
                              .top = 100,
                              .width = 120,
                              .height = 40,
                              .label = "Login",
                              .onPress = [this](Button&) { events.push_back("press"); },
                              .onRelease = [this](Button&) { events.push_back("release"); }});
  stage.scenesLayer()->insert(button);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    below = 0;
    down(c.path.front().x, c.path.front().y);
    // A press is reported at the down, so a case that expects any event is one that began on the
    // button.
    bool beganOnIt = !c.want.empty();
    EXPECT_EQ(button->isPressed(), beganOnIt);
    for (size_t i = 1; i + 1 < c.path.size(); ++i) move(c.path[i].x, c.path[i].y);
    up(c.path.back().x, c.path.back().y);
    // The touch that began beside the button ends on it and still causes nothing. Its down, move
    // and up all go to the floor, which makes "below" 3.
    EXPECT_EQ(events, c.want);
    EXPECT_FALSE(button->isPressed());
    // Its own touches stop at the button in every phase; others pass it by.
    EXPECT_EQ(below, beganOnIt ? 0 : static_cast<int>(c.path.size()));
  }
  EXPECT_EQ(button->label(), "Login");

  // A touch taken away from the button and lifted elsewhere does not keep it from the next one.
  events.clear();
  down(160, 120);
  stage.setFocus(nullptr, 1);
  up(10, 400);
  tap(160, 120);
  // The first press belongs to the interrupted touch and has no release; the other two come from
  // the tap.
  EXPECT_THAT(events, ElementsAre("press", "press", "release"));
}

// The state flips at the press, before the callback runs, so press and release both carry the new
// state: a switch that starts off reports on twice.
TEST_F(ControlsTest, SwitchTurnsOverOnPressAndReportsItsStateTwice) {
  struct Case {
    bool initial;
    std::vector<std::string> want;
  } cases[] = {{false, {"press on", "release on"}}, {true, {"press off", "release off"}}};
  for (const auto& c : cases) {
    events.clear();
    auto sw = Switch::make(loop, {.left = 10,
                                  .top = 10,
                                  .initialOn = c.initial,
                                  .onPress =
                                      [this](const SwitchEvent& e) {
                                        events.push_back(std::string("press ") + (e.isOn ? "on" : "off"));
                                      },
                                  .onRelease =
                                      [this](const SwitchEvent& e) {
                                        events.push_back(std::string("release ") + (e.isOn ? "on" : "off"));
                                      }});
    stage.scenesLayer()->insert(sw);
    EXPECT_EQ(sw->isOn(), c.initial);
    tap(30, 25);
    EXPECT_EQ(events, c.want);
    EXPECT_EQ(sw->isOn(), !c.initial);
    EXPECT_EQ(below, 0);
    // Set from code: the state changes, nothing fires.
    sw->setState(c.initial);
    EXPECT_EQ(sw->isOn(), c.initial);
    // Still the two events of the tap, so setState() added none.
    EXPECT_EQ(events.size(), 2u);
    // The next case puts its switch in the same place, so this one is taken away first.
    sw->removeSelf();
  }
}

TEST_F(ControlsTest, SegmentedControlReportsEveryPressWithIndexAndLabel) {
  auto seg = SegmentedControl::make({.left = 10,
                                     .top = 50,
                                     .width = 300,
                                     .segments = {"Men", "Women", "Both"},
                                     .defaultSegment = 2,
                                     .onPress = [this](const SegmentEvent& e) {
                                       events.push_back(std::to_string(e.index) + " " + e.label);
                                     }});
  stage.scenesLayer()->insert(seg);
  // defaultSegment counts from 0, so 2 is the third label.
  EXPECT_EQ(seg->selectedIndex(), 2);
  EXPECT_EQ(seg->selectedLabel(), "Both");
  down(60, 65);  // the press is the touch's beginning
  // Reported before the finger is lifted. Split evenly, the 300 points give "Men" x 10 to 110 and
  // "Women" 110 to 210, so 60 and 160 fall in the middle of each.
  EXPECT_THAT(events, ElementsAre("0 Men"));
  up(60, 65);
  tap(160, 65);
  tap(160, 65);  // the selected segment again
  EXPECT_THAT(events, ElementsAre("0 Men", "1 Women", "1 Women"));
  EXPECT_EQ(seg->selectedLabel(), "Women");
  seg->setActiveSegment(0);
  // An index out of range is ignored, not clamped: the selection stays at 0 and does not go to the
  // last segment. Neither call from code reports an event.
  seg->setActiveSegment(7);
  EXPECT_EQ(seg->selectedIndex(), 0);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(below, 0);
}

TEST_F(ControlsTest, SegmentedControlLabelsTakeTheGivenFontOrTheWidgetsOwn) {
  for (const char* font : {"", kSystemFont}) {
    SegmentedControlOptions o{.segments = {"Public", "Private"}, .labelSize = 13};
    if (*font) o.labelFont = font;
    auto seg = SegmentedControl::make(std::move(o));
    int labels = 0;
    for (const ObjectPtr& c : seg->children())
      if (auto* t = dynamic_cast<const Text*>(c.get())) {
        ++labels;
        EXPECT_EQ(t->font(), *font ? font : look::kFont) << t->text();
        EXPECT_FLOAT_EQ(t->size(), 13);
      }
    EXPECT_EQ(labels, 2);
  }
}

TEST_F(ControlsTest, SliderReportsValuesWhileDraggedAndNotWhenSetFromCode) {
  std::vector<std::pair<TouchPhase, int>> got;
  // Track from x 20 + 10 to 20 + 210: 2 points per step of the value.
  auto slider =
      Slider::make({.left = 20, .top = 100, .width = 220, .value = 10, .listener = [&](const SliderEvent& e) {
                      got.push_back({e.phase, e.value});
                    }});
  stage.scenesLayer()->insert(slider);
  slider->setValue(60);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(slider->value(), 60);
  // Unlike a segment index, a value beyond the range is clamped, here from 140 to 100.
  slider->setValue(140);
  EXPECT_EQ(slider->value(), 100);

  // The value is (x - 30) / 2, limited to 0 to 100: x 80 gives 25, x 130 gives 50, x 400 gives 100
  // and x -50 gives 0. The down already moves the slider to the finger, so the value left by the
  // case before does not matter.
  struct Case {
    const char* name;
    std::vector<float> xs;  // down, moves..., up
    std::vector<int> want;
  } cases[] = {
      {"tap on the track", {80, 80}, {25, 25}},
      {"drag right", {30, 70, 130, 230}, {0, 20, 50, 100}},
      {"beyond both ends", {130, 400, -50, -50}, {50, 100, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    got.clear();
    down(c.xs.front(), 116);
    // y 200 is well below the slider, whose touches are at y 116; once begun on it, the drag keeps
    // reporting by x alone.
    for (size_t i = 1; i + 1 < c.xs.size(); ++i) move(c.xs[i], 200);  // the finger may leave it
    up(c.xs.back(), 116);
    // One event for each down, move and up. This must stop the case on a mismatch, because the
    // loop below uses the same index for the expected values.
    ASSERT_EQ(got.size(), c.xs.size());
    for (size_t i = 0; i < got.size(); ++i) {
      TouchPhase phase = i == 0                ? TouchPhase::Began
                         : i + 1 == got.size() ? TouchPhase::Ended
                                               : TouchPhase::Moved;
      EXPECT_EQ(got[i].first, phase);
      EXPECT_EQ(got[i].second, c.want[i]);
    }
    EXPECT_EQ(slider->value(), c.want.back());
  }
  EXPECT_EQ(below, 0);
}

TEST_F(ControlsTest, SpinnerTurnsOnlyWhileStarted) {
  auto spinner = Spinner::make(loop, {.left = 10, .top = 10, .size = 36});
  stage.scenesLayer()->insert(spinner);
  loop.advance(100);
  EXPECT_EQ(spinner->angle(), 0);
  spinner->start();
  loop.advance(250);
  // 90 degrees in 250 ms is one full turn a second.
  EXPECT_NEAR(spinner->angle(), 90, 0.01);
  spinner->stop();
  loop.advance(300);
  EXPECT_NEAR(spinner->angle(), 90, 0.01);
  // A stopped spinner must also stop asking for frames, or the loop would keep drawing an
  // unchanging screen.
  EXPECT_FALSE(loop.wantsFrames());
  spinner->start();  // goes on from where it stood
  loop.advance(250);
  EXPECT_NEAR(spinner->angle(), 180, 0.01);
  spinner->hide();
  EXPECT_FALSE(spinner->isVisible());
  spinner->show();
  EXPECT_TRUE(spinner->isVisible());
  // Left edge 10 plus size 36.
  EXPECT_EQ(spinner->contentBounds().xMax, 46);
}

}  // namespace
}  // namespace qv
