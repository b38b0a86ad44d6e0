#include "platform/media/gst_camera.h"

#include <QBuffer>
#include <QByteArray>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/media/capture_view.h"
#include "platform/media/chooser_photo_library.h"
#include "platform/media/gst_frame_sink.h"
#include "platform/media/gst_pipeline.h"
#include "platform/media/media_probe.h"
#include "platform/net/url.h"
#include "platform/system/files.h"

namespace qv {

std::string fileLocation(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded().toStdString();
}

// The reverse of fileLocation; another scheme or an empty path gives nothing.
std::optional<std::string> localPathOf(std::string_view location) {
  constexpr std::string_view kScheme = "file://";
  if (!location.starts_with(kScheme)) return std::nullopt;
  std::string path = percentDecode(location.substr(kScheme.size()));
  if (path.empty()) return std::nullopt;
  return path;
}

CaptureFile::~CaptureFile() {
  files::remove(path_);
}

struct GstCamera::Job {
  ~Job() {
    if (slot) slot->show = nullptr;
    pipe.reset();  // the streaming threads stop before the rest goes
  }
  std::string picturePath;
  std::function<void(const PictureResult&)> pictureDone;
  std::function<void(const VideoCapture&)> videoDone;
  int64_t maxMs = 0;
  bool ending = false;  // a recording asked to end: its file is being completed
  std::shared_ptr<CaptureFile> file;
  std::shared_ptr<FrameSlot> slot;
  std::unique_ptr<CaptureView> view;
  Handle choice;
  std::unique_ptr<GstPipeline> pipe;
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
constexpr const char* kPictureCaps = "video/x-raw,width=640,height=480";

// The sink writes the file it is given; it is made first so that it has the app's rights.
void setLocation(GstPipeline& pipe, const std::string& path) {
  (void)files::createEmpty(path);
  GstElement* out = pipe.byName("out");
  g_object_set(out, "location", path.c_str(), nullptr);
  gst_object_unref(out);
}

// The preview branch's app sink of `pipe`, delivering into a new slot.
std::shared_ptr<FrameSlot> attachPreview(GstPipeline& pipe) {
  auto slot = std::make_shared<FrameSlot>();
  GstElement* sink = pipe.byName("preview");
  if (sink) {
    attachFrameSlot(sink, slot, false);
    gst_object_unref(sink);
  }
  return slot;
}

std::string failureText(const char* what, const std::string& detail) {
  return std::string(what) + (detail.empty() ? "." : ": " + detail);
}
}  // namespace

GstCamera::GstCamera(FileChooser& chooser, Options options)
    : chooser_(chooser), options_(std::move(options)) {}

// alive_ is the last member declared, so it is destroyed first: handles and timers already see it
// expired while jobs_ is being torn down.
GstCamera::~GstCamera() {
  *alive_ = false;
}

// A video device node (/dev/video0, ...) is a camera for v4l2src.
bool GstCamera::hasCamera() const {
  if (options_.testSource) return true;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    if (entry.path().filename().string().rfind("video", 0) == 0 && entry.is_character_file(ec)) return true;
  }
  return false;
}

// The test pattern runs at the recording's frame rate, so `maxFrames` (0: no limit) of it are
// exactly the maximum; a device's rate is its own and the maximum is kept by the clock.
std::string GstCamera::sourceDescription(int maxFrames) const {
  if (!options_.testSource) return "v4l2src";
  std::string src = "videotestsrc is-live=true pattern=ball";
  if (maxFrames > 0) src += " num-buffers=" + std::to_string(maxFrames);
  return src + " ! video/x-raw,framerate=" + std::to_string(kFps) + "/1";
}

Handle GstCamera::keep(uint64_t id, std::unique_ptr<Job> job) {
  jobs_[id] = std::move(job);
  std::weak_ptr<bool> alive = alive_;
  return Handle([this, alive, id] {
    if (!alive.expired()) take(id);
  });
}

// May be called before keep(): the timer fires on a later turn, when the job is in the table. A
// null from take() means the handle was dropped, and fn stays uncalled.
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

GstCamera::Job* GstCamera::find(uint64_t id) {
  auto it = jobs_.find(id);
  return it == jobs_.end() ? nullptr : it->second.get();
}

Result<std::string> GstCamera::newCaptureFile() {
  if (!files::makeDirectory(options_.captureDir))
    return Error{EACCES, "the folder " + options_.captureDir + " cannot be made"};
  // Never one of an earlier run that is still there; made by the app's writer, so with its mode.
  std::string path;
  do {
    path = options_.captureDir + "/videoCapture" + std::to_string(++captures_) + ".mp4";
  } while (files::exists(path));
  if (Status made = files::write(path, {}, 0600); !made) return made.error();
  return path;
}

