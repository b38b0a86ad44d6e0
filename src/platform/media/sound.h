#pragma once
// Short sounds (the new-message alert): a sound file, MP3 included, played once at a volume.
// Without an audio device, or with a file that cannot be played, nothing is heard and nothing fails.
#include <memory>
#include <string>

namespace qv {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Plays `file` once at `volume` (0 silent .. 1 full). A new sound stops the one playing.
  virtual void play(const std::string& file, double volume) = 0;
};

// The device's player, on Qt Multimedia. The program makes one (the app's Platform refers to it).
class QtSoundPlayer final : public SoundPlayer {
 public:
  QtSoundPlayer();
  ~QtSoundPlayer() override;
  QtSoundPlayer(const QtSoundPlayer&) = delete;
  QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

  void play(const std::string& file, double volume) override;
  // The volume of the latest sound asked for, within 0..1.
  double volume() const { return volume_; }
  // Off: sounds are asked for but not played (headless runs, end-to-end tests).
  void setOutputEnabled(bool on) { output_ = on; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;  // made with the first sound heard
  double volume_ = 0;
  bool output_ = true;
};

}  // namespace qv
