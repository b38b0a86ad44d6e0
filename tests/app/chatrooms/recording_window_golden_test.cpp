// Golden picture of the main screen's recording window three seconds into a voice clip, behind the
// entry bar in media mode.
#include <gtest/gtest.h>

#include "app/chatrooms/chatroom_media.h"
#include "app/chatrooms/recording_window.h"
#include "entry_bar_fixture.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

TEST(RecordingWindowGolden, ThreeSecondsIntoAClip) {
  EntryBarFixture f(EntryBarFixture::kAtKeyboardTop);
  ChatroomMedia& media = f.screen().media();
  media.recordAudio();
  f.h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs + 3000);
  ASSERT_TRUE(media.recordingWindowOpen());
  EXPECT_TRUE(
      test::comparePng(f.h.app().render(), test::goldenPath("chatrooms/recording_window.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
