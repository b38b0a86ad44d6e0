#pragma once
// A GStreamer pipeline owned by one object of the media layer. Its bus messages reach the main
// thread through Qt's event queue (so they arrive on the program's one loop, between other
// events); destroying the pipeline stops it and drops every message not yet delivered, so no
// callback comes after its owner is gone.
#include <gst/gst.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/system/result.h"

namespace qv {

// Initialises GStreamer once per process.
void ensureGstreamer();
// Whether the machine has an audio output device (else playback runs silently on the clock).
bool hasAudioOutput();
// Whether the machine has an audio input device (a microphone).
bool hasAudioInput();

// Runs `fn` on the main thread, on a later turn of Qt's loop (from any thread).
void runOnMainThread(std::function<void()> fn);

class GstPipeline {
 public:
  // What a bus message means to the owner.
  enum class Event { Ended, Failed, StateChanged, DurationKnown };
  using Listener = std::function<void(Event, const std::string& detail)>;

  // Takes a floating or new reference of `pipeline`.
  explicit GstPipeline(GstElement* pipeline);
  ~GstPipeline();
  GstPipeline(const GstPipeline&) = delete;
  GstPipeline& operator=(const GstPipeline&) = delete;

  // A pipeline from a gst-launch description with fixed parts only (file names are set on the
  // named elements afterwards, never written into the description).
  static Result<std::unique_ptr<GstPipeline>> parse(const std::string& description);

  GstElement* element() const { return pipeline_; }
  // A named element of the pipeline (a new reference the caller unrefs), or null.
  GstElement* byName(const char* name) const;
  void setListener(Listener fn) { listener_ = std::move(fn); }

  // Changes the state; false when the change fails at once.
  bool setState(GstState state);
  // Waits up to `timeoutMs` for a pending change; false when it failed.
  bool waitState(int64_t timeoutMs);
  int64_t positionMs() const;
  int64_t durationMs() const;
  bool seekMs(int64_t ms);
  // Sends end-of-stream and returns: the end comes as the Ended event once the sinks have it.
  void endStream();
  // Sends end-of-stream and waits up to `timeoutMs` for it (or an error) to come through, so that
  // a muxer completes its file; then stops. True when the end came through.
  bool finish(int64_t timeoutMs);

 private:
  struct Shared;
  static GstBusSyncReply onSync(GstBus*, GstMessage*, gpointer self);
  void deliver(GstMessage* msg);

  GstElement* pipeline_;
  std::shared_ptr<Shared> shared_;
  Listener listener_;
};

}  // namespace qv
