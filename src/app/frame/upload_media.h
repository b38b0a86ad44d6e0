#pragma once
// `globalUpload`: sends a picture or a video of the uploads library to the service as the upload
// form, with the progress badge in the header row. On success the upload becomes a `userUploads`
// row and, while the library shows, its tab. Each upload owns the badge it showed: a newer upload
// replaces the badge, and the older one's reply is still handled (row, hook, alerts) but never
// touches the newer badge.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/handle.h"
#include "platform/net/http_client.h"

namespace qv::app {

class Frame;
class UploadBadge;
struct UploadReply;

// The alert text of an upload that got no usable answer.
inline constexpr const char* kUploadNetworkErrorText =
    "An unrecognized error occured while uploading your file. Please contact QuorvineSupport.";

// One upload: its request, the serial of the badge it showed and the privacy it was sent with;
// `answered` once its reply has been handled (the record goes with the next upload). `held` is
// what the upload keeps until it has ended (the camera's capture file, removed then).
struct MediaUpload {
  Handle request;
  uint64_t badge = 0;
  int privacyType = 1;
  bool answered = false;
  std::shared_ptr<const void> held;
};

// The uploads' shared state: the badge shown (or null), the uploads sent (destroying one cancels
// its request), and the rate of the last in-screen upload.
struct UploadState {
  UploadState();
  ~UploadState();
  UploadState(const UploadState&) = delete;
  UploadState& operator=(const UploadState&) = delete;

  std::optional<double> globalUploadRate;  // bytes per second of the last in-screen upload
  std::unique_ptr<UploadBadge> badge;
  uint64_t nextBadge = 1;
  std::vector<std::unique_ptr<MediaUpload>> running;
};

// Uploads "newUploadImage.jpg" of the documents directory (kind "image") or the video at
// `videoPath` with its `duration` in seconds (kind "video") under `privacyType` (1 to 3). A file
// that cannot be read shows the network-error alert and sends nothing. `held` is kept until the
// upload has ended, whatever the outcome (a capture file of the camera's, which then goes).
void globalUpload(Frame& frame, const std::string& kind, int privacyType, const std::string& videoPath = {},
                  int64_t duration = 0, std::shared_ptr<const void> held = nullptr);

// Shows a fresh badge in place of the one shown; returns its serial.
uint64_t showUploadBadge(Frame& frame);

}  // namespace qv::app
