#pragma once
// The inline video of a grid of upload tiles: a tap on a video tile plays its video full screen
// through the row media player (the cached file, or its download first), with at most one active
// tile: a tap on another video tile first resets the active one, whose late download then plays
// nothing. The active tile shows its turning spinner and "Loading" while the file downloads,
// "Playing" while it plays; a tap on it, the end of playback or a download the service refuses
// reset it to its duration in parentheses. A network failure leaves "Loading" until it is tapped.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/chatrooms/row_media_player.h"
#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

class VideoTilePlayback {
 public:
  // `record(k)`: tile k's record (its media id under kRowVideoIdKey, its duration under
  // kRowDurationKey, and the play state), or null; `drawnTile(k)`: tile k's drawn group, or null.
  VideoTilePlayback(Frame& frame, std::function<nlohmann::json*(int)> record,
                    std::function<Group*(int)> drawnTile);

  // The tap on video tile k.
  void tap(int tile) { player_.playVideoRow(tile); }
  // The tiles were all removed.
  void tilesRemoved() { player_.listEmptied(); }
  RowMediaPlayer& player() { return player_; }

 private:
  RowMediaPlayer player_;
};

// Makes a drawn video tile ready for the playback: its play image shown and a hidden spinner over
// it (named kUploadTileVideoSpinner).
void prepareVideoTile(Frame& frame, Group& tile);

}  // namespace qv::app
