#pragma once
// Audio recording into a file as 3GP with AMR-NB (what the service and the other clients take as
// "audio/3gp"). The source is the default microphone, or a test tone under the setting
// audioSource = "test". Starting fails with a reason when there is no source; never a silent empty
// file.
//
//   auto rec = recorders.make(documentsPath("newAudioRecording.3gp"));
//   if (auto st = rec->start(); !st) console(st.error().message);
//   ... rec->elapsedMs() ...
//   rec->stop();                 // the file is complete when stop() returns
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/system/result.h"

namespace qv {

class AudioRecorder {
 public:
  // A recording still running is stopped (the file is completed); no callback comes.
  virtual ~AudioRecorder() = default;
  // Starts recording over the file. Fails, with a reason, when no source can be opened. `onFailed`
  // is called (once, later) when a recording that began breaks off; the file then holds what was
  // recorded up to that point.
  virtual Status start(std::function<void(const std::string& reason)> onFailed = nullptr) = 0;
  // Stops and completes the file; nothing when not recording.
  virtual void stop() = 0;
  virtual bool isRecording() const = 0;
  // Milliseconds recorded so far in the running recording, else in the last one.
  virtual int64_t elapsedMs() const = 0;
  virtual const std::string& path() const = 0;
};

class AudioRecorders {
 public:
  virtual ~AudioRecorders() = default;
  // A recorder bound to the file `path`.
  virtual std::unique_ptr<AudioRecorder> make(const std::string& path) = 0;
};

}  // namespace qv
