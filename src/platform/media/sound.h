#pragma once
// Short sounds (the new-message alert, a profile's audio upload): a sound file, decoded by what it
// holds (MP3, 3GP with AMR-NB), played once at a volume. Without an audio device, or with a file
// that cannot be played, nothing is heard and nothing fails.
#include <memory>
#include <string>

namespace qv {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Plays `file` once at `volume` (0 silent .. 1 full). A new sound stops the one playing.
  virtual void play(const std::string& file, double volume) = 0;
};

class AudioClip;

// The device's player, on GStreamer clips (silent on the clock without an audio device). The
// program makes one (the app's Platform refers to it).
class QtSoundPlayer final : public SoundPlayer {
 public:
  QtSoundPlayer();
  ~QtSoundPlayer() override;
  QtSoundPlayer(const QtSoundPlayer&) = delete;
  QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

  void play(const std::string& file, double volume) override;
  // The volume of the latest sound asked for, within 0..1.
  double volume() const { return volume_; }
  // Whether a sound is playing now.
  bool isPlaying() const;
  // Off: sounds are asked for but not played (headless runs, end-to-end tests).
  void setOutputEnabled(bool on) { output_ = on; }

 private:
  std::unique_ptr<AudioClip> clip_;  // the sound playing now
  double volume_ = 0;
  bool output_ = true;
};

}  // namespace qv
