#include "app/frame/upload_media.h"

#include <algorithm>
#include <cmath>

#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/upload_badge.h"
#include "app/frame/upload_media_form.h"
#include "app/frame/screens/upload_manager_params.h"

namespace qv::app {

namespace {

// The badge of `serial` when it is still the one shown.
UploadBadge* ownBadge(Frame& frame, uint64_t serial) {
  UploadBadge* b = frame.uploads.badge.get();
  // Serials start at 1, so a record still holding the default 0 matches no badge.
  return b && b->serial() == serial ? b : nullptr;
}

void uploadListener(Frame& frame, const MediaUpload& upload, const HttpResponse& response) {
  auto reply = UploadReply::of(response);
  if (!reply) {
    displayServerError(frame, "uploadMedia", kUploadNetworkErrorText);
  } else if (!reply->stored) {
    displayServerError(frame, "uploadMedia", reply->failureReason);
  } else if (storeUploadedMedia(frame, *reply, upload.privacyType) &&
             frame.platform.scenes.currentSceneName() == kUploadsManagerScene) {
    // Passes the same privacy that was stored in the row, so the two agree even when the reply's
    // own value was out of range.
    frame.screenSlots.globalUploadsManagerUploadComplete(replyPrivacy(*reply, upload.privacyType));
  }
  if (UploadBadge* b = ownBadge(frame, upload.badge)) b->finish();
}

}  // namespace

// Defined here because the header only declares UploadBadge, and the unique_ptr to it needs the
// full type to destroy it.
UploadState::UploadState() = default;
UploadState::~UploadState() = default;

uint64_t showUploadBadge(Frame& frame) {
  // Takes the old badge off the stage before the new one is built; the assignment below alone
  // would build the new one first.
  frame.uploads.badge.reset();
  const uint64_t serial = frame.uploads.nextBadge++;
  frame.uploads.badge = std::make_unique<UploadBadge>(frame, serial);
  return serial;
}

void globalUpload(Frame& frame, const std::string& kind, int privacyType, const std::string& videoPath,
                  int64_t duration, std::shared_ptr<const void> held) {
  UploadMediaForm form;
  form.privacyType = privacyType;
  form.mediaType = kind == "video" ? kMediaVideo : kMediaImage;
  if (form.mediaType == kMediaVideo) {
    form.videoPath = videoPath;
    form.recordingDuration = duration;
  }
  auto body = form.build(frame);
  if (!body) {
    frame.platform.console("upload: the file could not be read: " + body.error().message);
    displayServerError(frame, "uploadMedia", kUploadNetworkErrorText);
    return;
  }
  // The uploads answered before are dropped here, outside their own callbacks.
  auto& running = frame.uploads.running;
  running.erase(std::remove_if(running.begin(), running.end(), [](const auto& r) { return r->answered; }),
                running.end());
  auto upload = std::make_unique<MediaUpload>();
  MediaUpload* u = upload.get();
  u->privacyType = privacyType;
  u->badge = showUploadBadge(frame);
  u->held = std::move(held);
  u->request = postUploadMediaForm(
      frame, *body,
      [&frame, u](const HttpResponse& r) {
        u->answered = true;
        u->held.reset();
        uploadListener(frame, *u, r);
      },
      [&frame, u](int64_t sent, int64_t total) {
        if (total <= 0) return;  // nothing expected yet
        UploadBadge* b = ownBadge(frame, u->badge);
        if (!b) return;
        const double p = std::floor(static_cast<double>(sent) / static_cast<double>(total) * 100);
        b->plan(std::clamp(p, 0.0, 100.0));
      });
  frame.uploads.running.push_back(std::move(upload));
}

}  // namespace qv::app
