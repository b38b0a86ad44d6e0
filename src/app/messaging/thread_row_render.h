#pragma once
// The conversation's rows as speech bubbles: the partner's at the left and the user's own at the
// right, each with its sender's thumbnail, a tail towards it and the content of its kind (text,
// picture, friend request, audio, video; any other stored kind as a one-line text); ad rows show
// their picture, spacer rows nothing. A touch that begins on a part of a row sets its mark, which
// the row tap handler (thread_row_touch.h) reads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/messaging/thread_row.h"
#include "platform/display/display_object.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

class Frame;

// Names of the parts a drawn row holds, so that an answer or a player finds them again.
inline constexpr const char* kThreadBubble = "bubble";
inline constexpr const char* kThreadThumbnail = "senderThumbnail";
inline constexpr const char* kThreadReportButton = "reportButton";
inline constexpr const char* kThreadCancelButton = "cancelButton";
inline constexpr const char* kThreadAcceptButton = "acceptButton";
inline constexpr const char* kThreadDeclineButton = "declineButton";
inline constexpr const char* kThreadStatusText = "requestStatus";
inline constexpr const char* kThreadAudioTitle = "audioTitle";
inline constexpr const char* kThreadAudioProgress = "audioProgress";
inline constexpr const char* kThreadPlayIcon = "playIcon";
inline constexpr const char* kThreadStopIcon = "stopIcon";
inline constexpr const char* kThreadVideoText = "videoDuration";
inline constexpr const char* kThreadVideoSpinner = "videoSpinner";

inline constexpr const char* kReportIcon = "assets/reportUser.png";
inline constexpr const char* kVideoPlayMark = "assets/videoPlay.png";
inline constexpr const char* kFriendRequestOpen = "Friend Request";

// What the touch that is going on began on (cleared after every row event but the press).
struct ThreadTouchMarks {
  std::optional<int64_t> thumbnail;   // the user id of the tapped thumbnail
  std::optional<std::string> report;  // the access id of a report button
  std::optional<int> bubble;          // the row of the bubble or ad picture
  bool cancel = false, accept = false, decline = false;
  void clear() { *this = {}; }
};

// Draws `row` into the table row of `e`; `ownId` is the user's own id, which the thumbnail of the
// user's own messages marks.
void renderThreadRow(Frame& frame, const ThreadRow& row, const TableRowRenderEvent& e,
                     ThreadTouchMarks& marks, int64_t ownId);

// The texts of a friend request row after its answer, by the data model's table.
std::string friendRequestStatusText(const ThreadRow& row);

// The audio row's progress line: "(0:00/" + total + ")" when idle, else the elapsed whole
// seconds since the start plus one.
std::string threadAudioProgress(int64_t recordingDuration, bool playing, int64_t startMs, int64_t nowMs);

}  // namespace qv::app
