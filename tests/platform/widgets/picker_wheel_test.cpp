#include "platform/widgets/picker_wheel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/widgets/touch_fixture.h"

namespace qv {
namespace {

// Ages 13 to 99 starting at 18 beside "Male"/"Female"; rows of 40, five in view: the selection
// band is the middle row, y 80 to 120 of the wheel (stage y 180 to 220).
struct PickerWheelTest : testing::TouchFixture {
  std::shared_ptr<PickerWheel> wheel;
  void SetUp() override {
    PickerColumn ages{.align = TextAlign::Center, .width = 150, .startIndex = 5};
    for (int a = 13; a <= 99; ++a) ages.labels.push_back(std::to_string(a));
    PickerColumn sexes{.labels = {"Male", "Female"}, .align = TextAlign::Left, .width = 150, .startIndex = 0};
    wheel = PickerWheel::make(loop, {.left = 10, .top = 100, .columns = {ages, sexes}});
    stage.scenesLayer()->insert(wheel);
  }
  std::string chosen() const {
    auto v = wheel->values();
    return v[0].label + "/" + v[1].label;
  }
};

TEST_F(PickerWheelTest, StartsAtTheGivenLabels) {
  EXPECT_EQ(chosen(), "18/Male");
  EXPECT_EQ(wheel->value(0).index, 5);
  EXPECT_EQ(wheel->value(5).index, -1);
}

TEST_F(PickerWheelTest, DragsAndFlicksComeToRestOnALabel) {
  struct Case {
    const char* name;
    float x, y0, y1;
    int steps;
    int64_t stepMs, restMs;
    std::string want;
  } cases[] = {
      {"slow drag up two rows and a bit", 80, 200, 110, 9, 40, 200, "20/Male"},
      {"down just under half a row", 80, 200, 219, 3, 40, 200, "18/Male"},
      {"down just over half a row", 80, 200, 221, 3, 40, 200, "17/Male"},
      {"second column up beyond its end", 230, 200, 20, 6, 40, 200, "18/Female"},
      {"second column down past its start", 230, 200, 400, 6, 40, 200, "18/Male"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wheel->setIndex(0, 5);
    wheel->setIndex(1, 0);
    drag(c.x, c.y0, c.y1, c.steps, c.stepMs, c.restMs);
    loop.advance(2000);
    EXPECT_FALSE(wheel->isMoving());
    EXPECT_EQ(chosen(), c.want);
  }
  // A flick carries the ages on by many rows and still ends on a whole row.
  drag(80, 300, 150, 5, 16);
  loop.advance(100);
  EXPECT_TRUE(wheel->isMoving());
  loop.advance(3000);
  int i = wheel->value(0).index;
  EXPECT_GT(i, 6 + 4);
  EXPECT_EQ(wheel->value(0).label, std::to_string(13 + i));
}

TEST_F(PickerWheelTest, SetIndexTurnsAColumnAtOnce) {
  wheel->setIndex(0, 86);
  wheel->setIndex(1, 1);
  EXPECT_EQ(chosen(), "99/Female");
  wheel->setIndex(0, 500);
  EXPECT_EQ(wheel->value(0).index, 86);
}

}  // namespace
}  // namespace qv
