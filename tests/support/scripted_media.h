#pragma once
// Scripted stand-ins for the media facilities, on the app's loop (the manual clock in tests):
// audio clips, the video player, the recorder, the camera and the photo library. Each records
// what the app asked for and lets the test decide what happens.
//
//   test::ScriptedAudioClips clips(loop);
//   clips.setDuration(path, 12000);      // plays 12 s on the clock, then completes
//   clips.setUnplayable(other);          // fails on the next turn
//   clips.end(0, ClipEnd::Completed);    // or ends clip 0 now
//   test::ScriptedVideoPlayer video(loop);  video.close();      // the user closes it
//   test::ScriptedRecorders recorders(loop); recorders.setAvailable(false);
//   test::ScriptedCamera camera(loop);   camera.pushPicture(jpeg); camera.pushVideo(loc, 7);
//   test::ScriptedPhotoLibrary photos(loop); photos.pushPicture(jpeg); photos.pushCancel();
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/event_loop.h"
#include "platform/media/audio_clips.h"
#include "platform/media/camera.h"
#include "platform/media/photo_library.h"
#include "platform/media/recorder.h"
#include "platform/media/scripted_queue.h"
#include "platform/media/video_player.h"

namespace qv::test {

class ScriptedAudioClips final : public AudioClips {
 public:
  struct Record {
    std::string path;
    int plays = 0, stops = 0;
    bool playing = false, dropped = false;
  };
  explicit ScriptedAudioClips(EventLoop& loop) : loop_(loop) {}
  ~ScriptedAudioClips() override;

  // A clip of `path` plays `ms` on the clock and completes (without a duration it plays until
  // ended by the test).
  void setDuration(const std::string& path, int64_t ms) { durations_[path] = ms; }
  // A clip of `path` fails on the turn after play().
  void setUnplayable(const std::string& path) { unplayable_[path] = true; }
  // Ends clip `i` (in order of opening) now, calling its callback when it plays.
  void end(size_t i, ClipEnd how);

  // Every clip opened, in order; the records outlive the clips.
  const std::deque<Record>& opened() const { return records_; }
  int playingCount() const;

  std::unique_ptr<AudioClip> open(const std::string& path) override;

 private:
  class Clip;
  friend class Clip;
  EventLoop& loop_;
  std::map<std::string, int64_t> durations_;
  std::map<std::string, bool> unplayable_;
  std::deque<Record> records_;
  std::map<size_t, Clip*> live_;
};

class ScriptedVideoPlayer final : public VideoPlayer {
 public:
  // The player needs no clock: it shows until `close`.
  explicit ScriptedVideoPlayer(EventLoop&) {}
  ~ScriptedVideoPlayer() override;
  // Every file played, in order.
  const std::vector<std::string>& played() const { return played_; }
  int closedSilently() const { return silentCloses_; }
  // The user closes the showing player (its callback runs now).
  void close();

  Handle play(const std::string& path, std::function<void()> onClosed) override;
  bool isShowing() const override { return static_cast<bool>(onClosed_); }

