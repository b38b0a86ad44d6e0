#include <gtest/gtest.h>

#include "platform/media/sound.h"
#include "platform/media/vibration.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(VibrationTest, EachVibrationReachesTheListenerOnce) {
  auto& v = Vibrator::instance();
  v.resetCount();
  int shakes = 0;
  v.setListener([&] { ++shakes; });
  v.vibrate();
  v.vibrate();
  v.setListener(nullptr);
  v.vibrate();
  EXPECT_EQ(shakes, 2);
  EXPECT_EQ(v.count(), 3);
}

TEST(SoundTest, PlayingFailsQuietlyWithoutAFileOrADevice) {
  test::TempDir dir;
  auto& s = SoundPlayer::instance();
  int before = s.playCount();
  // A missing file, and a file that is no sound at all: nothing is heard, nothing breaks.
  s.play(dir.file("messageAlertSound.mp3"), 0.1);
  s.play(QV_TEST_SOURCE_DIR "/CMakeLists.txt", 2.0);
  EXPECT_EQ(s.playCount(), before + 2);
  EXPECT_EQ(s.lastVolume(), 1.0);  // volumes are kept within 0..1
  s.setOutputEnabled(false);
  s.play(dir.file("x.mp3"), 0.1);
  s.setOutputEnabled(true);
  EXPECT_EQ(s.lastVolume(), 0.1);
  EXPECT_EQ(s.playCount(), before + 3);
}

}  // namespace
}  // namespace qv
