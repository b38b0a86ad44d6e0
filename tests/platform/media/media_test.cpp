#include <gtest/gtest.h>

#include "platform/media/sound.h"
#include "platform/media/vibration.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(VibrationTest, EachVibrationRunsTheHostsActionOnce) {
  HostVibrator v;
  v.vibrate();  // no action yet: nothing happens
  int shakes = 0;
  v.setAction([&] { ++shakes; });
  v.vibrate();
  v.vibrate();
  v.setAction(nullptr);
  v.vibrate();
  EXPECT_EQ(shakes, 2);
}

TEST(SoundTest, PlayingFailsQuietlyWithoutAFileOrADevice) {
  test::TempDir dir;
  QtSoundPlayer s;
  // A missing file, and a file that is no sound at all: nothing is heard, nothing breaks.
  s.play(dir.file("messageAlertSound.mp3"), 0.1);
  s.play(QV_TEST_SOURCE_DIR "/CMakeLists.txt", 2.0);
  EXPECT_EQ(s.volume(), 1.0);  // volumes are kept within 0..1
  s.setOutputEnabled(false);
  s.play(dir.file("x.mp3"), 0.1);
  s.setOutputEnabled(true);
  EXPECT_EQ(s.volume(), 0.1);
}

}  // namespace
}  // namespace qv
