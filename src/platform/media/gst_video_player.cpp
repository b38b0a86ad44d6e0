#include "platform/media/gst_video_player.h"

#include <QImage>
#include <algorithm>

#include "platform/display/text_image.h"
#include "platform/media/capture_view.h"
#include "platform/media/gst_frame_sink.h"
#include "platform/media/gst_pipeline.h"
#include "platform/media/gst_sinks.h"
#include "platform/render/text_image_qt.h"

namespace qv {

namespace {

constexpr float kBarHeight = 56;
constexpr Color kControlsColor = rgb(20, 20, 20, 220);
constexpr Color kTrackColor = rgb(90, 90, 90);
constexpr Color kFillColor = rgb(51, 181, 229);
constexpr Color kTextColor = rgb(255, 255, 255);

}  // namespace

class GstVideoPlayer::Session {
 public:
  Session(GstVideoPlayer& owner, Stage& stage, float statusBarHeight, std::function<void()> onClosed)
      : owner_(owner),
        stage_(stage),
        statusBarHeight_(statusBarHeight),
        onClosed_(std::move(onClosed)),
        slot_(std::make_shared<FrameSlot>()) {}

  ~Session() {
    // Cleared first, since it captures this session and a queued frame may still hold the slot.
    slot_->show = nullptr;
    keyListener_.cancel();
    pipe_.reset();  // the streaming threads stop before the slot and the tree go
    root_->removeSelf();
  }

  void start(const std::string& path) {
    ensureGstreamer();
    build();
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (sink) attachFrameSlot(sink, slot_, true);
    pipe_ = makePlaybin(path, audioSink(), sink);
    if (!pipe_) return failLater();
    pipe_->setListener([this](GstPipeline::Event e, const std::string&) {
      if (e == GstPipeline::Event::Ended || e == GstPipeline::Event::Failed) {
        owner_.close(true);  // destroys this session: nothing after
        return;
      }
      updateControls();
    });
    pipe_->setState(GST_STATE_PLAYING);  // a failure comes as a message
  }

  // Moves the callback out, so it survives the session and runs once at most.
  std::function<void()> takeCallback() { return std::exchange(onClosed_, nullptr); }
  bool paused() const { return paused_; }
  int frames() const { return frames_; }
  int64_t position() const { return pipe_ ? pipe_->positionMs() : 0; }
  int64_t duration() const { return pipe_ ? pipe_->durationMs() : 0; }

 private:
  void failLater() {
    std::weak_ptr<bool> alive = owner_.alive_;
    uint64_t id = owner_.sessionId_;
    GstVideoPlayer* owner = &owner_;
    // By the time this runs the player may be gone, the session closed or another video started;
    // the three tests cover these in turn.
    runOnMainThread([alive, id, owner] {
      if (!alive.expired() && owner->sessionId_ == id && owner->session_) owner->close(true);
    });
  }

  void build() {
    Bounds v = stage_.visibleBounds();
    root_ = Group::make();
    root_->name = "videoPlayer";
    auto back = root_->add<Rect>(v.xMin, v.yMin, v.width(), v.height());
    back->setFillColor(rgb(0, 0, 0));
    // Every touch on the player stays with it.
    back->setTouchListener([](const TouchEvent&) { return true; });
    // The status bar band lies over the screen's top: the picture and the controls go below it.
    v.yMin += statusBarHeight_;
    area_ = v;
    frame_ = Image::makeBlank(0, 0);
    frame_->name = "videoFrame";
    frame_->setVisible(false);
    root_->insert(frame_);

    float barTop = v.yMax - kBarHeight;
    auto bar = root_->add<Rect>(v.xMin, barTop, v.width(), kBarHeight);
    bar->setFillColor(kControlsColor);
    bar->setTouchListener([](const TouchEvent&) { return true; });
    float trackLeft = v.xMin + 12, trackWidth = v.width() - 24, trackTop = barTop + 10;
    auto track = root_->add<Rect>(trackLeft, trackTop, trackWidth, 4);
    track->setFillColor(kTrackColor);
    track->name = "videoPositionBar";
    fill_ = root_->add<Rect>(trackLeft, trackTop, 0, 4);
    fill_->setReferencePoint(Anchor::TopLeft);
    fill_->setPosition(trackLeft, trackTop);
    fill_->setFillColor(kFillColor);
    // The bar's touch area is taller than its line; a touch seeks to where the finger is.
    auto seekArea = root_->add<Rect>(trackLeft, trackTop - 10, trackWidth, 24);
    seekArea->setFillColor(rgb(0, 0, 0, 0));
    seekArea->setHitTestable(true);
    seekArea->setTouchListener([this, trackLeft, trackWidth, obj = seekArea.get()](const TouchEvent& e) {
      if (e.phase == TouchPhase::Began) stage_.setFocus(obj, e.id);
      if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) stage_.setFocus(nullptr, e.id);
      if (e.phase != TouchPhase::Cancelled) seekTo(std::clamp((e.x - trackLeft) / trackWidth, 0.0f, 1.0f));
      return true;
    });
    float textY = barTop + 36;
    elapsed_ = root_->add<Text>("0:00", trackLeft + 18, textY, kFontRobotoRegular, 13.0f);
    elapsed_->name = "videoElapsed";
    elapsed_->setColor(kTextColor);
    total_ = root_->add<Text>("0:00", trackLeft + trackWidth - 18, textY, kFontRobotoRegular, 13.0f);
    total_->name = "videoTotal";
    total_->setColor(kTextColor);
    auto playBox = root_->add<Rect>(v.xMin + v.width() / 2 - 36, barTop + 22, 72, 30);
    playBox->setFillColor(rgb(0, 0, 0, 0));
    playBox->setHitTestable(true);
    playPause_ = root_->add<Text>("Pause", v.xMin + v.width() / 2, textY, kFontRobotoBold, 15.0f);
    playPause_->name = "videoPlayPause";
    playPause_->setColor(kTextColor);
    playBox->setTouchListener([this](const TouchEvent& e) {
      if (e.phase == TouchPhase::Ended) togglePause();
      return true;
    });

