#pragma once
// The one wire form of every media upload: `UploadMediaForm`, the multipart body of the subaction
// `uploadMedia` (the parts in their order, the file part by media type), its POST to the data
// endpoint, and `UploadReply`, the service's answer read once. The uploads library sends it through
// `globalUpload` (upload_media.h); the chat room and the conversation send it through uploaders of
// their own, each giving its video MIME type.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/loop/handle.h"
#include "platform/net/http_client.h"
#include "platform/net/multipart.h"
#include "platform/system/result.h"

namespace qv::app {

class Frame;

// A request of `uploadMedia` gives up after this long.
inline constexpr int64_t kUploadTimeoutMs = 300000;
// The video MIME type of the uploads library's videos.
inline constexpr const char* kLibraryVideoMimeType = "video/3gp";

// The documents files a picture taken or picked for an upload and a recorded voice clip are
// written to, and sent from.
inline constexpr const char* kUploadPictureFile = "newUploadImage.jpg";
inline constexpr const char* kAudioRecordingFile = "newAudioRecording.3gp";

// The file part of each media type: the documents file sent (empty for a video, whose capture
// file the caller names), its MIME type (a video's comes from the caller) and its name in the form.
struct UploadFilePart {
  const char* documentsFile;
  const char* mimeType;
  const char* fileName;
};
// 1 image, 2 audio, 3 video; nothing for another type.
std::optional<UploadFilePart> uploadFilePart(int mediaType);

struct UploadMediaForm {
  int privacyType = 1;  // PrivacyType, 1 to 5
  int mediaType = 1;    // MediaType: 1 image, 2 audio, 3 video
  // Audio and video: the recording's length in whole seconds (a picture sends none).
  int64_t recordingDuration = 0;
  // A video: the capture file and its MIME type.
  std::string videoPath = {};
  std::string videoMimeType = kLibraryVideoMimeType;
  // The file's name in the form, when not the media type's (a simulator's test video).
  std::string fileName = {};

  // The parts `userid`, `token`, `action`, `subaction`, `privacyType`, `mediaType`,
  // `recordingDuration` (audio and video) and `fileData`, in this order, for the signed-in user.
  // Fails when the file cannot be read or the media type is unknown. `boundary` is for tests.
  Result<MultipartBody> build(Frame& frame, const std::string& boundary = {}) const;
};

// Posts `body` to the data endpoint with its content type and no envelope, with the 300 s time-out
// and upload progress.
[[nodiscard]] Handle postUploadMediaForm(Frame& frame, const MultipartBody& body, CompletionFn done,
                                         ProgressFn progress);

// The service's answer to an upload.
struct UploadReply {
  bool stored = false;  // `status` 1
  int64_t serverid = 0;
  std::string uploadID;
  nlohmann::json privacyType, uploadType, recordingDuration;
  std::string failureReason;

  // Nothing for a network failure, a body that is not one JSON object, or a `status` 1 reply
  // whose `serverid` is not a whole number or whose `uploadID` is not a valid media id.
  static std::optional<UploadReply> of(const HttpResponse& response);
};

// Writes the stored upload into `userUploads` of the memory store, in place of a row with its
// `serverid`. A reply privacy outside 1 to 3 is stored as `sentPrivacy`. True when written.
bool storeUploadedMedia(Frame& frame, const UploadReply& reply, int sentPrivacy);

// The privacy the reply names when it is 1, 2 or 3, else `sentPrivacy`.
int replyPrivacy(const UploadReply& reply, int sentPrivacy);

}  // namespace qv::app
