// The uploads library's sheets over its Public tab of a picture, an audio clip and a video: the
// new-upload sheet at its privacy step, and the options sheet of the picture.
#include <gtest/gtest.h>

#include <QColor>

#include "app/frame/image_test_support.h"
#include "app/people/new_upload_sheet.h"
#include "app/people/upload_options_sheet.h"
#include "platform/widgets/segmented_control.h"
#include "support/harness.h"
#include "upload_manager_fixture.h"

namespace qv::app::testing {
namespace {

struct SheetsGolden : ::testing::Test, UploadManagerFixture {
  void SetUp() override {
    test::putInCache(h.directories(), "pubPic_thumb.jpg", test::jpegBytes(64, 64, QColor(220, 120, 60)));
    test::putInCache(h.directories(), "pubVid_thumb.jpg", test::jpegBytes(64, 64, QColor(70, 150, 90)));
    addUpload(1, "pubPic", 1, 1);
    addUpload(2, "pubAudio", 1, 2, 12);
    addUpload(3, "pubVid", 1, 3, 65);
    openMode(0);
  }
};

TEST_F(SheetsGolden, TheNewUploadSheetAtItsPrivacyStep) {
  find()->seams().showNewUploadSheet();
  h.advance(250);
  EXPECT_TRUE(
      test::comparePng(h.app().render(), test::goldenPath("people/new_upload_privacy.png"), 2, 0.002));
}

TEST_F(SheetsGolden, TheOptionsSheetOfAPicture) {
  tapTile(2, Spot::OptionsBadge);
  h.advance(250);
  ASSERT_TRUE(find()->uploadOptionsSheet().isOpen());
  EXPECT_TRUE(
      test::comparePng(h.app().render(), test::goldenPath("people/upload_options_image.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
