#include "app/people/upload_tile.h"

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/image_queue.h"
#include "app/people/tile_geometry.h"
#include "app/frame/screens/upload_manager_params.h"
#include "platform/input/touch.h"
#include "platform/widgets/spinner.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

namespace {

constexpr float kBadgeSize = 30;
constexpr float kBadgeIconSize = 26;
constexpr float kBadgeAlpha = 0.75f;
constexpr float kCoverAlpha = 0.7f;
constexpr float kPlayAlpha = 0.8f;
constexpr float kPlayRaise = 10;     // the play image's centre above the tile's centre

std::shared_ptr<Image> placed(Frame& frame, Group& into, const std::string& file, BaseDir dir, float left,
                              float top, float w, float h) {
  auto img = Image::make(frame.platform.directories, file, dir, w, h);
  img->setReferencePoint(Anchor::TopLeft);
  img->setPosition(left, top);
  into.insert(img);
  return img;
}

void addThumbnail(Frame& frame, Group& into, const std::string& accessID, float left, float top, float side) {
  ImageSource src = loadImage(frame, accessID, "thumb");
  auto img = placed(frame, into, src.file, src.dir, left, top, side, side);
  img->name = kUploadTileThumbnail;
  if (src.downloading()) imageReplacement(frame, accessID, "thumb", img);
}

// The play image, the spinner of the managing mode and the length, over a video's picture.
void addVideoParts(Frame& frame, Group& tile, const UploadTile& t, float side, bool manage, float playShare) {
  const float play = side * playShare;
  const float cx = side / 2, cy = side / 2 - kPlayRaise;
  auto playImage = placed(frame, tile, "assets/videoPlay.png", BaseDir::Resources, cx - play / 2,
                          cy - play / 2, play, play);
  playImage->name = kUploadTileVideoPlay;
  playImage->setAlpha(kPlayAlpha);
  playImage->setVisible(manage);
  if (manage) addVideoSpinner(frame, tile, *playImage);
  auto length = Text::make("(" + convertRecordingDuration(t.recordingDuration) + ")", cx, cy + play / 2 + 9,
                           frame.look.fontStandard, 14);
  length->name = kUploadTileLength;
  length->setAlpha(kPlayAlpha);
  tile.insert(length);
}

// A black badge in a bottom corner holding a white icon; a touch beginning on it sets its mark.
void addBadge(Frame& frame, Group& tile, const char* name, const char* icon, float left, float iconLeft,
              float side, std::function<void()> began) {
  auto badge = Group::make();
  badge->name = name;
  auto square = RoundedRect::make(left, side - kBadgeSize, kBadgeSize, kBadgeSize, 2);
  square->setFillColor(rgb(0, 0, 0));
  square->setAlpha(kBadgeAlpha);
  badge->insert(square);
  placed(frame, *badge, icon, BaseDir::Resources, iconLeft,
         side - kBadgeSize + (kBadgeSize - kBadgeIconSize) / 2, kBadgeIconSize, kBadgeIconSize);
  square->setTouchListener([began = std::move(began)](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) began();
    return false;
  });
  tile.insert(badge);
}

}  // namespace

void addVideoSpinner(Frame& frame, Group& tile, const DisplayObject& play) {
  SpinnerOptions o;
  o.size = play.localBounds().width() - 1;
  o.left = play.x() + 0.5f;
  o.top = play.y() + 0.5f;
  auto spinner = Spinner::make(frame.platform.loop, o);
  spinner->name = kUploadTileVideoSpinner;
  spinner->hide();
  tile.insert(spinner);
}

void drawUploadPicture(Frame& frame, Group& into, float left, float top, float side,
                       const std::string& accessID, int mediaType) {
  if (mediaType == kMediaAudio) {
    placed(frame, into, "assets/uploadManagerAudio.png", BaseDir::Resources, left, top, side, side);
    return;
  }
  addThumbnail(frame, into, accessID, left, top, side);
  if (mediaType == kMediaVideo) {
    auto cover = placed(frame, into, "assets/videoCover.png", BaseDir::Resources, left, top, side, side);
    cover->setAlpha(kCoverAlpha);
  }
}

GroupPtr drawUploadTile(Frame& frame, Group& row, float left, float side, const UploadTile& tile, bool manage,
                        float playShare, const std::function<void(UploadTilePart)>& onBegan) {
  auto g = Group::make();
  g->name = kUploadTileName;
  g->setPosition(left, 0);
  row.insert(g);

  // The tile's area takes the touch first in the hit order under the badges: it marks the tile.
  auto area = Rect::make(0, 0, side, side);
  area->setVisible(false);
  area->setHitTestable(true);
  area->setTouchListener([onBegan](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) onBegan(UploadTilePart::Tile);
    return false;
  });
  g->insert(area);

  drawUploadPicture(frame, *g, 0, 0, side, tile.accessID, tile.mediaType);
  if (tile.mediaType == kMediaVideo) addVideoParts(frame, *g, tile, side, manage, playShare);
  if (manage) {
    addBadge(frame, *g, kUploadOptionsBadge, "assets/settingsWhite.png", side - kBadgeSize,
             side - 2 - kBadgeIconSize, side, [onBegan] { onBegan(UploadTilePart::OptionsBadge); });
    addBadge(frame, *g, kUploadDeleteBadge, "assets/discardWhite.png", 0, (kBadgeSize - kBadgeIconSize) / 2,
             side, [onBegan] { onBegan(UploadTilePart::DeleteBadge); });
  }
  return g;
}

Group* drawnUploadTile(const TableView& grid, int k) {
  if (k < 0) return nullptr;
  GroupPtr row = grid.rowGroup(k / userListImagesPerRow);
  if (!row) return nullptr;
  int column = 0;
  for (const ObjectPtr& child : row->children()) {
    if (child->name != kUploadTileName || child->kind() != ObjectKind::Group) continue;
    if (column++ == k % userListImagesPerRow) return static_cast<Group*>(child.get());
  }
  return nullptr;
}

}  // namespace qv::app
