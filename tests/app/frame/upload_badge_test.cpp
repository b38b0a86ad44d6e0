// The upload badge on the manual clock: the glide's plan as a table, the check mark's grow, rest
// and shrink, the place in the header row, and the tap rule.
#include "app/frame/upload_badge.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/upload_media.h"
#include "platform/widgets/spinner.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

TEST(UploadBadgePlanTest, AReportedPercentagePlansTheGlide) {
  struct Case {
    const char* what;
    double displayed, percent;
    int64_t elapsedMs;
    std::optional<double> step;
  } cases[] = {
      {"a fast upload: 50 % after 400 ms", 1, 50, 400, 9.8},
      {"a late 95 % at 90 after 9000 ms: 8 steps to 99", 90, 95, 9000, 1.125},
      {"a percentage not above the value", 40, 40, 5000, std::nullopt},
      {"a percentage below the value", 60, 30, 5000, std::nullopt},
      {"100 at 99.5 never counts down", 99.5, 100, 10000, 0},
      {"above 100 counts as 100", 98, 250, 10000, (99 - 98) / 5.0},
  };
  for (const Case& c : cases) {
    auto step = planUploadBadge(c.displayed, c.percent, c.elapsedMs);
    ASSERT_EQ(step.has_value(), c.step.has_value()) << c.what;
    if (step) {
      EXPECT_DOUBLE_EQ(*step, *c.step) << c.what;
    }
  }
  EXPECT_EQ(uploadBadgeText(1), "1");
  EXPECT_EQ(uploadBadgeText(37.9), "37");
  EXPECT_EQ(uploadBadgeText(99.99), "99");
  EXPECT_EQ(uploadBadgeText(100), "99");
}

struct UploadBadgeTest : ::testing::Test {
  test::AppHarness h;
  Frame& frame = h.frame();
  UploadBadgeTest() {
    h.signIn();
    h.addScreen(kSettingsScene);
    h.addScreen(kUploadsManagerScene);
    sceneOpen(frame, kSettingsScene);
    h.advance(300);
  }
  void tapBadge() {
    Bounds b = frame.uploads.badge->view()->contentBounds();
    h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
};

TEST_F(UploadBadgeTest, TheCheckMarkGrowsRestsShrinksAndTheBadgeGoes) {
  showUploadBadge(frame);
  UploadBadge& badge = *frame.uploads.badge;
  EXPECT_FALSE(badge.checkMark()->isVisible());
  EXPECT_FLOAT_EQ(badge.checkMark()->xScale(), 0.01f);
  const Bounds b = badge.view()->contentBounds();
  EXPECT_FLOAT_EQ(b.xMin, frame.look.screen.right - 84);
  EXPECT_FLOAT_EQ(b.yMin, frame.look.statusBarScreenTop);
  EXPECT_FLOAT_EQ(b.width(), 42);
  EXPECT_FLOAT_EQ(b.height(), 40);

  badge.finish();
  EXPECT_TRUE(badge.checkMark()->isVisible());
  EXPECT_FALSE(findByName(*badge.view(), "uploadBadgeText")->isVisible());
  h.advance(1000);
  EXPECT_FLOAT_EQ(badge.checkMark()->xScale(), 1);
  h.advance(1000);
  EXPECT_FLOAT_EQ(badge.checkMark()->xScale(), 1) << "the rest";
  h.advance(300);
  EXPECT_LT(badge.checkMark()->xScale(), 1);
  GroupPtr view = badge.view();
  h.advance(700);
  EXPECT_EQ(frame.uploads.badge, nullptr);
  EXPECT_EQ(view->parent(), nullptr) << "off the stage";
}

TEST_F(UploadBadgeTest, ATapOpensTheLibraryToManageUnlessItShowsOrNobodyIsSignedIn) {
  showUploadBadge(frame);
  tapBadge();
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), kUploadsManagerScene);
  EXPECT_EQ(h.screen(kUploadsManagerScene).enterParams, (nlohmann::json{{"uploadManagerMode", 0}}));
  ASSERT_EQ(frame.navigation.sceneHistory.size(), 2u);
  EXPECT_EQ(frame.navigation.sceneHistory.back().sceneName, kUploadsManagerScene);
  tapBadge();
  h.advance(300);
  EXPECT_EQ(h.screen(kUploadsManagerScene).enters, 1) << "it shows already";

  sceneOpen(frame, kSettingsScene);
  h.advance(300);
  frame.session.globalUser.userid = nullptr;
  tapBadge();
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), kSettingsScene);
}

}  // namespace
}  // namespace qv::app
