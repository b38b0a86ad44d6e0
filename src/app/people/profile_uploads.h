#pragma once
// The Uploads pane of `viewProfile`: the viewed user's uploads from one `openPhotoList` request,
// as a grid of upload tiles three to a row, under a turning 90-point spinner until the list comes.
// A tile acts on the tap or release of its row when the touch began on it and the profile's
// panes are not sliding: a picture opens the full-screen viewer, an audio clip plays at once at
// full volume (fetched into the caches first when missing), a video plays full screen through the
// video tile playback. Only a reply with status 1 fills the grid; anything else changes nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/frame/envelope.h"
#include "app/people/photo_list.h"
#include "app/people/tile_geometry.h"
#include "app/people/video_tile_playback.h"
#include "platform/display/display_object.h"
#include "platform/loop/handle.h"

namespace qv {
class Spinner;
class TableView;
struct TableRowRenderEvent;
struct TableRowTouchEvent;
}  // namespace qv

namespace qv::app {

class Frame;

inline constexpr float kUploadsSpinnerSize = 90;

class ProfileUploadsPane {
 public:
  struct Hooks {
    // Whether the profile's panes are sliding (`slideLock` 1).
    std::function<bool()> slideLocked;
    // A picture tile was tapped.
    std::function<void(const std::string& mediaid)> openPicture;
  };

  // Builds the empty list and the spinner into `pane` (`width` by `height`, top-left at 0,0).
  ProfileUploadsPane(Frame& frame, Group& pane, float width, float height, Hooks hooks);
  ~ProfileUploadsPane();
  ProfileUploadsPane(const ProfileUploadsPane&) = delete;
  ProfileUploadsPane& operator=(const ProfileUploadsPane&) = delete;

  // Sends `openPhotoList` for the viewed user.
  void request(int64_t vieweduserid);
  // Cancels the request while it is pending.
  void cancelRequest() { requests_.cancelAll(); }
  bool requestPending() const { return requests_.inFlight() > 0; }

  // For tests.
  const std::vector<PhotoListItem>& items() const { return items_; }
  TableView& list() const { return *list_; }
  const std::shared_ptr<Spinner>& spinner() const { return spinner_; }
  float tileSide() const { return geometry_.side; }
  // Tile k's drawn group, or null.
  Group* drawnTile(int k) const;
  VideoTilePlayback& video() { return video_; }

 private:
  void replied(const HttpResponse& response);
  void renderRow(const TableRowRenderEvent& e);
  void rowTouch(const TableRowTouchEvent& e);
  void act(int k);
  void playAudio(const std::string& mediaid);

  Frame& frame_;
  Group& pane_;
  Hooks hooks_;
  TileGeometry geometry_;
  std::shared_ptr<TableView> list_;
  std::shared_ptr<Spinner> spinner_;
  DataRequestSender requests_;
  std::vector<PhotoListItem> items_;
  std::vector<nlohmann::json> records_;
  int marked_ = -1;  // the tile the present touch began on
  std::map<std::string, Handle> audioDownloads_;
  VideoTilePlayback video_;
};

}  // namespace qv::app
