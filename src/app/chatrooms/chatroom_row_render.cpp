#include "app/chatrooms/chatroom_row_render.h"

#include <cmath>

#include "app/chatrooms/row_media_player.h"
#include "app/chatrooms/row_play_state.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/image_cache.h"

namespace qv::app {

// Only the first "|" splits: "ab|12" gives "ab" and "12", and a further bar would stay in the
// duration.
RowMedia splitRowMedia(const std::string& message) {
  size_t bar = message.find('|');
  if (bar == std::string::npos) return {message, ""};
  return {message.substr(0, bar), message.substr(bar + 1)};
}

std::string audioRowText(const std::string& duration, bool playing, int64_t startTime, int64_t nowMs) {
  std::string total = convertRecordingDuration(duration);
  if (!playing) return "Audio Message (" + total + ")";
  return "Playing Audio (" + convertRecordingDuration(playedSeconds(startTime, nowMs)) + "/" + total + ")";
}

std::string videoRowText(const std::string& duration) {
  return "Video Message (" + convertRecordingDuration(duration) + ")";
}

namespace {

void renderAd(ChatroomRowContext& ctx, const TableRowRenderEvent& e, const ChatroomRow& row) {
  // The name comes from the ad exchange: only a plain file of the caches directory is shown.
  if (!isPlainCacheFileName(row.message)) return;
  // The picture is stretched to the full row, from the left edge to `style.right` and over the
  // whole row height.
  auto img =
      Image::make(ctx.frame.platform.directories, row.message, BaseDir::Caches, ctx.style.right, e.height);
  img->name = "adImage";
  img->setReferencePoint(Anchor::TopLeft);
  img->setPosition(0, 0);
  e.row.insert(img);
}

void renderMessage(ChatroomRowContext& ctx, const TableRowRenderEvent& e, const ChatroomRow& row) {
  Frame& frame = ctx.frame;
  const float right = ctx.style.right;
  ChatroomPressMarkers& markers = ctx.markers;
  const int64_t userid = row.userid;
  // The user id is copied, so the hooks do not depend on the entry staying in place when
  // `chatroomRows` changes. The markers are held by reference and must outlive the drawn row.
  ChatRowPressHooks hooks{[&markers, userid] {
                            markers.avatar = userid;
                            markers.setByThisTouch = true;
                          },
                          [&markers, userid] {
                            markers.strip = userid;
                            markers.setByThisTouch = true;
                          }};
  ChatRowParts p =
      addChatRowParts(frame, e.row, ctx.style, {row.username, row.profileimageid}, e.height, hooks);
  // The common parts are already in the row, so a message of an unknown type still shows its
  // sender and avatar.
  if (!row.knownMessageType()) return;

  switch (row.messagetype) {
    case kChatroomText:
      p.message->setText(row.message);
      break;
    case kChatroomPicture:
      // For a picture the whole message is the upload id, so it is not split.
      e.record["imageid"] = row.message;
      p.message->setText(kPictureMessageText);
      addRowThumbnail(frame, e.row, right, row.message);
      break;
    case kChatroomAudio: {
      RowMedia m = splitRowMedia(row.message);
      e.record[kRowAudioIdKey] = m.id;
      e.record[kRowDurationKey] = m.duration;
      // A row drawn while its clip plays must come up with the running time, the stop icon and a
      // full highlight at once, as no start event will follow to set them.
      RowPlayState play = rowPlayState(e.record);
      p.message->setText(audioRowText(m.duration, play.active, play.startTime, frame.platform.loop.nowMs()));
      auto playIcon =
          addRowIcon(frame.platform.directories, e.row, right, kPlayIcon, BaseDir::Resources, kRowPlayIcon);
      auto stopIcon =
          addRowIcon(frame.platform.directories, e.row, right, kStopIcon, BaseDir::Resources, kRowStopIcon);
      // Both icons are always added and just one is visible; `redrawRow` swaps them later and
      // needs both to be there.
      playIcon->setVisible(!play.active);
      stopIcon->setVisible(play.active);
      if (play.active) p.highlight->setAlpha(1);
      break;
    }
    case kChatroomVideo: {
      RowMedia m = splitRowMedia(row.message);
      e.record[kRowVideoIdKey] = m.id;
      e.record[kRowDurationKey] = m.duration;
      // The play state is not consulted for a video, so the line, like the highlight, starts out
      // idle.
      p.message->setText(videoRowText(m.duration));
      addRowThumbnail(frame, e.row, right, m.id);
      auto cover = addRowIcon(frame.platform.directories, e.row, right, kVideoCover, BaseDir::Resources,
                              kRowVideoCover);
      cover->setAlpha(0.7f);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void renderChatroomRow(ChatroomRowContext& ctx, const TableRowRenderEvent& e) {
  // An index with no entry behind it leaves the row empty instead of reading past the end of
  // `rows`.
  if (e.index < 0 || static_cast<size_t>(e.index) >= ctx.rows.size()) return;
  const ChatroomRow& row = ctx.rows[static_cast<size_t>(e.index)];
  e.record["messagetype"] = row.messagetype;
  switch (row.kind) {
    case ChatroomRowKind::Spacer:
      // Returning here leaves the row without parts; its height still takes up room in the list.
      e.row.setAlpha(0);
      return;
    case ChatroomRowKind::Ad:
      addRowHighlight(e.row, ctx.style.right, e.height);
      renderAd(ctx, e, row);
      return;
    case ChatroomRowKind::Message:
      renderMessage(ctx, e, row);
      return;
  }
}

}  // namespace qv::app
