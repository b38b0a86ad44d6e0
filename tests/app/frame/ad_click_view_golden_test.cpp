#include <gtest/gtest.h>

#include "app/frame/advertising.h"
#include "app/frame/frame.h"
#include "support/app_harness.h"
#include "support/harness.h"

namespace qv::app {
namespace {

// The click-through view once slid in over the screens: the backdrop, and the header with the back
// area and "Advertisement" (the web view below it is native and not in the picture).
TEST(AdClickViewGolden, TheViewSlidIn) {
  test::AppHarness h;
  h.signIn(15);
  h.frame().ads.adClickURL = "https://ads.test/adLanding?acid=7";
  h.frame().hooks.adClick(kMainScene);
  h.advance(kAdClickSlideMs);
  ASSERT_EQ(h.frame().ads.advertismentShowing, 1);
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("frame/ad_click_view.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app
