#pragma once
// What a media file holds, read from the file itself (GStreamer's discoverer): its length and its
// streams. Blocks for at most the time given.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct MediaInfo {
  bool ok = false;  // the file was read as media
  int64_t durationMs = 0;
  std::string container;  // the container's caps name ("video/quicktime", "application/x-3gp", ...)
  std::vector<std::string> audio, video;  // the streams' caps names ("audio/AMR", "video/x-h264", ...)
};

MediaInfo probeMedia(const std::string& path, int64_t timeoutMs = 5000);

// Whole seconds of a duration, rounded to the nearest.
inline int64_t wholeSeconds(int64_t ms) {
  return (ms + 500) / 1000;
}

}  // namespace qv
