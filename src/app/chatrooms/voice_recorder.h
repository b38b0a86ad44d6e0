#pragma once
// The recorder record of a screen that records voice clips (the main screen, the conversation):
// the platform recorder bound to the documents file "newAudioRecording.3gp", the start and stop
// times of the recording, whether one is in progress, the 1000 ms ticker of its clock text, and
// whether the current recording was sent. The recording window (recording_window.h) drives it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/frame/upload_media_form.h"  // kAudioRecordingFile: every clip is recorded over it
#include "platform/loop/handle.h"
#include "platform/media/recorder.h"

namespace qv::app {

class Frame;

// Whole seconds between two clock readings, rounded up (0 for none or less).
int64_t recordingSeconds(int64_t startMs, int64_t stopMs);
// `formatRecordingClock`: "m:ss" of recordingSeconds.
std::string formatRecordingClock(int64_t startMs, int64_t stopMs);

class VoiceRecorder {
 public:
  static constexpr int64_t kTickMs = 1000;

  // `clock` gets the window's text ("Recording (0:03)") at the start and at each tick.
  VoiceRecorder(Frame& frame, std::function<void(const std::string& text)> clock);
  // A recording still running is stopped.
  ~VoiceRecorder();
  VoiceRecorder(const VoiceRecorder&) = delete;
  VoiceRecorder& operator=(const VoiceRecorder&) = delete;

  // `beginAudioRecording`: starts the recorder over the file; false (with a console line giving
  // the reason) when it cannot start, and then nothing counts as recorded.
  bool beginAudioRecording();
  // `endAudioRecording`: when recording, stops the recorder and the ticker and takes the stop time.
  void endAudioRecording();

  // The recording of the current opening, once, for sending: its length in whole seconds rounded
  // up, or nothing when it was sent already or no recording started since `dropClip`. Ends the
  // recording first.
  std::optional<int64_t> takeForSending();
  // The window opens anew or closes: nothing recorded so far may be sent.
  void dropClip() { startedThisOpening_ = false; }

  bool recordingInProgress() const { return recordingInProgress_; }
  std::string path() const;

 private:
  void tick();

  Frame& frame_;
  std::function<void(const std::string&)> clock_;
  std::unique_ptr<AudioRecorder> recorder_;
  int64_t startRecordingTime_ = 0, stopRecordingTime_ = 0;
  bool recordingInProgress_ = false;
  bool recordingSent_ = false;
  bool startedThisOpening_ = false;
  Handle ticker_;
};

}  // namespace qv::app
