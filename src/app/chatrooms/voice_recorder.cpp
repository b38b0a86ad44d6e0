/*
 * Records a voice message to one fixed file and reports its running time as text. Times are clock
 * readings at start and at the latest tick or stop, so the length does not depend on how punctual
 * the ticks are. A recording is begun, ended by a stop or by breaking off, and then handed over
 * for sending once.
 */
#include "app/chatrooms/voice_recorder.h"

#include "app/frame/frame.h"

namespace qv::app {

int64_t recordingSeconds(int64_t startMs, int64_t stopMs) {
  const int64_t ms = stopMs - startMs;
  // Rounds up, so 1 ms counts as 1 second and 1001 ms as 2; an empty or negative span is 0.
  return ms <= 0 ? 0 : (ms + 999) / 1000;
}

std::string formatRecordingClock(int64_t startMs, int64_t stopMs) {
  const int64_t s = recordingSeconds(startMs, stopMs);
  const int64_t rest = s % 60;
  // 65 seconds gives "1:05"; minutes are not wrapped into hours.
  return std::to_string(s / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

VoiceRecorder::VoiceRecorder(Frame& frame, std::function<void(const std::string&)> clock)
    : frame_(frame), clock_(std::move(clock)) {}

VoiceRecorder::~VoiceRecorder() {
  ticker_.cancel();
  if (recorder_) recorder_->stop();
}

std::string VoiceRecorder::path() const {
  return frame_.platform.directories.pathFor(kAudioRecordingFile, BaseDir::Documents);
}

bool VoiceRecorder::beginAudioRecording() {
  if (recordingInProgress_) return true;
  if (!recorder_) recorder_ = frame_.platform.recorders.make(path());
  // A recording that breaks off keeps what it recorded; it ends as a stop would.
  Status started = recorder_->start([this](const std::string& reason) {
    frame_.platform.console("voice recording broke off: " + reason);
    endAudioRecording();
  });
  if (!started) {
    frame_.platform.console("voice recording could not start: " + started.error().message);
    return false;
  }
  // Changed only after a successful start, so a failed one leaves the previous recording's times
  // and sent flag as they were.
  recordingInProgress_ = true;
  startedThisOpening_ = true;
  recordingSent_ = false;
  startRecordingTime_ = stopRecordingTime_ = frame_.platform.loop.nowMs();
  tick();
  ticker_ = frame_.platform.loop.every(kTickMs, [this](int) { tick(); });
  return true;
}

void VoiceRecorder::tick() {
  stopRecordingTime_ = frame_.platform.loop.nowMs();
  if (clock_) clock_("Recording (" + formatRecordingClock(startRecordingTime_, stopRecordingTime_) + ")");
}

void VoiceRecorder::endAudioRecording() {
  if (!recordingInProgress_) return;
  // Cleared before stop(), so a break-off reported during it returns at the check above.
  recordingInProgress_ = false;
  if (recorder_) recorder_->stop();
  stopRecordingTime_ = frame_.platform.loop.nowMs();
  ticker_.cancel();
}

std::optional<int64_t> VoiceRecorder::takeForSending() {
  // Ends a running recording first, which fixes the stop time used for the length below.
  endAudioRecording();
  if (recordingSent_ || !startedThisOpening_) return std::nullopt;
  recordingSent_ = true;
  return recordingSeconds(startRecordingTime_, stopRecordingTime_);
}

}  // namespace qv::app
