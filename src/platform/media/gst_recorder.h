#pragma once
// The recorder of the program on GStreamer: source, audioconvert, audioresample, AMR-NB at 8 kHz
// mono, the 3GP muxer and the file. The source is the default microphone, or a 440 Hz test tone
// when the setting audioSource is "test".
#include "platform/media/recorder.h"

namespace qv {

class GstRecorders final : public AudioRecorders {
 public:
  // `testTone`: record the test tone instead of the microphone.
  explicit GstRecorders(bool testTone) : testTone_(testTone) {}
  std::unique_ptr<AudioRecorder> make(const std::string& path) override;

 private:
  bool testTone_;
};

}  // namespace qv
