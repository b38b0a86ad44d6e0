/*
 * Checks the values a Frame holds once it is built: service addresses, device id, layout edges,
 * fonts and the height of one character. The harness builds the frame from a DeviceProfile, so a
 * test that needs another screen or platform changes the profile first and then constructs the
 * harness. Expected values are worked out again from the same inputs instead of being written down
 * as results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/frame/frame.h"
#include "platform/display/text_image.h"
#include "platform/system/codecs.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using test::AppHarness;

TEST(FrameStateTest, EndpointsAndDeviceID) {
  AppHarness h;
  Frame& f = h.frame();
  EXPECT_EQ(f.endpoints.globalDataRequestAddress, std::string(AppHarness::kService) + "/api/api105.php");
  EXPECT_EQ(f.endpoints.globalViewMediaAddress, std::string(AppHarness::kService) + "/api/viewMedia104.php");
  EXPECT_EQ(f.endpoints.globalLoginScreenAPI,
            std::string(AppHarness::kService) + "/api/api103_loginScreen.php");
  EXPECT_EQ(f.endpoints.globalLoginScreenMediaAPI,
            std::string(AppHarness::kService) + "/api/api101_loginScreenimage.php");

  // The digest of the device's id, the same for a second frame of this installation.
  EXPECT_EQ(f.session.deviceID, md5Hex(h.platform().device.deviceId()));
  EXPECT_EQ(f.session.deviceID.size(), 32u);
  // Copied by value, since restartFrame replaces the frame and f must not be used after it.
  std::string first = f.session.deviceID;
  h.restartFrame();
  EXPECT_EQ(h.frame().session.deviceID, first);
}

TEST(FrameStateTest, LayoutFrameFollowsTheVisibleScreen) {
  // 480 x 854 pixels: 320 x 569 content points at 1.5 pixels a point; the visible screen is a
  // little taller than the content, so the frame reaches above and below it.
  DeviceProfile p;
  p.screenHeightPx = 854;
  AppHarness h(p);
  const Frame& f = h.frame();
  const ContentArea& area = h.app().contentArea();
  ASSERT_EQ(area.height, 569);
  EXPECT_FLOAT_EQ(f.look.screen.left, 0);
  EXPECT_FLOAT_EQ(f.look.screen.right, 320);
  // With 854 pixels the visible height is 569.33 points, 0.33 more than the content. Half of that
  // lies on each side, so top is about -0.17 and bottom about 569.17. The status bar adds 38 / 1.5
  // = 25.33, and the 40 high header puts contentTop near 65.17.
  EXPECT_NEAR(f.look.screen.top, -(854 / 1.5 - 569) / 2, 1e-3);
  EXPECT_NEAR(f.look.screen.bottom, 569 + (854 / 1.5 - 569) / 2, 1e-3);
  EXPECT_NEAR(f.look.statusBarScreenTop, f.look.screen.top + 38 / 1.5, 1e-3);
  EXPECT_NEAR(f.look.contentTop, f.look.statusBarScreenTop + 40, 1e-3);
}

TEST(FrameStateTest, FontsByPlatformName) {
  struct Case {
    const char* platformName;
    const char* standard;
    const char* bold;
  } cases[] = {
      {"Android", kFontRobotoRegular, kFontRobotoBold},
      {"Win", kFontRobotoRegular, kFontRobotoBold},
      {"iPhone OS", kSystemFont, kSystemFontBold},
      {"Mac OS X", kSystemFont, kSystemFontBold},
  };
  for (const Case& c : cases) {
    // The name has to be in the profile before the harness is made, so each row builds its own.
    DeviceProfile p;
    p.platformName = c.platformName;
    AppHarness h(p);
    EXPECT_EQ(h.frame().look.fontStandard, c.standard) << c.platformName;
    EXPECT_EQ(h.frame().look.fontBold, c.bold) << c.platformName;
  }
}

// The height is cut to a whole number, not rounded: a measured 16.7 would give 16. It is measured
// with the frame's standard font at size 14, so a change of either changes the result.
TEST(FrameStateTest, SingleCharacterHeightIsTheTruncatedHeightOfA) {
  AppHarness h;
  float measured = measureText(TextLayoutSpec{"A", h.frame().look.fontStandard, 14}).height;
  EXPECT_GT(h.frame().look.singleCharacterHeight, 0);
  EXPECT_EQ(h.frame().look.singleCharacterHeight, static_cast<int>(std::trunc(measured)));
}

}  // namespace
}  // namespace qv::app
