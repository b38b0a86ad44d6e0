#include "app/people/upload_manager_scene.h"

#include <cmath>
#include <utility>

#include "app/frame/screens/main_scene_params.h"
#include "app/chatrooms/row_media_player.h"
#include "app/chatrooms/row_play_state.h"
#include "app/frame/app_transition.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/screens/image_view_params.h"
#include "app/frame/list_padding.h"
#include "app/frame/navigation.h"
#include "app/frame/service_reply.h"
#include "app/people/new_upload_sheet.h"
#include "app/people/upload_manager_store.h"
#include "app/people/upload_options_sheet.h"
#include "app/people/video_tile_playback.h"
#include "platform/widgets/segmented_control.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kTabsInset = 3;  // the tabs and the description line, from the content's sides
constexpr float kDescriptionSize = 14;

// A partner that is absent, or whose name is not text, gives "Send to " with nothing after it.
std::string titleFor(UploadManagerMode mode, const std::optional<ConversationParams>& partner) {
  switch (mode) {
    case UploadManagerMode::SendToChatRoom:
      return "Send to Chat Room";
    case UploadManagerMode::SendToUser: {
      std::string name;
      if (partner && partner->openedUsername.is_string()) name = partner->openedUsername.get<std::string>();
      return "Send to " + name;
    }
    case UploadManagerMode::PickProfileImage:
      return "Editing Profile Image";
    default:
      return "Upload Manager";
  }
}

const char* descriptionFor(int tab) {
  switch (tab) {
    case kPrivacyFriends:
      return "Viewable only by confirmed friends";
    case kPrivacyPrivate:
      return "Viewable when sent in a private message";
    default:
      return "Viewable on your profile by anyone";
  }
}

UploadManagerMode modeOf(int value) {
  return value >= 0 && value <= 3 ? static_cast<UploadManagerMode>(value) : UploadManagerMode::Manage;
}

}  // namespace

UploadManagerScene::UploadManagerScene(Frame& frame)
    : AppScene(frame), requests_(frame, [this](const HttpResponse& r) { uploadRequestListener(r); }) {}

UploadManagerScene::~UploadManagerScene() = default;

void UploadManagerScene::destroy() {
  // The object goes on the next turn of the loop; nothing of it may answer before then (a
  // capture, a pick, a video download or the player).
  requests_.cancelAll();
  for (Handle& h : slides_) h.cancel();
  cancelRemoval();
  newUpload_.reset();
  options_.reset();
  video_.reset();
}

void UploadManagerScene::installSeams() {
  // After destroy the units are gone and the seams do nothing.
  seams_.showNewUploadSheet = [this] {
    if (newUpload_) newUpload_->show();
  };
  seams_.openUploadOptions = [this](const std::string& id, int type) {
    if (options_) options_->open(id, type);
  };
  seams_.toggleInlineVideo = [this](TableView& grid, int, int tile) {
    // Only the grid on screen plays (not one sliding out).
    if (video_ && &grid == grids_[onScreen_].view.get()) video_->tap(tile);
  };
  seams_.stopInlineVideo = [this] {
    if (video_) video_->leave();
  };
  seams_.newUploadSheetBack = [this] { return newUpload_ && newUpload_->back(); };
  seams_.closeUploadOptions = [this] { return options_ && options_->close(); };
}

void UploadManagerScene::create(const json& params) {
  installSeams();
  // The playback knows tiles only by index, and both lookups read onScreen_ at the time of the
  // call, so they follow the grids as they change places. The record pointer is good only until
  // that grid's records are cleared or refilled.
  video_ = std::make_unique<VideoTilePlayback>(
      frame(),
      [this](int k) {
        auto& records = grids_[onScreen_].records;
        return k >= 0 && static_cast<size_t>(k) < records.size() ? &records[static_cast<size_t>(k)] : nullptr;
      },
      [this](int k) { return drawnUploadTile(*grids_[onScreen_].view, k); },
      VideoTileOptions{.stopOnLeave = true, .activeChanged = [this](int k, bool active) {
                         auto& tiles = grids_[onScreen_].tiles;
                         if (k >= 0 && static_cast<size_t>(k) < tiles.size())
                           tiles[static_cast<size_t>(k)].videoActive = active ? 1 : 0;
                       }});
  own(frame().screenSlots.globalUploadsManagerUploadComplete.set(
      [this](const json& privacyType) { uploadComplete(privacyType); }));
  build(params);
}

