#pragma once
// What the main screen posts media with, in one piece: the recording window (with the recorder
// record), the in-screen uploader with its progress bar, and the captures of the media buttons,
// joined up: a sent clip is uploaded as a voice clip (privacy 5), pictures and videos go with the
// privacy 1, a successful upload is posted by the screen's `post`, and a posted clip sets the
// window's "Record New Audio" when the window is open again. The screen builds it into the group
// that holds its entry bar, before the bar, and lends the entry bar's media buttons its calls.
#include <functional>
#include <memory>
#include <string>

#include "app/chatrooms/chatroom_uploader.h"
#include "app/chatrooms/media_capture.h"
#include "app/chatrooms/recording_window.h"

namespace qv::app {

class Frame;

// The privacy of a voice clip sent from a screen's recording window.
inline constexpr int kVoiceClipPrivacy = 5;

struct ChatroomMediaHooks {
  // Posts a chat message of the type (the uploader's post).
  std::function<void(const std::string& message, int messageType)> post;
  // The recording window opened or began to close.
  std::function<void()> recordingWindowChanged;
};

// The uploader's wire: the one media upload form (UploadMediaForm) posted to the data endpoint, its
// answer read as UploadReply and a stored upload written into `userUploads`.
UploadWire mediaUploadWire(Frame& frame);

class ChatroomMedia {
 public:
  ChatroomMedia(Frame& frame, Group& parent, UploadWire wire, ChatroomMediaHooks hooks);

  // The media buttons of the entry bar.
  void recordAudio() { window_.toggleRecordingWindow(false); }
  void takePicture() { capture_.takePicture(); }
  void recordVideo() { capture_.recordVideo(); }
  // Opens the uploads library to send one of the user's uploads into the room.
  void postExistingUpload();

  bool recordingWindowOpen() const { return window_.recordingWindowOpen(); }
  void closeRecordingWindow() { window_.toggleRecordingWindow(true); }
  // `globalMainScreenStopAudioRecorder`.
  void stopAudioRecorder() { window_.stopAudioRecorder(); }

  RecordingWindow& window() { return window_; }
  ChatroomUploader& uploader() { return uploader_; }

 private:
  Frame& frame_;
  RecordingWindow window_;
  ChatroomUploader uploader_;
  MediaCapture capture_;
};

}  // namespace qv::app
