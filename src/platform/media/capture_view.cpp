#include "platform/media/capture_view.h"

#include <algorithm>

#include "platform/display/text_image.h"
#include "platform/render/text_image_qt.h"

namespace qv {

namespace {
constexpr float kBarHeight = 76;
constexpr float kShutterSize = 56;
constexpr Color kBarColor = rgb(20, 20, 20, 220);
constexpr Color kShutterColor = rgb(255, 255, 255);
constexpr Color kRecordColor = rgb(200, 30, 30);
constexpr Color kTextColor = rgb(255, 255, 255);
}  // namespace

std::string clockText(int64_t ms) {
  int64_t s = std::max<int64_t>(0, ms) / 1000;
  std::string sec = std::to_string(s % 60);
  return std::to_string(s / 60) + ":" + (sec.size() < 2 ? "0" : "") + sec;
}

CaptureView::CaptureView(Stage& stage, float statusBarHeight, Mode mode, Actions actions)
    : stage_(stage), actions_(std::move(actions)) {
  build(statusBarHeight, mode);
}

CaptureView::~CaptureView() {
  keys_.cancel();
  root_->removeSelf();
}

void CaptureView::build(float statusBarHeight, Mode mode) {
  Bounds v = stage_.visibleBounds();
  root_ = Group::make();
  root_->name = kName;
  auto back = root_->add<Rect>(v.xMin, v.yMin, v.width(), v.height());
  back->setFillColor(rgb(0, 0, 0));
  back->setTouchListener([](const TouchEvent&) { return true; });
  v.yMin += statusBarHeight;  // the band lies over the screen's top
  area_ = Bounds{v.xMin, v.yMin, v.xMax, v.yMax - kBarHeight};
  picture_ = Image::makeBlank(0, 0);
  picture_->name = "cameraPicture";
  picture_->setVisible(false);
  root_->insert(picture_);

  const float barTop = v.yMax - kBarHeight, midX = v.xMin + v.width() / 2, midY = barTop + kBarHeight / 2;
  auto bar = root_->add<Rect>(v.xMin, barTop, v.width(), kBarHeight);
  bar->setFillColor(kBarColor);
  bar->setTouchListener([](const TouchEvent&) { return true; });
  // The shutter: a white disc to take a picture; a red square on it to stop a recording.
  auto shutter = root_->add<Circle>(midX, midY, kShutterSize / 2);
  shutter->name = kShutter;
  shutter->setFillColor(kShutterColor);
  if (mode == Mode::Video) root_->add<Rect>(midX - 12, midY - 12, 24, 24)->setFillColor(kRecordColor);
  auto label = root_->add<Text>(mode == Mode::Video ? "Stop" : "Take", midX + kShutterSize / 2 + 10, midY,
                                kFontRobotoBold, 15.0f);
  label->setReferencePoint(Anchor::CenterLeft);
  label->setPosition(midX + kShutterSize / 2 + 10, midY);
  label->setColor(kTextColor);
  auto shutterArea = root_->add<Rect>(midX - kShutterSize / 2, barTop, kShutterSize + 60, kBarHeight);
  shutterArea->setFillColor(rgb(0, 0, 0, 0));
  shutterArea->setHitTestable(true);
  shutterArea->setTouchListener([this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended && actions_.shutter) actions_.shutter();  // may destroy this view
    return true;
  });
  if (mode == Mode::Video) {
    elapsed_ = root_->add<Text>("0:00", v.xMin + 40, midY, kFontRobotoBold, 17.0f);
    elapsed_->name = kElapsed;
    elapsed_->setColor(kTextColor);
  }

  auto cancelBox = root_->add<RoundedRect>(v.xMax - 78, v.yMin + 8, 70, 30, 4);
  cancelBox->setFillColor(kBarColor);
  cancelBox->name = kCancel;
  root_->add<Text>("Cancel", v.xMax - 43, v.yMin + 23, kFontRobotoBold, 15.0f)->setColor(kTextColor);
  cancelBox->setTouchListener([this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended && actions_.cancel) actions_.cancel();  // may destroy this view
    return true;
  });
  stage_.nativeLayer()->insert(root_);
  keys_ = stage_.addKeyListener([this](const KeyEvent& k) {
    if (k.keyName != "back") return false;
    if (k.phase == KeyPhase::Up && actions_.cancel) actions_.cancel();  // may destroy this view
    return true;
  });
}

void CaptureView::showFrame(QImage frame) {
  if (frame.isNull()) return;
  ++frames_;
  latest_ = frame;
  const float scale = std::min(area_.width() / static_cast<float>(frame.width()),
                               area_.height() / static_cast<float>(frame.height()));
  picture_->setPicture(imageDataFrom(std::move(frame)));
  picture_->setSize(static_cast<float>(latest_.width()) * scale,
                    static_cast<float>(latest_.height()) * scale);
  picture_->setReferencePoint(Anchor::Center);
  picture_->setPosition(area_.xMin + area_.width() / 2, area_.yMin + area_.height() / 2);
  picture_->setVisible(true);
}

void CaptureView::setElapsedMs(int64_t ms) {
  if (elapsed_) elapsed_->setText(clockText(ms));
}

}  // namespace qv
