#pragma once
// The in-screen uploader of the chat room (and, configured for it, the conversation): one upload
// at a time of a voice clip, a picture or a video, its progress shown as the thin bar along the
// entry bar's top edge, planned from the last measured upload rate, and on success the posting of
// the upload's id as a chat message. A second upload asked for while one runs is refused with the
// busy alert.
//
// The multipart form and the reading of the service's answer go through UploadWire, which the
// media upload's form and reply fill.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/display/display_object.h"
#include "platform/loop/handle.h"
#include "platform/net/http_client.h"
#include "platform/system/result.h"

namespace qv::app {

class Frame;

inline constexpr const char* kUploadBusyText =
    "You can only upload one file at a time, please wait for your current upload to finish.";
inline constexpr const char* kUploadFailedText =
    "An unrecognized error occured while uploading your file. Please contact QuorvineSupport.";
inline constexpr const char* kUploadProgressBar = "uploadProgressBar";
// The documents file a picture taken for an upload is written to.
inline constexpr const char* kUploadPictureFile = "newUploadImage.jpg";

enum class UploadKind { Image, Audio, Video, VideoSimulator };

// The MIME type a screen's uploader sends a device video with (the main screen's).
inline constexpr const char* kChatroomVideoMimeType = "video/mpeg";

// One upload as the form is built from it (the kind table).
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
struct ChatroomUploaderOptions {
  float barTop = 0;  // the progress bar's top
  std::string videoMimeType = kChatroomVideoMimeType;
};

struct ChatroomUploaderHooks {
  // Posts a chat message (the id, or the id "|" duration) of the message type.
  std::function<void(const std::string& message, int messageType)> post;
  // A voice clip was posted (the recording window shows "Record New Audio" when open).
  std::function<void()> clipPosted;
};

class ChatroomUploader {
 public:
  static constexpr float kBarHeight = 5;
  static constexpr int64_t kFirstGlideMs = 1000, kProgressGlideMs = 2000;

  // The bar is drawn into `parent`.
  ChatroomUploader(Frame& frame, Group& parent, ChatroomUploaderOptions options, UploadWire wire,
                   ChatroomUploaderHooks hooks);
  ~ChatroomUploader();
  ChatroomUploader(const ChatroomUploader&) = delete;
  ChatroomUploader& operator=(const ChatroomUploader&) = delete;

  // `uploadChatroomMedia` with the purpose "sendToChatroom".
  void uploadChatroomMedia(UploadKind kind, int privacyType, const std::string& path = {},
                           int64_t duration = 0);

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
  ChatroomUploaderOptions options_;
  UploadWire wire_;
  ChatroomUploaderHooks hooks_;
  std::shared_ptr<Rect> bar_;
  bool busy_ = false;
  int mediaType_ = 0, privacyType_ = 1;
  int64_t duration_ = 0, startMs_ = 0, bytesSent_ = 0;
  Handle request_, glide_;
};

}  // namespace qv::app