Handle GstCamera::takePicture(const std::string& path, std::function<void(const PictureResult&)> onDone) {
  auto job = std::make_unique<Job>();
  const uint64_t id = nextId_++;
  if (!hasCamera()) {
    job->pictureDone = std::move(onDone);
    job->choice = chooser_.choose(FileKind::Picture, [this, id, path](FileChooser::Answer a) {
      auto done = take(id);
      if (done) done->pictureDone(pictureFromChoice(a, path));
    });
    return keep(id, std::move(job));
  }
  job->picturePath = path;
  job->pictureDone = std::move(onDone);
  if (options_.view) {
    // The live picture; "Take" keeps the frame shown.
    auto pipe = GstPipeline::parse(sourceDescription(0) + " ! videoconvert ! videoscale ! " + kPictureCaps +
                                   " ! videoconvert ! appsink name=preview");
    if (!pipe) {
      failLater(id, [fn = job->pictureDone, why = pipe.error().message] {
        fn(PictureResult::failed(failureText("The camera could not be started", why)));
      });
      return keep(id, std::move(job));
    }
    job->pipe = std::move(*pipe);
    job->slot = attachPreview(*job->pipe);
    job->slot->show = [this, id](QImage f) { frameArrived(id, std::move(f)); };
    job->view = std::make_unique<CaptureView>(
        *options_.view, options_.statusBarHeight, CaptureView::Mode::Picture,
        CaptureView::Actions{[this, id] { shutter(id); }, [this, id] { cancel(id); }});
  } else {
    // Unseen: the first frame, through a file of its own put in the picture's place when whole.
    Result<std::string> temp = files::makeTemporaryBeside(path);
    auto pipe = GstPipeline::parse(sourceDescription(0) + " ! videoconvert ! videoscale ! " + kPictureCaps +
                                   " ! jpegenc snapshot=true ! filesink name=out");
    if (!temp || !pipe) {
      if (temp) files::remove(*temp);
      std::string why = !temp ? temp.error().message : pipe.error().message;
      failLater(id, [fn = job->pictureDone, why] {
        fn(PictureResult::failed(failureText("The picture could not be taken", why)));
      });
      return keep(id, std::move(job));
    }
    job->pipe = std::move(*pipe);
    setLocation(*job->pipe, *temp);
    job->file = std::make_shared<CaptureFile>(*temp);  // gone with the job unless it took its place
  }
  job->pipe->setListener([this, id](GstPipeline::Event e, const std::string& detail) {
    if (e != GstPipeline::Event::Ended && e != GstPipeline::Event::Failed) return;
    auto done = take(id);
    if (!done) return;
    std::shared_ptr<CaptureFile> temp = std::move(done->file);
    auto fn = std::move(done->pictureDone);
    const std::string target = done->picturePath;
    done.reset();  // the pipeline has stopped: the file is whole
    if (e == GstPipeline::Event::Failed || !temp) {
      fn(PictureResult::failed(failureText("The camera could not take the picture", detail)));
      return;
    }
    Status placed = files::replace(temp->path(), target);
    fn(placed ? PictureResult::ok()
              : PictureResult::failed(failureText("The picture could not be saved", placed.error().message)));
  });
  job->pipe->setState(GST_STATE_PLAYING);  // a failure comes as a message
  return keep(id, std::move(job));
}

