#pragma once
// The conversation's row taps: what a tap or release does by the marks its touch set (a
// thumbnail opens that user's profile; a picture opens the viewer or, on its report button, the
// report dialog; a friend request's buttons answer or withdraw it; audio and video rows play;
// an ad opens its page), and the friend request's answer written into both databases and the row.
#include "app/messaging/thread_row_render.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

class MessageThreadScene;

// The table view's row touch callback of `scene`: acts on tap and release, then clears the marks
// (on every phase but the press).
void onThreadRowTouch(MessageThreadScene& scene, ThreadTouchMarks& marks, const TableRowTouchEvent& e);

// Answers the friend request of row `index`: `subaction` addFriend or removeFriend goes to the
// service, the stored message becomes `answer` ("1" or "2") in both databases and the row, and the
// drawn row shows `shown` in place of its buttons.
void answerFriendRequest(MessageThreadScene& scene, int index, Group* drawn, const char* subaction,
                         const char* answer, const char* shown);

}  // namespace qv::app
