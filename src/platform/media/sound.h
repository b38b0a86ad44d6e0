#pragma once
// Short sounds (the new-message alert): a sound file, MP3 included, played once at a volume.
// Without an audio device, or with a file that cannot be played, nothing is heard and nothing fails.
#include <functional>
#include <string>

namespace qv {

class SoundPlayer {
 public:
  struct Impl;
  // The process-wide player.
  static SoundPlayer& instance();

  // Plays `file` once at `volume` (0 silent .. 1 full). A new sound stops the one playing.
  void play(const std::string& file, double volume);
  // The number of sounds asked for so far, and the last one (tests).
  int playCount() const { return count_; }
  const std::string& lastFile() const { return lastFile_; }
  double lastVolume() const { return lastVolume_; }
  // Off: sounds are counted but not played (tests, headless runs).
  void setOutputEnabled(bool on) { output_ = on; }

 private:
  SoundPlayer() = default;
  ~SoundPlayer();
  int count_ = 0;
  std::string lastFile_;
  double lastVolume_ = 0;
  bool output_ = true;
};

}  // namespace qv
