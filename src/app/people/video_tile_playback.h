#pragma once
// The inline video of a grid of upload tiles: a tap on a video tile plays its video full screen
// through the row media player (the cached file, or its download first), with at most one active
// tile: a tap on another video tile first resets the active one, whose late download then plays
// nothing. The active tile shows its turning spinner and "Loading" while the file downloads,
// "Playing" while it plays; a tap on it, the end of playback or a download the service refuses
// reset it to its duration in parentheses. A network failure leaves "Loading" until it is tapped.
// A grid that stops its video when its screen is left says so in VideoTileOptions.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/chatrooms/row_media_player.h"
#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

struct VideoTileOptions {
  // leave() stops the active tile and closes the player.
  bool stopOnLeave = false;
  // Told when tile k becomes active (its video loads or plays) or stops.
  std::function<void(int tile, bool active)> activeChanged = nullptr;
};

class VideoTilePlayback {
 public:
  // `record(k)`: tile k's record (its media id under kRowVideoIdKey, its duration under
  // kRowDurationKey, and the play state), or null; `drawnTile(k)`: tile k's drawn group, or null.
  VideoTilePlayback(Frame& frame, std::function<nlohmann::json*(int)> record,
                    std::function<Group*(int)> drawnTile, VideoTileOptions options = {});

  // The tap on video tile k.
  void tap(int tile) { player_.playVideoRow(tile); }
  // Video tile k was drawn (again): it gets the play image and the spinner, and keeps the active
  // look while its video loads or plays.
  void tileDrawn(int tile, Group& drawn);
  // The tiles were all removed.
  void tilesRemoved() { player_.listEmptied(); }
  // The grid's screen was left.
  void leave() { player_.leave(); }
  RowMediaPlayer& player() { return player_; }

 private:
  Frame& frame_;
  std::function<nlohmann::json*(int)> record_;
  RowMediaPlayer player_;
};

// Makes a drawn video tile ready for the playback: its play image shown and a hidden spinner over
// it (named kUploadTileVideoSpinner).
void prepareVideoTile(Frame& frame, Group& tile);

}  // namespace qv::app
