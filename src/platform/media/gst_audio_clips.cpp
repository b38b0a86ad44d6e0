/*
 * Plays one sound file per clip, each run on a fresh playbin. play() builds the pipeline and
 * stop() tears it down; an end or a failure passes through end(), which stops the clip before
 * telling the caller. A start that fails is reported by a zero timer instead of from inside
 * play(). The last known duration outlives the pipeline.
 */
#include "platform/media/gst_audio_clips.h"

#include <QTimer>
#include <utility>

#include "platform/media/gst_pipeline.h"
#include "platform/media/gst_sinks.h"

namespace qv {

namespace {

class GstClip final : public AudioClip {
 public:
  GstClip(std::string path, double volume) : path_(std::move(path)), volume_(volume) {}

  void play(std::function<void(ClipEnd)> onEnd) override {
    // Drops the previous run with its callback, so a clip played again reports only the new run's
    // end.
    stop();
    onEnd_ = std::move(onEnd);
    playing_ = true;
    pipe_ = makePlaybin(path_, audioSink(), nullptr);
    if (!pipe_) return failLater();
    g_object_set(pipe_->element(), "volume", volume_, nullptr);
    pipe_->setListener([this](GstPipeline::Event e, const std::string&) { onEvent(e); });
    // A failed start can also post an error message; whichever arrives first runs end(), whose
    // stop() discards the other.
    if (!pipe_->setState(GST_STATE_PLAYING)) failLater();
  }
  void stop() override {
    playing_ = false;
    onEnd_ = nullptr;
    failTimer_.reset();
    if (pipe_) {
      // Read while the pipeline still exists, so a 2500 ms clip keeps answering 2500 after it
      // stops; a 0, meaning unknown, leaves the older value.
      duration_ = pipe_->durationMs() > 0 ? pipe_->durationMs() : duration_;
      pipe_.reset();
    }
  }
  bool isPlaying() const override { return playing_; }
  int64_t positionMs() const override { return playing_ && pipe_ ? pipe_->positionMs() : 0; }
  int64_t durationMs() const override {
    if (pipe_) {
      if (int64_t d = pipe_->durationMs(); d > 0) return d;
    }
    return duration_;
  }

 private:
  void onEvent(GstPipeline::Event e) {
    if (!playing_) return;
    if (e == GstPipeline::Event::DurationKnown) {
      if (int64_t d = pipe_->durationMs(); d > 0) duration_ = d;
    } else if (e == GstPipeline::Event::Ended) {
      end(ClipEnd::Completed);
    } else if (e == GstPipeline::Event::Failed) {
      end(ClipEnd::Failed);
    }
  }
  // The pipeline could not even start: reported on a later turn, as play() promises.
  void failLater() {
    failTimer_ = std::make_unique<QTimer>();
    failTimer_->setSingleShot(true);
    QObject::connect(failTimer_.get(), &QTimer::timeout, [this] { end(ClipEnd::Failed); });
    failTimer_->start(0);
  }
  void end(ClipEnd how) {
    // Taken out first, because stop() clears onEnd_.
    auto fn = std::exchange(onEnd_, nullptr);
    stop();
    if (fn) fn(how);  // may drop this clip: nothing after this
  }

  std::string path_;
  double volume_;
  std::unique_ptr<GstPipeline> pipe_;
  std::unique_ptr<QTimer> failTimer_;
  std::function<void(ClipEnd)> onEnd_;
  bool playing_ = false;
  int64_t duration_ = 0;
};

}  // namespace

std::unique_ptr<AudioClip> openGstClip(const std::string& path, double volume) {
  return std::make_unique<GstClip>(path, volume);
}

std::unique_ptr<AudioClip> GstAudioClips::open(const std::string& path) {
  return openGstClip(path, 1.0);
}

}  // namespace qv
