#include "app/chatrooms/row_media_player.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/chatrooms/row_play_state.h"
#include "app/frame/frame.h"
#include "app/frame/image_cache.h"
#include "app/frame/image_queue.h"
#include "platform/net/http_client.h"

namespace qv::app {

using nlohmann::json;

namespace {

// A missing key and a value that is not a string both give an empty id, which fileFor() is left to
// judge.
std::string idIn(const json& record, const char* key) {
  auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

RowMediaPlayer::RowMediaPlayer(Frame& frame, RowMediaList list) : frame_(frame), list_(std::move(list)) {}

RowMediaPlayer::~RowMediaPlayer() {
  progressTimer_.cancel();
  // Entries stopped earlier have handed their clip away and hold null, hence the test.
  for (PlayingEntry& e : playing_)
    if (e.audioObject) e.audioObject->stop();
  playing_.clear();
  video_.cancel();
  downloads_.clear();
  fades_.clear();
}

// --- rows

json* RowMediaPlayer::recordOf(int row, int64_t generation) const {
  // The gate for work that finishes late. A clip started on row 3 in generation 0 gets null here
  // once the list was emptied, even if a new row 3 exists in generation 1.
  if (generation != generation_ || !list_.record) return nullptr;
  return list_.record(row);
}

void RowMediaPlayer::setActive(int row, bool active, int64_t startTime) {
  json* rec = recordOf(row, generation_);
  if (!rec) return;
  RowPlayState s = rowPlayState(*rec);
  s.active = active;
  // The default of -1 keeps the stored start time, so switching the flag alone does not lose it.
  if (startTime >= 0) s.startTime = startTime;
  setRowPlayState(*rec, s);
}

void RowMediaPlayer::redraw(int row, RowMediaEvent event, int64_t elapsed) {
  json* rec = recordOf(row, generation_);
  if (!rec || !list_.redraw) return;
  RowMediaUpdate u{event, rec->value(kRowDurationKey, json()), elapsed};
  // An empty handle leaves the row's earlier transition in place; a real one replaces it.
  if (Handle h = list_.redraw(row, u)) fades_[row] = std::move(h);
}

std::string RowMediaPlayer::fileFor(Kind kind, int row) const {
  json* rec = recordOf(row, generation_);
  if (!rec) return {};
  std::string id = idIn(*rec, kind == Kind::Audio ? kRowAudioIdKey : kRowVideoIdKey);
  // Ids come from other users: only one that is a plain media id may name a file.
  if (!isValidMediaId(id)) return {};
  // With the default ending an accepted id `abc123` becomes `abc123.mp3`. An empty result is how
  // callers learn that the row has no usable media.
  return id + (kind == Kind::Audio ? list_.audioFileEnding : list_.videoFileEnding);
}

std::string RowMediaPlayer::pathFor(const std::string& file) const {
  return frame_.platform.directories.pathFor(file, BaseDir::Caches);
}

bool RowMediaPlayer::cached(const std::string& file) const {
  return isCached(frame_.platform.directories, file);
}

// Running clips and downloads are not stopped here. Raising the generation merely detaches them
// from the rows, so they can end without redrawing anything.
void RowMediaPlayer::listEmptied() {
  ++generation_;
  fades_.clear();
  activeVideo_ = {-1, 0};
}

// --- audio

void RowMediaPlayer::playAudioRow(int row) {
  if (!recordOf(row, generation_)) return;
  const std::string file = fileFor(Kind::Audio, row);
  // No usable id is shown the same way as a file the service does not have.
  if (file.empty()) {
    setActive(row, false);
    redraw(row, RowMediaEvent::AudioMissing);
    return;
  }
  // Set before any download starts, because downloadEnded() plays the clip only if the row is
  // still active.
  setActive(row, true);
  redraw(row, RowMediaEvent::AudioStarting);
  if (cached(file)) {
    startPlayback(row, file);
    return;
  }
  redraw(row, RowMediaEvent::AudioDownloading);
  download(Kind::Audio, row, file);
}

void RowMediaPlayer::startPlayback(int row, const std::string& file) {
  const int64_t generation = generation_;
  const int64_t now = frame_.platform.loop.nowMs();
  std::unique_ptr<AudioClip> clip = frame_.platform.clips.open(pathFor(file));
  // Taken before the move below empties `clip`. The clip itself stays at the same address when the
  // vector grows, so the reference remains valid.
  AudioClip& playback = *clip;
  playing_.push_back(PlayingEntry{row, true, std::move(clip), now, generation});
  // A stopped clip is dropped, so its end never comes after a stop.
  playback.play([this, row, generation](ClipEnd) { stopRow(row, generation); });
  // The record gets the same start time as the entry, so a row drawn again can work out the same
  // running time.
  setActive(row, true, now);
  updateAudioProgress();
  // One timer serves all clips; starting another clip replaces it and begins a new interval.
  progressTimer_ = frame_.platform.loop.every(kProgressTickMs, [this](int) { updateAudioProgress(); });
}

void RowMediaPlayer::stopAudioRow(int row) {
  stopRow(row, generation_);
}

void RowMediaPlayer::stopRow(int row, int64_t generation) {
  for (PlayingEntry& e : playing_) {
    if (!e.active || e.rowID != row || e.generation != generation) continue;
    // Moved out first: the clip may be the one whose end is running now.
    std::unique_ptr<AudioClip> clip = std::move(e.audioObject);
    // The entry stays in `playing_` as inactive; the list is emptied by stopAllAudio(), which the
    // progress tick calls once nothing is active.
    e.active = false;
    if (clip) clip->stop();
  }
  // A clip from an emptied list is stopped above but redraws nothing. For a current row the redraw
  // happens even without a matching clip, which leave() uses for rows still waiting on a download.
  if (!recordOf(row, generation)) return;
  redraw(row, RowMediaEvent::AudioStopped);
  setActive(row, false);
}

void RowMediaPlayer::updateAudioProgress() {
  const int64_t now = frame_.platform.loop.nowMs();
  bool anyActive = false;
  for (const PlayingEntry& e : playing_) {
    if (!e.active) continue;
    anyActive = true;
    if (!recordOf(e.rowID, e.generation)) continue;
    redraw(e.rowID, RowMediaEvent::AudioProgress, playedSeconds(e.startTime, now));
  }
  if (!anyActive) stopAllAudio();
}

void RowMediaPlayer::stopAllAudio() {
  progressTimer_.cancel();
  // The list is taken out first, so anything that reaches back into the player during a stop finds
  // it empty. The records keep their active flag as well as their look.
  std::vector<PlayingEntry> entries = std::exchange(playing_, {});
  for (PlayingEntry& e : entries)
    if (e.audioObject) e.audioObject->stop();
}

// --- video

void RowMediaPlayer::playVideoRow(int row) {
  json* rec = recordOf(row, generation_);
  if (!rec) return;
  // A second tap undoes the first, also during a download: the row goes inactive and the file is
  // not played when it arrives.
  if (rowPlayState(*rec).active) {
    resetVideoRow(row);
    return;
  }
  const std::string file = fileFor(Kind::Video, row);
  if (file.empty()) {
    setActive(row, false);
    redraw(row, RowMediaEvent::VideoMissing);
    return;
  }
  // Must come before `activeVideo_` is set for the new row, since it is the old value that names
  // the row to reset.
  if (list_.oneVideoAtATime && activeVideo_.row >= 0) resetVideo(activeVideo_.row, activeVideo_.generation);
  setActive(row, true);
  activeVideo_ = {row, generation_};
  if (cached(file)) {
    redraw(row, RowMediaEvent::VideoPlaying);
    showVideo(row, file);
    return;
  }
  redraw(row, RowMediaEvent::VideoDownloading);
  download(Kind::Video, row, file);
}

void RowMediaPlayer::showVideo(int row, const std::string& file) {
  const int64_t generation = generation_;
  // A player already showing closes now and resets its own row.
  Handle h = frame_.platform.video.play(pathFor(file), [this, row, generation] {
    if (videoRow_.row == row && videoRow_.generation == generation) videoRow_ = {-1, 0};
    resetVideo(row, generation);
  });
  video_ = std::move(h);
  // Set only after play() has returned, because a player replaced inside that call runs its close
  // callback and may clear `videoRow_`.
  videoRow_ = {row, generation};
}

void RowMediaPlayer::resetVideoRow(int row) {
  resetVideo(row, generation_);
}

void RowMediaPlayer::resetVideo(int row, int64_t generation) {
  // Done before the record check, so a row of an emptied list does not linger as the active one.
  // This resets the row only; it does not close the player.
  if (activeVideo_.row == row && activeVideo_.generation == generation) activeVideo_ = {-1, 0};
  if (!recordOf(row, generation)) return;
  setActive(row, false);
  redraw(row, RowMediaEvent::VideoStopped);
}

// --- downloads

void RowMediaPlayer::download(Kind kind, int row, const std::string& file) {
  // One download per file: a row asking while it runs waits for the same one.
  if (auto it = downloads_.find(file); it != downloads_.end()) {
    // The waiters are a set, so the same row asking twice is served once.
    it->second.waiters.insert({row, generation_});
    return;
  }
  // Recovers the id by cutting the ending off again: `abc123.mp3` less 4 characters is `abc123`.
  const std::string id = file.substr(
      0, file.size() - (kind == Kind::Audio ? list_.audioFileEnding.size() : list_.videoFileEnding.size()));
  HttpRequest request;
  request.method = HttpRequest::Method::Get;
  request.url = viewMediaAddress(frame_, id, std::nullopt);
  request.downloadPath = pathFor(file);
  // Registered before send(), because a completion running inside that call looks the entry up and
  // would otherwise be ignored.
  downloads_[file] = Download{kind, Handle(), {{row, generation_}}};
  Handle h = frame_.platform.http.send(std::move(request),
                                       [this, file](const HttpResponse& r) { downloadEnded(file, r); });
  // The completion may already have run inside send().
  if (auto it = downloads_.find(file); it != downloads_.end())
    it->second.request = std::move(h);
  else
    h.release();
}

void RowMediaPlayer::downloadEnded(const std::string& file, const HttpResponse& response) {
  auto it = downloads_.find(file);
  if (it == downloads_.end()) return;
  Download d = std::move(it->second);
  // Removed before the waiters are served, so a new request for this file starts its own download.
  downloads_.erase(it);
  d.request.release();
  if (response.networkError) {
    // The row keeps its downloading look until it is tapped. The console never sees the
    // address: it carries the token.
    if (d.kind == Kind::Video) frame_.platform.console("video cache download network error");
    // The active flag stays set too, so for a video the next tap resets the row and the one after
    // that tries again.
    return;
  }
  const bool found = response.status == 200;
  // Rows sharing a file are handled one by one: if rows 2 and 7 wait for the same clip and row 2
  // was stopped, only row 7 plays.
  for (const Waiter& w : d.waiters) {
    json* rec = recordOf(w.row, w.generation);
    if (!rec) continue;  // the list was emptied since
    const bool active = rowPlayState(*rec).active;
    if (d.kind == Kind::Audio) {
      if (found) {
        if (active) startPlayback(w.row, file);
      } else {
        setActive(w.row, false);
        redraw(w.row, RowMediaEvent::AudioMissing);
      }
      continue;
    }
    if (!active) continue;  // reset before the download ended: not played
    if (list_.oneVideoAtATime && (activeVideo_.row != w.row || activeVideo_.generation != w.generation))
      continue;
    if (found) {
      redraw(w.row, RowMediaEvent::VideoDownloaded);
      showVideo(w.row, file);
    } else {
      if (activeVideo_.row == w.row && activeVideo_.generation == w.generation) activeVideo_ = {-1, 0};
      setActive(w.row, false);
      redraw(w.row, RowMediaEvent::VideoMissing);
    }
  }
}

// --- leaving

void RowMediaPlayer::leave() {
  if (!list_.stopOnLeave) return;
  std::vector<int> rows;
  // Row numbers are collected first because stopRow() changes the entries. Clips of earlier
  // generations are left to stopAllAudio(), as they have no row to redraw.
  for (const PlayingEntry& e : playing_)
    if (e.active && e.generation == generation_) rows.push_back(e.rowID);
  for (int row : rows) stopRow(row, generation_);
  stopAllAudio();
  // Rows still waiting for their file go back to their idle look; the downloads are cancelled.
  std::map<std::string, Download> downloads = std::exchange(downloads_, {});
  for (auto& [file, d] : downloads)
    for (const Waiter& w : d.waiters) {
      if (d.kind == Kind::Audio)
        stopRow(w.row, w.generation);
      else
        resetVideo(w.row, w.generation);
    }
  // Copied because `videoRow_` is cleared before the row it names is reset.
  const Waiter shown = videoRow_;
  video_.cancel();
  videoRow_ = {-1, 0};
  if (shown.row >= 0) resetVideo(shown.row, shown.generation);
  // The resets above clear `activeVideo_` when they reach its row, so this acts only on a row they
  // did not cover.
  if (activeVideo_.row >= 0) resetVideo(activeVideo_.row, activeVideo_.generation);
}

}  // namespace qv::app
