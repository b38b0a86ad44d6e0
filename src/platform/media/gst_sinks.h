#pragma once
// The pieces the players share: the audio sink (the device, or a silent one on the clock) and a
// playbin for a local file, decoded by content.
#include <gst/gst.h>

#include <memory>
#include <string>

#include "platform/media/gst_pipeline.h"

namespace qv {

// A new audio sink: the machine's default output, or, without one, a sink that keeps the clock's
// pace and plays nothing.
GstElement* audioSink();
// A playbin of `path` (a local file) playing into the sinks given (a video sink of null: audio
// only). Null when GStreamer has no playbin.
std::unique_ptr<GstPipeline> makePlaybin(const std::string& path, GstElement* audio, GstElement* video);

}  // namespace qv