void UploadManagerScene::build(const json& params) {
  Frame& f = frame();
  for (Handle& h : slides_) h.cancel();
  view().removeAll();
  for (Grid& g : grids_) g = Grid{};
  if (video_) video_->tilesRemoved();
  // The sheets lie over the content, in the view: fresh ones for a fresh view.
  newUpload_ = std::make_unique<NewUploadSheet>(f, *this, view());
  options_ = std::make_unique<UploadOptionsSheet>(f, *this, view());
  onScreen_ = 0;
  currentUploadTab_ = 1;
  removeOnExit_ = picked_ = false;
  markBuilt();

  UploadManagerParams p = UploadManagerParams::read(params);
  mode_ = modeOf(p.uploadManagerMode);
  partner_ = mode_ == UploadManagerMode::SendToUser ? p.conversation : std::nullopt;

  HeaderOptions h;
  h.title = titleFor(mode_, partner_);
  h.backAction = [this] { uploadsManagerBackAction(); };
  h.rightButtons.push_back({"assets/newUpload.png", 30, [this] { seams_.showNewUploadSheet(); }});
  header_ = buildStandardHeader(f, view(), std::move(h));

  const ScreenFrame& s = f.look.screen;
  const float width = s.right - s.left;
  refreshUploadTabs();

  description_ =
      Text::makeWrapped("", s.left + kTabsInset, f.look.contentTop + kTabsInset + kSegmentedControlHeight + 4,
                        width - 2 * kTabsInset, f.look.fontStandard, kDescriptionSize, TextAlign::Center);
  description_->name = "uploadDescriptionLine";
  description_->setColor(rgb(0, 0, 0));
  description_->setText(descriptionFor(1));
  view().insert(description_);

  geometry_ = tileGeometry(width);
  gridTop_ = description_->y() + description_->height() + 4;
  for (int i = 0; i < 2; ++i) {
    TableViewOptions t;
    t.left = i == 0 ? s.left : s.right;
    t.top = gridTop_;
    t.width = width;
    t.height = s.bottom - gridTop_;
    t.hideBackground = true;
    t.hideScrollBar = true;
    withHalfHeightPadding(t);
    t.onRowRender = [this, i](const TableRowRenderEvent& e) { renderRow(i, e); };
    t.onRowTouch = [this, i](const TableRowTouchEvent& e) { onUploadRowTouch(i, e); };
    grids_[i].view = TableView::make(f.platform.loop, std::move(t));
    grids_[i].view->name = i == 0 ? "uploadGridA" : "uploadGridB";
    view().insert(grids_[i].view);
  }
  // The grid starts off screen, so that the first load brings it in like any other.
  grids_[0].view->setX(s.right);
  onScreen_ = 1;
  loadUploads(1, 0);
}

void UploadManagerScene::willEnter(const json& params) {
  cancelRemoval();
  // A kept screen is found as it was left only on the way back from its viewer.
  if (!builtForThisEntry() && !backFrom(kFullScreenImageScene)) build(params);
  picked_ = false;
}

void UploadManagerScene::enter(const json&) {
  visit(frame().screenSlots.globalBackKeyFunction.set([this] { uploadsManagerBackAction(); }));
}

void UploadManagerScene::exit(const std::string& nextScene) {
  // Every way out but the viewer builds the screen afresh at the next opening.
  if (nextScene != kFullScreenImageScene) removeOnExit_ = true;
}

void UploadManagerScene::didExit(const std::string&) {
  seams_.stopInlineVideo();
  if (removeOnExit_) removeAfterLeaving();
}

// --- tabs and grids

void UploadManagerScene::refreshUploadTabs() {
  Frame& f = frame();
  const std::array<int, 3> counts = countUploadTabs(f);
  const ScreenFrame& s = f.look.screen;
  SegmentedControlOptions o;
  o.left = s.left + kTabsInset;
  o.top = f.look.contentTop + kTabsInset;
  o.width = s.right - s.left - 2 * kTabsInset;
  o.height = kSegmentedControlHeight;
  o.labelSize = 13;
  o.labelFont = f.look.fontStandard;
  o.segments = {"Public (" + std::to_string(counts[0]) + ")", "Friends (" + std::to_string(counts[1]) + ")",
                "Private (" + std::to_string(counts[2]) + ")"};
  o.defaultSegment = currentUploadTab_ - 1;
  o.onPress = [this](const SegmentEvent& e) {
    const int tab = e.index + 1;
    if (tab == currentUploadTab_) return;
    loadUploads(tab, tab < currentUploadTab_ ? 1 : 2);
    currentUploadTab_ = tab;
  };
  size_t at = view().numChildren();
  if (tabs_) {
    at = view().indexOf(tabs_.get());
    tabs_->removeSelf();
  }
  tabs_ = SegmentedControl::make(std::move(o));
  tabs_->name = "uploadTabs";
  view().insert(std::min(at, view().numChildren()), tabs_);
}

