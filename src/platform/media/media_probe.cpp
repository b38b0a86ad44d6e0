/*
 * Runs a synchronous GStreamer discovery on one path and copies what it finds into a plain
 * MediaInfo, so no GStreamer object outlives the call. Failure has no error channel: the result
 * keeps ok false, zero length and empty lists.
 */
#include "platform/media/media_probe.h"

#include <gst/pbutils/pbutils.h>

#include "platform/media/gst_pipeline.h"

namespace qv {

namespace {
std::string capsName(GstDiscovererStreamInfo* info) {
  std::string name;
  if (GstCaps* caps = gst_discoverer_stream_info_get_caps(info)) {
    // Only the first structure of the caps is named; missing or empty caps give an empty string,
    // which still takes its place in the list.
    if (gst_caps_get_size(caps) > 0) name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    gst_caps_unref(caps);
  }
  return name;
}

void collect(GList* list, std::vector<std::string>& into) {
  for (GList* l = list; l; l = l->next) into.push_back(capsName(GST_DISCOVERER_STREAM_INFO(l->data)));
  // Frees the list and drops the reference it holds on each stream, so the caller must not use it
  // afterwards.
  gst_discoverer_stream_info_list_free(list);
}
}  // namespace

MediaInfo probeMedia(const std::string& path, int64_t timeoutMs) {
  ensureGstreamer();
  MediaInfo out;
  GError* err = nullptr;
  GstDiscoverer* d = gst_discoverer_new(timeoutMs * GST_MSECOND, &err);
  if (!d) {
    if (err) g_error_free(err);
    return out;
  }
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  GstDiscovererInfo* info = uri ? gst_discoverer_discover_uri(d, uri, &err) : nullptr;
  g_free(uri);
  // An error can come together with an info, so each is released on its own and the result code
  // alone decides success.
  if (err) g_error_free(err);
  if (info && gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK) {
    out.ok = true;
    out.durationMs = static_cast<int64_t>(gst_discoverer_info_get_duration(info) / GST_MSECOND);
    if (GstDiscovererStreamInfo* top = gst_discoverer_info_get_stream_info(info)) {
      out.container = capsName(top);
      gst_discoverer_stream_info_unref(top);
    }
    collect(gst_discoverer_info_get_audio_streams(info), out.audio);
    collect(gst_discoverer_info_get_video_streams(info), out.video);
  }
  if (info) gst_discoverer_info_unref(info);
  g_object_unref(d);
  return out;
}

}  // namespace qv
