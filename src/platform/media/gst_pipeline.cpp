#include "platform/media/gst_pipeline.h"

#include <QCoreApplication>
#include <QObject>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace qv {

void ensureGstreamer() {
  // The initialiser of a function's static runs once, even when several threads arrive together.
  static bool done = [] {
    gst_init(nullptr, nullptr);
    return true;
  }();
  (void)done;
}

namespace {
// Whether GStreamer's device providers (PulseAudio, ALSA, ...) know a device of `deviceClass`. One
// monitor per class follows the devices from the first question until the Qt application goes (a
// probe of its own at every question would cost a connection to the sound server each time). Where
// no provider can follow the devices, the first probe's answer stands for the run.
struct AudioDevices {
  GstDeviceMonitor* monitor = nullptr;
  bool following = false;
  std::optional<bool> probed;
};

AudioDevices gSinks, gSources;

// The monitors' provider threads are stopped with the Qt application, before the exit runs.
void stopAudioDevices() {
  for (AudioDevices* d : {&gSinks, &gSources}) {
    if (!d->monitor) continue;
    if (d->following) gst_device_monitor_stop(d->monitor);
    gst_object_unref(d->monitor);
    *d = {};
  }
}

bool hasAudioDevice(AudioDevices& d, const char* deviceClass) {
  if (!QCoreApplication::instance()) return false;
  if (!d.monitor) {
    ensureGstreamer();
    if (!gSinks.monitor && !gSources.monitor) qAddPostRoutine(stopAudioDevices);
    d.monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(d.monitor, deviceClass, nullptr);
    d.following = gst_device_monitor_start(d.monitor);
  }
  if (!d.following && d.probed) return *d.probed;
  GList* devices = gst_device_monitor_get_devices(d.monitor);
  const bool any = devices != nullptr;
  g_list_free_full(devices, gst_object_unref);
  if (!d.following) d.probed = any;
  return any;
}
}  // namespace

bool hasAudioOutput() {
  return hasAudioDevice(gSinks, "Audio/Sink");
}

bool hasAudioInput() {
  return hasAudioDevice(gSources, "Audio/Source");
}

// The end-of-stream / error flag a finishing owner waits on (set on a streaming thread).
// The owner pointer is read and cleared on the main thread only.
struct GstPipeline::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  bool ended = false;
  GstPipeline* owner = nullptr;
};

namespace {
struct MessageRef {
  GstMessage* msg;
  explicit MessageRef(GstMessage* m) : msg(gst_message_ref(m)) {}
  ~MessageRef() { gst_message_unref(msg); }
};
// The object whose event queue carries bus messages to the main thread. It lives as long as the
// application, so a pipeline may be destroyed from inside its own listener.
QObject* dispatcher() {
  static QObject* d = nullptr;
  if (!d) {
    d = new QObject;
    // Runs when the application object is destroyed; clearing d keeps a later call from using the
    // deleted object.
    qAddPostRoutine([] {
      delete d;
      d = nullptr;
    });
  }
  return d;
}
}  // namespace

// A QObject belongs to the thread that creates it, so a call from another thread counts on the
// dispatcher existing already; the GstPipeline constructor sees to that.
void runOnMainThread(std::function<void()> fn) {
  QMetaObject::invokeMethod(dispatcher(), std::move(fn), Qt::QueuedConnection);
}

GstPipeline::GstPipeline(GstElement* pipeline)
    : pipeline_(GST_ELEMENT(gst_object_ref_sink(pipeline))), shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
  // Made here, on the constructing thread, so that a streaming thread's first message does not
  // create it there.
  dispatcher();
  GstBus* bus = gst_element_get_bus(pipeline_);
  gst_bus_set_sync_handler(bus, &GstPipeline::onSync, this, nullptr);
  gst_object_unref(bus);
}

GstPipeline::~GstPipeline() {
  // Stopping joins the streaming threads; then no message can come, and the queued ones find no
  // owner.
  shared_->owner = nullptr;
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  GstBus* bus = gst_element_get_bus(pipeline_);
  gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
  gst_object_unref(bus);
  gst_object_unref(pipeline_);
}

Result<std::unique_ptr<GstPipeline>> GstPipeline::parse(const std::string& description) {
  ensureGstreamer();
  GError* err = nullptr;
  GstElement* p = gst_parse_launch(description.c_str(), &err);
  // The parser can return an element together with an error; that partial pipeline is released and
  // counts as a failure.
  if (err) {
    std::string why = err->message;
    g_error_free(err);
    if (p) gst_object_unref(p);
    return Error{-1, "media pipeline: " + why};
  }
  if (!p) return Error{-1, "media pipeline could not be made"};
  return std::make_unique<GstPipeline>(p);
}

