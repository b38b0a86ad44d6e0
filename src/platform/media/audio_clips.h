#pragma once
// Audio clips: files (of the caches directory, as a rule) opened for streamed playback, several
// playing at once. A clip is decoded by what the file holds, whatever its name says (MP3, 3GP with
// AMR-NB). Without an audio device a clip still plays on the clock, silently, and completes.
//
//   auto clip = clips.open(path);
//   clip->play([](ClipEnd end) { ... });   // once: played to its end, or failed
//   clip->positionMs(); clip->durationMs();
//   clip->stop();                            // calls nothing
//   clip.reset();                            // dropped: its callback never comes
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qv {

enum class ClipEnd { Completed, Failed };

class AudioClip {
 public:
  virtual ~AudioClip() = default;
  // Plays from the start; `onEnd` is called once, when the clip plays to its end or cannot be
  // played (a missing or undecodable file: on a later turn of the loop, never inside play()).
  // The callback may drop the clip. Playing a clip that plays starts it again.
  virtual void play(std::function<void(ClipEnd)> onEnd) = 0;
  // Stops without calling back.
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  // Milliseconds played, and the clip's length (0 while it is not known yet).
  virtual int64_t positionMs() const = 0;
  virtual int64_t durationMs() const = 0;
};

class AudioClips {
 public:
  virtual ~AudioClips() = default;
  // Opens `path` for streamed playback; nothing is read until play().
  virtual std::unique_ptr<AudioClip> open(const std::string& path) = 0;
};

}  // namespace qv
