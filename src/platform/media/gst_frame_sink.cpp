#include "platform/media/gst_frame_sink.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include "platform/media/gst_pipeline.h"

namespace qv {

namespace {

GstFlowReturn onSample(GstAppSink* sink, gpointer data) {
  auto slot = *static_cast<std::shared_ptr<FrameSlot>*>(data);
  GstSample* sample = gst_app_sink_pull_sample(sink);
  if (!sample) return GST_FLOW_OK;
  GstVideoInfo info;
  GstBuffer* buf = gst_sample_get_buffer(sample);
  GstMapInfo map;
  if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) && buf &&
      gst_buffer_map(buf, &map, GST_MAP_READ)) {
    QImage img(map.data, GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
               GST_VIDEO_INFO_PLANE_STRIDE(&info, 0), QImage::Format_RGB32);
    {
      std::lock_guard lock(slot->mutex);
      slot->frame = img.copy();
    }
    gst_buffer_unmap(buf, &map);
    if (!slot->posted.exchange(true)) {
      std::weak_ptr<FrameSlot> weak = slot;
      runOnMainThread([weak] {
        auto s = weak.lock();
        if (!s) return;
        QImage frame;
        {
          std::lock_guard lock(s->mutex);
          frame = std::exchange(s->frame, QImage());
          s->posted = false;
        }
        if (s->show && !frame.isNull()) s->show(std::move(frame));
      });
    }
  }
  gst_sample_unref(sample);
  return GST_FLOW_OK;
}

}  // namespace

void attachFrameSlot(GstElement* appsink, const std::shared_ptr<FrameSlot>& slot, bool sync) {
  GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
  g_object_set(appsink, "caps", caps, "sync", sync ? TRUE : FALSE, "max-buffers", 2, "drop", TRUE, nullptr);
  gst_caps_unref(caps);
  GstAppSinkCallbacks cb{};
  cb.new_sample = &onSample;
  // The slot is shared with the streaming thread, which the owner joins before the slot goes.
  gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &cb, new std::shared_ptr<FrameSlot>(slot),
                             [](gpointer p) { delete static_cast<std::shared_ptr<FrameSlot>*>(p); });
}

}  // namespace qv
