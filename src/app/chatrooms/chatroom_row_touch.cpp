#include "app/chatrooms/chatroom_row_touch.h"

#include "app/chatrooms/row_play_state.h"
#include "app/frame/constants.h"
#include "app/frame/screens/image_view_params.h"
#include "app/frame/navigation.h"
#include "app/frame/screens/conversation_params.h"
#include "app/frame/screens/profile_view_params.h"

namespace qv::app {

namespace {

void act(ChatroomRowContext& ctx, const TableRowTouchEvent& e, const ChatroomRow& row) {
  if (ctx.markers.avatar) {
    sceneOpen(ctx.frame, kViewProfileScene, ProfileViewParams{.openedUserID = *ctx.markers.avatar});
    return;
  }
  // Only the marker's presence counts here; the conversation's user is taken from the row the
  // touch ended on.
  if (ctx.markers.strip) {
    sceneOpen(ctx.frame, kMessageThreadScene,
              ConversationParams{.openedUserID = row.userid,
                                 .openedUsername = row.username,
                                 .onlineStatus = row.onlineStatus,
                                 .isIdle = row.isIdle,
                                 .profileimageid = row.profileimageid});
    return;
  }
  if (row.kind == ChatroomRowKind::Ad) {
    if (ctx.seams.adClick) ctx.seams.adClick(kMainScene);
    return;
  }
  if (row.kind != ChatroomRowKind::Message) return;  // a Spacer
  const bool active = rowPlayState(e.record).active;
  switch (row.messagetype) {
    case kChatroomPicture:
      sceneOpen(ctx.frame, kFullScreenImageScene,
                ImageViewParams{.imageid = row.message, .ownerUsername = row.username});
      break;
    case kChatroomAudio:
    case kChatroomVideo: {
      // The player checks the id: one that cannot name a cache file is never fetched.
      const bool audio = row.messagetype == kChatroomAudio;
      // The play state picks the call: a playing clip is stopped and an idle one played, an active
      // video is reset and an idle one played.
      const auto& call = audio ? (active ? ctx.seams.stopAudioRow : ctx.seams.playAudioRow)
                               : (active ? ctx.seams.resetVideoRow : ctx.seams.playVideoRow);
      if (call) call(e.index);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void chatroomRowTouch(ChatroomRowContext& ctx, const TableRowTouchEvent& e) {
  if (e.phase == RowTouchPhase::Press) return;
  if ((e.phase == RowTouchPhase::Tap || e.phase == RowTouchPhase::Release) && e.index >= 0 &&
      static_cast<size_t>(e.index) < ctx.rows.size())
    act(ctx, e, ctx.rows[static_cast<size_t>(e.index)]);
  ctx.markers.clear();
}

void messageListTouchBegan(ChatroomPressMarkers& markers) {
  if (!markers.setByThisTouch) markers.clear();
  markers.setByThisTouch = false;
}

}  // namespace qv::app
