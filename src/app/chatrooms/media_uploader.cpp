#include "app/chatrooms/media_uploader.h"

#include <algorithm>

#include "app/chatrooms/voice_recorder.h"
#include "app/frame/app_transition.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/upload_media_form.h"
#include "platform/system/files.h"

namespace qv::app {

namespace {
constexpr const char* kSimulatorVideo = "testVid.mp4";
constexpr const char* kSimulatorVideoMimeType = "video/mpeg";

int mediaTypeOf(UploadKind kind) {
  switch (kind) {
    case UploadKind::Image:
      return 1;
    case UploadKind::Audio:
      return 2;
    case UploadKind::Video:
    case UploadKind::VideoSimulator:
      break;
  }
  return 3;
}
}  // namespace

std::optional<UploadFormSpec> uploadFormSpec(Frame& frame, UploadKind kind, int privacyType,
                                             const std::string& path, int64_t duration,
                                             const std::string& videoMimeType) {
  Directories& dirs = frame.platform.directories;
  UploadFormSpec s;
  s.privacyType = privacyType;
  s.mediaType = mediaTypeOf(kind);
  const UploadFilePart part = *uploadFilePart(s.mediaType);
  s.recordingDuration = s.mediaType == 1 ? 0 : duration;
  s.mimeType = part.mimeType;
  s.fileName = part.fileName;
  switch (kind) {
    case UploadKind::Image:
    case UploadKind::Audio:
      s.filePath = dirs.pathFor(part.documentsFile, BaseDir::Documents);
      break;
    case UploadKind::Video:
      s.filePath = path;
      s.mimeType = videoMimeType;
      break;
    case UploadKind::VideoSimulator:
      s.filePath = dirs.pathFor(kSimulatorVideo, BaseDir::Documents);
      s.mimeType = kSimulatorVideoMimeType;
      s.fileName = kSimulatorVideo;
      break;
  }
  if (s.filePath.empty() || !files::exists(s.filePath)) return std::nullopt;
  return s;
}

MediaUploader::MediaUploader(Frame& frame, Group& parent, MediaUploaderOptions options,
                                   UploadWire wire, MediaUploaderHooks hooks)
    : frame_(frame), options_(std::move(options)), wire_(std::move(wire)), hooks_(std::move(hooks)) {
  const ScreenFrame& s = frame.look.screen;
  bar_ = Rect::make(0, 0, s.right - s.left, kBarHeight);
  bar_->name = kUploadProgressBar;
  bar_->setFillColor(rgb(50, 128, 194));
  // Placed by its right edge: at screen.left it is empty, at screen.right full.
  bar_->setReferencePoint(Anchor::TopRight);
  bar_->setPosition(s.left, options_.barTop.value_or(s.bottom - kBarAboveBottom));
  bar_->setVisible(false);
  parent.insert(bar_);
}

MediaUploader::~MediaUploader() {
  request_.cancel();
  glide_.cancel();
  bar_->removeSelf();
}

float MediaUploader::barRight() const {
  return bar_->x();
}

void MediaUploader::glideTo(float right, int64_t ms) {
  glide_ = moveTo(frame_, bar_, {.x = right, .time = ms});
}

void MediaUploader::resetBar() {
  glide_.cancel();
  bar_->setX(frame_.look.screen.left);
  bar_->setVisible(false);
}

void MediaUploader::uploadChatroomMedia(UploadKind kind, int privacyType, const std::string& path,
                                           int64_t duration, std::shared_ptr<const void> held) {
  if (busy_) {
    displayServerError(frame_, "uploadMedia", kUploadBusyText);
    return;
  }
  busy_ = true;
  std::optional<UploadFormSpec> spec =
      uploadFormSpec(frame_, kind, privacyType, path, duration, options_.videoMimeType);
  Result<Handle> sent = spec && wire_.send ? wire_.send(
                                                 *spec, [this](const HttpResponse& r) { ended(r); },
                                                 [this](int64_t s, int64_t t) { progress(s, t); })
                                           : Result<Handle>(Error{-1, "the file cannot be read"});
  if (!sent) {
    frame_.platform.console("uploadMedia: the file cannot be sent");
    fail();
    return;
  }
  request_ = std::move(*sent);
  held_ = std::move(held);
  mediaType_ = spec->mediaType;
  privacyType_ = privacyType;
  duration_ = spec->recordingDuration;
  bytesSent_ = 0;
  startMs_ = frame_.platform.loop.nowMs();
  const ScreenFrame& s = frame_.look.screen;
  bar_->setX(s.left);
  bar_->setVisible(true);
  if (hooks_.started) hooks_.started();
  const int64_t size = std::max<int64_t>(0, files::size(spec->filePath));
  const std::optional<double> rate = frame_.uploads.globalUploadRate;
  if (rate && *rate > 0 && size > 0)
    glideTo(s.right, static_cast<int64_t>(static_cast<double>(size) / *rate * 1000));
  else
    glideTo(s.left + 0.05f * s.right, kFirstGlideMs);
}

void MediaUploader::progress(int64_t sent, int64_t total) {
  if (total <= 0) return;  // nothing known to plan from
  bytesSent_ = sent;
  const double t = static_cast<double>(frame_.platform.loop.nowMs() - startMs_) / 1000;
  if (t <= 1 || sent <= 0) return;
  const double rate = static_cast<double>(sent) / t;
  frame_.uploads.globalUploadRate = rate;
  const ScreenFrame& s = frame_.look.screen;
  const double share = static_cast<double>(sent) / static_cast<double>(total);
  // Where the upload should stand about a second from now, or where it stands plus the lead.
  const float target =
      options_.progressLeadPoints
          ? s.left + (s.right - s.left) * static_cast<float>(share) + *options_.progressLeadPoints
          : s.left +
                s.right * static_cast<float>((static_cast<double>(sent) + rate) / static_cast<double>(total));
  bar_->setVisible(true);
  glideTo(std::min(s.right, target), kProgressGlideMs);
}

void MediaUploader::fail() {
  held_.reset();
  resetBar();
  busy_ = false;
  displayServerError(frame_, "uploadMedia", kUploadFailedText);
}

void MediaUploader::ended(const HttpResponse& response) {
  request_.release();
  held_.reset();
  if (response.networkError) {
    frame_.platform.console(options_.networkErrorLine.empty()
                                ? "uploadMedia network error: " + response.errorReason
                                : options_.networkErrorLine);
    fail();
    return;
  }
  const double t = static_cast<double>(frame_.platform.loop.nowMs() - startMs_) / 1000;
  if (t > 0 && bytesSent_ > 0) frame_.uploads.globalUploadRate = static_cast<double>(bytesSent_) / t;
  resetBar();
  std::optional<UploadAnswer> answer = wire_.read ? wire_.read(response) : std::nullopt;
  busy_ = false;
  if (!answer) {
    if (options_.alertUnreadableReply) displayServerError(frame_, "uploadMedia", kUploadFailedText);
    return;
  }
  if (!answer->stored) {
    displayServerError(frame_, "uploadMedia", answer->failureReason);
    return;
  }
  if (wire_.store) wire_.store(response, privacyType_);
  if (hooks_.uploaded)
    hooks_.uploaded(UploadedMedia{answer->uploadID, mediaType_, duration_, answer->recordingDuration});
}

}  // namespace qv::app
