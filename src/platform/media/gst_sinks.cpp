/*
 * Makes the audio sink and the playbin that the clips and the video player run on. makePlaybin
 * takes over the sinks it is given, also when it fails, so the caller has nothing to release.
 */
#include "platform/media/gst_sinks.h"

namespace qv {

GstElement* audioSink() {
  ensureGstreamer();
  if (hasAudioOutput()) {
    if (GstElement* s = gst_element_factory_make("autoaudiosink", nullptr)) return s;
  }
  GstElement* s = gst_element_factory_make("fakesink", nullptr);
  // Without sync a fakesink swallows data as fast as it is decoded, and a clip would end almost at
  // once.
  g_object_set(s, "sync", TRUE, nullptr);
  return s;
}

std::unique_ptr<GstPipeline> makePlaybin(const std::string& path, GstElement* audio, GstElement* video) {
  ensureGstreamer();
  GstElement* bin = gst_element_factory_make("playbin", nullptr);
  if (!bin) {
    if (audio) gst_object_unref(audio);
    if (video) gst_object_unref(video);
    return nullptr;
  }
  auto pipe = std::make_unique<GstPipeline>(bin);
  GError* err = nullptr;
  gchar* uri = gst_filename_to_uri(path.c_str(), &err);
  if (err) g_error_free(err);
  // A path that yields no URI still returns a pipeline; the failure shows only when it is started.
  if (uri) {
    g_object_set(bin, "uri", uri, nullptr);
    g_free(uri);
  }
  // Flags of playbin: video 0x1, audio 0x2, text 0x4, soft volume 0x10.
  guint flags = 0x2 | 0x10 | (video ? 0x1 : 0);
  g_object_set(bin, "flags", flags, nullptr);
  if (audio) g_object_set(bin, "audio-sink", audio, nullptr);
  if (video) g_object_set(bin, "video-sink", video, nullptr);
  return pipe;
}

}  // namespace qv
