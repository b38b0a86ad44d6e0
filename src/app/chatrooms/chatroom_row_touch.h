#pragma once
// `chatroomRowTouch`: the chat room message list's row touch callback. On a "tap" or "release" the first
// that applies acts: the avatar press marker opens that user's profile, the strip press marker a
// conversation with the row's sender (one's own rows too), a picture row the full-screen viewer,
// an audio row plays or stops its clip, a video row plays or resets its video, an Ad row reports
// the click. A Spacer row does nothing. Every phase but "press" clears both markers ("cancelled",
// which a touch that became a scroll gets, included).
// The main screen holds row taps off around its menu before they reach this.
//
// `messageListTouchBegan` belongs in the list's touch listener: it drops markers left by an
// earlier touch that never reached a row (one that only stopped a flick), so they cannot act on
// a later tap.
#include "app/chatrooms/chatroom_row_context.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

void chatroomRowTouch(ChatroomRowContext& ctx, const TableRowTouchEvent& e);

void messageListTouchBegan(ChatroomPressMarkers& markers);

}  // namespace qv::app
