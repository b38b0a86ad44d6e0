#include "app/people/profile_uploads.h"

#include "app/frame/frame.h"
#include "app/frame/image_queue.h"
#include "app/frame/list_padding.h"
#include "app/frame/service_reply.h"
#include "app/people/tile_geometry.h"
#include "app/frame/screens/upload_manager_params.h"
#include "app/people/upload_tile.h"
#include "platform/net/http_client.h"
#include "platform/system/files.h"
#include "platform/widgets/spinner.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

using nlohmann::json;

ProfileUploadsPane::ProfileUploadsPane(Frame& frame, Group& pane, float width, float height, Hooks hooks)
    : frame_(frame),
      pane_(pane),
      hooks_(std::move(hooks)),
      geometry_(tileGeometry(width)),
      requests_(frame, [this](const HttpResponse& r) { replied(r); }),
      video_(
          frame,
          [this](int k) {
            // An index out of range gives null. A returned pointer leads into records_ and lasts
            // only until the next reply refills it.
            return k >= 0 && static_cast<size_t>(k) < records_.size() ? &records_[k] : nullptr;
          },
          [this](int k) { return drawnTile(k); }) {
  TableViewOptions o;
  o.left = 0;
  o.top = 0;
  o.width = width;
  o.height = height;
  o.hideBackground = true;
  o.hideScrollBar = true;
  o.noLines = true;
  withHalfHeightPadding(o);
  o.onRowRender = [this](const TableRowRenderEvent& e) { renderRow(e); };
  o.onRowTouch = [this](const TableRowTouchEvent& e) { rowTouch(e); };
  list_ = TableView::make(frame.platform.loop, std::move(o));
  list_->name = "profileUploadsList";
  pane_.insert(list_);

  SpinnerOptions so;
  so.size = kUploadsSpinnerSize;
  so.left = (width - kUploadsSpinnerSize) / 2;
  so.top = (height - kUploadsSpinnerSize) / 2;
  spinner_ = Spinner::make(frame.platform.loop, so);
  spinner_->name = "profileUploadsSpinner";
  pane_.insert(spinner_);
  spinner_->start();
}

// The pane group is only referenced, so the widgets put into it are taken out here; the list's
// handlers capture this. The spinner is already null once a usable reply has come.
ProfileUploadsPane::~ProfileUploadsPane() {
  if (spinner_) spinner_->removeSelf();
  list_->removeSelf();
}

void ProfileUploadsPane::request(int64_t vieweduserid) {
  requests_.sendDataRequest({{"subaction", "openPhotoList"}, {"vieweduserid", vieweduserid}});
}

void ProfileUploadsPane::replied(const HttpResponse& response) {
  auto reply = ServiceReply::of(response);
  if (!reply || !reply->ok()) return;
  auto items = photoListItems(reply->data());
  if (!items) return;
  if (spinner_) {
    spinner_->stop();
    spinner_->removeSelf();
    spinner_ = nullptr;
  }
  list_->deleteAllRows();
  video_.tilesRemoved();
  marked_ = -1;
  items_ = std::move(*items);
  records_.assign(items_.size(), json::object());
  for (size_t k = 0; k < items_.size(); ++k) {
    records_[k][kRowVideoIdKey] = items_[k].mediaid;
    records_[k][kRowDurationKey] = items_[k].recordingDuration;
  }
  TableRowOptions row;
  row.height = geometry_.rowHeight();
  row.rowColor = Paint::solid(rgb(0, 0, 0, 0));
  row.lineColor = std::nullopt;
  list_->insertRows(std::vector<TableRowOptions>(static_cast<size_t>(TileGeometry::rowsFor(items_.size())), row), 0);
}

void ProfileUploadsPane::renderRow(const TableRowRenderEvent& e) {
  for (int c = 0; c < userListImagesPerRow; ++c) {
    const int k = e.index * userListImagesPerRow + c;
    if (static_cast<size_t>(k) >= items_.size()) break;
    const PhotoListItem& item = items_[static_cast<size_t>(k)];
    UploadTile tile;
    tile.accessID = item.mediaid;
    tile.mediaType = item.uploadType;
    tile.recordingDuration = item.recordingDuration;
    GroupPtr g;
    if (item.playable) {
      g = drawUploadTile(frame_, e.row, geometry_.left(c), geometry_.side, tile, false, kProfileUploadsPlayShare,
                         [this, k](UploadTilePart part) {
                           if (part == UploadTilePart::Tile) marked_ = k;
                         });
    } else {
      // Not to be shown or played: an empty place that does nothing.
      g = Group::make();
      g->name = kUploadTileName;
      g->setPosition(geometry_.left(c), 0);
      e.row.insert(g);
    }
    if (item.playable && item.uploadType == kMediaVideo) video_.tileDrawn(k, *g);
  }
}

Group* ProfileUploadsPane::drawnTile(int k) const {
  return drawnUploadTile(*list_, k);
}

void ProfileUploadsPane::rowTouch(const TableRowTouchEvent& e) {
  if (e.phase == RowTouchPhase::Press) return;
  // The mark is taken and cleared before the checks below, so a cancelled or refused touch cannot
  // act later.
  const int k = marked_;
  marked_ = -1;
  if (e.phase == RowTouchPhase::Cancelled) return;
  // The marked tile must lie in the row that reports the touch: with 4 per row, tile 9 counts only
  // for row 2.
  if (k < 0 || k / userListImagesPerRow != e.index) return;
  if (hooks_.slideLocked && hooks_.slideLocked()) return;
  act(k);
}

void ProfileUploadsPane::act(int k) {
  const PhotoListItem& item = items_[static_cast<size_t>(k)];
  if (!item.playable) return;
  switch (item.uploadType) {
    case kMediaAudio:
      playAudio(item.mediaid);
      break;
    case kMediaVideo:
      video_.tap(k);
      break;
    default:
      if (hooks_.openPicture) hooks_.openPicture(item.mediaid);
      break;
  }
}

void ProfileUploadsPane::playAudio(const std::string& mediaid) {
  const std::string path = frame_.platform.directories.pathFor(mediaid + ".3gp", BaseDir::Caches);
  if (files::exists(path)) {
    frame_.platform.sound.play(path, 1.0);
    return;
  }
  if (audioDownloads_.count(mediaid)) return;
  HttpRequest request;
  request.url = viewMediaAddress(frame_, mediaid, std::nullopt);
  request.downloadPath = path;
  audioDownloads_[mediaid];
  Handle h = frame_.platform.http.send(std::move(request), [this, mediaid](const HttpResponse& r) {
    // Only a status of 200 leaves the file to play.
    const bool got = !r.networkError && r.status == 200 && !r.downloadPath.empty();
    const std::string file = r.downloadPath;
    SoundPlayer& sound = frame_.platform.sound;
    audioDownloads_.erase(mediaid);  // ends this callback's own request: nothing captured is used after
    if (got) sound.play(file, 1.0);
  });
  if (auto it = audioDownloads_.find(mediaid); it != audioDownloads_.end()) it->second = std::move(h);
}

}  // namespace qv::app