void UploadManagerScene::loadUploads(int tab, int direction) {
  if (direction < 0 || direction > 2) return;
  loadUploadData(tab, direction);
}

void UploadManagerScene::loadUploadData(int tab, int direction) {
  Frame& f = frame();
  const ScreenFrame& s = f.look.screen;
  const float width = s.right - s.left;
  description_->setText(descriptionFor(tab));

  // A slide still running ends here: its end must not empty the grid this load fills.
  for (Handle& h : slides_) h.cancel();
  const int next = 1 - onScreen_;
  Grid& fresh = grids_[next];
  Grid& old = grids_[onScreen_];
  onScreen_ = next;

  fresh.view->deleteAllRows();
  fresh.tiles.clear();
  fresh.records.clear();
  // The tiles on screen change: a video still loading for an old one plays nothing.
  if (video_) video_->tilesRemoved();
  for (UploadEntry& e : readUploadTab(f, tab)) {
    fresh.records.push_back(json{{kRowVideoIdKey, e.accessid}, {kRowDurationKey, e.recordingDuration}});
    fresh.tiles.push_back(UploadTile{.accessID = std::move(e.accessid),
                                     .mediaType = e.uploadType,
                                     .privacyType = e.privacyType,
                                     .recordingDuration = std::move(e.recordingDuration)});
  }
  const int rows = TileGeometry::rowsFor(fresh.tiles.size());
  fresh.rowTapped.assign(static_cast<size_t>(rows), 0);
  TableRowOptions o;
  o.height = geometry_.rowHeight();
  o.rowColor = Paint::solid(f.look.contentBackgroundColor);
  o.lineColor = std::nullopt;  // no separator lines between the tile rows
  fresh.view->insertRows(std::vector<TableRowOptions>(static_cast<size_t>(rows), o), 0);

  std::shared_ptr<TableView> oldView = old.view;
  auto emptyOld = [oldView] { oldView->deleteAllRows(); };
  if (direction == 0) {
    fresh.view->setX(s.left);
    oldView->setX(s.right);
    emptyOld();
    return;
  }
  const float sign = direction == 1 ? 1.0f : -1.0f;
  fresh.view->setX(s.left - sign * width);
  slides_[0] = moveTo(f, fresh.view, {.x = s.left});
  slides_[1] = moveTo(f, oldView, {.x = s.left + sign * width, .onComplete = emptyOld});
}

void UploadManagerScene::renderRow(int grid, const TableRowRenderEvent& e) {
  Grid& g = grids_[grid];
  const bool manage = mode_ == UploadManagerMode::Manage;
  for (int k = 0; k < userListImagesPerRow; ++k) {
    const size_t index = static_cast<size_t>(e.index * userListImagesPerRow + k);
    if (index >= g.tiles.size()) break;
    UploadTile& tile = g.tiles[index];
    tile.clearMarks();
    tile.videoActive = index < g.records.size() && rowPlayState(g.records[index]).active ? 1 : 0;
    const int row = e.index;
    GroupPtr drawn =
        drawUploadTile(frame(), e.row, geometry_.left(k), geometry_.side, tile, manage, kLibraryPlayShare,
                       [this, grid, row, index](UploadTilePart part) {
                         Grid& gg = grids_[grid];
                         if (index >= gg.tiles.size() || static_cast<size_t>(row) >= gg.rowTapped.size())
                           return;
                         UploadTile& t = gg.tiles[index];
                         gg.rowTapped[static_cast<size_t>(row)] = 1;
                         if (part == UploadTilePart::Tile) t.wasTapped = 1;
                         if (part == UploadTilePart::OptionsBadge) t.wasTappedEditUpload = 1;
                         if (part == UploadTilePart::DeleteBadge) t.wasTappedDeleteUpload = 1;
                       });
    if (video_ && manage && tile.mediaType == kMediaVideo && grid == onScreen_)
      video_->tileDrawn(static_cast<int>(index), *drawn);
  }
}

