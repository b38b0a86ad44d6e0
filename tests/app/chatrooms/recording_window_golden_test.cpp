// Golden picture of the main screen's recording window three seconds into a voice clip, behind the
// entry bar in media mode, with a picture's upload bar glided half way.
#include <gtest/gtest.h>

#include "app/chatrooms/screen_media.h"
#include "app/chatrooms/media_uploader.h"
#include "app/chatrooms/recording_window.h"
#include "entry_bar_fixture.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

TEST(RecordingWindowGolden, ThreeSecondsIntoAClip) {
  EntryBarFixture f(EntryBarFixture::kAtKeyboardTop);
  ScreenMedia& media = f.screen().media();
  // A picture's upload, two seconds in with a third sent: the bar glides to about half way.
  f.h.writeDocument(kUploadPictureFile, "JPEG");
  media.uploader().uploadChatroomMedia(UploadKind::Image, 1);
  ASSERT_TRUE(media.uploader().busy());
  f.h.advance(2000);
  ASSERT_TRUE(f.h.http().progress(f.h.http().count() - 1, 3334, 10000));
  media.recordAudio();
  f.h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs + 3000);
  ASSERT_TRUE(media.recordingWindowOpen());
  EXPECT_TRUE(
      test::comparePng(f.h.app().render(), test::goldenPath("chatrooms/recording_window.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
