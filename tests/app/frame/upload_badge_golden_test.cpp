// The upload badge in the header row over a standard header with one right button: at "37", then
// with its check mark grown.
#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "app/frame/header_bar.h"
#include "app/frame/upload_badge.h"
#include "app/frame/upload_media.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

TEST(UploadBadgeGolden, AtThirtySevenThenTheCheckMark) {
  test::AppHarness h;
  Frame& f = h.frame();
  GroupPtr view = Group::make();
  h.app().stage().scenesLayer()->insert(view);
  HeaderOptions o;
  o.title = "Chat Rooms";
  o.backAction = [] {};
  o.rightButtons = {{"assets/messagingButton.png", 30, [] {}}};
  buildStandardHeader(f, *view, o);

  showUploadBadge(f);
  UploadBadge& badge = *f.uploads.badge;
  h.advance(100);
  badge.plan(46);  // 9 a step: four steps make 37
  h.advance(800);
  ASSERT_EQ(badge.text(), "37");
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("frame/upload_badge_37.png"), 2, 0.002));

  badge.finish();
  h.advance(1000);
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("frame/upload_badge_check.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app
