/*
 * Drives the app's two loading signs on the app harness: the custom box with its spinner, logo and
 * label, and the platform's own activity indicator. Showing the box puts a group and, unless it is
 * turned off, a dimming overlay into the stage's overlay layer and records both in
 * `f.loadingIndicator`; hiding removes them and clears those pointers. The tests find the parts by
 * name in that layer, check their places against the measures in `f.look`, and tap through them to
 * see what the overlay holds back. Because the layer is no part of a screen, the box outlives
 * scene changes.
 */
#include "app/frame/loading_indicator.h"

#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "platform/native/native_ui.h"
#include "platform/widgets/spinner.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

struct LoadingIndicatorTest : ::testing::Test {
  test::AppHarness h;
  Frame& f = h.frame();
  Group& overlays = *h.app().stage().overlayLayer();

  // Looked up anew at each call, since another show puts new objects in place of the old. box()
  // and label() dereference the result and so need an indicator on show; spinner() hands back the
  // pointer for the test to check.
  Spinner* spinner() { return static_cast<Spinner*>(findByName(overlays, "loadingIndicatorSpinner")); }
  RoundedRect& box() { return static_cast<RoundedRect&>(*findByName(overlays, "loadingIndicatorBox")); }
  Text& label() { return static_cast<Text&>(*findByName(overlays, "loadingIndicatorLabel")); }
};

TEST_F(LoadingIndicatorTest, DefaultsToLoadingOverTheOverlay) {
  showCustomLoadingIndicator(f);
  ASSERT_NE(f.loadingIndicator.loadingIndicatorContainer, nullptr);
  ASSERT_NE(f.loadingIndicator.loadingIndicatorBackgroundOverlay, nullptr);
  EXPECT_EQ(label().text(), "Loading");
  EXPECT_EQ(label().font(), f.look.fontStandard);
  EXPECT_EQ(label().size(), 18);

  // The overlay lies under the group; the group is in front of everything in the layer.
  ASSERT_EQ(overlays.numChildren(), 2u);
  EXPECT_EQ(overlays.child(0), f.loadingIndicator.loadingIndicatorBackgroundOverlay);
  EXPECT_EQ(overlays.child(1), f.loadingIndicator.loadingIndicatorContainer);
  Bounds ob = f.loadingIndicator.loadingIndicatorBackgroundOverlay->contentBounds();
  EXPECT_NEAR(ob.yMin, f.look.statusBarScreenTop, 1e-3);
  EXPECT_NEAR(ob.yMax, f.look.screen.bottom, 1e-3);
  EXPECT_NEAR(ob.xMin, f.look.screen.left, 1e-3);
  EXPECT_NEAR(ob.xMax, f.look.screen.right, 1e-3);
  EXPECT_FLOAT_EQ(f.loadingIndicator.loadingIndicatorBackgroundOverlay->alpha(), 0.6f);

  // Centred at half the screen's right edge, a quarter of its bottom below the content top.
  Bounds bb = box().contentBounds();
  EXPECT_NEAR((bb.xMin + bb.xMax) / 2, f.look.screen.right / 2, 1e-3);
  EXPECT_NEAR((bb.yMin + bb.yMax) / 2, f.look.contentTop + f.look.screen.bottom / 4, 1e-3);
  // The box's top is thus 45 above its centre, and the spinner's top, 3 lower, 42 above it.
  EXPECT_FLOAT_EQ(bb.height(), 90);

  // The spinner turns, 3 below the box's top; the logo sits 1 above its centre; the label's top
  // 2 above its bottom.
  ASSERT_NE(spinner(), nullptr);
  EXPECT_TRUE(spinner()->isRunning());
  Bounds sb = spinner()->contentBounds();
  EXPECT_FLOAT_EQ(sb.yMin, bb.yMin + 3);
  EXPECT_FLOAT_EQ(sb.width(), 60);
  EXPECT_NEAR((sb.xMin + sb.xMax) / 2, f.look.screen.right / 2, 1e-3);
  Bounds lb = findByName(overlays, "loadingIndicatorLogo")->contentBounds();
  EXPECT_FLOAT_EQ(lb.width(), 35);
  EXPECT_NEAR((lb.yMin + lb.yMax) / 2, (sb.yMin + sb.yMax) / 2 - 1, 1e-3);
  EXPECT_NEAR(label().contentBounds().yMin, sb.yMax - 2, 1e-3);
}

TEST_F(LoadingIndicatorTest, TheBoxIsTheLabelsWidthPlus15) {
  for (const char* text : {"Logging In", "Loading", "A very long label that runs past the box"}) {
    SCOPED_TRACE(text);
    showCustomLoadingIndicator(f, text, 0, 0);
    // Both are centred on the same point, so the label has 7.5 to spare on each side, however long
    // the text is.
    EXPECT_NEAR(box().contentBounds().width(), label().width() + 15, 1e-3);
    Bounds bb = box().contentBounds();
    EXPECT_NEAR((bb.xMin + bb.xMax) / 2, f.look.screen.right / 2, 1e-3);
    Bounds lab = label().contentBounds();
    EXPECT_NEAR((lab.xMin + lab.xMax) / 2, f.look.screen.right / 2, 1e-3);
  }
}

