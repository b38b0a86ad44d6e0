#pragma once
// Recording stand-ins for the sound player and the vibrator: the app under test plays and
// vibrates into them, and the test reads what was asked for.
#include <string>
#include <vector>

#include "platform/media/sound.h"
#include "platform/media/vibration.h"

namespace qv::test {

class RecordingSound final : public SoundPlayer {
 public:
  struct Sound {
    std::string file;
    double volume = 0;
  };
  void play(const std::string& file, double volume) override { sounds.push_back({file, volume}); }
  // Every sound asked for, oldest first.
  std::vector<Sound> sounds;
};

class RecordingVibrator final : public Vibrator {
 public:
  void vibrate() override { ++vibrations; }
  int vibrations = 0;
};

}  // namespace qv::test
