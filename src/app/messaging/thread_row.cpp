/*
 * Fixes a message row's height from its type. For a text it also sets `multiLineText`, which the
 * renderer reads to choose wrapped or one-line drawing, so `textHeight` must be filled in before
 * the call.
 */
#include "app/messaging/thread_row.h"

#include "app/frame/frame.h"

namespace qv::app {

void setThreadRowHeight(const Frame& frame, ThreadRow& row) {
  if (row.kind != ThreadRowKind::Message) return;
  switch (row.messagetype) {
    case kPrivateText:
      // With a character height of 17, a text of 34 counts as wrapped and gets 34 + 25 = 59; a
      // text of 17, or an unmeasured 0, gets 50.
      row.multiLineText = row.textHeight > frame.look.singleCharacterHeight ? 1 : 0;
      row.rowHeight = row.multiLineText == 1 ? static_cast<float>(row.textHeight) + kThreadTextRowExtra
                                             : kThreadOneLineRowHeight;
      break;
    case kPrivatePicture:
      row.rowHeight = kThreadPictureRowHeight;
      break;
    case kPrivateFriendRequest:
      row.rowHeight = kThreadFriendRequestRowHeight;
      break;
    case kPrivateAudio:
      row.rowHeight = kThreadAudioRowHeight;
      break;
    case kPrivateVideo:
      row.rowHeight = kThreadVideoRowHeight;
      break;
    default:
      row.rowHeight = kThreadOneLineRowHeight;
      break;
  }
}

}  // namespace qv::app
