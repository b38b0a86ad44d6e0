#include "support/scripted_media.h"

#include <algorithm>

#include "platform/system/files.h"

namespace qv::test {

// ---- audio clips

class ScriptedAudioClips::Clip final : public AudioClip {
 public:
  Clip(ScriptedAudioClips& owner, size_t index) : owner_(owner), index_(index) { owner_.live_[index] = this; }
  ~Clip() override {
    owner_.records_[index_].dropped = true;
    owner_.records_[index_].playing = false;
    owner_.live_.erase(index_);
  }

  void play(std::function<void(ClipEnd)> onEnd) override {
    Record& r = record();
    ++r.plays;
    r.playing = true;
    onEnd_ = std::move(onEnd);
    start_ = owner_.loop_.nowMs();
    // Even a file that cannot play fails through the loop, after play() has set everything up, not
    // inside the call.
    if (owner_.unplayable_.count(r.path)) {
      timer_ = owner_.loop_.after(0, [this] { finish(ClipEnd::Failed); });
    } else if (auto d = owner_.durations_.find(r.path); d != owner_.durations_.end()) {
      timer_ = owner_.loop_.after(d->second, [this] { finish(ClipEnd::Completed); });
    } else {
      // With no known length the clip plays until stop() or end(), and a timer left by an earlier
      // play must not finish it.
      timer_.cancel();
    }
  }
  void stop() override {
    Record& r = record();
    // Only a stop that interrupts playing is counted. The end callback is then dropped without
    // being called.
    if (r.playing) ++r.stops;
    r.playing = false;
    timer_.cancel();
    onEnd_ = nullptr;
  }
  bool isPlaying() const override { return owner_.records_[index_].playing; }
  int64_t positionMs() const override {
    if (!isPlaying()) return 0;
    int64_t p = owner_.loop_.nowMs() - start_;
    int64_t d = durationMs();
    // With a length of 3000 and 3500 ms gone this gives 3000. An unknown length reads as 0 and
    // leaves the elapsed time uncapped.
    return d > 0 ? std::min(p, d) : p;
  }
  int64_t durationMs() const override {
    auto d = owner_.durations_.find(owner_.records_[index_].path);
    return d == owner_.durations_.end() ? 0 : d->second;
  }

  void finish(ClipEnd how) {
    timer_.release();
    record().playing = false;
    if (auto fn = std::exchange(onEnd_, nullptr)) fn(how);  // may drop this clip
  }

 private:
  Record& record() { return owner_.records_[index_]; }
  ScriptedAudioClips& owner_;
  size_t index_;
  std::function<void(ClipEnd)> onEnd_;
  int64_t start_ = 0;
  Handle timer_;
};

ScriptedAudioClips::~ScriptedAudioClips() = default;

std::unique_ptr<AudioClip> ScriptedAudioClips::open(const std::string& path) {
  records_.push_back(Record{path});
  return std::make_unique<Clip>(*this, records_.size() - 1);
}

void ScriptedAudioClips::end(size_t i, ClipEnd how) {
  // live_ is checked first, so an index never opened or a clip already dropped is ignored before
  // records_[i] is read.
  if (auto it = live_.find(i); it != live_.end() && records_[i].playing) it->second->finish(how);
}

int ScriptedAudioClips::playingCount() const {
  return static_cast<int>(
      std::count_if(records_.begin(), records_.end(), [](const Record& r) { return r.playing; }));
}

// ---- video player

ScriptedVideoPlayer::~ScriptedVideoPlayer() {
  *alive_ = false;
}

Handle ScriptedVideoPlayer::play(const std::string& path, std::function<void()> onClosed) {
  close();
  played_.push_back(path);
  onClosed_ = std::move(onClosed);
  uint64_t id = ++current_;
  std::weak_ptr<bool> alive = alive_;
  return Handle([this, alive, id] {
    // A handle acts only on its own play: with ids 1 and 2, cancelling handle 1 after the second
    // play() leaves the second video open. Cancelling the current one drops onClosed without
    // calling it, unlike close().
    if (alive.expired() || id != current_ || !onClosed_) return;
    onClosed_ = nullptr;
    ++silentCloses_;
  });
}

void ScriptedVideoPlayer::close() {
  if (auto fn = std::exchange(onClosed_, nullptr)) fn();
}

// ---- recorder

class ScriptedRecorders::Recorder final : public AudioRecorder {
 public:
  Recorder(ScriptedRecorders& owner, size_t index) : owner_(owner), index_(index) {
    owner_.live_[index] = this;
  }
  ~Recorder() override {
    // Dropping a recorder while it records still writes its file, but adds nothing to stops.
    if (record().recording) finish();
    record().dropped = true;
    owner_.live_.erase(index_);
  }
  Status start(std::function<void(const std::string&)> onFailed) override {
    // A restart ends the running take first, so its file is written even when the microphone then
    // proves unavailable.
    if (record().recording) finish();
    if (!owner_.available_) return Error{-1, "no microphone: no audio input device is available"};
    ++record().starts;
    record().recording = true;
    onFailed_ = std::move(onFailed);
    start_ = stop_ = owner_.loop_.nowMs();
    return {};
  }
  void stop() override {
    if (!record().recording) return;
    ++record().stops;
    finish();
  }
  bool isRecording() const override { return owner_.records_[index_].recording; }
  // Started at 1000 and stopped at 3500, this stays at 2500 however far the clock moves on.
  int64_t elapsedMs() const override { return (isRecording() ? owner_.loop_.nowMs() : stop_) - start_; }
  const std::string& path() const override { return owner_.records_[index_].path; }