void UploadManagerScene::emptyGrids() {
  for (Grid& g : grids_) {
    g.view->deleteAllRows();
    g.tiles.clear();
    g.records.clear();
    g.rowTapped.clear();
  }
  if (video_) video_->tilesRemoved();
}

// The press itself is ignored because the tiles set their own marks. Of the later phases only Tap
// and Release can act; any other just clears the marks, so a touch that turned into something else
// leaves nothing behind for the next one.
void UploadManagerScene::onUploadRowTouch(int grid, const TableRowTouchEvent& e) {
  if (e.phase == RowTouchPhase::Press) return;
  Grid& g = grids_[grid];
  if (e.index < 0 || static_cast<size_t>(e.index) >= g.rowTapped.size()) return;
  const size_t row = static_cast<size_t>(e.index);
  // A copy, since the tile's own marks are cleared before actOn reads them and a reload would
  // destroy the tile. Should two tiles of the row be marked, the later one wins.
  std::optional<UploadTile> marked;
  if ((e.phase == RowTouchPhase::Tap || e.phase == RowTouchPhase::Release) && g.rowTapped[row] == 1) {
    for (size_t k = 0; k < static_cast<size_t>(userListImagesPerRow); ++k) {
      const size_t index = row * userListImagesPerRow + k;
      if (index < g.tiles.size() && g.tiles[index].wasTapped == 1) marked = g.tiles[index];
    }
  }
  // Whatever the outcome, the marks of the row and its tiles go back to 0 (before acting, since an
  // action may reload the grid).
  g.rowTapped[row] = 0;
  for (size_t k = 0; k < static_cast<size_t>(userListImagesPerRow); ++k)
    if (size_t index = row * userListImagesPerRow + k; index < g.tiles.size()) g.tiles[index].clearMarks();
  if (marked) actOn(grid, e.index, *marked);
}

// Outside Manage a tap is a pick, whatever badge mark is set. In Manage the badges come before the
// media type, so touching one on a picture does not open the viewer; an audio tile has no action
// of its own here.
void UploadManagerScene::actOn(int grid, int row, const UploadTile& tile) {
  if (mode_ != UploadManagerMode::Manage) return pick(tile);
  if (tile.wasTappedEditUpload == 1) return seams_.openUploadOptions(tile.accessID, tile.mediaType);
  if (tile.wasTappedDeleteUpload == 1) return deleteUpload(tile.accessID);
  if (tile.mediaType == kMediaImage) {
    sceneOpen(
        frame(), kFullScreenImageScene,
        ImageViewParams{.imageid = tile.accessID, .ownerUsername = frame().session.globalUser.username});
  } else if (tile.mediaType == kMediaVideo) {
    const auto& tiles = grids_[grid].tiles;
    for (size_t i = 0; i < tiles.size(); ++i)
      if (tiles[i].accessID == tile.accessID)
        seams_.toggleInlineVideo(*grids_[grid].view, row, static_cast<int>(i));
  }
}

MediaPickResult UploadManagerScene::pickResult(const UploadTile& tile) const {
  return {tile.accessID, tile.mediaType, tile.recordingDuration};
}

void UploadManagerScene::pick(const UploadTile& tile) {
  // One pick per visit: a second tap while the screen slides away sends and opens nothing.
  if (picked_) return;
  Frame& f = frame();
  switch (mode_) {
    case UploadManagerMode::SendToChatRoom: {
      picked_ = true;
      // An upload limited to friends or private becomes public when posted in a chat room, in the
      // store and at the service. Sending to a user leaves its privacy alone.
      if (tile.privacyType == kPrivacyFriends || tile.privacyType == kPrivacyPrivate) {
        storeUploadPrivacy(f, tile.accessID, kPrivacyPublic);
        requests_.sendDataRequest(
            {{"subaction", "changeMediaPrivacyType"}, {"accessid", tile.accessID}, {"newPrivacyType", 1}});
      }
      leave();
      sceneOpen(f, kMainScene, MainSceneParams{.wasLogin = 0, .skipSync = 1, .pick = pickResult(tile)});
      break;
    }
    case UploadManagerMode::SendToUser: {
      picked_ = true;
      leave();
      // The conversation's own record is the base and the pick's keys are laid over it, so the
      // thread reopens for the same partner with the upload attached.
      json p = partner_ ? partner_->write() : json::object();
      p.update(pickResult(tile).write());
      sceneOpen(f, kMessageThreadScene, p, {.backward = true});
      break;
    }
    case UploadManagerMode::PickProfileImage: {
      if (tile.mediaType != kMediaImage) {
        displayServerError(f, kName, kNotAnImageText);
        return;
      }
      // Set only after the image check, so a refused audio clip or video leaves the user free to
      // pick again.
      picked_ = true;
      leave();
      if (tile.privacyType != kPrivacyPublic) storeUploadPrivacy(f, tile.accessID, kPrivacyPublic);
      // The profile editor's record: the picked image becomes the main profile image there.
      sceneOpen(f, kProfileManagerScene, json{{"newProfileImageID", tile.accessID}}, {.backward = true});
      break;
    }
    default:
      break;
  }
}

