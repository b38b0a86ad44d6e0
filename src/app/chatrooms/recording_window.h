#pragma once
// The `RecordingWindow`: the small white panel that slides up above the entry bar while a voice
// clip is recorded, with its cancel button at the left, the clock "Recording (0:03)" and the send
// button at the right. It owns the screen's recorder record (voice_recorder.h). The screen that
// uses it (the main screen, the conversation) builds it into the group that holds its entry bar,
// before the bar, so that it lies hidden behind the bar while closed, and says what a sent clip
// becomes (an upload) and what the window's opening changes (the header's buttons).
//
//   RecordingWindow window(frame, content, {.send = [](int64_t seconds) { ... }});
//   window.toggleRecordingWindow(false);   // the audio button
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/chatrooms/voice_recorder.h"
#include "platform/display/display_object.h"
#include "platform/input/touch.h"
#include "platform/loop/handle.h"

namespace qv::app {

class Frame;

inline constexpr const char* kRecordingWindow = "recordingWindow";
inline constexpr const char* kRecordingCancelButton = "recordingCancel";
inline constexpr const char* kRecordingSendButton = "recordingSend";
inline constexpr const char* kRecordingText = "recordingText";
inline constexpr const char* kRecordingIdleText = "Recording (0:00)";
inline constexpr const char* kRecordNewAudioText = "Record New Audio";

struct RecordingWindowHooks {
  // A clip of this many whole seconds was sent: it is in the recorder's file.
  std::function<void(int64_t seconds)> send;
  // The window opened or began to close (the header shows its back button while it is open).
  std::function<void()> openChanged;
};

struct RecordingWindowOptions {
  // The buttons hold the touch focus from the press to the release (otherwise a release on them
  // acts without their having taken it).
  bool buttonsTakeFocus = true;
};

class RecordingWindow {
 public:
  static constexpr float kWidth = 200, kHeight = 40;
  static constexpr int64_t kSlideMs = 150, kSettleMs = 100;

  RecordingWindow(Frame& frame, Group& parent, RecordingWindowHooks hooks,
                  RecordingWindowOptions options = {});
  ~RecordingWindow();
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  // Opens the window when it is closed and `close` is false; otherwise closes it. Opening slides
  // it up and records 100 ms after it is up (while it is still open); closing slides it down,
  // and 100 ms after it is down the recording stops (its clip dropped) and the text is reset.
  void toggleRecordingWindow(bool close);
  // The send button: the clip of this opening goes once, then the window closes.
  void sendRecording();
  // `globalMainScreenStopAudioRecorder`: hides the window at once, stops the recording (the clip
  // is dropped) and closes the window.
  void stopAudioRecorder();
  // Shows `text` in the window (the uploader's "Record New Audio" after a sent clip).
  void setText(const std::string& text);

  bool recordingWindowOpen() const { return open_; }
  VoiceRecorder& recorder() { return recorder_; }
  Group& view() const { return *group_; }
  Text& text() const { return *text_; }

 private:
  GroupPtr button(float left, const char* name, const char* icon, float iconSize,
                  void (RecordingWindow::*act)());
  bool buttonTouch(Rect& box, void (RecordingWindow::*act)(), const TouchEvent& e);
  void cancel() { toggleRecordingWindow(true); }
  void releaseFocus();

  Frame& frame_;
  RecordingWindowHooks hooks_;
  RecordingWindowOptions options_;
  VoiceRecorder recorder_;
  GroupPtr group_;
  std::shared_ptr<Text> text_;
  float closedY_ = 0, openY_ = 0;
  bool open_ = false;
  Handle slide_, settle_;
  int focusedTouch_ = -1;
  DisplayObject* focused_ = nullptr;
};

}  // namespace qv::app