  void breakOff(const std::string& reason) {
    if (!record().recording) return;
    // The file is written before the failure is reported, and the break is not counted as a stop.
    finish();
    if (auto fn = std::exchange(onFailed_, nullptr)) fn(reason);
  }

 private:
  void finish() {
    record().recording = false;
    stop_ = owner_.loop_.nowMs();
    (void)files::write(record().path, owner_.bytes_);
  }
  Record& record() { return owner_.records_[index_]; }
  ScriptedRecorders& owner_;
  size_t index_;
  std::function<void(const std::string&)> onFailed_;
  int64_t start_ = 0, stop_ = 0;
};

ScriptedRecorders::~ScriptedRecorders() = default;

std::unique_ptr<AudioRecorder> ScriptedRecorders::make(const std::string& path) {
  records_.push_back(Record{path});
  return std::make_unique<Recorder>(*this, records_.size() - 1);
}

void ScriptedRecorders::breakOff(size_t i, const std::string& reason) {
  if (auto it = live_.find(i); it != live_.end()) it->second->breakOff(reason);
}

// ---- camera and photo library

namespace {
// Copies a scripted picture into the file the app named: cancelled without one, failed with the
// reason when it cannot be read or written.
PictureResult copyPicture(const std::optional<std::string>& source, const std::string& target) {
  if (!source) return PictureResult::cancelled();
  auto bytes = files::read(*source);
  if (!bytes) return PictureResult::failed(bytes.error().message);
  Status written = files::write(target, *bytes);
  return written ? PictureResult::ok() : PictureResult::failed(written.error().message);
}
}  // namespace

Handle ScriptedCamera::takePicture(const std::string& path, std::function<void(const PictureResult&)> onDone) {
  requests_.push_back(Request{false, path});
  return pictures_.request(
      [path, fn = std::move(onDone)](std::optional<std::string> source) { fn(copyPicture(source, path)); },
      std::nullopt);
}

Handle ScriptedCamera::recordVideo(int maxSeconds, VideoQuality quality,
                                   std::function<void(const VideoCapture&)> onDone) {
  // A video request logs no target path; its result reaches onDone in the VideoCapture.
  requests_.push_back(Request{true, {}, maxSeconds, quality});
  return videos_.request([fn = std::move(onDone)](VideoCapture c) { fn(c); }, VideoCapture{});
}

Handle ScriptedPhotoLibrary::pickPicture(const std::string& path,
                                          std::function<void(const PictureResult&)> onDone) {
  requests_.push_back(path);
  return picks_.request(
      [path, fn = std::move(onDone)](std::optional<std::string> source) { fn(copyPicture(source, path)); },
      std::nullopt);
}

}  // namespace qv::test