// --- changes to one upload

void UploadManagerScene::changeUploadPrivacy(const std::string& accessid, int newPrivacyType) {
  // The store must change before the reload and the tab refresh, since both read from it. The same
  // order holds in deleteUpload and setUploadAsMainProfileImage.
  storeUploadPrivacy(frame(), accessid, newPrivacyType);
  loadUploads(currentUploadTab_, 0);
  refreshUploadTabs();
  requests_.sendDataRequest(
      {{"subaction", "changeMediaPrivacyType"}, {"accessid", accessid}, {"newPrivacyType", newPrivacyType}});
}

// The id is used again after the reload, which clears tiles, so it must not refer to a string
// inside a grid. The call from actOn meets this because it works on the copy made in
// onUploadRowTouch.
void UploadManagerScene::deleteUpload(const std::string& accessid) {
  removeStoredUpload(frame(), accessid);
  loadUploads(currentUploadTab_, 0);
  refreshUploadTabs();
  requests_.sendDataRequest({{"subaction", "deleteMedia"}, {"accessid", accessid}});
}

void UploadManagerScene::setUploadAsMainProfileImage(const std::string& accessid) {
  storeUploadPrivacy(frame(), accessid, kPrivacyPublic);
  refreshUploadTabs();
  frame().session.globalUser.profileimageid = accessid;
  loadUploads(currentUploadTab_, 0);
  requests_.sendDataRequest({{"subaction", "setMainProfileImage"}, {"accessid", accessid}});
}

void UploadManagerScene::uploadComplete(const json& privacyType) {
  const auto n = numberIn(privacyType);
  // Only the three listed privacy types move the screen to their tab. An upload of type 4, or a
  // value that is no number, leaves the grid as it is and just renews the counts.
  if (n && (*n == 1 || *n == 2 || *n == 3)) {
    const int tab = static_cast<int>(*n);
    loadUploads(tab, tab < currentUploadTab_ ? 1 : tab > currentUploadTab_ ? 2 : 0);
    currentUploadTab_ = tab;
  }
  refreshUploadTabs();
}

// Success passes silently. A failed connection or HTTP status goes to the console only, while a
// reply with status 0 shows the user an error; a reply without a numeric status is ignored.
void UploadManagerScene::uploadRequestListener(const HttpResponse& response) {
  if (response.networkError || !response.ok()) {
    frame().platform.console(
        "uploads: a request got no answer (" +
        (response.networkError ? response.errorReason : std::to_string(response.status)) + ")");
    return;
  }
  auto reply = ServiceReply::of(response);
  if (!reply) return;  // not JSON: ignored
  const auto status = numberIn(reply->at("status"));
  if (!status || *status != 0) return;
  const json& kind = reply->at("datatype");
  displayServerError(frame(), kind.is_string() ? kind.get<std::string>() : std::string(),
                     reply->failureReason);
}

// --- back

void UploadManagerScene::uploadsManagerBackAction() {
  // One press undoes one layer: the new upload sheet first, then the options sheet, and only with
  // both closed does the screen leave.
  if (seams_.newUploadSheetBack()) return;
  if (seams_.closeUploadOptions()) return;
  Frame& f = frame();
  leave();
  switch (mode_) {
    case UploadManagerMode::SendToUser:
      // Nothing was picked, so the partner's record goes back without any media keys.
      sceneOpen(f, kMessageThreadScene, partner_ ? partner_->write() : json::object(), {.backward = true});
      break;
    case UploadManagerMode::PickProfileImage:
      sceneOpen(f, kProfileManagerScene, json::object(), {.backward = true});
      break;
    default:
      sceneBack(f);
      break;
  }
}

}  // namespace qv::app