    auto closeBox = root_->add<RoundedRect>(v.xMax - 70, v.yMin + 8, 62, 30, 4);
    closeBox->setFillColor(kControlsColor);
    closeBox->name = "videoClose";
    auto closeText = root_->add<Text>("Done", v.xMax - 39, v.yMin + 23, kFontRobotoBold, 15.0f);
    closeText->setColor(kTextColor);
    closeBox->setTouchListener([this](const TouchEvent& e) {
      if (e.phase == TouchPhase::Ended) owner_.close(true);  // destroys this session
      return true;
    });
    stage_.nativeLayer()->insert(root_);
    keyListener_ = stage_.addKeyListener([this](const KeyEvent& k) {
      if (k.keyName != "back") return false;
      if (k.phase == KeyPhase::Up) owner_.close(true);  // destroys this session
      return true;
    });
    slot_->show = [this](QImage img) { showFrame(std::move(img)); };
  }

  void showFrame(QImage img) {
    ++frames_;
    float areaH = area_.height() - kBarHeight;
    // The largest size that fits above the bar with its proportions kept. In an area of 480 by 320
    // the bar leaves 264, so a 640 by 480 frame gets min(0.75, 0.55) and becomes 352 by 264. The
    // size is worked out before img is moved away below.
    float scale = std::min(area_.width() / img.width(), areaH / img.height());
    float w = img.width() * scale, h = img.height() * scale;
    frame_->setPicture(imageDataFrom(std::move(img)));
    frame_->setSize(w, h);
    frame_->setReferencePoint(Anchor::Center);
    frame_->setPosition(area_.xMin + area_.width() / 2, area_.yMin + areaH / 2);
    frame_->setVisible(true);
    updateControls();
  }

  void updateControls() {
    int64_t d = duration(), p = std::min(position(), d > 0 ? d : position());
    elapsed_->setText(clockText(p));
    total_->setText(clockText(d));
    float trackWidth = area_.width() - 24;
    fill_->setWidth(d > 0 ? trackWidth * static_cast<float>(p) / static_cast<float>(d) : 0);
    playPause_->setText(paused_ ? "Play" : "Pause");
  }

  void togglePause() {
    if (!pipe_) return;
    paused_ = !paused_;
    pipe_->setState(paused_ ? GST_STATE_PAUSED : GST_STATE_PLAYING);
    updateControls();
  }

  void seekTo(float fraction) {
    int64_t d = duration();
    // Without a known duration a fraction has no target time, so the touch is ignored.
    if (!pipe_ || d <= 0) return;
    pipe_->seekMs(static_cast<int64_t>(fraction * static_cast<float>(d)));
    updateControls();
  }

  GstVideoPlayer& owner_;
  Stage& stage_;
  float statusBarHeight_;
  std::function<void()> onClosed_;
  std::shared_ptr<FrameSlot> slot_;
  std::unique_ptr<GstPipeline> pipe_;
  GroupPtr root_;
  std::shared_ptr<Image> frame_;
  std::shared_ptr<Rect> fill_;
  std::shared_ptr<Text> elapsed_, total_, playPause_;
  Bounds area_;
  Handle keyListener_;
  bool paused_ = false;
  int frames_ = 0;
};

// GStreamer starts with the first video, not with the program.
GstVideoPlayer::GstVideoPlayer(Stage& stage, float statusBarHeight)
    : stage_(stage), statusBarHeight_(statusBarHeight) {}

GstVideoPlayer::~GstVideoPlayer() {
  *alive_ = false;
  // The session goes without its callback being run.
  session_.reset();
}

Handle GstVideoPlayer::play(const std::string& path, std::function<void()> onClosed) {
  close(true);
  uint64_t id = ++sessionId_;
  session_ = std::make_unique<Session>(*this, stage_, statusBarHeight_, std::move(onClosed));
  session_->start(path);
  std::weak_ptr<bool> alive = alive_;
  return Handle([this, alive, id] {
    if (!alive.expired() && id == sessionId_) close(false);
  });
}

void GstVideoPlayer::close(bool notify) {
  if (!session_) return;
  // The order matters: the callback is taken out, the session destroyed, and only then is the
  // callback run, so it finds the player idle and may start another video.
  auto fn = session_->takeCallback();
  session_.reset();
  if (notify && fn) fn();
}

bool GstVideoPlayer::isPaused() const {
  return session_ && session_->paused();
}
int64_t GstVideoPlayer::positionMs() const {
  return session_ ? session_->position() : 0;
}
int64_t GstVideoPlayer::durationMs() const {
  return session_ ? session_->duration() : 0;
}
int GstVideoPlayer::framesShown() const {
  return session_ ? session_->frames() : 0;
}

}  // namespace qv