Handle GstCamera::recordVideo(int maxSeconds, VideoQuality quality,
                              std::function<void(const VideoCapture&)> onDone) {
  auto job = std::make_unique<Job>();
  const uint64_t id = nextId_++;
  job->videoDone = std::move(onDone);
  if (!hasCamera()) {
    job->choice = chooser_.choose(FileKind::Video, [this, id](FileChooser::Answer a) {
      auto done = take(id);
      if (!done) return;
      VideoCapture c;
      if (a) {
        MediaInfo info = probeMedia(*a);
        if (info.ok && !info.video.empty())
          c = VideoCapture{false, fileLocation(*a), wholeSeconds(info.durationMs), info.durationMs};
        else
          c.failure = "The chosen file is no video that can be played.";
      }
      done->videoDone(c);
    });
    return keep(id, std::move(job));
  }
  VideoFormat f = formatFor(quality);
  maxSeconds = std::max(1, maxSeconds);
  job->maxMs = int64_t{maxSeconds} * 1000;
  Result<std::string> path = newCaptureFile();
  auto pipe = GstPipeline::parse(
      sourceDescription(maxSeconds * kFps) + " ! videoconvert ! videoscale ! videorate" +
      " ! video/x-raw,format=I420,width=" + std::to_string(f.width) + ",height=" + std::to_string(f.height) +
      ",framerate=" + std::to_string(kFps) + "/1 ! tee name=t" +
      " t. ! queue ! x264enc tune=zerolatency speed-preset=ultrafast bitrate=" + std::to_string(f.kbits) +
      " ! h264parse ! mp4mux ! filesink name=out" +
      " t. ! queue leaky=downstream max-size-buffers=2 ! videoconvert ! appsink name=preview");
  if (!path || !pipe) {
    if (path) files::remove(*path);
    std::string why = !path ? path.error().message : pipe.error().message;
    failLater(id, [fn = job->videoDone, why] {
      VideoCapture c;
      c.failure = failureText("The camera could not record", why);
      fn(c);
    });
    return keep(id, std::move(job));
  }
  job->file = std::make_shared<CaptureFile>(*path);
  job->pipe = std::move(*pipe);
  setLocation(*job->pipe, *path);
  job->slot = attachPreview(*job->pipe);
  job->slot->show = [this, id](QImage frame) { frameArrived(id, std::move(frame)); };
  if (options_.view)
    job->view = std::make_unique<CaptureView>(
        *options_.view, options_.statusBarHeight, CaptureView::Mode::Video,
        CaptureView::Actions{[this, id] { shutter(id); }, [this, id] { cancel(id); }});
  job->pipe->setListener([this, id](GstPipeline::Event e, const std::string& detail) {
    if (e == GstPipeline::Event::Ended || e == GstPipeline::Event::Failed)
      recordingEnded(id, e == GstPipeline::Event::Ended, detail);
  });
  job->pipe->setState(GST_STATE_PLAYING);
  return keep(id, std::move(job));
}

void GstCamera::frameArrived(uint64_t id, QImage frame) {
  Job* job = find(id);
  if (!job) return;
  if (job->view) job->view->showFrame(std::move(frame));
  if (!job->videoDone || !job->pipe || job->ending) return;
  const int64_t elapsed = job->pipe->positionMs();
  if (job->view) job->view->setElapsedMs(elapsed);
  // The maximum ends a recording as Stop does.
  if (elapsed >= job->maxMs) {
    job->ending = true;
    job->pipe->endStream();
  }
}

void GstCamera::shutter(uint64_t id) {
  Job* job = find(id);
  if (!job) return;
  if (job->videoDone) {
    if (!job->ending && job->pipe) {
      job->ending = true;
      job->pipe->endStream();  // the file is complete when the end comes through
    }
    return;
  }
  if (!job->view || job->view->latestFrame().isNull()) return;  // nothing to take yet
  QImage frame = job->view->latestFrame();
  auto done = take(id);  // the view goes: the picture is taken
  auto fn = std::move(done->pictureDone);
  const std::string target = done->picturePath;
  done.reset();
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  if (!frame.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 90)) {
    fn(PictureResult::failed("The picture could not be encoded."));
    return;
  }
  // The writer replaces an earlier picture of the name in one step.
  Status written = files::write(target, std::string_view(jpeg.constData(), static_cast<size_t>(jpeg.size())));
  fn(written ? PictureResult::ok()
             : PictureResult::failed(failureText("The picture could not be saved", written.error().message)));
}

void GstCamera::cancel(uint64_t id) {
  auto done = take(id);  // the view, the pipeline and a recording's file go
  if (!done) return;
  if (done->videoDone) {
    auto fn = std::move(done->videoDone);
    done.reset();
    fn(VideoCapture{});
  } else {
    auto fn = std::move(done->pictureDone);
    done.reset();
    fn(PictureResult::cancelled());
  }
}

void GstCamera::recordingEnded(uint64_t id, bool ok, const std::string& detail) {
  auto done = take(id);
  if (!done) return;
  std::shared_ptr<const CaptureFile> file = done->file;
  auto fn = std::move(done->videoDone);
  done.reset();  // the file is complete once the pipeline has stopped
  VideoCapture c;
  MediaInfo info = ok ? probeMedia(file->path()) : MediaInfo{};
  if (info.ok) {
    c = VideoCapture{false, fileLocation(file->path()), wholeSeconds(info.durationMs), info.durationMs, file};
  } else {
    c.failure =
        ok ? "The recording could not be read back." : failureText("The camera could not record", detail);
  }
  file.reset();  // a failed recording's file goes now
  fn(c);
}

}  // namespace qv
