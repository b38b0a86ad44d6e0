// The developer colour screens on the app harness: the mock screen's buttons, the picker's touches
// and presets, the way back, and both screens' pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/signin/color_picker_scene.h"
#include "app/signin/color_settings_scene.h"
#include "app/signin/developer_screen.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using Picker = ColorPickerScene;

// Starts each test on the mock settings screen, reached by a direct switch from "launch", and
// collects the console lines in the order they arrive. Both colour scenes are registered before
// the harness starts; the tests load the picker later through openPicker.
struct ColorScreensTest : ::testing::Test {
  test::AppHarness h;
  std::vector<std::string> console;

  ColorScreensTest() {
    h.addScreen("launch");
    registerScreen<ColorSettingsScene>(h.frame());
    registerScreen<ColorPickerScene>(h.frame());
    h.platform().console = [this](const std::string& line) { console.push_back(line); };
    h.start();
    sceneOpenSilent(h.frame(), "launch");  // a history entry that the direct switches must keep
    openDirectly(h.frame(), kColorSettingsScene);
    h.settle();
  }

  Frame& f() { return h.frame(); }
  // The cast is unchecked, so call this only while the picker is loaded: after openPicker and
  // before a tap on the return circle, which removes the scene.
  Picker& picker() { return *static_cast<Picker*>(h.scenes().find(kColorPickerScene)); }
  Shape& shape(const std::string& screen, const std::string& name) {
    auto* obj = dynamic_cast<Shape*>(findByName(h.scenes().find(screen)->view(), name));
    EXPECT_NE(obj, nullptr) << name;
    return *obj;
  }
  // The bounds are read at the call, so the point follows the present layout: x bounds of 10 and
  // 50 give 30.
  Point centre(const std::string& screen, const std::string& name) {
    Bounds b = shape(screen, name).contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tap(const std::string& screen, const std::string& name) {
    Point p = centre(screen, name);
    h.app().tap(p.x, p.y);
    h.settle();
  }
  // A failed ASSERT ends this helper, not the test that called it.
  void openPicker() {
    tap(kColorSettingsScene, "rightButton");
    ASSERT_EQ(h.currentScreen(), kColorPickerScene);
  }
};

TEST_F(ColorScreensTest, TheMockHeaderButtonsLogAndOnlyTheRightOneOpensThePicker) {
  EXPECT_EQ(shape(kColorSettingsScene, "headerBar").fill(), Paint::solid(rgb(50, 128, 194)));
  EXPECT_FALSE(static_cast<bool>(f().screenSlots.globalBackKeyFunction));

  // Pressed colour while held, rest colour once the finger crosses the inner edge; no action then.
  Point back = centre(kColorSettingsScene, "backButton");
  h.app().touch(1, TouchPhase::Began, back.x, back.y);
  EXPECT_EQ(shape(kColorSettingsScene, "backButton").fill(), Paint::solid(rgb(119, 197, 225)));
  // Moving 40 points along x leaves the button, so the pressed colour must go at once, before the
  // finger lifts, and lifting there must log nothing.
  h.app().touch(1, TouchPhase::Moved, back.x + 40, back.y);
  EXPECT_EQ(shape(kColorSettingsScene, "backButton").fill(), Paint::solid(rgb(221, 221, 221)));
  h.app().touch(1, TouchPhase::Ended, back.x + 40, back.y);
  EXPECT_TRUE(console.empty());

  tap(kColorSettingsScene, "backButton");
  EXPECT_EQ(console, std::vector<std::string>{"Back Header Button Pressed"});
  EXPECT_EQ(h.currentScreen(), kColorSettingsScene) << "the back button goes nowhere";

  // Counted before the switch, because opening the picker must leave the history exactly as long
  // as it was.
  size_t history = f().navigation.sceneHistory.size();
  openPicker();
  EXPECT_EQ(console.back(), "Right Header Button Pressed");
  EXPECT_EQ(f().navigation.sceneHistory.size(), history) << "no history entry";
  EXPECT_FALSE(static_cast<bool>(f().screenSlots.globalBackKeyFunction));
}

TEST_F(ColorScreensTest, ThePreviewStepsThroughThe28PresetsOnce) {
  openPicker();
  console.clear();
  // One tap more than there are presets: taps 0 to 27 log a line apiece, and the last must neither
  // wrap round to the first preset nor log.
  for (int i = 0; i < 29; ++i) tap(kColorPickerScene, "previewCircle");
  ASSERT_EQ(console.size(), 28u) << "the 29th tap does nothing";
  EXPECT_EQ(console[0], "Set to: (0xff, 0xff, 0xff)");
  EXPECT_EQ(console[1], "Set to: (0x40, 0x40, 0x40)");
  EXPECT_EQ(console[27], "Set to: (0x5a, 0x70, 0x36)");
  Color last = kColorPickerPresets.back();
  EXPECT_EQ(picker().color(), last);
  // The chosen colour has to reach three places together: the picker, the shared header colour and
  // the circle's own fill.
  EXPECT_EQ(f().look.dynamicHeaderColor, last);
  EXPECT_EQ(shape(kColorPickerScene, "previewCircle").fill(), Paint::solid(last));
}

TEST_F(ColorScreensTest, TouchesPlaceAndDragTheMarkerAndTheNodeWithinTheirEdges) {
  openPicker();
  EXPECT_EQ(picker().color(), rgb(255, 0, 0));
  EXPECT_EQ(f().look.dynamicHeaderColor, rgb(50, 128, 194)) << "unchanged until the first move";

  // A touch that begins on the square puts the node under it; dragged past the corner it stops.
  const float sx = Picker::kSquareLeft, sy = picker().squareTop();
  // The square spans 200 by 150 points, so this touch gives u = 50 / 200 = 0.25 and v = 75 / 150 =
  // 0.5.
  h.app().tap(sx + 50, sy + 75);
  EXPECT_DOUBLE_EQ(picker().nodeU(), 0.25);
  EXPECT_DOUBLE_EQ(picker().nodeV(), 0.5);
  EXPECT_EQ(f().look.dynamicHeaderColor, colorAtNode(0.25, 0.5, {255, 0, 0}));
  // The finger ends 200 points right of the square and 250 below it. Both coordinates are held at
  // 1, and the bottom edge is black.
  h.app().drag({sx + 50, sy + 75}, {sx + 400, sy + 400});
  EXPECT_EQ(picker().nodeU(), 1);
  EXPECT_EQ(picker().nodeV(), 1);
  EXPECT_EQ(picker().color(), rgb(0, 0, 0));
  h.app().drag({sx + 200, sy + 150}, {-100, -100});  // from the node itself, up and left
  EXPECT_EQ(picker().nodeU(), 0);
  EXPECT_EQ(picker().nodeV(), 0);
  EXPECT_EQ(picker().color(), rgb(255, 255, 255));
  // With u at 1 and v at 0 the picked colour is the bar's pure hue, which the marker checks below
  // rely on.
  h.app().tap(sx + 200, sy);  // back to the top right

  // The marker dragged from 2 points below its origin keeps that distance.
  const float bx = Picker::kBarLeft + Picker::kBarWidth / 2;
  // The marker moves by the finger's travel, 75 / 150 = 0.5. Had it jumped to the finger, it would
  // read 77 / 150, about 0.513.
  h.app().drag({bx, sy + 2}, {bx, sy + 2 + 75});
  EXPECT_DOUBLE_EQ(picker().markerT(), 0.5);
  EXPECT_EQ(picker().color(), rgb(0, 255, 255));
  h.app().drag({bx, sy + 75}, {bx, sy + 500});
  EXPECT_EQ(picker().markerT(), 1);
  h.app().drag({bx, sy + 150}, {bx, -200});
  EXPECT_EQ(picker().markerT(), 0);
  // A touch that begins on the bar away from the marker puts the marker there.
  h.app().tap(bx, sy + 25);
  // 25 / 150 = 1/6. The bar runs from red through magenta at 1/6 to cyan at 1/2. The coordinates
  // are floats, hence the tolerance.
  EXPECT_NEAR(picker().markerT(), 1.0 / 6, 1e-6);
  EXPECT_EQ(picker().color(), rgb(255, 0, 255));
  EXPECT_EQ(f().look.dynamicHeaderColor, rgb(255, 0, 255));
}

TEST_F(ColorScreensTest, TheReturnCircleShowsThePickedColourAndTheNextVisitStartsAtRed) {
  size_t history = f().navigation.sceneHistory.size();
  openPicker();
  tap(kColorPickerScene, "previewCircle");
  tap(kColorPickerScene, "previewCircle");  // 64, 64, 64
  tap(kColorPickerScene, "returnCircle");
  EXPECT_EQ(h.currentScreen(), kColorSettingsScene);
  EXPECT_EQ(f().navigation.sceneHistory.size(), history);
  // The header was (50, 128, 194) before the visit; now it takes the second preset, 0x40 or 64 in
  // each channel.
  EXPECT_EQ(shape(kColorSettingsScene, "headerBar").fill(), Paint::solid(rgb(64, 64, 64)));
  EXPECT_FALSE(h.scenes().isLoaded(kColorPickerScene)) << "the picker removes itself";

  // The old picker is gone, so this opens a new one whose colour, marker and preset count start
  // over.
  openPicker();
  EXPECT_EQ(picker().color(), rgb(255, 0, 0));
  EXPECT_EQ(picker().markerT(), 0);
  EXPECT_EQ(picker().presetsUsed(), 0);
  console.clear();
  tap(kColorPickerScene, "previewCircle");
  EXPECT_EQ(console, std::vector<std::string>{"Set to: (0xff, 0xff, 0xff)"}) << "the presets start again";
}

TEST_F(ColorScreensTest, TheDeveloperSettingOpensOnlyADeveloperScreen) {
  // Leaving the colour screen first makes a refusal visible: the current screen must still be
  // "launch" afterwards.
  openDirectly(f(), "launch");
  h.settle();
  EXPECT_FALSE(openDeveloperScreen(f(), "login"));
  h.settle();
  EXPECT_EQ(h.currentScreen(), "launch");
  EXPECT_NE(console.back().find("not a developer screen"), std::string::npos);
  EXPECT_TRUE(openDeveloperScreen(f(), kColorSettingsScene));
  h.settle();
  EXPECT_EQ(h.currentScreen(), kColorSettingsScene);
}

TEST_F(ColorScreensTest, GoldenPictures) {
  // The settings screen is rendered first, with its header at the default colour. The picker is
  // rendered before any touch on it, so it still stands at red.
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("signin/color_settings.png"), 2, 0.002));
  openPicker();
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("signin/color_picker.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app