GstElement* GstPipeline::byName(const char* name) const {
  return GST_IS_BIN(pipeline_) ? gst_bin_get_by_name(GST_BIN(pipeline_), name) : nullptr;
}

GstBusSyncReply GstPipeline::onSync(GstBus*, GstMessage* msg, gpointer self) {
  auto* p = static_cast<GstPipeline*>(self);
  switch (GST_MESSAGE_TYPE(msg)) {
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR: {
      // Set at once on the posting thread, because finish() may be blocking the very thread that
      // would run the queued call. An error counts as an end too, which spares finish() the full
      // timeout.
      std::lock_guard lock(p->shared_->mutex);
      p->shared_->ended = true;
      p->shared_->changed.notify_all();
      break;
    }
    case GST_MESSAGE_STATE_CHANGED:
      // Elements inside the pipeline report their own state changes; only those of the pipeline
      // itself go on to the listener.
      if (GST_MESSAGE_SRC(msg) != GST_OBJECT(p->pipeline_)) return GST_BUS_DROP;
      break;
    case GST_MESSAGE_DURATION_CHANGED:
    case GST_MESSAGE_ASYNC_DONE:
      break;
    default:
      return GST_BUS_DROP;
  }
  auto ref = std::make_shared<MessageRef>(msg);
  std::weak_ptr<Shared> weak = p->shared_;
  QMetaObject::invokeMethod(
      dispatcher(),
      [weak, ref] {
        if (auto s = weak.lock(); s && s->owner) s->owner->deliver(ref->msg);
      },
      Qt::QueuedConnection);
  return GST_BUS_DROP;
}

void GstPipeline::deliver(GstMessage* msg) {
  if (!listener_) return;
  // The listener may destroy this pipeline: it runs from a copy, and nothing of the pipeline is
  // touched after the call.
  Listener listener = listener_;
  switch (GST_MESSAGE_TYPE(msg)) {
    case GST_MESSAGE_EOS:
      listener(Event::Ended, {});
      break;
    case GST_MESSAGE_ERROR: {
      GError* err = nullptr;
      gst_message_parse_error(msg, &err, nullptr);
      std::string why = err ? err->message : "media error";
      if (err) g_error_free(err);
      listener(Event::Failed, why);
      break;
    }
    case GST_MESSAGE_STATE_CHANGED:
      listener(Event::StateChanged, {});
      break;
    // What is left of the types onSync lets through: a changed duration, and a finished state
    // change or seek, after which the duration can be asked for again.
    default:
      listener(Event::DurationKnown, {});
      break;
  }
}

bool GstPipeline::setState(GstState state) {
  if (state == GST_STATE_PLAYING) {
    // Forgets the end of an earlier run, which would otherwise satisfy a later finish() at once.
    std::lock_guard lock(shared_->mutex);
    shared_->ended = false;
  }
  return gst_element_set_state(pipeline_, state) != GST_STATE_CHANGE_FAILURE;
}

// Running out of time is not a failure here, so true can also mean that the change is still
// pending.
bool GstPipeline::waitState(int64_t timeoutMs) {
  return gst_element_get_state(pipeline_, nullptr, nullptr, timeoutMs * GST_MSECOND) !=
         GST_STATE_CHANGE_FAILURE;
}

// Nanoseconds become whole milliseconds: 1500000000 gives 1500. An unknown position reads as 0, as
// an unknown duration does below.
int64_t GstPipeline::positionMs() const {
  gint64 pos = 0;
  if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &pos) || pos < 0) return 0;
  return pos / GST_MSECOND;
}

int64_t GstPipeline::durationMs() const {
  gint64 d = 0;
  if (!gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &d) || d < 0) return 0;
  return d / GST_MSECOND;
}

bool GstPipeline::seekMs(int64_t ms) {
  // Flushing drops data already queued, so the jump takes effect at once; the key-unit flag lands
  // on a key frame, so the new position may differ from ms.
  return gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                 GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                                 ms * GST_MSECOND);
}

void GstPipeline::endStream() {
  gst_element_send_event(pipeline_, gst_event_new_eos());
}

bool GstPipeline::finish(int64_t timeoutMs) {
  gst_element_send_event(pipeline_, gst_event_new_eos());
  bool ended;
  {
    std::unique_lock lock(shared_->mutex);
    // The flag is tested before waiting, so an end that has already come returns immediately.
    ended = shared_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [this] { return shared_->ended; });
  }
  // The lock is released by now: stopping joins the streaming threads, and one of them may be in
  // onSync waiting for the mutex.
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  return ended;
}

}  // namespace qv
