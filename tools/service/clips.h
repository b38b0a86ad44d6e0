// Generated sound and video clips for the seed data, made by GStreamer's gst-launch-1.0 from its
// test sources (a tone, a moving ball): nothing is downloaded. Each clip is made into a temporary
// file and read back.
#pragma once

#include <string>

namespace qv::service {

enum class ClipKind {
  Mp3,    // an MP3 tone
  AmrNb,  // an AMR-NB tone in a 3GP file, the phones' recording format
  Mp4,    // H.264 video with an MP3 tone in an MP4 file
};

struct Clip {
  std::string bytes;  // empty when the clip could not be made
  std::string mime;
  int seconds = 0;
};

// The clip of a kind, `variant` changing its tone; an empty clip (and one console line) when
// GStreamer or one of its encoders is missing.
Clip makeClip(ClipKind kind, int variant);

// The first frame of a video as JPEG, decoded by GStreamer from the video's bytes (any container
// and codec it knows): the picture its thumbnails are made from. Empty when no frame can be had.
std::string videoFrame(const std::string& video);

}  // namespace qv::service
