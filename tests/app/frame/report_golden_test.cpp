// The report dialog's pictures: the media form over a screen with the standard header, the user
// form with its field focused and the keyboard up, and the thanks.
#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "app/frame/header_bar.h"
#include "app/frame/report_dialog.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

struct ReportGolden : ::testing::Test {
  test::AppHarness h;
  Frame& f = h.frame();

  void SetUp() override {
    GroupPtr view = Group::make();
    h.app().stage().scenesLayer()->insert(view);
    HeaderOptions o;
    o.title = "alice";
    o.backAction = [] {};
    buildStandardHeader(f, *view, o);
  }
  bool matches(const std::string& name) {
    return test::comparePng(h.app().render(), test::goldenPath("frame/" + name), 2, 0.002);
  }
};

TEST_F(ReportGolden, MediaFormOverAScreen) {
  reportMedia(f, "m1", "alice", kReportModeMedia);
  h.advance(200);
  EXPECT_TRUE(matches("report_media.png"));
}

TEST_F(ReportGolden, UserFormWithTheKeyboardUp) {
  reportMedia(f, nullptr, "alice", kReportModeUser);
  h.advance(300);
  for (char c : std::string("fake profile")) h.app().pressKey(std::string(1, c));
  EXPECT_TRUE(matches("report_user.png"));
}

TEST_F(ReportGolden, Thanks) {
  reportMedia(f, "m1", "alice", kReportModeMedia);
  h.advance(200);
  ASSERT_TRUE(h.app().tapOn("Violence"));
  h.advance(200);
  EXPECT_TRUE(matches("report_thanks.png"));
}

}  // namespace
}  // namespace qv::app
