/*
 * Adapts the row media player to a grid of upload tiles. tileList packs the caller's lookups and
 * options into the list description the player is built with, and the player's events come back
 * through its redraw, which first tells activeChanged and then repaints the tile with showTile.
 * tileDrawn handles the other case, a tile drawn while its video is already active. Parts of a
 * tile are found by name, and a part that is not there is passed over.
 */
#include "app/people/video_tile_playback.h"

#include "app/chatrooms/row_play_state.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/people/upload_tile.h"
#include "platform/widgets/spinner.h"

namespace qv::app {

namespace {

bool activeAfter(RowMediaEvent e) {
  return e == RowMediaEvent::VideoPlaying || e == RowMediaEvent::VideoDownloading ||
         e == RowMediaEvent::VideoDownloaded;
}

void showTile(Group& tile, const RowMediaUpdate& u) {
  auto* spinner = dynamic_cast<Spinner*>(findByName(tile, kUploadTileVideoSpinner));
  auto* text = dynamic_cast<Text*>(findByName(tile, kUploadTileLength));
  // A finished download counts as playing, so the label goes from "Loading" straight to "Playing".
  const bool playing = u.event == RowMediaEvent::VideoPlaying || u.event == RowMediaEvent::VideoDownloaded;
  if (spinner) {
    if (activeAfter(u.event)) {
      spinner->show();
      spinner->start();
    } else {
      spinner->stop();
      spinner->hide();
    }
  }
  if (!text) return;
  if (playing)
    text->setText("Playing");
  else if (u.event == RowMediaEvent::VideoDownloading)
    text->setText("Loading");
  else
    text->setText("(" + convertRecordingDuration(u.duration) + ")");
}

RowMediaList tileList(std::function<nlohmann::json*(int)> record, std::function<Group*(int)> drawnTile,
                      VideoTileOptions options) {
  RowMediaList list;
  list.record = std::move(record);
  list.redraw = [drawnTile = std::move(drawnTile), changed = std::move(options.activeChanged)](
                    int k, const RowMediaUpdate& u) {
    // Comes before the tile lookup, so the owner is told even when tile k is not drawn at the
    // moment.
    if (changed) changed(k, activeAfter(u.event));
    if (Group* tile = drawnTile(k)) showTile(*tile, u);
    return Handle();
  };
  list.videoFileEnding = ".mp4";
  list.oneVideoAtATime = true;
  list.stopOnLeave = options.stopOnLeave;
  return list;
}

}  // namespace

// record_ copies the function before player_ takes it by move. This relies on record_ being
// declared before player_, since members are initialised in declaration order.
VideoTilePlayback::VideoTilePlayback(Frame& frame, std::function<nlohmann::json*(int)> record,
                                     std::function<Group*(int)> drawnTile, VideoTileOptions options)
    : frame_(frame),
      record_(record),
      player_(frame, tileList(std::move(record), std::move(drawnTile), std::move(options))) {}

void VideoTilePlayback::tileDrawn(int tile, Group& drawn) {
  prepareVideoTile(frame_, drawn);
  const nlohmann::json* rec = record_ ? record_(tile) : nullptr;
  // Only the active flag is read, so a redrawn active tile shows "Loading" until the next event
  // repaints it. The null duration is not used for this event.
  if (rec && rowPlayState(*rec).active) showTile(drawn, {RowMediaEvent::VideoDownloading, nullptr});
}

void prepareVideoTile(Frame& frame, Group& tile) {
  DisplayObject* play = findByName(tile, kUploadTileVideoPlay);
  if (!play) return;
  play->setVisible(true);
  // A tile prepared before keeps its spinner; a second one under the same name is not added.
  if (findByName(tile, kUploadTileVideoSpinner)) return;
  addVideoSpinner(frame, tile, *play);
}

}  // namespace qv::app