 private:
  std::vector<std::string> played_;
  std::function<void()> onClosed_;
  uint64_t current_ = 0;
  int silentCloses_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class ScriptedRecorders final : public AudioRecorders {
 public:
  struct Record {
    std::string path;
    int starts = 0, stops = 0;
    bool recording = false, dropped = false;
  };
  explicit ScriptedRecorders(EventLoop& loop) : loop_(loop) {}
  ~ScriptedRecorders() override;
  // Without a source, start() fails with a reason.
  void setAvailable(bool on) { available_ = on; }
  // The bytes a stopped recording leaves in its file (a short placeholder by default).
  void setRecordingBytes(std::string bytes) { bytes_ = std::move(bytes); }
  // Breaks off the running recording of recorder `i` with `reason`.
  void breakOff(size_t i, const std::string& reason);
  const std::deque<Record>& made() const { return records_; }

  std::unique_ptr<AudioRecorder> make(const std::string& path) override;

 private:
  class Recorder;
  friend class Recorder;
  EventLoop& loop_;
  bool available_ = true;
  std::string bytes_ = "#!AMR\n";
  std::deque<Record> records_;
  std::map<size_t, Recorder*> live_;
};

class ScriptedCamera final : public Camera {
 public:
  struct Request {
    bool video = false;
    std::string path;  // the picture's file
    int maxSeconds = 0;
    VideoQuality quality = VideoQuality::Low;
  };
  explicit ScriptedCamera(EventLoop& loop) : pictures_(loop), videos_(loop) {}
  void setHasCamera(bool on) { has_ = on; }
  // The next picture: a copy of `sourceFile` (a missing source fails the capture with the reason);
  // or cancelled.
  void pushPicture(const std::string& sourceFile) { pictures_.push(sourceFile); }
  void pushPictureCancel() { pictures_.push(std::nullopt); }
  // The next video: a location and its duration; or cancelled.
  void pushVideo(const std::string& location, int64_t seconds) {
    videos_.push(VideoCapture{false, location, seconds});
  }
  // The next video with its measured length (its whole seconds rounded to the nearest).
  void pushVideoMs(const std::string& location, int64_t ms) {
    videos_.push(VideoCapture{false, location, (ms + 500) / 1000, ms});
  }
  void pushVideoCancel() { videos_.push(VideoCapture{}); }
  // The next video is the camera's own file at `path`, removed once the capture is let go of.
  void pushOwnVideo(const std::string& path, int64_t seconds) {
    videos_.push(VideoCapture{false, fileLocation(path), seconds, 0, std::make_shared<CaptureFile>(path)});
  }
  // The next video fails with `reason`.
  void pushVideoFailure(const std::string& reason) {
    VideoCapture c;
    c.failure = reason;
    videos_.push(c);
  }
  const std::vector<Request>& requests() const { return requests_; }
  bool waiting() const { return pictures_.waiting() || videos_.waiting(); }

  bool hasCamera() const override { return has_; }
  Handle takePicture(const std::string& path, std::function<void(const PictureResult&)> onDone) override;
  Handle recordVideo(int maxSeconds, VideoQuality quality,
                     std::function<void(const VideoCapture&)> onDone) override;

 private:
  bool has_ = true;
  ScriptedQueue<std::optional<std::string>> pictures_;
  ScriptedQueue<VideoCapture> videos_;
  std::vector<Request> requests_;
};

class ScriptedPhotoLibrary final : public PhotoLibrary {
 public:
  explicit ScriptedPhotoLibrary(EventLoop& loop) : picks_(loop) {}
  void setHasPhotoLibrary(bool on) { has_ = on; }
  // The next pick: a copy of `sourceFile` into the named file (a missing source fails the pick),
  // or cancelled.
  void pushPicture(const std::string& sourceFile) { picks_.push(sourceFile); }
  void pushCancel() { picks_.push(std::nullopt); }
  // The named file of every pick asked for.
  const std::vector<std::string>& requests() const { return requests_; }
  bool waiting() const { return picks_.waiting(); }

  bool hasPhotoLibrary() const override { return has_; }
  Handle pickPicture(const std::string& path, std::function<void(const PictureResult&)> onDone) override;

 private:
  bool has_ = true;
  ScriptedQueue<std::optional<std::string>> picks_;
  std::vector<std::string> requests_;
};

// Every stand-in on one loop, as the app harness holds them.
struct ScriptedMedia {
  explicit ScriptedMedia(EventLoop& loop)
      : clips(loop), video(loop), recorders(loop), camera(loop), photos(loop) {}
  ScriptedAudioClips clips;
  ScriptedVideoPlayer video;
  ScriptedRecorders recorders;
  ScriptedCamera camera;
  ScriptedPhotoLibrary photos;
};

}  // namespace qv::test
