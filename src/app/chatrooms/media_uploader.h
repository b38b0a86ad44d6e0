#pragma once
// The in-screen uploader of the chat room (and, configured for it, the conversation): one upload
// at a time of a voice clip, a picture or a video, its progress shown as the thin bar along the
// entry bar's top edge, planned from the last measured upload rate, and on success the hand-over of
// the stored upload to the screen, which sends it on as a message. A second upload asked for while
// one runs is refused with the busy alert.
//
// The multipart form and the reading of the service's answer go through UploadWire, which the
// media upload's form and reply fill.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/upload_media.h"
#include "app/frame/upload_media_form.h"
#include "platform/display/display_object.h"
#include "platform/loop/handle.h"
#include "platform/net/http_client.h"
#include "platform/system/result.h"

namespace qv::app {

class Frame;

inline constexpr const char* kUploadBusyText =
    "You can only upload one file at a time, please wait for your current upload to finish.";
// The alert of an upload that failed or got no usable answer (the uploads library's text).
inline constexpr const char* kUploadFailedText = kUploadNetworkErrorText;
inline constexpr const char* kUploadProgressBar = "uploadProgressBar";

enum class UploadKind { Image, Audio, Video, VideoSimulator };

// The MIME type a screen's uploader sends a device video with (the main screen's).
inline constexpr const char* kChatroomVideoMimeType = "video/mpeg";

// One upload as the form is built from it: the media upload form's file part of the kind's media
// type, with the caller's video file and MIME type, or the simulator's test video.
struct UploadFormSpec {
  int privacyType = 1;
  int mediaType = 1;              // 1 image, 2 audio, 3 video
  int64_t recordingDuration = 0;  // audio and video
  std::string filePath;           // the file sent
  std::string mimeType, fileName;
};
// The spec of `kind`, or nothing when its file is not there (a video's `path` names it).
std::optional<UploadFormSpec> uploadFormSpec(Frame& frame, UploadKind kind, int privacyType,
                                             const std::string& path, int64_t duration,
                                             const std::string& videoMimeType = kChatroomVideoMimeType);

// The service's answer as the uploader needs it.
struct UploadAnswer {
  bool stored = false;
  std::string uploadID;
  std::string failureReason;
  std::optional<int64_t> recordingDuration = std::nullopt;  // the reply's, when a whole number
};

struct UploadWire {
  // Builds the form and sends it (300 s, with progress); an error when the file cannot be read.
  std::function<Result<Handle>(const UploadFormSpec&, CompletionFn, ProgressFn)> send;
  // The answer, or nothing when the reply is no usable answer.
  std::function<std::optional<UploadAnswer>(const HttpResponse&)> read;
  // Writes a stored upload into `userUploads`.
  std::function<void(const HttpResponse&, int privacyType)> store;
};

// What differs between the screens' uploaders.
struct MediaUploaderOptions {
  // The progress bar's top (none: along the entry bar's top edge, `screen.bottom` - 39).
  std::optional<float> barTop = std::nullopt;
  std::string videoMimeType = kChatroomVideoMimeType;
  // Where a progress event sends the bar's right edge: none, where the upload should stand a
  // second from now at the measured rate (the main screen); a value, where it stands plus that
  // many points (the conversation). Never past the screen's right edge.
  std::optional<float> progressLeadPoints = std::nullopt;
  // A reply that is no usable answer shows the network failure's alert (otherwise nothing).
  bool alertUnreadableReply = true;
  // The console line of a network failure (empty: one naming the failure).
  std::string networkErrorLine = {};
};

// A stored upload, as the screen sends it on: its access id, its MediaType (1 image, 2 audio,
// 3 video), the duration it was sent with, and the one the service's reply names.
struct UploadedMedia {
  std::string uploadID;
  int mediaType = 1;
  int64_t duration = 0;
  std::optional<int64_t> replyDuration = std::nullopt;
};

struct MediaUploaderHooks {
  // An upload began: it is the one running until `uploaded` or its failure.
  std::function<void()> started = {};
  // The running upload was stored by the service (and written into `userUploads`).
  std::function<void(const UploadedMedia&)> uploaded = {};
};

class MediaUploader {
 public:
  static constexpr float kBarHeight = 5, kBarAboveBottom = 39;
  static constexpr int64_t kFirstGlideMs = 1000, kProgressGlideMs = 2000;

  // The bar is drawn into `parent`.
  MediaUploader(Frame& frame, Group& parent, MediaUploaderOptions options, UploadWire wire,
                   MediaUploaderHooks hooks);
  ~MediaUploader();
  MediaUploader(const MediaUploader&) = delete;
  MediaUploader& operator=(const MediaUploader&) = delete;

  // `uploadChatroomMedia` (the conversation's `uploadMessageMedia`): starts one upload, or shows
  // the busy alert while one runs. `held` is kept until the upload has ended, whatever the outcome
  // (a capture file of the camera's, which then goes).
  void uploadChatroomMedia(UploadKind kind, int privacyType, const std::string& path = {},
                           int64_t duration = 0, std::shared_ptr<const void> held = nullptr);

  bool busy() const { return busy_; }
  Rect& bar() const { return *bar_; }
  // The bar's right edge.
  float barRight() const;

 private:
  void progress(int64_t sent, int64_t total);
  void ended(const HttpResponse& response);
  void fail();
  void glideTo(float right, int64_t ms);
  void resetBar();

  Frame& frame_;
  MediaUploaderOptions options_;
  UploadWire wire_;
  MediaUploaderHooks hooks_;
  std::shared_ptr<Rect> bar_;
  bool busy_ = false;
  int mediaType_ = 0, privacyType_ = 1;
  int64_t duration_ = 0, startMs_ = 0, bytesSent_ = 0;
  Handle request_, glide_;
  std::shared_ptr<const void> held_;
};

}  // namespace qv::app
