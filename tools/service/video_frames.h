// The thumbnails of videos: the first frame of each stored video, taken with GStreamer when the
// video is stored (an upload, the seed) and kept beside it; the media endpoint makes a video's
// image kinds from it as it makes a picture's from the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/database.h"

namespace qv::service {

// Takes the first frame of `video` and keeps it for the media `mediaId`; a video that yields none
// is kept without one (its thumbnails are then missing).
void storeVideoFrame(Database& db, int64_t mediaId, const std::string& video);
// The kept frame (JPEG) of the media `mediaId`, if any.
std::optional<std::string> videoFrameOf(Database& db, int64_t mediaId);

}  // namespace qv::service