TEST_F(LoadingIndicatorTest, ShowingAgainReplacesAndOneHideClearsAll) {
  showCustomLoadingIndicator(f, "Logging In");
  // A weak pointer does not keep the spinner alive, so it expires only if the second show released
  // the whole first group.
  std::weak_ptr<DisplayObject> firstSpinner = spinner()->weak_from_this();
  showCustomLoadingIndicator(f);
  EXPECT_TRUE(firstSpinner.expired());  // the first box went, and its spinner with it
  EXPECT_EQ(overlays.numChildren(), 2u);
  EXPECT_EQ(label().text(), "Loading");

  // Two shows need one hide: nothing counts them, because each show replaces the one before.
  hideCustomLoadingIndicator(f);
  EXPECT_EQ(overlays.numChildren(), 0u);
  EXPECT_EQ(f.loadingIndicator.loadingIndicatorContainer, nullptr);
  EXPECT_EQ(f.loadingIndicator.loadingIndicatorBackgroundOverlay, nullptr);
  hideCustomLoadingIndicator(f);  // harmless when nothing shows

  showCustomLoadingIndicator(f, "Loading", 0, 0);
  EXPECT_EQ(f.loadingIndicator.loadingIndicatorBackgroundOverlay, nullptr);
  EXPECT_EQ(overlays.numChildren(), 1u);
}

TEST_F(LoadingIndicatorTest, TheOverlayBlocksTheScreenBelowTheStatusBar) {
  h.addScreen("screen");
  sceneOpen(f, "screen");
  h.advance(500);
  int touched = 0;
  // Covers the whole screen from 0, the status bar included, and sits in the current scene,
  // beneath the overlay layer. A tap arrives as two touches, began and ended, so a free tap counts
  // 2.
  auto target = Rect::make(0, 0, f.look.screen.right, f.look.screen.bottom);
  target->setTouchListener([&](const TouchEvent&) { return ++touched, true; });
  h.scenes().currentScene()->view().insert(target);

  struct Case {
    // Left empty, the choice falls to the default, which blocks as 1 does; 0 leaves the overlay
    // out.
    std::optional<int> overlay;
    float y;
    int reaches;  // touches (began and ended) that reach the screen
  } cases[] = {
      {std::nullopt, f.look.statusBarScreenTop + 1, 0},
      {1, f.look.statusBarScreenTop - 1, 2},  // the status bar stays clear
      {1, f.look.contentTop + 100, 0},
      {1, f.look.screen.bottom - 1, 0},
      {1, f.look.contentTop + f.look.screen.bottom / 4, 0},  // on the box
      {0, f.look.contentTop + f.look.screen.bottom / 4, 2},  // the box itself takes no touches
      {0, f.look.contentTop + 100, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    touched = 0;
    showCustomLoadingIndicator(f, std::nullopt, 0, c.overlay);
    h.app().tap(f.look.screen.right / 2, c.y);
    EXPECT_EQ(touched, c.reaches);
  }
  hideCustomLoadingIndicator(f);
  touched = 0;
  h.app().tap(f.look.screen.right / 2, f.look.contentTop + 100);
  EXPECT_EQ(touched, 2);
}

TEST_F(LoadingIndicatorTest, SurvivesScreenChanges) {
  h.addScreen("a");
  h.addScreen("b");
  sceneOpen(f, "a");
  h.advance(500);
  showCustomLoadingIndicator(f, "Loading", 0, 0);
  sceneOpen(f, "b");
  h.advance(500);
  // Removes the very screen over which the box was shown; a box held by that screen's view would
  // go with it.
  h.scenes().removeScene("a");
  h.advance(10);
  ASSERT_NE(f.loadingIndicator.loadingIndicatorContainer, nullptr);
  EXPECT_TRUE(isShown(*f.loadingIndicator.loadingIndicatorContainer));
  EXPECT_EQ(f.loadingIndicator.loadingIndicatorContainer->parent(), &overlays);
  EXPECT_TRUE(spinner()->isRunning());
}

TEST_F(LoadingIndicatorTest, ActivityIndicatorSwitches) {
  NativeUI& native = f.platform.native;
  EXPECT_FALSE(native.isActivityIndicatorOn());
  showLoadingIndicator(f);
  EXPECT_TRUE(native.isActivityIndicatorOn());
  // A second show followed by a single hide turns the indicator off: it is a switch, not a count.
  showLoadingIndicator(f);
  hideLoadingIndicator(f);
  EXPECT_FALSE(native.isActivityIndicatorOn());
  hideLoadingIndicator(f);
  EXPECT_FALSE(native.isActivityIndicatorOn());
}

}  // namespace
}  // namespace qv::app
