#pragma once
// The row media player: audio and video messages played from the rows of a list. A tap on an
// audio row plays its clip inside the list with a running time; a tap on a video row plays the
// video in the full-screen player. A clip or video is fetched once from the service's media
// endpoint into the caches directory, as the message's upload id followed by the list's file
// ending, and played from there afterwards.
//
// The player knows nothing of the screen it serves. A list configures it with RowMediaList:
// where its rows' records are (the play state, and the media id and duration the row's renderer
// wrote into them), how a row is redrawn for what happens to its media, its file endings, whether
// videos play one at a time, and whether leaving the screen stops everything. Rows are counted by
// index; the list tells the player when it was emptied (listEmptied), after which the rows of
// clips started before no longer count as "in the list".
//
//   RowMediaPlayer player(frame, chatroomRowMedia(frame, table));
//   player.playAudioRow(3);   // the row tap, by the row's play state
//   player.stopAllAudio();    // a join
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/loop/handle.h"
#include "platform/media/audio_clips.h"

namespace qv {
struct HttpResponse;
}

namespace qv::app {

class Frame;

// The record keys the row's renderer writes and the player reads.
inline constexpr const char* kRowAudioIdKey = "audioid";
inline constexpr const char* kRowVideoIdKey = "videoid";
inline constexpr const char* kRowDurationKey = "recordingDuration";

// What happened to a row's media, for its redraw.
enum class RowMediaEvent {
  AudioStarting,     // a tap started the row: highlight fades in, the stop icon replaces play
  AudioDownloading,  // its clip is being fetched
  AudioProgress,     // it plays: `elapsedSeconds` of `duration`
  AudioStopped,      // it stopped or ended: the idle look (highlight fades out, play icon)
  AudioMissing,      // the service does not have it: the idle look with the "deleted" text
  VideoPlaying,      // a cached video plays at once: highlight shown at once
  VideoDownloading,  // its video is being fetched: highlight fades in
  VideoDownloaded,   // its fetched video plays now (the chat room keeps its downloading look)
  VideoStopped,      // the player closed, or the row was reset: the idle look
  VideoMissing,      // the service does not have it
};

struct RowMediaUpdate {
  RowMediaEvent event;
  // The row's duration in whole seconds, as the row's record holds it (a text or a number).
  nlohmann::json duration;
  int64_t elapsedSeconds = 0;
};

struct RowMediaList {
  // The record of a row the list holds (play state, media id, duration), or null.
  std::function<nlohmann::json*(int row)> record;
  // Redraws a drawn row for `update` (a row that is not drawn is left alone). Returns the
  // transition it started, if any; the player keeps it until the row's next one.
  std::function<Handle(int row, const RowMediaUpdate& update)> redraw;
  std::string audioFileEnding = ".mp3";
  std::string videoFileEnding = ".mp4";
  // At most one video row is active: starting one first resets the active one.
  bool oneVideoAtATime = false;
  // Leaving the list's screen (leave()) stops every clip and closes the video.
  bool stopOnLeave = false;
};

class RowMediaPlayer {
 public:
  // The interval of the one progress timer.
  static constexpr int64_t kProgressTickMs = 1000;

  RowMediaPlayer(Frame& frame, RowMediaList list);
  // Stops every clip and closes the video silently; downloads are cancelled.
  ~RowMediaPlayer();
  RowMediaPlayer(const RowMediaPlayer&) = delete;
  RowMediaPlayer& operator=(const RowMediaPlayer&) = delete;

  void playAudioRow(int row);
  void stopAudioRow(int row);
  void playVideoRow(int row);
  void resetVideoRow(int row);
  // One tick of the progress timer.
  void updateAudioProgress();
  // Stops every clip and empties the playing list; the rows' looks are left as they are.
  void stopAllAudio();
  // The list deleted all its rows.
  void listEmptied();
  // The list's screen is left: with `stopOnLeave`, every clip stops with its row reset and the
  // video player closes.
  void leave();

  // One entry per clip started since the list was last emptied.
  struct PlayingEntry {
    int rowID = 0;
    bool active = false;
    // The opened clip; it is also its playback (it plays and stops itself).
    std::unique_ptr<AudioClip> audioObject;
    int64_t startTime = 0;
    int64_t generation = 0;  // the list's emptyings when it started
  };
  const std::vector<PlayingEntry>& playing() const { return playing_; }
  bool progressTimerRunning() const { return static_cast<bool>(progressTimer_); }

 private:
  enum class Kind { Audio, Video };
  struct Waiter {
    int row;
    int64_t generation;
    bool operator<(const Waiter& o) const { return row != o.row ? row < o.row : generation < o.generation; }
  };
  struct Download {
    Kind kind;
    Handle request;
    std::set<Waiter> waiters;
  };

  // The row's record while it is still the row of `generation`, else null.
  nlohmann::json* recordOf(int row, int64_t generation) const;
  void setActive(int row, bool active, int64_t startTime = -1);
  void redraw(int row, RowMediaEvent event, int64_t elapsed = 0);
  std::string fileFor(Kind kind, int row) const;
  std::string pathFor(const std::string& file) const;
  bool cached(const std::string& file) const;

  void startPlayback(int row, const std::string& file);
  void stopRow(int row, int64_t generation);
  void showVideo(int row, const std::string& file);
  void resetVideo(int row, int64_t generation);
  void download(Kind kind, int row, const std::string& file);
  void downloadEnded(const std::string& file, const HttpResponse& response);

  Frame& frame_;
  RowMediaList list_;
  int64_t generation_ = 0;
  std::vector<PlayingEntry> playing_;
  Handle progressTimer_;
  std::map<std::string, Download> downloads_;
  // The row whose video the player shows (or -1), with its generation.
  Waiter videoRow_{-1, 0};
  Handle video_;
  // The active video row when videos play one at a time.
  Waiter activeVideo_{-1, 0};
  std::map<int, Handle> fades_;
};

}  // namespace qv::app
