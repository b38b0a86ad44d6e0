#include "platform/media/gst_recorder.h"

#include <chrono>

#include "platform/media/gst_pipeline.h"
#include "platform/system/files.h"

namespace qv {

namespace {

// A steady clock, so setting the machine's time during a recording does not change its length.
int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class GstRecorder final : public AudioRecorder {
 public:
  GstRecorder(std::string path, bool testTone) : path_(std::move(path)), testTone_(testTone) {}
  ~GstRecorder() override {
    onFailed_ = nullptr;
    stop();
  }

  Status start(std::function<void(const std::string&)> onFailed) override {
    stop();
    if (!testTone_ && !hasAudioInput())
      return Error{-1, "no microphone: the machine has no audio input device"};
    const char* source =
        testTone_ ? "audiotestsrc is-live=true wave=sine freq=440 volume=0.5" : "autoaudiosrc";
    auto pipe = GstPipeline::parse(std::string(source) +
                                   " ! audioconvert ! audioresample ! audio/x-raw,rate=8000,channels=1"
                                   " ! amrnbenc ! 3gppmux ! filesink name=out");
    if (!pipe) return pipe.error();
    (void)files::createEmpty(path_);  // so that the sink's file has the app's rights
    GstElement* out = (*pipe)->byName("out");
    g_object_set(out, "location", path_.c_str(), nullptr);
    gst_object_unref(out);
    pipe_ = std::move(*pipe);
    pipe_->setListener([this](GstPipeline::Event e, const std::string& why) {
      if (e == GstPipeline::Event::Failed) breakOff(why);
    });
    if (!pipe_->setState(GST_STATE_PLAYING) || !pipe_->waitState(3000)) {
      pipe_.reset();
      return Error{-1, "the recording could not start: the audio source cannot be opened"};
    }
    onFailed_ = std::move(onFailed);
    start_ = steadyMs();
    stop_ = start_;
    recording_ = true;
    return {};
  }

  void stop() override {
    if (!pipe_) return;
    // Taken before finish(), so the wait for the muxer is not counted: started at 1000 and stopped
    // at 6000, elapsedMs() stays 5000.
    if (recording_) stop_ = steadyMs();
    recording_ = false;
    pipe_->finish(3000);
    pipe_.reset();
  }
  bool isRecording() const override { return recording_; }
  int64_t elapsedMs() const override { return (recording_ ? steadyMs() : stop_) - start_; }
  const std::string& path() const override { return path_; }

 private:
  void breakOff(const std::string& why) {
    if (!recording_) return;
    // Destroys the pipeline from inside its own listener, which deliver() allows by running a
    // copy.
    stop();
    // Emptied before the call, so a recording reports at most one failure, and the callback may
    // start or destroy the recorder.
    if (auto fn = std::exchange(onFailed_, nullptr)) fn("the recording broke off: " + why);
  }

  std::string path_;
  bool testTone_;
  std::unique_ptr<GstPipeline> pipe_;
  std::function<void(const std::string&)> onFailed_;
  bool recording_ = false;
  int64_t start_ = 0, stop_ = 0;
};

}  // namespace

std::unique_ptr<AudioRecorder> GstRecorders::make(const std::string& path) {
  return std::make_unique<GstRecorder>(path, testTone_);
}

}  // namespace qv
