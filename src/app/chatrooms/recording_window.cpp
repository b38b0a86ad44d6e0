#include "app/chatrooms/recording_window.h"

#include "app/frame/app_transition.h"
#include "app/frame/frame.h"
#include "app/frame/touch_blocker.h"
#include "platform/display/stage.h"

namespace qv::app {

namespace {
constexpr float kButtonWidth = 35, kButtonHeight = 38;
const Color kPressed = rgb(119, 197, 225);

std::shared_ptr<Rect> edge(float left, float top, float w, float h, Color c) {
  auto r = Rect::make(left, top, w, h);
  r->setFillColor(c);
  return r;
}
}  // namespace

RecordingWindow::RecordingWindow(Frame& frame, Group& parent, RecordingWindowHooks hooks,
                                 RecordingWindowOptions options)
    : frame_(frame),
      hooks_(std::move(hooks)),
      options_(options),
      recorder_(frame, [this](const std::string& t) { setText(t); }),
      group_(Group::make()) {
  // Both heights count from the screen's bottom: with a bottom of 480 the panel rests at 440
  // closed and 400 open, so opening lifts it by exactly its own height.
  const ScreenFrame& s = frame.look.screen;
  closedY_ = s.bottom - kHeight;
  openY_ = s.bottom - 2 * kHeight;
  group_->name = kRecordingWindow;
  auto panel = edge(0, 0, kWidth, kHeight, kWhite);
  panel->setTouchListener(globalPreventBleed);
  group_->insert(panel);
  group_->insert(edge(0, 0, kWidth, 1, rgb(210, 210, 210)));
  group_->insert(edge(0, 1, kWidth, 1, rgb(186, 186, 186)));
  group_->insert(edge(0, 2, 1, kHeight - 2, rgb(210, 210, 210)));
  group_->insert(edge(1, 2, 1, kHeight - 2, rgb(186, 186, 186)));
  group_->insert(button(2, kRecordingCancelButton, "assets/cancelButton.png", 32, &RecordingWindow::cancel));
  text_ = Text::make(kRecordingIdleText, 2 + kButtonWidth + 2, 12, frame.look.fontStandard, 16);
  text_->name = kRecordingText;
  text_->setReferencePoint(Anchor::TopLeft);
  text_->setPosition(2 + kButtonWidth + 2, 12);
  text_->setColor(rgb(80, 80, 80));
  group_->insert(text_);
  group_->insert(button(kWidth - kButtonWidth, kRecordingSendButton, "assets/ic_action_send_now.png", 35,
                        &RecordingWindow::sendRecording));
  group_->setPosition(s.right - kWidth, closedY_);
  parent.insert(group_);
}

RecordingWindow::~RecordingWindow() {
  // The slide and the timer run callbacks that use this object, so they are cancelled first. The
  // focus is released while the group is still in the display tree, because the stage is looked up
  // through it.
  slide_.cancel();
  settle_.cancel();
  releaseFocus();
  group_->removeSelf();
}

GroupPtr RecordingWindow::button(float left, const char* name, const char* icon, float iconSize,
                                 void (RecordingWindow::*act)()) {
  auto g = Group::make();
  g->name = name;
  auto box = edge(0, 0, kButtonWidth, kButtonHeight, kWhite);
  Rect* raw = box.get();
  // The listener holds a raw pointer: a shared one kept in the box's own listener would make the
  // box own itself.
  box->setTouchListener([this, raw, act](const TouchEvent& e) { return buttonTouch(*raw, act, e); });
  g->insert(box);
  auto img = Image::make(frame_.platform.directories, icon, BaseDir::Resources, iconSize, iconSize);
  img->setPosition(kButtonWidth / 2, kButtonHeight / 2);
  g->insert(img);
  g->setPosition(left, 2);
  return g;
}

bool RecordingWindow::buttonTouch(Rect& box, void (RecordingWindow::*act)(), const TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      box.setFillColor(kPressed);
      if (Stage* stage = box.stage(); stage && options_.buttonsTakeFocus) {
        stage->setFocus(&box, e.id);
        focusedTouch_ = e.id;
        focused_ = &box;
      }
      return true;
    case TouchPhase::Moved:
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      box.setFillColor(kWhite);
      // The focus goes back before the action runs, so the action starts with no touch held. A
      // cancelled touch gets the same reset but triggers nothing.
      releaseFocus();
      if (e.phase == TouchPhase::Ended) (this->*act)();
      return true;
  }
  return false;
}

void RecordingWindow::releaseFocus() {
  if (focusedTouch_ < 0) return;
  // The focus is cleared only while this touch still belongs to the remembered box; if another
  // object has taken it since, that one keeps it.
  if (Stage* stage = group_->stage(); stage && stage->focus(focusedTouch_) == focused_)
    stage->setFocus(nullptr, focusedTouch_);
  focusedTouch_ = -1;
  focused_ = nullptr;
}

void RecordingWindow::setText(const std::string& text) {
  text_->setText(text);
}

void RecordingWindow::toggleRecordingWindow(bool close) {
  // A waiting step of the previous toggle must not run after this one: it could stop a recording
  // that the new opening has begun.
  settle_.cancel();
  if (close || open_) {
    open_ = false;
    // The clip is dropped at once, while the recording itself ends after the slide and the wait,
    // about 150 + 100 = 250 ms later.
    recorder_.dropClip();
    slide_ = moveTo(frame_, group_,
                    {.y = closedY_,
                     .onComplete =
                         [this] {
                           releaseFocus();
                           settle_ = frame_.platform.loop.after(kSettleMs, [this] {
                             group_->setVisible(true);
                             recorder_.endAudioRecording();
                             setText(kRecordingIdleText);
                           });
                         },
                     .time = kSlideMs});
  } else {
    open_ = true;
    // A close cut short by this opening still drops the clip it was recording.
    recorder_.endAudioRecording();
    recorder_.dropClip();
    slide_ = moveTo(frame_, group_,
                    {.y = openY_,
                     .onComplete =
                         [this] {
                           // Recording begins only while this opening lasts.
                           settle_ = frame_.platform.loop.after(kSettleMs, [this] {
                             if (open_) recorder_.beginAudioRecording();
                           });
                         },
                     .time = kSlideMs});
  }
  // This runs on every call, so closing a window that is already closed reports a change too.
  if (hooks_.openChanged) hooks_.openChanged();
}

void RecordingWindow::sendRecording() {
  // The clip is taken before the close, because closing drops it. A clip of 0 seconds still counts
  // as a value and is sent.
  if (auto seconds = recorder_.takeForSending(); seconds && hooks_.send) hooks_.send(*seconds);
  toggleRecordingWindow(true);
}

void RecordingWindow::stopAudioRecorder() {
  group_->setVisible(false);
  recorder_.endAudioRecording();
  toggleRecordingWindow(true);
}

}  // namespace qv::app
