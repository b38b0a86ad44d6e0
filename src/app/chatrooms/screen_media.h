#pragma once
// What a screen posts media with, in one piece: the recording window (with the recorder record),
// the in-screen uploader with its progress bar, and the captures of the media buttons, joined up: a
// sent clip is uploaded as a voice clip, pictures and videos go with the screen's privacy, and a
// stored upload is handed to the screen's `uploaded`. The main screen takes the defaults (clips
// with the privacy 5, pictures and videos with 1, "Record New Audio" in a window open again after a
// posted clip); the conversation configures its own. The screen builds it into the group that
// holds its entry bar, before the bar, and lends the entry bar's media buttons its calls.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/chatrooms/media_uploader.h"
#include "app/chatrooms/media_capture.h"
#include "app/chatrooms/recording_window.h"

namespace qv::app {

class Frame;

// The privacy of a voice clip sent from the main screen's recording window.
inline constexpr int kVoiceClipPrivacy = 5;

// The chat message of a stored upload: a picture's id with the type 1; a clip's or a video's id,
// "|" and its duration with the media type (2, 3).
std::pair<std::string, int> chatroomMessageOf(const UploadedMedia& media);

struct ScreenMediaOptions {
  int clipPrivacy = kVoiceClipPrivacy;
  MediaCaptureOptions capture;
  MediaUploaderOptions uploader;
  RecordingWindowOptions window;
  // A posted clip shows "Record New Audio" in the window when it is open again.
  bool recordNewAudio = true;
  // The group the uploader's bar is drawn into (none: the window's).
  Group* barParent = nullptr;
};

struct ChatroomMediaHooks {
  // A stored upload, to be sent on as a message.
  std::function<void(const UploadedMedia&)> uploaded = {};
  // The recording window opened or began to close.
  std::function<void()> recordingWindowChanged = {};
  // An upload began.
  std::function<void()> uploadStarted = {};
};

// The uploader's wire: the one media upload form (UploadMediaForm) posted to the data endpoint, its
// answer read as UploadReply and a stored upload written into `userUploads`.
UploadWire mediaUploadWire(Frame& frame);

class ScreenMedia {
 public:
  // The window goes into `parent`; `options.barParent`, when given, takes the uploader's bar.
  ScreenMedia(Frame& frame, Group& parent, UploadWire wire, ChatroomMediaHooks hooks,
                ScreenMediaOptions options = {});

  // The media buttons of the entry bar.
  void recordAudio() { window_.toggleRecordingWindow(false); }
  void takePicture() { capture_.takePicture(); }
  void recordVideo() { capture_.recordVideo(); }
  // Opens the uploads library to send one of the user's uploads into the room.
  void postExistingUpload();

  bool recordingWindowOpen() const { return window_.recordingWindowOpen(); }
  void closeRecordingWindow() { window_.toggleRecordingWindow(true); }
  // `globalMainScreenStopAudioRecorder` (the conversation's `globalMessageThreadStopAudioRecorder`).
  void stopAudioRecorder() { window_.stopAudioRecorder(); }

  RecordingWindow& window() { return window_; }
  MediaUploader& uploader() { return uploader_; }

 private:
  Frame& frame_;
  RecordingWindow window_;
  MediaUploader uploader_;
  MediaCapture capture_;
};

}  // namespace qv::app
