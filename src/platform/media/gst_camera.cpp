#include "platform/media/gst_camera.h"

#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "platform/media/chooser_photo_library.h"
#include "platform/media/gst_pipeline.h"
#include "platform/media/media_probe.h"
#include "platform/net/url.h"
#include "platform/system/files.h"

namespace qv {

std::string fileLocation(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded().toStdString();
}

std::optional<std::string> localPathOf(std::string_view location) {
  constexpr std::string_view kScheme = "file://";
  if (!location.starts_with(kScheme)) return std::nullopt;
  std::string path = percentDecode(location.substr(kScheme.size()));
  if (path.empty()) return std::nullopt;
  return path;
}

struct GstCamera::Job {
  std::unique_ptr<GstPipeline> pipe;
  Handle choice;
};

namespace {
struct VideoFormat {
  int width, height, kbits;
};
VideoFormat formatFor(VideoQuality q) {
  switch (q) {
    case VideoQuality::High:
      return {1280, 720, 2500};
    case VideoQuality::Medium:
      return {640, 480, 1000};
    case VideoQuality::Low:
      break;
  }
  return {320, 240, 300};
}
constexpr int kFps = 15;

// The sink writes the file it is given; it is made first so that it has the app's rights.
void setLocation(GstPipeline& pipe, const std::string& path) {
  (void)files::createEmpty(path);
  GstElement* out = pipe.byName("out");
  g_object_set(out, "location", path.c_str(), nullptr);
  gst_object_unref(out);
}
}  // namespace

GstCamera::GstCamera(FileChooser& chooser, bool testSource, std::string captureDir)
    : chooser_(chooser), testSource_(testSource), captureDir_(std::move(captureDir)) {}

GstCamera::~GstCamera() {
  *alive_ = false;
}

// A video device node (/dev/video0, ...) is a camera for v4l2src.
bool GstCamera::hasCamera() const {
  if (testSource_) return true;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    if (entry.path().filename().string().rfind("video", 0) == 0 && entry.is_character_file(ec)) return true;
  }
  return false;
}

std::string GstCamera::sourceDescription() const {
  return testSource_ ? "videotestsrc is-live=true pattern=ball" : "v4l2src";
}

Handle GstCamera::keep(std::unique_ptr<Job> job) {
  uint64_t id = nextId_++;
  jobs_[id] = std::move(job);
  std::weak_ptr<bool> alive = alive_;
  return Handle([this, alive, id] {
    if (!alive.expired()) take(id);
  });
}

void GstCamera::failLater(uint64_t id, std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  QTimer::singleShot(0, [this, alive, id, fn = std::move(fn)] {
    if (!alive.expired() && take(id)) fn();
  });
}

std::unique_ptr<GstCamera::Job> GstCamera::take(uint64_t id) {
  auto it = jobs_.find(id);
  if (it == jobs_.end()) return nullptr;
  auto job = std::move(it->second);
  jobs_.erase(it);
  return job;
}

Handle GstCamera::takePicture(const std::string& path, std::function<void(bool)> onDone) {
  auto job = std::make_unique<Job>();
  uint64_t id = nextId_;
  if (!hasCamera()) {
    job->choice =
        chooser_.choose(FileKind::Picture, [this, id, path, fn = std::move(onDone)](FileChooser::Answer a) {
          auto done = take(id);
          fn(a && writePictureAsJpeg(*a, path));
        });
    return keep(std::move(job));
  }
  const std::string temp = path + ".part";
  auto pipe = GstPipeline::parse(sourceDescription() +
                                 " ! videoconvert ! videoscale ! video/x-raw,width=640,height=480"
                                 " ! jpegenc snapshot=true ! filesink name=out");
  if (pipe) {
    job->pipe = std::move(*pipe);
    setLocation(*job->pipe, temp);
    job->pipe->setListener(
        [this, id, temp, path, fn = std::move(onDone)](GstPipeline::Event e, const std::string&) {
          if (e != GstPipeline::Event::Ended && e != GstPipeline::Event::Failed) return;
          auto done = take(id);  // the pipeline goes after its listener has returned
          bool ok = e == GstPipeline::Event::Ended && files::moveTo(temp, path).ok();
          if (!ok) files::remove(temp);
          fn(ok);
        });
    job->pipe->setState(GST_STATE_PLAYING);  // a failure comes as a message
  } else {
    failLater(id, [fn = std::move(onDone)] { fn(false); });
  }
  return keep(std::move(job));
}

Handle GstCamera::recordVideo(int maxSeconds, VideoQuality quality,
                              std::function<void(const VideoCapture&)> onDone) {
  auto job = std::make_unique<Job>();
  uint64_t id = nextId_;
  if (!hasCamera()) {
    job->choice = chooser_.choose(FileKind::Video, [this, id, fn = std::move(onDone)](FileChooser::Answer a) {
      auto done = take(id);
      VideoCapture c;
      if (a) {
        MediaInfo info = probeMedia(*a);
        if (info.ok && !info.video.empty())
          c = VideoCapture{false, fileLocation(*a), wholeSeconds(info.durationMs), info.durationMs};
      }
      fn(c);
    });
    return keep(std::move(job));
  }
  VideoFormat f = formatFor(quality);
  const int frames = std::max(1, maxSeconds) * kFps;
  const std::string path = captureDir_ + "/videoCapture" + std::to_string(++captures_) + ".mp4";
  auto pipe = GstPipeline::parse(
      sourceDescription() + " num-buffers=" + std::to_string(frames) +
      " ! videoconvert ! videoscale ! videorate" + " ! video/x-raw,format=I420,width=" +
      std::to_string(f.width) + ",height=" + std::to_string(f.height) + ",framerate=" + std::to_string(kFps) +
      "/1 ! x264enc tune=zerolatency speed-preset=ultrafast bitrate=" + std::to_string(f.kbits) +
      " ! h264parse ! mp4mux ! filesink name=out");
  if (pipe) {
    files::makeDirectory(captureDir_);
    job->pipe = std::move(*pipe);
    setLocation(*job->pipe, path);
    job->pipe->setListener(
        [this, id, path, fn = std::move(onDone)](GstPipeline::Event e, const std::string&) {
          if (e != GstPipeline::Event::Ended && e != GstPipeline::Event::Failed) return;
          auto done = take(id);
          done.reset();  // the file is complete once the pipeline has stopped
          VideoCapture c;
          MediaInfo info = e == GstPipeline::Event::Ended ? probeMedia(path) : MediaInfo{};
          if (info.ok)
            c = VideoCapture{false, fileLocation(path), wholeSeconds(info.durationMs), info.durationMs};
          fn(c);
        });
    job->pipe->setState(GST_STATE_PLAYING);
  } else {
    failLater(id, [fn = std::move(onDone)] { fn(VideoCapture{}); });
  }
  return keep(std::move(job));
}

}  // namespace qv
