#pragma once
// The uploads library `uploadsManager`: the user's own uploads (`userUploads`) in three privacy
// tabs as grids of tiles, newest first, opened for one of four purposes (UploadManagerMode):
// managing them, or picking one for the chat room, for a conversation or as the profile image.
// Every change is made in the local store first and then sent; a refusal is shown and undoes
// nothing.
//
// Each opening builds the screen for its own mode and partner: it is removed whenever it is left,
// except for the full-screen viewer opened from one of its images, and Back from the viewer finds
// it as it was left. The header's new-upload button opens the new-upload sheet, a tile's options
// badge the options sheet of its upload, and a tap on a video tile of the managing mode plays its
// video in place (one at a time; leaving the screen stops it). They are reached through the seams,
// which tests may replace.
//
// Parameters: `UploadManagerParams` (frame/screens/upload_manager_params.h), read when the screen is built.
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/frame/app_scene.h"
#include "app/frame/envelope.h"
#include "app/frame/header_bar.h"
#include "app/people/tile_geometry.h"
#include "app/frame/screens/upload_manager_params.h"
#include "app/people/upload_tile.h"
#include "platform/loop/handle.h"
#include "platform/net/http_client.h"
#include "platform/widgets/table_view.h"

namespace qv {
class SegmentedControl;
}

namespace qv::app {
class NewUploadSheet;
class UploadOptionsSheet;
class VideoTilePlayback;
}  // namespace qv::app

namespace qv::app {

// Where the screen calls the sheets and the video playback, which come with their own units.
struct UploadManagerSeams {
  // The header's new-upload button.
  std::function<void()> showNewUploadSheet;
  // The options badge of a tile: the options of the upload `accessID` of `mediaType`.
  std::function<void(const std::string& accessID, int mediaType)> openUploadOptions;
  // A tap on a video tile of the managing mode: starts or stops its playback in place. `grid` is
  // the table view on screen, `row` its row, `tile` the tile's place in the list of the tab.
  std::function<void(TableView& grid, int row, int tile)> toggleInlineVideo;
  // Stops the video playing in place, if any.
  std::function<void()> stopInlineVideo;
  // The back action's first steps: true when the new-upload sheet took the back step, or when the
  // options sheet was open and closed.
  std::function<bool()> newUploadSheetBack;
  std::function<bool()> closeUploadOptions;
};

class UploadManagerScene final : public AppScene {
 public:
  static constexpr const char* kName = kUploadsManagerScene;
  static constexpr const char* kNotAnImageText = "Only an image can be used as your main profile image";

  explicit UploadManagerScene(Frame& frame);
  ~UploadManagerScene() override;

  void create(const nlohmann::json& params) override;
  void willEnter(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void exit(const std::string& nextScene) override;
  void didExit(const std::string& nextScene) override;
  void destroy() override;

  // Recounts the three tabs and puts a new tab control in place of the old.
  void refreshUploadTabs();
  // Loads tab 1, 2 or 3 into the grid off screen and brings it in: direction 0 at once, 1 sliding
  // in from the left, 2 from the right. loadUploads passes only these directions on.
  void loadUploads(int tab, int direction);
  void loadUploadData(int tab, int direction);
  // The changes to one upload (the sheets and the delete badge call them).
  void changeUploadPrivacy(const std::string& accessid, int newPrivacyType);
  void deleteUpload(const std::string& accessid);
  void setUploadAsMainProfileImage(const std::string& accessid);
  // Empties both grids (the freeing of memory before an upload); they stay empty until a tab is
  // loaded again.
  void emptyGrids();
  // The header's back button and the back key.
  void uploadsManagerBackAction();

  UploadManagerMode mode() const { return mode_; }
  int currentUploadTab() const { return currentUploadTab_; }
  bool removeOnExit() const { return removeOnExit_; }
  // The list of the tab shown, in the order of its tiles.
  const std::vector<UploadTile>& shownTiles() const { return grids_[onScreen_].tiles; }
  // The grid on screen and the other one.
  TableView& shownGrid() const { return *grids_[onScreen_].view; }
  TableView& otherGrid() const { return *grids_[1 - onScreen_].view; }
  SegmentedControl& tabs() const { return *tabs_; }
  const Text& descriptionLine() const { return *description_; }
  StandardHeader& header() { return header_; }
  UploadManagerSeams& seams() { return seams_; }
  NewUploadSheet& newUploadSheet() const { return *newUpload_; }
  UploadOptionsSheet& uploadOptionsSheet() const { return *options_; }
  VideoTilePlayback& inlineVideo() const { return *video_; }
  // Changes sent and not answered yet.
  int requestsInFlight() const { return requests_.inFlight(); }

 private:
  struct Grid {
    std::shared_ptr<TableView> view;
    std::vector<UploadTile> tiles;
    std::vector<int> rowTapped;  // each grid row's `wasTapped`
    // Each tile's record for the inline video (media id, duration, play state).
    std::vector<nlohmann::json> records;
  };
  void build(const nlohmann::json& params);
  void installSeams();
  void renderRow(int grid, const TableRowRenderEvent& e);
  void onUploadRowTouch(int grid, const TableRowTouchEvent& e);
  void actOn(int grid, int row, const UploadTile& tile);
  void pick(const UploadTile& tile);
  void uploadComplete(const nlohmann::json& privacyType);
  void uploadRequestListener(const HttpResponse& response);
  // Leaves for another screen: the screen goes when the move is over.
  void leave() { removeOnExit_ = true; }
  MediaPickResult pickResult(const UploadTile& tile) const;

  UploadManagerSeams seams_;
  UploadManagerMode mode_ = UploadManagerMode::Manage;
  std::optional<ConversationParams> partner_;
  int currentUploadTab_ = 1;
  bool removeOnExit_ = false;
  // A pick already made in this visit.
  bool picked_ = false;

  StandardHeader header_;
  std::shared_ptr<SegmentedControl> tabs_;
  std::shared_ptr<Text> description_;
  std::array<Grid, 2> grids_;
  int onScreen_ = 0;
  float gridTop_ = 0;
  TileGeometry geometry_;
  std::array<Handle, 2> slides_;
  DataRequestSender requests_;
  std::unique_ptr<NewUploadSheet> newUpload_;
  std::unique_ptr<UploadOptionsSheet> options_;
  std::unique_ptr<VideoTilePlayback> video_;
};

}  // namespace qv::app
