// Golden pictures of the conversation's media: the recording window up over the entry bar three
// seconds into a voice clip, and a picture's upload bar part way along the bar's top edge.
#include <gtest/gtest.h>

#include "app/chatrooms/media_uploader.h"
#include "app/chatrooms/recording_window.h"
#include "app/messaging/thread_media.h"
#include "platform/system/json.h"
#include "support/harness.h"
#include "thread_fixture.h"

namespace qv::app::testing {
namespace {

struct ThreadMediaGolden : ThreadTest {
  ThreadMediaGolden() {
    f.look.globalTheme = readJsonFile(std::string(QV_TEST_SOURCE_DIR) + "/assets/defaultTheme.json").value();
    poll(json::array({privateMessage(1, kAlice, "Did you get the photos from Saturday?"),
                      privateMessage(2, kAlice, "Not yet, sending a voice note instead.", 0, 1)}));
    open();
    h.advance(1000);
  }
  ScreenMedia& media() { return scene().composer().media().media(); }
};

TEST_F(ThreadMediaGolden, TheRecordingWindowThreeSecondsIn) {
  media().recordAudio();
  h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs + 3000);
  ASSERT_EQ(media().window().text().text(), "Recording (0:03)");
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("messaging/thread_recording_window.png"), 2,
                               0.002));
}

TEST_F(ThreadMediaGolden, APicturesUploadPartWay) {
  h.writeDocument(kUploadPictureFile, "JPEG");
  h.media().camera.pushPicture(h.documentsPath(kUploadPictureFile));
  media().takePicture();
  h.settle();
  ASSERT_TRUE(media().uploader().busy());
  // Two seconds in with 40 % sent: the bar heads for 40 % of the width and ten points more.
  h.advance(2000);
  ASSERT_TRUE(h.http().progress(h.http().count() - 1, 4000, 10000));
  h.advance(MediaUploader::kProgressGlideMs);
  EXPECT_TRUE(
      test::comparePng(h.app().render(), test::goldenPath("messaging/thread_upload_bar.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
