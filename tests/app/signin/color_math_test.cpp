#include "app/signin/color_math.h"

#include <gtest/gtest.h>

#include "app/signin/color_picker_scene.h"

namespace qv::app {
namespace {

constexpr double kBar = 150;

TEST(ColorMathTest, HueAtMarkerFractions) {
  struct Case {
    double t;
    RealColor hue;
  } cases[] = {
      {0, {255, 0, 0}},
      {1.0 / 6, {255, 0, 255}},
      {1.0 / 2, {0, 255, 255}},
      {1.0 / 12, {255, 0, 0.52 * 255}},  // row 12.5 rounds up to 13 of the first band
      {1, {255, 0.04 * 255, 0}},         // the last row: 96 % red, 4 % yellow
      {-0.5, {255, 0, 0}},               // clamped
      {7, {255, 0.04 * 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    RealColor h = hueAtMarker(c.t, kBar);
    EXPECT_NEAR(h.r, c.hue.r, 1e-9);
    EXPECT_NEAR(h.g, c.hue.g, 1e-9);
    EXPECT_NEAR(h.b, c.hue.b, 1e-9);
  }
}

TEST(ColorMathTest, ColourAtTheSquaresCornersAndHalves) {
  const RealColor hue{0, 255, 127.5};
  struct Case {
    double u, v;
    Color want;
  } cases[] = {
      {0, 0, rgb(255, 255, 255)}, {0, 1, rgb(0, 0, 0)},         {1, 1, rgb(0, 0, 0)},
      {1, 0, rgb(0, 255, 128)},   {0.5, 0, rgb(128, 255, 191)},  // 127.5 rounds up, 191.25 down
      {2, -1, rgb(0, 255, 128)},                                 // clamped to the corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
    EXPECT_EQ(colorAtNode(c.u, c.v, hue), c.want);
  }
}

// Setting a preset and computing the colour back from the marker's hue and the node gives
// exactly the preset, for every preset.
TEST(ColorMathTest, EveryPresetComesBackExactly) {
  for (Color c : kColorPickerPresets) {
    SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
    ColorPlacement p = placeColor(c.r, c.g, c.b);
    EXPECT_EQ(colorAtNode(p.u, p.v, p.hue), c);
    EXPECT_GE(p.markerT, 0);
    EXPECT_LE(p.markerT, 1);
    // The marker stands in the hue's band: the bar's colour there is the hue within a row.
    RealColor atMarker = hueAtMarker(p.markerT, kBar);
    EXPECT_NEAR(atMarker.r, p.hue.r, 255.0 / 25 + 1e-9);
    EXPECT_NEAR(atMarker.g, p.hue.g, 255.0 / 25 + 1e-9);
    EXPECT_NEAR(atMarker.b, p.hue.b, 255.0 / 25 + 1e-9);
  }
}

TEST(ColorMathTest, GreysTakeRedAtTheLeftEdge) {
  for (int grey : {0, 64, 192, 255}) {
    SCOPED_TRACE(grey);
    ColorPlacement p = placeColor(grey, grey, grey);
    EXPECT_EQ(p.hue, (RealColor{255, 0, 0}));
    EXPECT_EQ(p.markerT, 0);
    EXPECT_EQ(p.u, 0);
    EXPECT_DOUBLE_EQ(p.v, 1 - grey / 255.0);
    EXPECT_EQ(colorAtNode(p.u, p.v, p.hue), rgb(grey, grey, grey));
  }
  // Channels are rounded first: 10.4 and 9.6 make the grey 10.
  EXPECT_EQ(placeColor(10.4, 9.6, 10).u, 0);
}

TEST(ColorMathTest, MarkerPositionsOfTheSixBands) {
  struct Case {
    RealColor hue;
    double t;
  } cases[] = {
      {{255, 0, 0}, 0},           {{255, 0, 255}, 1.0 / 6},     {{0, 0, 255}, 2.0 / 6},
      {{0, 255, 255}, 3.0 / 6},   {{0, 255, 0}, 4.0 / 6},       {{255, 255, 0}, 5.0 / 6},
      {{255, 127.5, 0}, 5.5 / 6}, {{254.9995, 0, 51}, 0.2 / 6},  // within 0.001 counts as 255
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hue.r << "," << c.hue.g << "," << c.hue.b);
    EXPECT_NEAR(markerForHue(c.hue), c.t, 1e-9);
  }
}

}  // namespace
}  // namespace qv::app
