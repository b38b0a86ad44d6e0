#pragma once
// The audio clips of the program on GStreamer: each clip is a playbin of its own (so the file is
// decoded by what it holds), playing to the audio device, or, when the machine has none, to a sink
// that keeps the clock's pace silently, so that clips still take their time and complete.
#include "platform/media/audio_clips.h"

namespace qv {

class GstAudioClips final : public AudioClips {
 public:
  // Clips at full volume.
  std::unique_ptr<AudioClip> open(const std::string& path) override;
};

// One clip with a volume (the short-sound player plays through it too).
std::unique_ptr<AudioClip> openGstClip(const std::string& path, double volume);

}  // namespace qv
